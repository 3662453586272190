import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { BINALAR } from '../city/yerlesim.js';
import { KOSTUMLER, KST } from './kostumler.js';
import { iskelet, figurSil } from './iskelet.js';

// The hero figure, the hero record and the rope line.

/** Where a hero without a save starts: on the road 30 m along +x and 40 m along +z from the tower. */
export function baslangicNoktasi(hedef = new THREE.Vector3()) {
  const kule = BINALAR.find((b) => b.kule);
  if (!kule) return hedef.set(62, 0, 72);
  return hedef.set(kule.x + 30, 0, kule.z + 40);
}

/**
 * The hero's whole physical state, one record for the page's life.
 * Absent fields are null. `p` takes the start point once the city exists (`kahramanKur`).
 */
export const K = {
  p: new THREE.Vector3(62, 0, 72),
  v: new THREE.Vector3(),
  yer: true,
  ip: null,
  duvar: null,
  yon: Math.PI,
  can: 100,
  faz: 0,
  inis: 0,
  takla: 0,
  model: null,
  ist: null,
};

/** The hero's rope: two points, shown by the figure update while he hangs on it. */
export let ipCizgi = null;

/** A hero rig; the heading turns first so lean and flip angles act about the figure's own axes. */
export function kahramanYap(o) {
  const kok = iskelet(o || KOSTUMLER[0].o);
  kok.rotation.order = 'YXZ';
  return kok;
}

/** Load: the hero in the first costume at the origin, the record at its start point, the rope line. */
export function kahramanKur() {
  baslangicNoktasi(K.p);
  K.model = kahramanYap();

  const geo = new THREE.BufferGeometry();
  geo.setAttribute('position', new THREE.BufferAttribute(new Float32Array(6), 3));
  ipCizgi = new THREE.Line(geo, new THREE.LineBasicMaterial({ color: 0xe8f3f5 }));
  ipCizgi.visible = false;
  ipCizgi.frustumCulled = false;
  sahne.add(ipCizgi);
}

/** Game start: a chosen costume other than the first replaces the figure. */
export function kahramanYenile() {
  if (!K.model || KST === KOSTUMLER[0]) return;
  const eski = K.model;
  const yeni = kahramanYap(KST.o);
  yeni.position.copy(eski.position);
  yeni.rotation.copy(eski.rotation);
  // Materials are shared through the cache; only the figure's own geometry and bones go.
  figurSil(eski);
  K.model = yeni;
}
