// The one table of sound cues. Each row: reverb send `yanki`, level `hacim`, `kalabalik` for a
// cue many actors set off at once (see YENIDEN_CALMA; `yeniden` gives a row its own window), and `cal(v)`,
// which lays the cue's voices onto voice record v (see sesler.js).
import { rnd } from '../temel/sayi.js';
import { ton, gur, insan } from './sesler.js';
import { cikisKur } from './kurulum.js';
import { kayittanCal } from './kayitlar.js';

const W = 'beyaz';
const P = 'pembe';
const B = 'kahve';
const LP = 'lowpass';
const BP = 'bandpass';
const HP = 'highpass';

function arpej(v) {
  [523, 659, 784, 1046].forEach((f, i) => {
    ton(v, 'triangle', f, f, 0.5, 0.11, 0.1 * i);
    ton(v, 'sine', 2 * f, 2 * f, 0.35, 0.03, 0.1 * i);
  });
}

export const SES_TABLOSU = {
  ip: {
    yanki: 0.15,
    hacim: 1,
    cal(v) {
      gur(v, W, BP, 7000, 1800, 2.5, 0.16, 0.35);
      ton(v, 'triangle', rnd(2100, 2400), 700, 0.13, 0.07);
      gur(v, P, LP, 900, 300, 1, 0.05, 0.25, 0.1);
    },
  },
  ag: {
    yanki: 0.15,
    hacim: 1,
    cal(v) {
      gur(v, W, BP, 5200, 1200, 2, 0.2, 0.3);
      ton(v, 'sine', 1500, 520, 0.16, 0.05);
    },
  },
  agvur: {
    yanki: 0.2,
    hacim: 1,
    cal(v) {
      gur(v, P, LP, 1800, 200, 1.2, 0.22, 0.5);
      gur(v, W, BP, 2600, 900, 3, 0.08, 0.18, 0.02);
    },
  },
  vur: {
    yanki: 0.22,
    hacim: 1,
    kalabalik: true,
    cal(v) {
      ton(v, 'sine', rnd(130, 160), 42, 0.16, 0.55);
      gur(v, P, BP, 1400, 500, 1.4, 0.07, 0.5);
      gur(v, W, HP, 3500, 2500, 1, 0.035, 0.18);
    },
  },
  agirvur: {
    yanki: 0.3,
    hacim: 1,
    kalabalik: true,
    cal(v) {
      ton(v, 'sine', 110, 32, 0.28, 0.7);
      gur(v, B, LP, 900, 120, 1, 0.22, 0.7);
      gur(v, W, HP, 3000, 2000, 1, 0.05, 0.22);
    },
  },
  savur: {
    yanki: 0.1,
    hacim: 1,
    cal(v) {
      gur(v, P, BP, 500, 1600, 1.5, 0.18, 0.22, 0, 0.05);
    },
  },
  zipla: {
    yanki: 0.1,
    hacim: 1,
    cal(v) {
      gur(v, P, BP, 400, 1300, 1.2, 0.2, 0.25, 0, 0.04);
      ton(v, 'sine', 180, 90, 0.08, 0.15);
    },
  },
  takla: {
    yanki: 0.15,
    hacim: 1,
    cal(v) {
      gur(v, P, BP, 300, 1800, 1.4, 0.45, 0.3, 0, 0.12);
    },
  },
  adim: {
    yanki: 0.05,
    hacim: 0.8,
    cal(v) {
      gur(v, B, LP, rnd(500, 700), 150, 1, 0.07, 0.35);
      gur(v, W, HP, 2500, 1800, 1, 0.025, 0.05);
    },
  },
  inis: {
    yanki: 0.35,
    hacim: 1,
    cal(v) {
      ton(v, 'sine', 75, 26, 0.55, 0.9);
      gur(v, B, LP, 1200, 80, 1, 0.6, 0.8);
      // Debris: five little ticks after the thump.
      for (let i = 0; i < 5; i++) gur(v, W, BP, rnd(1500, 4000), 1000, 4, 0.04, 0.08, 0.08 + i * rnd(0.03, 0.07));
    },
  },
  sok: {
    yanki: 0.6,
    hacim: 1,
    cal(v) {
      ton(v, 'sine', 60, 22, 1.2, 0.9);
      ton(v, 'sawtooth', 180, 40, 0.5, 0.12);
      gur(v, B, LP, 2500, 60, 1, 1.1, 0.9);
      gur(v, W, HP, 6000, 1500, 1, 0.4, 0.2);
    },
  },
  ah: {
    yanki: 0.15,
    hacim: 1,
    kalabalik: true,
    // The hero's grunt when hurt: one voice cries out a few times a second at most, however many
    // blows and bullets land.
    yeniden: 0.3,
    cal(v) {
      insan(v, rnd(150, 180), [[650, 6, 1], [1100, 8, 0.6]], 0.32, 0.35, 0.65);
      gur(v, P, BP, 1000, 400, 1, 0.06, 0.2);
    },
  },
  haydutAh: {
    yanki: 0.2,
    hacim: 1,
    cal(v) {
      insan(v, rnd(95, 120), [[550, 6, 1], [900, 8, 0.5]], 0.5, 0.4, 0.55);
    },
  },
  ciglik: {
    yanki: 0.25,
    hacim: 0.7,
    cal(v) {
      insan(v, rnd(520, 700), [[900, 5, 1], [2400, 7, 0.5]], 0.7, 0.25, 1.15);
    },
  },
  ates: {
    yanki: 0.45,
    hacim: 1.2,
    kalabalik: true,
    cal(v) {
      gur(v, W, HP, 1800, 900, 1, 0.09, 0.9);
      ton(v, 'sine', 170, 45, 0.22, 0.6);
      gur(v, B, LP, 1500, 100, 1, 0.3, 0.5, 0.01);
    },
  },
  mermi: {
    yanki: 0.05,
    hacim: 0.8,
    kalabalik: true,
    cal(v) {
      ton(v, 'sine', rnd(2600, 3200), 900, 0.18, 0.06);
      gur(v, W, BP, 5000, 2000, 5, 0.15, 0.12);
    },
  },
  kapi: {
    yanki: 0.3,
    hacim: 1,
    cal(v) {
      gur(v, P, BP, 700, 300, 3, 0.12, 0.35);
      ton(v, 'sine', 95, 60, 0.25, 0.35, 0.08);
      gur(v, W, HP, 3000, 2500, 1, 0.02, 0.15, 0.09);
    },
  },
  asansor: {
    yanki: 0.4,
    hacim: 1,
    cal(v) {
      // A two-note chime: each note a long fundamental and a short inharmonic overtone.
      for (const [f, d] of [[1318, 0], [988, 0.32]]) {
        ton(v, 'sine', f, 0.995 * f, 1.2, 0.18, d, 0.002);
        ton(v, 'sine', 2.76 * f, 2.7 * f, 0.6, 0.04, d, 0.002);
      }
    },
  },
  halka: {
    yanki: 0.4,
    hacim: 1,
    cal(v) {
      ton(v, 'triangle', 880, 880, 0.35, 0.12);
      ton(v, 'sine', 1318, 1318, 0.45, 0.08, 0.06);
    },
  },
  pil: {
    yanki: 0.3,
    hacim: 1,
    cal(v) {
      ton(v, 'sine', 1200, 1800, 0.12, 0.1);
      ton(v, 'sine', 2400, 2400, 0.25, 0.05, 0.08);
    },
  },
  gorev: { yanki: 0.45, hacim: 1, cal: arpej },
  odul: { yanki: 0.45, hacim: 1, cal: arpej },
  mesaj: {
    yanki: 0.2,
    hacim: 1,
    cal(v) {
      ton(v, 'sine', 1046, 1046, 0.18, 0.1);
      ton(v, 'sine', 1568, 1568, 0.3, 0.08, 0.09);
    },
  },
  istek: {
    yanki: 0.2,
    hacim: 1,
    cal(v) {
      [784, 988, 1175].forEach((f, i) => ton(v, 'triangle', f, f, 0.22, 0.08, 0.08 * i));
    },
  },
  korna: {
    yanki: 0.3,
    hacim: 0.9,
    cal(v) {
      const f = rnd(330, 440);
      ton(v, 'square', f, f, 0.35, 0.05, 0, 0.01);
      ton(v, 'square', 1.26 * f, 1.26 * f, 0.35, 0.04, 0, 0.01);
    },
  },
  marti: {
    yanki: 0.3,
    hacim: 0.7,
    cal(v) {
      for (let i = 0; i < 3; i++) ton(v, 'triangle', rnd(1500, 1800), rnd(1000, 1200), 0.22, 0.05, 0.26 * i, 0.02);
    },
  },
  tik: {
    yanki: 0,
    hacim: 0.6,
    cal(v) {
      ton(v, 'sine', 1800, 1200, 0.04, 0.06);
    },
  },
};

