import { Vector3 } from 'three';
import { K } from '../characters/kahraman.js';
import { yakinBinalar, kutuIcinde } from '../city/sorgular.js';
import { inisYap } from '../combat/inis.js';
import { ipBasiliAyarla } from './girdi.js';

// The hero against buildings: standing on roofs, clinging to or sliding along walls,
// and the wall step that climbs, tops out and falls off the sides.

export const GOVDE = 0.45; // the hero's half-width against building boxes
export const SERT_INIS = -22; // vertical speed below which touching down is a hard landing
const UST_PAYI = 1.2; // feet this far below a roof still count as on top
const YUKSELIS = 0.5; // rising faster than this passes a roof edge without contact

/**
 * Building contacts after the hero moved. `ist` is this step's wanted direction.
 * Returns true when a roof caught him in this pass.
 */
export function binaTemaslari(ist) {
  const p = K.p;
  const v = K.v;
  K.yer = false;
  let catida = false;
  const istUzun = Math.hypot(ist.x, ist.z);
  for (const b of yakinBinalar(p, 2)) {
    if (!kutuIcinde(p, b, GOVDE)) continue;
    const ustte = p.y - b.h > -UST_PAYI;
    if (ustte && v.y > YUKSELIS) continue;
    if (ustte) {
      if (v.y < SERT_INIS && !catida) inisYap();
      p.y = b.h;
      v.y = 0;
      K.yer = true;
      catida = true;
      continue;
    }
    const dx = p.x - b.x;
    const dz = p.z - b.z;
    const ox = b.w / 2 + GOVDE - Math.abs(dx);
    const oz = b.d / 2 + GOVDE - Math.abs(dz);
    let nx = 0;
    let nz = 0;
    if (ox < oz) {
      nx = dx < 0 ? -1 : 1;
      p.x += nx * ox;
    } else {
      nz = dz < 0 ? -1 : 1;
      p.z += nz * oz;
    }
    const itiyor = istUzun > 0.3 && -(ist.x * nx + ist.z * nz) > 0.5;
    if ((!catida && p.y > 1) || itiyor) {
      K.duvar = { b, n: new Vector3(nx, 0, nz) };
      K.ip = null;
      ipBasiliAyarla(false);
      v.set(0, 0, 0);
      K.yon = Math.atan2(-nx, -nz);
    } else {
      const vn = v.x * nx + v.z * nz;
      if (vn < 0) {
        v.x -= nx * vn;
        v.z -= nz * vn;
      }
    }
  }
  return catida;
}

/** One step on the wall: up with forward, down with back, sideways along the face; ix, iz the raw input. */
export function duvarAdimi(dt, ix, iz) {
  const { b, n } = K.duvar;
  const p = K.p;
  const v = K.v;
  // On the wall the feet rest on nothing, even right after clinging from the street.
  K.yer = false;
  v.set(n.z * 8 * ix, iz > 0.2 ? 14 : iz < -0.2 ? -10 : 0, -n.x * 8 * ix);
  p.addScaledVector(v, dt);

  if (n.x !== 0) {
    p.x = b.x + n.x * (b.w / 2 + GOVDE);
    if (Math.abs(p.z - b.z) > b.d / 2 + 0.2) {
      v.set(4 * n.x, -2, 5 * Math.sign(p.z - b.z));
      K.duvar = null;
      return;
    }
  } else {
    p.z = b.z + n.z * (b.d / 2 + GOVDE);
    if (Math.abs(p.x - b.x) > b.w / 2 + 0.2) {
      v.set(5 * Math.sign(p.x - b.x), -2, 4 * n.z);
      K.duvar = null;
      return;
    }
  }

  if (p.y >= b.h) {
    // Over the top: onto the roof, 1.2 m in from the edge.
    p.y = b.h + 0.05;
    p.x -= n.x * 1.2;
    p.z -= n.z * 1.2;
    K.duvar = null;
    K.yer = true;
    v.set(0, 0, 0);
  } else if (iz < -0.2 && p.y <= 0.05) {
    K.duvar = null;
    K.yer = true;
  }
}
