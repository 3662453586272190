// The online rules as plain functions over plain data: our state letter and report, the wait
// between steps, what a state entry changes on a remote-player record, how a remote figure is posed,
// and how outside text is made safe to show. No DOM, no scene.
import { Vector3 } from 'three';
import { kosuPozu, durusPozu } from '../characters/poz.js';

/** Seconds between steps while things go well. */
export const ADIM_ARASI = 0.125;
/** A remote player reported farther than this from where it is shown jumps there (m). */
export const ATLAMA_MESAFESI = 40;
/** Consecutive failures after which the HUD says offline. */
export const CEVRIMDISI_HATA = 3;
/** The most players our server lists in a state reply (the nearest ones); further entries are ignored. */
export const OYUNCU_EN_COK = 64;
/** A remote player's ring wave at most this often (ms), however often its effect counter moves. */
export const DALGA_ARALIK = 1000;

/** Our state letter from the hero record, in order of priority. */
export function benimHal(K) {
  if (K.duvar) return 'd';
  if (K.ip) return 'i';
  if (K.takla > 0) return 't';
  if (K.inis > 0) return 'n';
  if (!K.yer) return 'h';
  if (Math.hypot(K.v.x, K.v.z) > 0.6) return 'k';
  return 's';
}

/** The wait before the next step: 0.125 s after a success, 0.5 s per failure in a row, at most 5 s. */
export function beklemeSuresi(hata) {
  return hata > 0 ? Math.min(5, 0.5 * hata) : ADIM_ARASI;
}

const sonlu = (v) => (Number.isFinite(v) ? v : 0);
const tam = (v) => (Number.isFinite(v) ? Math.round(v) : 0);

/**
 * Our state report `s`: position (the door-front point at height 0 while inside), heading, state
 * letter ("s" inside), rope anchor, effect counter, score and quick message.
 */
export function durumKaydi({ K, ic, efekt, puan, mesaj, mc }) {
  const disari = ic && ic.disari;
  const p = disari ? [sonlu(disari.x), 0, sonlu(disari.z)] : [sonlu(K.p.x), sonlu(K.p.y), sonlu(K.p.z)];
  const a = !disari && K.ip && K.ip.nokta;
  return {
    p,
    y: sonlu(K.yon),
    h: disari ? 's' : benimHal(K),
    ip: a ? [sonlu(a.x), sonlu(a.y), sonlu(a.z)] : null,
    e: tam(efekt),
    pu: tam(puan),
    m: tam(mesaj),
    mc: tam(mc),
  };
}

// ---------------------------------------------------------------- outside text

// Control characters and the marks that reorder text (they can make one name look like another).
const GORUNMEZ = /[\u0000-\u001f\u007f-\u009f\u200e\u200f\u202a-\u202e\u2066-\u2069\ufeff]/g;

/** A name or message from the server as we show it: plain text without control or reordering marks. */
export function gosterimMetni(v, enCok = 200) {
  if (typeof v !== 'string') return '';
  return Array.from(v.replace(GORUNMEZ, '')).slice(0, enCok).join('').trim();
}

/** A chat line as we send it: trimmed, at most 200 characters (not code units), '' when blank. */
export function sohbetMetni(v) {
  const s = String(v ?? '').trim();
  return Array.from(s).slice(0, 200).join('').trim();
}

// ---------------------------------------------------------------- remote-player records

/** [x, y, z] of three finite numbers as a vector, else null. */
export function uclu(p) {
  if (!Array.isArray(p) || p.length < 3) return null;
  const [x, y, z] = p;
  if (![x, y, z].every(Number.isFinite)) return null;
  return new Vector3(x, y, z);
}

/** An entry of a state reply that names a player: a string id and a usable position. */
export function girdiGecerli(o) {
  return !!o && typeof o === 'object' && typeof o.id === 'string' && uclu(o.p) !== null;
}

const tamsayi = (v, yoksa = 0) => (Number.isInteger(v) ? v : yoksa);

/** A new remote-player record (data only) from its first entry: its message and effect count as seen. */
export function uzakKayitYap(o) {
  const p = uclu(o.p);
  return {
    id: o.id,
    ad: gosterimMetni(o.ad, 16) || 'Kahraman',
    kod: typeof o.kod === 'string' ? o.kod : '',
    k: tamsayi(o.k),
    p: p.clone(),
    hedef: p.clone(),
    onceki: p.clone(),
    yon: sonlu(o.y),
    h: typeof o.h === 'string' ? o.h : 's',
    ip: uclu(o.ip),
    e: o.e,
    dalgaSon: -Infinity,
    faz: 0,
    pu: tamsayi(o.pu),
    mc: o.mc,
    balon: null,
    balonSure: 0,
    model: null,
    etiket: null,
    ipCizgi: null,
  };
}

/**
 * Applies one entry to its record and returns what the page should do about it:
 * `mesaj` the quick-message index to show (or 0), `ipSesi` the rope cue, `dalga` a ring wave
 * (one a second at most: `simdi` is the page clock in ms). `MESAJLAR` gives the texts; an index
 * without a text shows nothing.
 */
