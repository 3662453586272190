// The moving cars: 140 records on lanes 3.5 m beside the street centre lines. Built from the
// seeded source with the city; afterwards every move draws from the true source.
import { rnd, sinir } from '../temel/sayi.js';
import { IZGARA, ADIM, YARI, blokIndeksi } from './izgara.js';

export const ARABA_SAYISI = 140;
export const ARABA_RENKLERI = [0xc0392b, 0xe8e8e8, 0x2c3e50, 0xf1c40f, 0x16a085, 0x2980b9, 0xd35400];
export const SERIT = 3.5;
/** Farther than this from the reference point along x or z, a car comes back near the player. */
export const ARABA_UZAK = 420;
const GERI_CIZGI = 5;
const GERI_YOL = 380;

/** Car records: `xEks` (runs along x), `hat` (lane coordinate), `yon` (±1), `s` (along the axis), `hiz` (m/s). */
export const TRAFIK = [];

/** Lane coordinate of street line `cizgi` (0..42) for direction `yon`. */
export function serit(cizgi, yon) {
  return -YARI + cizgi * ADIM + yon * SERIT;
}

/** The cars' draws, car by car: axis, line, direction, position, speed. */
export function arabalariCek() {
  TRAFIK.length = 0;
  for (let i = 0; i < ARABA_SAYISI; i++) {
    const xEks = Math.random() < 0.5;
    const cizgi = Math.floor(Math.random() * (IZGARA + 1));
    const yon = Math.random() < 0.5 ? 1 : -1;
    const s = rnd(-YARI, YARI);
    const hiz = rnd(9, 16);
    TRAFIK.push({ xEks, hat: serit(cizgi, yon), yon, s, hiz });
  }
  return TRAFIK;
}

/**
 * One car's step: drive, come back near the reference point (rx, rz) when too far from it,
 * wrap at the grid's ends.
 */
export function arabaAdimi(a, dt, rx, rz) {
  a.s += a.yon * a.hiz * dt;
  const x = a.xEks ? a.s : a.hat;
  const z = a.xEks ? a.hat : a.s;
  if (Math.abs(x - rx) > ARABA_UZAK || Math.abs(z - rz) > ARABA_UZAK) {
    const r0 = blokIndeksi(a.xEks ? rz : rx);
    const cizgi = sinir(r0 + Math.floor(rnd(-GERI_CIZGI, GERI_CIZGI + 1)), 0, IZGARA);
    a.hat = serit(cizgi, a.yon);
    a.s = (a.xEks ? rx : rz) + rnd(-GERI_YOL, GERI_YOL);
  }
  if (a.s > YARI) a.s = -YARI;
  else if (a.s < -YARI) a.s = YARI;
}

/** Heading of a car: along +x π/2, -x -π/2, +z 0, -z π. */
export function arabaYonu(a) {
  if (a.xEks) return a.yon > 0 ? Math.PI / 2 : -Math.PI / 2;
  return a.yon > 0 ? 0 : Math.PI;
}
