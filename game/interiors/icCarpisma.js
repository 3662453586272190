import { K } from '../characters/kahraman.js';
import { IC, ICO, IC_YUKSEK } from './icDurum.js';

// Keeps the hero inside the room: 0.5 m off the walls, under the ceiling, and out of the
// furniture while he is low enough to bump into it. Movement calls it every step indoors.

export const DUVAR_PAYI = 0.5;
/** Furniture blocks only below this height; a jump carries him over it. */
export const ENGEL_YUKSEK = 1.3;
/** The hero's own half width against furniture. */
const GOVDE = 0.4;

export function icCarpisma() {
  if (!IC) return;
  const p = K.p;
  const v = K.v;
  const yx = IC.W / 2 - DUVAR_PAYI;
  const yz = IC.D / 2 - DUVAR_PAYI;
  p.x = Math.max(ICO.x - yx, Math.min(ICO.x + yx, p.x));
  p.z = Math.max(ICO.z - yz, Math.min(ICO.z + yz, p.z));

  const tavan = IC_YUKSEK - 2;
  if (p.y > tavan) {
    p.y = tavan;
    if (v.y > 0) v.y = 0;
  }

  for (const e of IC.E) {
    if (p.y >= ENGEL_YUKSEK) break;
    const dx = p.x - e.x;
    const dz = p.z - e.z;
    const ox = e.w / 2 + GOVDE - Math.abs(dx);
    const oz = e.d / 2 + GOVDE - Math.abs(dz);
    if (ox <= 0 || oz <= 0) continue;
    if (ox < oz) {
      if (dx !== 0) p.x += Math.sign(dx) * ox;
    } else if (dz !== 0) {
      p.z += Math.sign(dz) * oz;
    }
  }
}
