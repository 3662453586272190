// The city ambience: wind, rumble, room tone, hum, the siren's level, horns, gulls,
// footsteps and the scream cool-down. Sets parameter targets only; creates no loops.
import { Vector3 } from 'three';
import { SES, RUZGAR, ORTAM, ses, sesDinleyici } from './ses.js';
import { ALARM, alarmSeviye } from './alarm.js';
import { kahraman, icerisi, trafik, arabaKonumu } from './girdiler.js';
import { CIGLIK_BEKLE } from '../city/yayalar.js';

export let kornaZaman = 6;
export let martiZaman = 10;
export let adimFaz = 0;
export let ciglikZaman = 0;

/**
 * The walkers' scream: `hazir()` while the sound is open and the cool-down is over;
 * `cal(x, z)` screams at head height there and starts the walkers' cool-down.
 */
const CIGLIK_NOKTA = new Vector3();
export const CIGLIK = {
  hazir: () => !!SES && ciglikZaman <= 0,
  cal(x, z) {
    ses('ciglik', CIGLIK_NOKTA.set(x, 1.6, z));
    ciglikZaman = CIGLIK_BEKLE;
  },
};

/** For scripted checks: set the horn and gull countdowns. */
export function ortamZamanAyarla(korna, marti) {
  if (Number.isFinite(korna)) kornaZaman = korna;
  if (Number.isFinite(marti)) martiZaman = marti;
}

/**
 * Where each ambience level heads for hero `k` and interior `ic` (null outside):
 * wind with speed, the city's rumble falling with height, room tone and hum inside.
 */
export function ortamHedefleri(k, ic, h = {}) {
  const v = k.v;
  const hiz = Math.sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  const icerde = !!ic;
  h.ruzgar = icerde ? 0 : Math.min(0.16, 0.005 * Math.max(0, hiz - 10));
  h.ruzgarFrekans = 350 + 16 * hiz;
  h.ust = icerde ? 0 : Math.min(0.04, 0.0015 * Math.max(0, hiz - 25));
  h.sehir = icerde ? 0.015 : Math.max(0.02, 0.12 - 0.0008 * k.p.y);
  h.ic = icerde ? 0.04 : 0;
  h.ugul = icerde ? 0.012 : 0;
  h.alarm = icerde && ic.soygun ? 0.06 : 0.11;
  return h;
}

/** The footstep index ⌊faz/π⌋ while the hero runs on the ground, else null. */
export function adimIndeksi(k) {
  const w = Math.sqrt(k.v.x * k.v.x + k.v.z * k.v.z);
  if (!k.yer || k.duvar || k.inis > 0 || !(w > 1.5)) return null;
  return Math.floor(k.faz / Math.PI);
}

const HEDEF = {};
// Last target handed to each parameter: only a change schedules a new approach.
const SON = new Map();
const NOKTA = new Vector3();

function yaklas(p, x, t, tau) {
  if (SON.get(p) === x) return;
  SON.set(p, x);
  p.setTargetAtTime(x, t, tau);
}

export function sesOrtamGuncelle(dt) {
  if (!SES) return;
  const t = SES.currentTime;
  const k = kahraman();
  const ic = icerisi();
  sesDinleyici();

  const h = ortamHedefleri(k, ic, HEDEF);
  yaklas(RUZGAR.g.gain, h.ruzgar, t, 0.2);
  yaklas(RUZGAR.f.frequency, h.ruzgarFrekans, t, 0.2);
  yaklas(RUZGAR.ust.g.gain, h.ust, t, 0.2);
  yaklas(ORTAM.sehir.g.gain, h.sehir, t, 0.5);
  yaklas(ORTAM.ic.g.gain, h.ic, t, 0.4);
  yaklas(ORTAM.ugul.gain, h.ugul, t, 0.4);
  if (ALARM) alarmSeviye(h.alarm);

  if (!ic) {
    kornaZaman -= dt;
    if (kornaZaman <= 0) {
      kornaZaman = 5 + 10 * Math.random();
      const arabalar = trafik();
      if (arabalar && arabalar.length) {
        const a = arabalar[Math.floor(Math.random() * arabalar.length)];
        ses('korna', arabaKonumu(a, NOKTA));
      }
    }
    martiZaman -= dt;
    if (martiZaman <= 0) {
      martiZaman = 8 + 14 * Math.random();
      if (k.p.y > 30) {
        ses('marti', NOKTA.set(k.p.x + 60 * Math.random() - 30, k.p.y + 15, k.p.z + 60 * Math.random() - 30));
      }
    }
  }

  const f = adimIndeksi(k);
  if (f !== null && f !== adimFaz) {
    adimFaz = f;
    ses('adim');
  }

  ciglikZaman -= dt;
}
