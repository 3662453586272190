// The car's two shapes, shared by the moving traffic and the parked cars. A car's front is its
// local +z; the body sits 0.2 m off the road, the cabin 0.2 m toward the rear.
import * as THREE from 'three';

export function arabaGovdesi() {
  return new THREE.BoxGeometry(2, 1.1, 4.4).translate(0, 0.75, 0);
}

export function arabaKabini() {
  return new THREE.BoxGeometry(1.8, 0.7, 2.2).translate(0, 1.6, -0.2);
}
