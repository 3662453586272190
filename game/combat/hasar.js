// Damage to the hero, the gang's bullets, health regeneration and fainting.
import { K } from '../characters/kahraman.js';

/** Seconds before health starts to come back; every hit sets it to 3. */
export let canBekle = 0;

/** The hero takes `n` points of damage. */
export function hasar(n) {
  void n;
}

/** Moves the gang's bullets. */
export function mermiGuncelle(dt) {
  void dt;
}

/** Health comes back at 6 a second from 3 s after the last hit. */
export function canYenile(dt) {
  canBekle -= dt;
  if (canBekle < 0 && K.can < 100) K.can = Math.min(100, K.can + 6 * dt);
}
