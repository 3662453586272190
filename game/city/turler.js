// Building and interior types, and the pass that gives every ground-standing building
// its type, name and door, and marks the top record of every stack.
import { BLOK } from './izgara.js';
import { BINALAR } from './yerlesim.js';

const T = (k, ad, on, arka, zemin, duvar, vurgu, W, D, a, bayrak = {}) => ({
  k, ad, on, arka, zemin, duvar, vurgu, W, D, a,
  soygun: false, sutun: false, ekran: false, asansor: false, buyuk: false,
  ...bayrak,
});

/** The type table. Buildings store an index into it, so the order is fixed. */
export const ICTURLER = [
  T('banka', 'Merkez Bankası', '#ffd166', '#14202c', 0xe9e4d8, 0xd9d0c0, 0xc9a227, 40, 28, 1.2, { soygun: true, sutun: true, buyuk: true }),
  T('banka', 'Liman Bankası', '#1fd1c1', '#0b2233', 0x2c3a48, 0xa9bccb, 0x1fd1c1, 32, 24, 1.4, { soygun: true }),
  T('banka', 'Altın Kasa', '#ffd166', '#1a1205', 0x2a2112, 0x5a4622, 0xffc23d, 30, 24, 1, { soygun: true }),
  T('banka', 'Dijital Banka', '#c4a6ff', '#120a24', 0x14121c, 0x2a2744, 0x8a5cff, 30, 22, 1, { soygun: true, ekran: true }),
  T('banka', 'Kooperatif Bankası', '#ffffff', '#2f6b3c', 0x8a6a48, 0xe8dcc4, 0x3f7f4a, 24, 20, 1.2, { soygun: true }),
  T('market', 'Süper Market', '#ffffff', '#c0392b', 0xdcdcd4, 0xf2efe6, 0xc0392b, 32, 24, 3, { soygun: true }),
  T('market', 'Mahalle Bakkalı', '#2a1405', '#ffd166', 0x9a7a55, 0xefe2c4, 0xd35400, 20, 16, 3, { soygun: true }),
  T('kuyumcu', 'Altın Çarşı Kuyumcu', '#ffd166', '#2a1405', 0x2a2112, 0x3a2a14, 0xffd166, 18, 14, 1.5, { soygun: true }),
  T('kuyumcu', 'Pırlanta Evi', '#bfe9ff', '#0b1724', 0x1a2430, 0x2a3a4a, 0xbfe9ff, 18, 14, 1.2, { soygun: true }),
  T('kafe', 'Martı Kafe', '#ff4d5e', '#fff4e6', 0xb08a62, 0xfff4e6, 0xff4d5e, 22, 16, 3),
  T('kafe', 'Liman Kahvecisi', '#f3e0c0', '#3a2414', 0x5b4030, 0xd9c3a0, 0x8a5a2b, 20, 16, 2.5),
  T('otel', 'Grand Liman Otel', '#ffd166', '#3a0f18', 0x3a0f18, 0xe8dcc4, 0xc9a227, 32, 24, 1.5, { asansor: true, buyuk: true }),
  T('otel', 'Martı Otel', '#ffffff', '#1f5a7a', 0x1f3a4a, 0xdfe8ee, 0x1f5a7a, 26, 20, 1.5, { asansor: true }),
  T('hastane', 'Şehir Hastanesi', '#ffffff', '#c0392b', 0xe4ecef, 0xf4f8fa, 0xc0392b, 34, 24, 0.8, { asansor: true }),
  T('karakol', 'Polis Karakolu', '#ffffff', '#1f3a8a', 0x4a5260, 0xc9d2dc, 0x1f3a8a, 28, 20, 0.8),
  T('spor', 'Zirpa Spor Salonu', '#ff7a1a', '#111111', 0x2b2b2b, 0x3a3d44, 0xff7a1a, 28, 20, 1),
  T('ofis', 'Brindova Plaza', '#1fd1c1', '#06181b', 0x3a4250, 0xdfe4ea, 0x1fd1c1, 30, 22, 3, { asansor: true, buyuk: true }),
  T('ofis', 'İş Merkezi', '#ffffff', '#2c3e50', 0x5a5f66, 0xe4e4e4, 0x2c3e50, 28, 20, 3, { asansor: true, buyuk: true }),
  T('apartman', 'Apartman', '#e8e8e8', '#3a4250', 0x8a8070, 0xe6ddd0, 0x5a6a7a, 18, 16, 8, { asansor: true }),
  T('apartman', 'Rezidans', '#ffd166', '#16324a', 0x4a4a52, 0xe8e4dc, 0x16324a, 22, 18, 4, { asansor: true, buyuk: true }),
  T('kule', 'Liman Kulesi', '#ff7a1a', '#0b1724', 0x1a2430, 0xb8c4cf, 0xff7a1a, 30, 28, 0, { asansor: true }),
];

