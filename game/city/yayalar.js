// The walkers: 220 records circling the sidewalk of a block near the player, fleeing from a
// hero who comes close on foot. Built from the seeded source with the city; afterwards every
// move draws from the true source.
import { rnd, sinir } from '../temel/sayi.js';
import { BLOK, IZGARA, blokMerkezi } from './izgara.js';

export const YAYA_SAYISI = 220;
export const YAYA_RENKLERI = [0x2d4a6b, 0x8a3b3b, 0x3f6b3f, 0x5a5a66, 0xc49a3a, 0x6b4a8a, 0x2b2b2b];
export const TEN_RENKLERI = [0xe0b090, 0xc9946e, 0x8d5a3b, 0xf0c8a8];
/** Half side and side length of the loop around a block centre. */
export const YAYA_YOL = BLOK / 2 + 1.1;
export const YAYA_KENAR = 2 * YAYA_YOL;
const YAKIN_BLOK = 5;
const KACIS_UZAK = 5;
const KACIS_BOY = 3;
export const CIGLIK_BEKLE = 1.8;
// Heading of each side: +x, +z, -x, -z.
const YON = [Math.PI / 2, 0, -Math.PI / 2, Math.PI];

/** Walker records: `bi`, `bj` (block), `s` (loop position in sides), `hiz` (signed), `faz`, `kacti`. */
export const YAYA = [];

/** The walkers' draws, walker by walker: block column and row, position, rate and its sign, phase. */
export function yayalariCek() {
  YAYA.length = 0;
  for (let i = 0; i < YAYA_SAYISI; i++) {
    const bi = Math.floor(Math.random() * IZGARA);
    const bj = Math.floor(Math.random() * IZGARA);
    const s = rnd(0, 4);
    let hiz = rnd(0.012, 0.02);
    if (!(Math.random() < 0.5)) hiz = -hiz;
    const faz = rnd(0, 6);
    YAYA.push({ bi, bj, s, hiz, faz, kacti: false });
  }
  return YAYA;
}

/** Where walker y stands on its loop, into `p` ({x, z}); returns the side 0..3. */
export function yayaYeri(y, p) {
  const f = Math.floor(y.s);
  const kenar = ((f % 4) + 4) % 4;
  const t = (y.s - f) * YAYA_KENAR;
  const cx = blokMerkezi(y.bi);
  const cz = blokMerkezi(y.bj);
  if (kenar === 0) (p.x = cx - YAYA_YOL + t), (p.z = cz - YAYA_YOL);
  else if (kenar === 1) (p.x = cx + YAYA_YOL), (p.z = cz - YAYA_YOL + t);
  else if (kenar === 2) (p.x = cx + YAYA_YOL - t), (p.z = cz + YAYA_YOL);
  else (p.x = cx - YAYA_YOL), (p.z = cz + YAYA_YOL - t);
  return kenar;
}

/**
 * One walker's step. (bi0, bj0) is the reference block, `k` the hero's position, `ciglik` the
 * scream: `ciglik.hazir()` says whether a scream may sound now, `ciglik.cal(x, z)` sounds it and
 * starts the cool-down. Leaves in `p` the position, heading `yon` and bob height `y` to draw with.
 */
export function yayaAdimi(y, dt, bi0, bj0, k, ciglik, p) {
  if (Math.abs(y.bi - bi0) > YAKIN_BLOK || Math.abs(y.bj - bj0) > YAKIN_BLOK) {
    y.bi = sinir(bi0 + Math.floor(rnd(-4, 5)), 0, IZGARA - 1);
    y.bj = sinir(bj0 + Math.floor(rnd(-4, 5)), 0, IZGARA - 1);
  }
  const kenar = yayaYeri(y, p);
  const dx = k.x - p.x;
  const dz = k.z - p.z;
  const kac = dx * dx + dz * dz < KACIS_UZAK * KACIS_UZAK && k.y < KACIS_BOY;
  if (kac && !y.kacti && ciglik && ciglik.hazir()) ciglik.cal(p.x, p.z);
  y.kacti = kac;
  y.s += y.hiz * dt * 10 * (kac ? 5 : 1);
  y.faz += dt * (kac ? 16 : 7);
  p.yon = YON[kenar] + (y.hiz < 0 ? Math.PI : 0);
  p.y = Math.abs(Math.sin(y.faz)) * 0.08;
  return kac;
}
