import * as THREE from 'three';
import { sahne } from './sahne.js';

// Vertical marker beams: a see-through open cylinder from the ground up to 260 m.
const YARICAP = 2.2;
const BOY = 260;

/** The mission beam, placed on the current target by the missions. */
export let hedefIsin = null;

export function isin(renk) {
  const grup = new THREE.Group();
  const malz = new THREE.MeshBasicMaterial({
    color: renk,
    transparent: true,
    opacity: 0.22,
    depthWrite: false,
    side: THREE.DoubleSide,
    fog: false,
  });
  const sutun = new THREE.Mesh(new THREE.CylinderGeometry(YARICAP, YARICAP, BOY, 16, 1, true), malz);
  sutun.position.y = BOY / 2;
  grup.add(sutun);
  grup.visible = false;
  sahne.add(grup);
  return grup;
}

/** Made after the city, so its constructions stay out of the seeded sequence. */
export function isinKur() {
  hedefIsin = isin(0x1fd1c1);
}
