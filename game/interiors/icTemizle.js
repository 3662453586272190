import * as THREE from 'three';
import { sahne, SIS } from '../temel/sahne.js';
import { K, baslangicNoktasi } from '../characters/kahraman.js';
import { kamAtlaAyarla } from '../control/kamera.js';
import { grupTemizle } from '../combat/dusman.js';
import { BAYILMA } from '../combat/bayilma.js';
import { IC, ICO, icAyarla } from './icDurum.js';
import { geometriBirak } from './icDuzen.js';

// The room light, taking a room down, and the faint that takes the hero out of one.

/** Room fog: the city is far away and the room small. */
export const IC_SIS = Object.freeze({ yakin: 400, uzak: 1200 });
export const IC_ISIK_GUC = 0.55;

/**
 * The room light. It stays in the scene from load on and is only switched by its intensity,
 * so entering a room never changes the scene's light count (and no material is rebuilt).
 */
export let icIsik = null;

export function icIsikKur() {
  icIsik = new THREE.PointLight(0xfff1dc, 0, 70, 1.4);
  icIsik.position.set(ICO.x, 6, ICO.z);
  sahne.add(icIsik);
}

/** Room light on and the fog pushed out (entering), or off and back to the city's (leaving). */
export function icOrtam(iceride) {
  if (icIsik) {
    icIsik.intensity = iceride ? IC_ISIK_GUC : 0;
    icIsik.position.set(ICO.x, 6, ICO.z);
  }
  if (sahne && sahne.fog) {
    sahne.fog.near = iceride ? IC_SIS.yakin : SIS.yakin;
    sahne.fog.far = iceride ? IC_SIS.uzak : SIS.uzak;
  }
}

/**
 * Takes the room down: the robbers out of the scene and the gang list, the room out of the
 * scene with its geometry freed, the light off, the city's fog back. The caller clears IC.
 */
export function icTemizle() {
  grupTemizle('soygun');
  if (IC && IC.grup) {
    if (IC.grup.parent) IC.grup.parent.remove(IC.grup);
    geometriBirak(IC.grup);
  }
  icOrtam(false);
}

/** A faint indoors: the room goes down and he wakes at the tower's foot, not in the room. */
export function bayilmaIsle() {
  if (!BAYILMA.oda) return;
  BAYILMA.oda = false;
  if (!IC) return;
  icTemizle();
  icAyarla(null);
  baslangicNoktasi(K.p);
  K.v.set(0, 0, 0);
  K.ip = null;
  K.duvar = null;
  kamAtlaAyarla(true);
}
