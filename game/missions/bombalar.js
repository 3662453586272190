// The bomb hunt's bombs: pulsing red spheres on roofs, defused by coming near.
import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { puanEkle } from '../temel/puan.js';
import { bildir } from '../temel/bildirim.js';
import { ses } from '../audio/ses.js';

/** The bombs not yet defused. */
export const BOMBALAR = [];

export const BOMBA_SAYISI = 5;
const BOMBA_MENZIL = 3.5;

let geo = null;
let malz = null;

/** A bomb 1.3 above the centre of roof b. */
export function bombaKoy(b) {
  if (!geo) {
    geo = new THREE.SphereGeometry(1.1, 12, 8);
    malz = new THREE.MeshBasicMaterial({ color: 0xff3b3b });
  }
  const m = new THREE.Mesh(geo, malz);
  m.position.set(b.x, b.h + 1.3, b.z);
  if (sahne) sahne.add(m);
  BOMBALAR.push(m);
  return m;
}

/**
 * One frame of the hunt at page time t (ms), the hero's feet at kp: all bombs pulse together,
 * those within 3.5 are defused (+200 and a banner each). Returns the nearest bomb left, or null.
 */
export function bombaAdimi(kp, t) {
  const olcek = 1 + 0.15 * Math.sin(t / 150);
  let yakin = null;
  let enAz = Infinity;
  for (let i = BOMBALAR.length - 1; i >= 0; i--) {
    const m = BOMBALAR[i];
    m.scale.setScalar(olcek);
    const u = m.position.distanceTo(kp);
    if (u < BOMBA_MENZIL) {
      if (m.parent) m.parent.remove(m);
      BOMBALAR.splice(i, 1);
      ses('halka');
      puanEkle(200);
      bildir('BOMBA SÖKÜLDÜ', BOMBA_SAYISI - BOMBALAR.length + ' / ' + BOMBA_SAYISI, 900);
    } else if (u < enAz) {
      enAz = u;
      yakin = m;
    }
  }
  return yakin;
}

/** Every bomb leaves the scene; the list is emptied. */
export function bombalariTemizle() {
  for (const m of BOMBALAR) if (m.parent) m.parent.remove(m);
  BOMBALAR.length = 0;
}
