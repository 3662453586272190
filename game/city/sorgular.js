// Queries against the building boxes, and the per-block grid that keeps them local.
import { Vector3 } from 'three';
import { IZGARA, blokAnahtari, blokIndeksi } from './izgara.js';
import { BINALAR } from './yerlesim.js';

/** Block key -> records whose footprint centre lies in that block, in record order. Built on first use. */
export let BIZGARA = null;

// Larger than any building's half extent around its own centre.
const PAY = 36;

/** Point strictly inside the box grown by r on every side (below the ground too). */
export function kutuIcinde(p, b, r = 0) {
  return (
    Math.abs(p.x - b.x) < b.w / 2 + r &&
    Math.abs(p.z - b.z) < b.d / 2 + r &&
    p.y < b.h + r &&
    p.y > -r
  );
}

/** The point of the box nearest to p, as a new vector. */
export function enYakinNokta(p, b) {
  return new Vector3(
    Math.min(Math.max(p.x, b.x - b.w / 2), b.x + b.w / 2),
    Math.min(Math.max(p.y, 0), b.h),
    Math.min(Math.max(p.z, b.z - b.d / 2), b.z + b.d / 2),
  );
}

function izgaraKur() {
  BIZGARA = new Map();
  for (const b of BINALAR) {
    const anahtar = blokAnahtari(blokIndeksi(b.x), blokIndeksi(b.z));
    const hucre = BIZGARA.get(anahtar);
    if (hucre) hucre.push(b);
    else BIZGARA.set(anahtar, [b]);
  }
}

/**
 * Records whose footprint grown by r strictly contains p horizontally (height ignored), as a
 * new list ordered by block i, then block j, then record order.
 */
export function yakinBinalar(p, r) {
  if (BIZGARA === null) izgaraKur();
  const sonuc = [];
  // Blocks outside the grid hold nothing, so the ranges stop at its edges.
  const i0 = Math.max(0, blokIndeksi(p.x - r - PAY));
  const i1 = Math.min(IZGARA - 1, blokIndeksi(p.x + r + PAY));
  const j0 = Math.max(0, blokIndeksi(p.z - r - PAY));
  const j1 = Math.min(IZGARA - 1, blokIndeksi(p.z + r + PAY));
  for (let i = i0; i <= i1; i++) {
    for (let j = j0; j <= j1; j++) {
      const hucre = BIZGARA.get(blokAnahtari(i, j));
      if (!hucre) continue;
      for (const b of hucre) {
        if (Math.abs(p.x - b.x) < b.w / 2 + r && Math.abs(p.z - b.z) < b.d / 2 + r) sonuc.push(b);
      }
    }
  }
  return sonuc;
}
