// Ground, sea, the shared unit box and the stone facade material. Made before the seeded
// city, so their construction draws nothing from it.
import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { IZGARA, ADIM, YARI } from './izgara.js';
import { pencereDoku, isikDoku } from './pencereler.js';

export let zemin = null;
export let deniz = null;
/** 1 x 1 x 1 box with its base at y = 0: scaled by (w, h, d) and placed at (x, 0, z). */
export let kutuG = null;
export let binaMalz = null;

const ZEMIN_KENAR = IZGARA * ADIM + 900;
const DENIZ_DERIN = 900;

export function zeminVeDenizKur() {
  zemin = new THREE.Mesh(
    new THREE.PlaneGeometry(ZEMIN_KENAR, ZEMIN_KENAR),
    new THREE.MeshLambertMaterial({ color: 0x2c313a }),
  );
  zemin.rotation.x = -Math.PI / 2;
  zemin.receiveShadow = true;
  sahne.add(zemin);

  deniz = new THREE.Mesh(
    new THREE.PlaneGeometry(ZEMIN_KENAR, DENIZ_DERIN),
    new THREE.MeshLambertMaterial({ color: 0x1f5a7a }),
  );
  deniz.rotation.x = -Math.PI / 2;
  deniz.position.set(0, 0.05, -YARI - 470);
  sahne.add(deniz);

  kutuG = new THREE.BoxGeometry(1, 1, 1);
  kutuG.translate(0, 0.5, 0);

  binaMalz = new THREE.MeshLambertMaterial({
    map: pencereDoku,
    emissive: 0xffffff,
    emissiveMap: isikDoku,
    emissiveIntensity: 0.55,
  });
}
