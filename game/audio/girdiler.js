// What the ambience reads from the rest of the game, in one place.
import { K } from '../characters/kahraman.js';
import { TRAFIK } from '../city/trafik.js';
import { IC } from '../interiors/icDurum.js';

/** The hero record. */
export function kahraman() {
  return K;
}

/** The interior the hero is in, or null. */
export function icerisi() {
  return IC;
}

/** The traffic's car records. */
export function trafik() {
  return TRAFIK;
}

/** Where car `a` is, 1 m up (cars run along x or z on their lane). */
export function arabaKonumu(a, hedef) {
  hedef.x = a.xEks ? a.s : a.hat;
  hedef.y = 1;
  hedef.z = a.xEks ? a.hat : a.s;
  return hedef;
}
