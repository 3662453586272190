// The city layout: parks and building records, drawn from the page's random source
// (the seeded one while the city is built). The order of draws is the city's format.
import { rnd } from '../temel/sayi.js';
import { IZGARA, MERKEZ, YARI, blokMerkezi, blokAnahtari } from './izgara.js';

/** Park blocks [i, j] in generation order, and their "i,j" keys. */
export const PARKLAR = [];
export const PARK_SET = new Set();

/**
 * Building records in generation order: solid boxes from the ground to `h`.
 * Base buildings and the tower carry their block centre `cx`, `cz`; upper tiers carry `ust`.
 */
export const BINALAR = [];

export const KULE = { w: 30, d: 30, h: 210 };
const PARK_ORANI = 0.045;
const CAM_ESIGI = 75;
const KAT_ESIGI = 85;

export function parklariKur() {
  PARKLAR.length = 0;
  PARK_SET.clear();
  for (let i = 0; i < IZGARA; i++) {
    for (let j = 0; j < IZGARA; j++) {
      // The nine blocks around the tower stay built up.
      if (Math.max(Math.abs(i - MERKEZ), Math.abs(j - MERKEZ)) <= 1) continue;
      if (Math.random() < PARK_ORANI) {
        PARKLAR.push([i, j]);
        PARK_SET.add(blokAnahtari(i, j));
      }
    }
  }
}

/**
 * One piece p of block (cx, cz): appends its record and, for a tall single building, its upper
 * tiers. `carpan` is the block's height factor, 1.25 at the centre, falling with distance.
 */
export function parcaEkle(cx, cz, carpan, tek, p) {
  const w = tek ? rnd(30, 42) : rnd(18, 21);
  const d = rnd(28, 42);
  const x = tek ? cx : p === 0 ? cx - 11.5 : cx + 11.5;
  const h = Math.max(18, rnd(30, 150) * carpan);
  const z = cz + rnd(-3, 3);
  const b = { x, z, w, d, h, cx, cz };
  BINALAR.push(b);
  b.cam = tek && h > CAM_ESIGI ? Math.random() < 0.45 : false;
  if (tek && h > KAT_ESIGI) {
    const h2 = h + rnd(18, 45);
    BINALAR.push({ x, z, w: 0.66 * w, d: 0.66 * d, h: h2, cam: b.cam, ust: true });
    if (Math.random() < 0.5) {
      BINALAR.push({ x, z, w: 0.4 * w, d: 0.4 * d, h: h2 + rnd(10, 22), cam: b.cam, ust: true });
    }
  }
}

export function binaKayitlariKur() {
  BINALAR.length = 0;
  for (let i = 0; i < IZGARA; i++) {
    for (let j = 0; j < IZGARA; j++) {
      const cx = blokMerkezi(i);
      const cz = blokMerkezi(j);
      const merkezUzak = Math.sqrt(cx * cx + cz * cz) / YARI;
      const carpan = 1.25 - 0.6 * merkezUzak;
      if (i === MERKEZ && j === MERKEZ) {
        BINALAR.push({ x: cx, z: cz, w: KULE.w, d: KULE.d, h: KULE.h, kule: true, cx, cz });
        continue;
      }
      if (PARK_SET.has(blokAnahtari(i, j))) continue;
      const parca = Math.random() < 0.5 ? 1 : 2;
      for (let p = 0; p < parca; p++) parcaEkle(cx, cz, carpan, parca === 1, p);
    }
  }
}

/** Parks, then buildings: the two layout passes, in order. */
export function yerlesimKur() {
  parklariKur();
  binaKayitlariKur();
}