// A crowd's cue (`kalabalik`: blows, shots and grunts that twenty gang members can set off in one
// frame) asked for again while its last voices are only starting adds nothing a player can hear,
// yet every start builds a dozen audio nodes: one start of such a cue within this many seconds of
// the sound clock. The hero's own cues (footsteps, rope, webs, and his blows when the caller says
// so with `kendi`) always play.
export const YENIDEN_CALMA = 0.05;

/**
 * Plays cue `tur` on graph `g`, heard from `konum` when given. Returns false for a name the table
 * does not know and for a crowd's repeat inside its window (nothing is built then); `kendi`
 * marks the hero's own blow, which always plays. A graph that keeps takes (`kayitlar`, the live
 * one) plays crowd cues from recorded takes once they are ready (see kayitlar.js).
 */
export function ipucuCal(g, tur, konum, kendi = false) {
  const k = Object.prototype.hasOwnProperty.call(SES_TABLOSU, tur) ? SES_TABLOSU[tur] : null;
  if (!k) return false;
  const t = g.c.currentTime;
  if (k.kalabalik) {
    if (!g.sonBaslama) g.sonBaslama = new Map();
    const son = g.sonBaslama.get(tur);
    const pencere = k.yeniden ?? YENIDEN_CALMA;
    if (!kendi && son !== undefined && t >= son && t - son < pencere) return false;
    g.sonBaslama.set(tur, t);
  }
  const b = t + 0.005;
  if (!kayittanCal(g, tur, k, konum, b)) k.cal({ g, hedef: cikisKur(g, konum, k.yanki, k.hacim), b });
  return true;
}
