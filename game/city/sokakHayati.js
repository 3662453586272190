// The moving cars and walkers: their batches (built in the seeded window) and the city update
// that moves them every frame, before the start, in play and while paused.
import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { K } from '../characters/kahraman.js';
import { IC } from '../interiors/icDurum.js';
import { CIGLIK } from '../audio/ortam.js';
import { blokIndeksi } from './izgara.js';
import { ARABA_SAYISI, ARABA_RENKLERI, TRAFIK, arabalariCek, arabaAdimi, arabaYonu } from './trafik.js';
import {
  YAYA_SAYISI, YAYA_RENKLERI, TEN_RENKLERI, YAYA, yayalariCek, yayaAdimi,
} from './yayalar.js';
import { arabaGovdesi, arabaKabini } from './arabaSekli.js';
import { yMatrisi } from './matris.js';

export let arabaMesh = null;
export let kabinMesh = null;
export let yayaMesh = null;
export let basMesh = null;

const beyaz = () => new THREE.MeshLambertMaterial({ color: 0xffffff });

function renkle(mesh, renkler) {
  const renk = new THREE.Color();
  for (let i = 0; i < mesh.count; i++) mesh.setColorAt(i, renk.setHex(renkler[i % renkler.length]));
}

/** Moving batches are never cut into chunks, culled or hidden by range. */
function dinamik(mesh) {
  mesh.userData.dinamik = true;
  mesh.frustumCulled = false;
  mesh.castShadow = false;
  sahne.add(mesh);
}

// Car body geometry, cabin geometry, body material, body mesh, cabin material, cabin mesh; the
// cars' draws; walker body geometry, head geometry, body material, body mesh, head material,
// head mesh; the walkers' draws.
export function trafikVeYayalarKur() {
  const govdeG = arabaGovdesi();
  const kabinG = arabaKabini();
  arabaMesh = new THREE.InstancedMesh(govdeG, beyaz(), ARABA_SAYISI);
  kabinMesh = new THREE.InstancedMesh(kabinG, new THREE.MeshLambertMaterial({ color: 0x1e2630 }), ARABA_SAYISI);
  arabalariCek();

  const yayaG = new THREE.CylinderGeometry(0.28, 0.34, 1.35, 7).translate(0, 0.95, 0);
  const basG = new THREE.SphereGeometry(0.21, 8, 6).translate(0, 1.83, 0);
  yayaMesh = new THREE.InstancedMesh(yayaG, beyaz(), YAYA_SAYISI);
  basMesh = new THREE.InstancedMesh(basG, beyaz(), YAYA_SAYISI);
  yayalariCek();

  renkle(arabaMesh, ARABA_RENKLERI);
  renkle(yayaMesh, YAYA_RENKLERI);
  renkle(basMesh, TEN_RENKLERI);
  // Body and cabin (body and head) move together: they share one set of matrices.
  kabinMesh.instanceMatrix = arabaMesh.instanceMatrix;
  basMesh.instanceMatrix = yayaMesh.instanceMatrix;
  arabaMesh.instanceMatrix.setUsage(THREE.DynamicDrawUsage);
  for (const m of [arabaMesh, kabinMesh, yayaMesh, basMesh]) dinamik(m);
}

const YAYA_YERI = { x: 0, z: 0, y: 0, yon: 0 };

/**
 * Moves traffic and walkers by dt around the reference point: the hero, or the street point in
 * front of the door while he is inside a building.
 */
export function sehirGuncelle(dt) {
  if (!arabaMesh) return;
  const ic = IC;
  const ref = ic && ic.disari ? ic.disari : K.p;
  const rx = ref.x;
  const rz = ref.z;

  const a = arabaMesh.instanceMatrix.array;
  for (let i = 0; i < TRAFIK.length; i++) {
    const t = TRAFIK[i];
    arabaAdimi(t, dt, rx, rz);
    yMatrisi(a, i, t.xEks ? t.s : t.hat, 0, t.xEks ? t.hat : t.s, arabaYonu(t));
  }
  arabaMesh.instanceMatrix.needsUpdate = true;

  const bi0 = blokIndeksi(rx);
  const bj0 = blokIndeksi(rz);
  const y = yayaMesh.instanceMatrix.array;
  const p = YAYA_YERI;
  for (let i = 0; i < YAYA.length; i++) {
    yayaAdimi(YAYA[i], dt, bi0, bj0, K.p, CIGLIK, p);
    yMatrisi(y, i, p.x, p.y, p.z, p.yon);
  }
  yayaMesh.instanceMatrix.needsUpdate = true;
}