const KULE_TURU = ICTURLER.findIndex((t) => t.k === 'kule');
const BUYUKLER = ICTURLER.filter((t) => t.buyuk);
const BUYUK_ESIGI = 85;
const BUYUK_ORANI = 0.7;

/**
 * Weighted choice over a list of types, one draw. Weights are summed in list order; a remainder
 * that rounding leaves above zero after the last entry falls back to the first entry.
 */
export function agirlikliSec(liste, deger = Math.random()) {
  let toplam = 0;
  for (const t of liste) toplam += t.a;
  let kalan = deger * toplam;
  for (const t of liste) {
    kalan -= t.a;
    if (kalan <= 0) return t;
  }
  return liste[0];
}

/** Display name of the n-th building of a type. */
export function binaAdi(t, n) {
  if (t.k === 'kule') return t.ad;
  if (t.k === 'apartman') return `${t.ad} No: ${n}`;
  return `${t.ad} \u00b7 Şube ${n}`;
}

/**
 * The door face: the face with the smallest gap to its block's edge (past the edge counts
 * as smallest); ties go to the earlier face in the order +x, -x, +z, -z.
 */
export function kapiYeri(b) {
  const yari = BLOK / 2;
  const yuzler = [
    [b.cx + yari - (b.x + b.w / 2), 1, 0],
    [b.x - b.w / 2 - (b.cx - yari), -1, 0],
    [b.cz + yari - (b.z + b.d / 2), 0, 1],
    [b.z - b.d / 2 - (b.cz - yari), 0, -1],
  ];
  let en = yuzler[0];
  for (const y of yuzler) if (y[0] < en[0]) en = y;
  const [, nx, nz] = en;
  return { x: b.x + (nx * b.w) / 2, z: b.z + (nz * b.d) / 2, nx, nz };
}

function turSec(b) {
  if (b.kule) return ICTURLER[KULE_TURU];
  if (b.h > BUYUK_ESIGI && Math.random() < BUYUK_ORANI) return agirlikliSec(BUYUKLER);
  return agirlikliSec(ICTURLER);
}

/** Types, names and doors of the ground-standing buildings, then the top marks. No constructions. */
export function turlerVeKapilarKur() {
  const sayac = new Array(ICTURLER.length).fill(0);
  for (const b of BINALAR) {
    if (b.ust) continue;
    const t = turSec(b);
    const tur = ICTURLER.indexOf(t);
    sayac[tur] += 1;
    b.tur = tur;
    b.ad = binaAdi(t, sayac[tur]);
    b.kapi = kapiYeri(b);
  }
  tepeleriIsaretle();
}

/** The highest record at each exact (x, z) gets `tepe`; on equal heights the first one. */
export function tepeleriIsaretle() {
  const enUst = new Map();
  for (const b of BINALAR) {
    const anahtar = b.x + ',' + b.z;
    const o = enUst.get(anahtar);
    if (!o || b.h > o.h) enUst.set(anahtar, b);
  }
  for (const b of enUst.values()) b.tepe = true;
}
