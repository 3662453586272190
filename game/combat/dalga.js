// Expanding rings on the ground: the shockwave, the dust of a hard landing, other players' waves.
import { RingGeometry, MeshBasicMaterial, Mesh, DoubleSide, AdditiveBlending } from 'three';
import { sahne } from '../temel/sahne.js';
import { K } from '../characters/kahraman.js';

const IC_YARICAP = 0.6;
const DIS_YARICAP = 1.1;
const DILIM = 48;
const OPAKLIK = 0.85;
const YUKSEKLIK = 0.15;

/** Live rings: { m mesh, t seconds since the start, sure duration, boy growth factor }. */
export const DALGALAR = [];

/**
 * A ring at p in colour `renkHex`, growing to 1 + boy times its size over `sure` seconds while it
 * fades. Returns its record.
 */
export function dalga(p, renkHex, boy, sure) {
  const m = new Mesh(
    new RingGeometry(IC_YARICAP, DIS_YARICAP, DILIM),
    new MeshBasicMaterial({
      color: renkHex,
      transparent: true,
      opacity: OPAKLIK,
      side: DoubleSide,
      depthWrite: false,
      blending: AdditiveBlending,
    }),
  );
  m.rotation.x = -Math.PI / 2;
  m.position.set(p.x, p.y + YUKSEKLIK, p.z);
  if (sahne) sahne.add(m);
  const w = { m, t: 0, sure, boy, ayak: false };
  DALGALAR.push(w);
  return w;
}

export function dalgaGuncelle(dt) {
  for (let i = DALGALAR.length - 1; i >= 0; i--) {
    const w = DALGALAR[i];
    // A landing ring starts at the hero's feet as the movement step left them (on the roof or
    // the street), not where the fall's last step sank into it.
    if (w.ayak) {
      w.m.position.y = K.p.y + YUKSEKLIK;
      w.ayak = false;
    }
    w.t += dt;
    const k = w.t / w.sure;
    if (k >= 1) {
      if (w.m.parent) w.m.parent.remove(w.m);
      w.m.geometry.dispose();
      DALGALAR.splice(i, 1);
      continue;
    }
    w.m.scale.setScalar(1 + k * w.boy);
    w.m.material.opacity = OPAKLIK * (1 - k);
  }
}
