import { Vector3 } from 'three';
import { K } from '../characters/kahraman.js';
import { kamYaw } from './kamera.js';

// Directions on the ground plane that movement, the rope finder and the camera share.

/** The camera's forward direction on the ground: (-sin kamYaw, 0, -cos kamYaw). */
export function ileriYon(h = new Vector3()) {
  return h.set(-Math.sin(kamYaw), 0, -Math.cos(kamYaw));
}

/** Where the player wants to go, as a horizontal unit vector; the camera's forward without input. */
export function istenenYon(h = new Vector3()) {
  const ist = K.ist;
  if (ist) {
    const l = Math.hypot(ist.x, ist.z);
    if (l > 0.15) return h.set(ist.x / l, 0, ist.z / l);
  }
  return ileriYon(h);
}
