// Damage to the hero, the gang's bullets, health regeneration and fainting.
import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { rnd } from '../temel/sayi.js';
import { bildir } from '../temel/bildirim.js';
import { K, baslangicNoktasi } from '../characters/kahraman.js';
import { KST } from '../characters/kostumler.js';
import { kamAtlaAyarla } from '../control/kamera.js';
import { ses } from '../audio/ses.js';
import { gorevBitiyor } from '../missions/gorevDurum.js';
import { bayilmaIste } from './bayilma.js';
import { dusmanTemizle } from './dusmanListe.js';

/** Seconds before health starts to come back; every hit sets it to 3. */
export let canBekle = 0;

export const MERMI_HIZ = 38;
export const MERMI_OMUR = 1.6;
export const MERMI_HASAR = 6;
const VURUS_YARICAP = 1.1;
const VIZ_YARICAP = 4;
const YENILE_BEKLE = 3;
const YENILE_HIZ = 6;

/** Bullets in flight: { p, v, omur, m, viz }. */
export const MERMILER = [];

// One geometry and one material for every bullet, made on the first shot.
let mermiGeo = null;
let mermiMalz = null;

const GOGUS = new THREE.Vector3();
const HEDEF = new THREE.Vector3();

/** Marksman `d` fires one bullet at where the hero is now: no lead, no gravity. */
export function mermiAt(d) {
  if (!mermiGeo) {
    mermiGeo = new THREE.SphereGeometry(0.16, 6, 4);
    mermiMalz = new THREE.MeshBasicMaterial({ color: 0xff5a3c });
  }
  const p = new THREE.Vector3(d.p.x, d.p.y + 1.4, d.p.z);
  const ax = rnd(-0.6, 0.6);
  const ay = 1 + rnd(-0.4, 0.6);
  const az = rnd(-0.6, 0.6);
  HEDEF.set(K.p.x + ax, K.p.y + ay, K.p.z + az);
  const v = HEDEF.sub(p);
  if (v.lengthSq() > 0) v.normalize();
  else v.set(0, 0, 1);
  const m = new THREE.Mesh(mermiGeo, mermiMalz);
  m.position.copy(p);
  if (sahne) sahne.add(m);
  const mermi = { p, v: v.clone().multiplyScalar(MERMI_HIZ), omur: MERMI_OMUR, m, viz: false };
  MERMILER.push(mermi);
  d.yumruk = 0.3;
  ses('ates', p);
  return mermi;
}

/** Moves the bullets, from the last to the first: the whiz once within 4 m, a hit within 1.1 m of the chest. */
export function mermiGuncelle(dt) {
  for (let i = MERMILER.length - 1; i >= 0; i--) {
    const b = MERMILER[i];
    if (!b) continue;
    b.p.addScaledVector(b.v, dt);
    b.m.position.copy(b.p);
    b.omur -= dt;
    let bitti = b.omur <= 0;
    GOGUS.set(K.p.x, K.p.y + 1, K.p.z);
    const r = b.p.distanceTo(GOGUS);
    if (!b.viz && r < VIZ_YARICAP) {
      b.viz = true;
      ses('mermi', b.p);
    }
    if (!bitti && r < VURUS_YARICAP) {
      hasar(MERMI_HASAR);
      bitti = true;
    }
    if (bitti) mermiSil(b);
  }
}

/** A bullet out of the scene and the list. */
export function mermiSil(b) {
  if (b.m.parent) b.m.parent.remove(b.m);
  const i = MERMILER.indexOf(b);
  if (i >= 0) MERMILER.splice(i, 1);
}

/** The hero takes `m` points of damage before the costume's armour; at 0 he faints. */
export function hasar(m) {
  if (gorevBitiyor) return;
  K.can = Math.max(0, K.can - m * KST.zirh);
  canBekle = YENILE_BEKLE;
  ses('ah');
  if (K.can <= 0) bayil();
}

/** Health comes back at 6 a second from 3 s after the last hit. */
export function canYenile(dt) {
  canBekle -= dt;
  if (canBekle < 0 && K.can < 100) K.can = Math.min(100, K.can + YENILE_HIZ * dt);
}

/** Sets the wait before health comes back (a loaded game, tests). */
export function canBekleAyarla(s) {
  canBekle = s;
}

/**
 * The hero faints: he wakes at the tower's foot with full health, the whole gang is gone, and the
 * room (if any) and the mission are handed on through the faint record. Score, power, batteries,
 * bullets in flight and a robbery under way stay as they are.
 */
export function bayil() {
  bildir('BAYILDIN', "Liman Kulesi'nin dibinde uyandın", 2500);
  bayilmaIste();
  baslangicNoktasi(K.p);
  K.v.set(0, 0, 0);
  K.ip = null;
  K.duvar = null;
  K.can = 100;
  kamAtlaAyarla(true);
  dusmanTemizle();
}
