// The ring course of the race: eight floating rings along one street, passed in order.
import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { puanEkle } from '../temel/puan.js';
import { ses } from '../audio/ses.js';
import { MERKEZ } from '../city/izgara.js';
import { SOKAKLAR } from './araba.js';

/** The rings of the current race, in the order they must be passed; empty outside the race. */
export const HALKALAR = [];

export const HALKA_SAYISI = 8;
/** The hero's feet within this of a ring's centre pass it (a distance test, not a crossing). */
export const HALKA_MENZIL = 8.5;

let geo = null;
let malz = null;

/** A ring at p, its opening along x; appended to the course and returned. */
export function halkaKoy(p) {
  if (!geo) {
    geo = new THREE.TorusGeometry(7, 0.6, 10, 40);
    malz = new THREE.MeshBasicMaterial({ color: 0x1fd1c1 });
  }
  const m = new THREE.Mesh(geo, malz);
  m.position.copy(p);
  m.rotation.y = Math.PI / 2;
  if (sahne) sahne.add(m);
  HALKALAR.push(m);
  return m;
}

/** Where ring i of the course stands: along the street south of the tower, rising and falling. */
export function halkaNoktasi(i, hedef = new THREE.Vector3()) {
  return hedef.set(SOKAKLAR[MERKEZ - 3] + 40 + 48 * i, 14 + 5 * (i % 3), SOKAKLAR[MERKEZ + 1]);
}

/** Lays the whole course. */
export function halkaParkuru() {
  for (let i = 0; i < HALKA_SAYISI; i++) halkaKoy(halkaNoktasi(i));
}

/** Only the first ring counts: passed when the hero's feet come within 8.5 of its centre. Returns the next ring or null. */
export function halkaTesti(p) {
  const h = HALKALAR[0];
  if (h && h.position.distanceTo(p) < HALKA_MENZIL) {
    if (h.parent) h.parent.remove(h);
    HALKALAR.shift();
    ses('halka');
    puanEkle(100);
  }
  return HALKALAR[0] || null;
}

/** Every ring leaves the scene; the course is emptied. */
export function halkalariTemizle() {
  for (const h of HALKALAR) if (h.parent) h.parent.remove(h);
  HALKALAR.length = 0;
}