export function uzakGirdiUygula(r, o, MESAJLAR, simdi = 0) {
  const olay = { mesaj: 0, ipSesi: false, dalga: false, atladi: false };
  if (o.mc !== r.mc) {
    r.mc = o.mc;
    const m = o.m;
    if (Number.isInteger(m) && m > 0 && m < MESAJLAR.length && MESAJLAR[m]) olay.mesaj = m;
  }
  r.onceki.copy(r.hedef);
  r.hedef.copy(uclu(o.p));
  if (typeof o.kod === 'string') r.kod = o.kod;
  r.yon = sonlu(o.y);
  r.ip = uclu(o.ip);
  r.pu = tamsayi(o.pu);
  const h = typeof o.h === 'string' ? o.h : 's';
  if (h === 'i' && r.h !== 'i') olay.ipSesi = true;
  r.h = h;
  if (r.p.distanceTo(r.hedef) > ATLAMA_MESAFESI) {
    r.p.copy(r.hedef);
    olay.atladi = true;
  }
  if (o.e !== r.e) {
    r.e = o.e;
    if (!(simdi - r.dalgaSon < DALGA_ARALIK)) {
      r.dalgaSon = simdi;
      olay.dalga = true;
    }
  }
  return olay;
}

/** One frame of a remote player: glide toward the report, advance the animation phase. */
export function uzakHareket(r, dt) {
  r.p.lerp(r.hedef, Math.min(1, 10 * dt));
  const hiz = r.hedef.distanceTo(r.onceki) * 8;
  r.faz += dt * Math.max(2, 0.75 * hiz);
}

// ---------------------------------------------------------------- remote poses

/** Joint targets of the remote states that do not move with the phase. */
export const UZAK_POZ = {
  i: {
    sagOmuz: { x: -2.95, z: -0.15 },
    sagDirsek: { x: -0.1 },
    solOmuz: { x: -0.4, z: 0.9 },
    solDirsek: { x: -0.7 },
    solKalca: { x: -0.6 },
    sagKalca: { x: 0.25 },
    solDiz: { x: 1.1 },
    sagDiz: { x: 0.35 },
    govde: { x: 0.15, y: 0 },
    boyun: { x: -0.2 },
  },
  h: {
    solOmuz: { x: -1.4, z: 0.4 },
    sagOmuz: { x: -1.2, z: -0.4 },
    solDirsek: { x: -1.2 },
    sagDirsek: { x: -1.2 },
    solKalca: { x: -1.3 },
    sagKalca: { x: -1.0 },
    solDiz: { x: 2.0 },
    sagDiz: { x: 1.8 },
    govde: { x: 0.35, y: 0 },
    boyun: { x: -0.2 },
  },
  n: {
    solKalca: { x: -1.45, z: 0.15 },
    solDiz: { x: 1.55 },
    sagKalca: { x: 0.15 },
    sagDiz: { x: 2.3 },
    govde: { x: 0.6, y: 0.2 },
    boyun: { x: -0.6 },
    sagOmuz: { x: -0.35, z: -0.25 },
    sagDirsek: { x: -0.05 },
    solOmuz: { x: 0.9, z: 0.9 },
    solDirsek: { x: -0.4 },
  },
};

/** The wall pose at a = sin(faz · 2.2). */
function duvarPozu(a) {
  return {
    solOmuz: { x: -2.6 + 0.5 * a, z: 0.3 },
    sagOmuz: { x: -2.6 - 0.5 * a, z: -0.3 },
    solDirsek: { x: -0.6 },
    sagDirsek: { x: -0.6 },
    solKalca: { x: -0.9 - 0.4 * a },
    sagKalca: { x: -0.9 + 0.4 * a },
    solDiz: { x: 1.3 },
    sagDiz: { x: 1.3 },
    govde: { x: 0.15, y: 0 },
    boyun: { x: -0.4 },
  };
}

/** Pose, blend rate, forward pitch (rad) and how far the figure is lowered (m) for a state letter. */
export function uzakPozu(h, faz) {
  switch (h) {
    case 'k':
      return { poz: kosuPozu(faz, 1, 0.25), hiz: 18, egim: 0, alcal: 0 };
    case 'i':
      return { poz: UZAK_POZ.i, hiz: 14, egim: 0.4, alcal: 0 };
    case 'd':
      return { poz: duvarPozu(Math.sin(faz * 2.2)), hiz: 14, egim: 0, alcal: 0 };
    case 'h':
    case 't':
      return { poz: UZAK_POZ.h, hiz: 10, egim: 0, alcal: 0 };
    case 'n':
      return { poz: UZAK_POZ.n, hiz: 28, egim: 0, alcal: 0.6 };
    default:
      return { poz: durusPozu(faz), hiz: 8, egim: 0, alcal: 0 };
  }
}

/** The HUD's online status: text and whether it carries the class `acik`. */
export function cevrimYazisi(n) {
  return n > 0 ? { metin: '● çevrimiçi · ' + n + ' oyuncu', acik: true } : { metin: 'çevrimdışı (tek kişilik)', acik: false };
}
