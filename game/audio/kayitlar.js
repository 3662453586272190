// Recorded takes (cekim) of the crowd's cues. Twenty gang members set off blows, shots and grunts
// many times a second, and every live start builds a dozen audio nodes on the main thread. The first
// start of a crowd cue on a graph that keeps takes plays live and records a few takes of it
// offline (each take draws its own pitches and noise offsets, as a live start does); later starts
// play one take, picked at random, into the same output chain, so panning, level and reverb stay
// exactly as they were. Graphs without a take store (the offline renders) always play live.
//
// Output chains are kept for the takes too: an HRTF panner costs the main thread more to make than
// everything else a cue builds together. A take goes into a kept chain of its cue that was last
// placed within a few degrees of where it sounds (seen from the listener), moved there; takes
// still sounding in it move along by that much, which nobody hears in a brawl. Otherwise it gets
// a chain of its own, kept in place of the one longest unused. Chains unused for a while are let
// go, and the graph is back to its resting nodes.

import { zincirKur, konumla } from './kurulum.js';

/** Takes recorded per cue. */
export const CEKIM_SAYISI = 4;
/** Seconds of room per take: a crowd cue's voices are over in well under half of it. */
export const YUVA_SN = 1;
/** Below this a sample counts as silence when a take is trimmed. */
const SESSIZ = 1e-5;
/** A take still sounding this close to the end of its room ran into the next: none are kept. */
const KUYRUK_SN = 0.01;

/** Chains kept per crowd cue. */
export const ZINCIR_SAYISI = 8;
/** A kept chain serves a start this far from where it stands, as a share of the start's distance to the listener. */
export const ACI_PAYI = 0.12;
/** …and always within this many metres. */
export const YAKIN_M = 0.4;
/** A chain unused this many seconds is let go. */
export const BOSTA_SN = 8;

/** Whether cue row `k` is played from takes on a graph that keeps them. */
export const kayitli = (k) => !!k.kalabalik;

/** The recording of n samples cut into its takes, each trimmed after its last sound; null when one ran over. */
function cekimlereBol(c, tampon, n) {
  const d = tampon.getChannelData(0);
  const kuyruk = Math.ceil(KUYRUK_SN * tampon.sampleRate);
  const cekimler = [];
  for (let i = 0; i < CEKIM_SAYISI; i++) {
    const bas = i * n;
    let son = -1;
    for (let j = bas + n - 1; j >= bas; j--) {
      if (Math.abs(d[j]) > SESSIZ) {
        son = j;
        break;
      }
    }
    if (son < 0 || son >= bas + n - kuyruk) return null;
    const t = c.createBuffer(1, son - bas + 1, tampon.sampleRate);
    t.getChannelData(0).set(d.subarray(bas, son + 1));
    cekimler.push(t);
  }
  return cekimler;
}

/**
 * Records the takes of cue `tur` (table row `k`) for graph `g`. Until they are ready the cue's
 * entry is null (starts keep playing live); a recording that cannot be made or runs over leaves
 * false there for good. Resolves to the takes or false.
 */
export function kayitAl(g, tur, k) {
  const kayitlar = g.kayitlar;
  kayitlar.set(tur, null);
  const bitir = (cekimler) => {
    const sonuc = cekimler || false;
    kayitlar.set(tur, sonuc);
    return sonuc;
  };
  try {
    const Cevrimdisi = globalThis.OfflineAudioContext || globalThis.webkitOfflineAudioContext;
    if (!Cevrimdisi) return Promise.resolve(bitir(null));
    const hiz = g.c.sampleRate;
    const n = Math.ceil(YUVA_SN * hiz);
    const kayit = new Cevrimdisi(1, n * CEKIM_SAYISI, hiz);
    // The voice builders read only the context and the noise; the live graph's noise buffers serve
    // any context of the same rate.
    const kg = { c: kayit, gurultu: g.gurultu };
    for (let i = 0; i < CEKIM_SAYISI; i++) k.cal({ g: kg, hedef: kayit.destination, b: (i * n) / hiz });
    return kayit.startRendering().then(
      (tampon) => bitir(cekimlereBol(g.c, tampon, n)),
      () => bitir(null),
    );
  } catch (e) {
    return Promise.resolve(bitir(null));
  }
}

/** How far from a kept chain a start at `konum` may be and still use it. */
function pay(konum, dinleyici) {
  if (!dinleyici) return YAKIN_M;
  const uzak = Math.hypot(konum.x - dinleyici[0], konum.y - dinleyici[1], konum.z - dinleyici[2]);
  return uzak * ACI_PAYI > YAKIN_M ? uzak * ACI_PAYI : YAKIN_M;
}

/** The input of a chain for a take of cue `tur` (row k) heard from `konum` at time t. */
function zincirAl(g, tur, k, konum, t) {
  if (!g.zincirler) g.zincirler = new Map();
  let havuz = g.zincirler.get(tur);
  if (!havuz) g.zincirler.set(tur, (havuz = []));
  for (let i = havuz.length - 1; i >= 0; i--) if (t - havuz[i].son > BOSTA_SN) havuz.splice(i, 1);
  const konumsuz = !konum;
  const oda = konumsuz ? 0 : pay(konum, g.dinleyici);
  for (const z of havuz) {
    if (konumsuz !== !z.p) continue;
    if (konumsuz || Math.hypot(z.yer.x - konum.x, z.yer.y - konum.y, z.yer.z - konum.z) <= oda) {
      if (!konumsuz) {
        konumla(z.p, konum);
        z.yer.x = konum.x;
        z.yer.y = konum.y;
        z.yer.z = konum.z;
      }
      z.son = t;
      return z.giris;
    }
  }
  // The chain (input and panner), where it last sounded and when.
  const z = zincirKur(g, konum, k.yanki, k.hacim);
  z.yer = konumsuz ? null : { x: konum.x, y: konum.y, z: konum.z };
  z.son = t;
  if (havuz.length >= ZINCIR_SAYISI) {
    // The longest unused goes; its take, if still sounding, plays on (the chain just is not kept).
    let en = 0;
    for (let i = 1; i < havuz.length; i++) if (havuz[i].son < havuz[en].son) en = i;
    havuz.splice(en, 1);
  }
  havuz.push(z);
  return z.giris;
}

/**
 * Plays cue `tur` (table row `k`) heard from `konum`, starting at time b, from a take when graph
 * g keeps takes and this cue has them; asks for the recording on its first start. Returns whether
 * a take was played (otherwise the caller builds the voices live).
 */
export function kayittanCal(g, tur, k, konum, b) {
  const kayitlar = g.kayitlar;
  if (!kayitlar || !kayitli(k)) return false;
  const cekimler = kayitlar.get(tur);
  if (cekimler === undefined) {
    kayitAl(g, tur, k);
    return false;
  }
  if (!cekimler) return false;
  const s = g.c.createBufferSource();
  s.buffer = cekimler[Math.floor(Math.random() * cekimler.length)];
  s.connect(zincirAl(g, tur, k, konum, g.c.currentTime));
  s.start(b);
  return true;
}
