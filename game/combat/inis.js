import { K } from '../characters/kahraman.js';
import { ses } from '../audio/ses.js';
import { DUSMAN, aktif } from './dusmanListe.js';
import { dalga } from './dalga.js';

// The hard landing: the hero drops into a kneel and loses most of his running speed, a ring of
// dust spreads, and gang members close by stagger back.

export const INIS_SURE = 0.65;
export const INIS_MENZIL = 6;

export function inisYap() {
  K.inis = INIS_SURE;
  K.v.x *= 0.2;
  K.v.z *= 0.2;
  ses('inis');
  // The movement step puts the hero's feet on the floor right after this call.
  dalga(K.p, 0xd8cfc4, 9, 0.5).ayak = true;
  for (const d of DUSMAN) {
    if (!aktif(d) || d.p.distanceTo(K.p) >= INIS_MENZIL) continue;
    d.sersem = 1.2;
    let x = d.p.x - K.p.x;
    let z = d.p.z - K.p.z;
    const u = Math.hypot(x, z);
    if (u > 1e-9) {
      x /= u;
      z /= u;
    } else {
      x = Math.sin(K.yon);
      z = Math.cos(K.yon);
    }
    d.v.x += x * 8;
    d.v.z += z * 8;
    d.v.y = 4;
  }
}
