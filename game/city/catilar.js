// Roof props (railings, air-conditioning units, water tanks on legs) and the tower's antenna
// with its blinking light.
import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { BINALAR } from './yerlesim.js';
import { kutuG } from './temel.js';
import { MENZIL, TANK, catiPlani } from './sokakPlani.js';
import { kutulariYerlestir, yMatrisi } from './matris.js';

export let korkulukMesh = null;
export let klimaMesh = null;
export let tankMesh = null;
export let ayakMesh = null;
export let anten = null;
/** The red light on the antenna; the frame loop blinks it. */
export let antenIsik = null;

const lambert = (color) => new THREE.MeshLambertMaterial({ color });

// Construction order: railing material and mesh; unit material and mesh; tank geometry,
// material, mesh; leg geometry, material, mesh. Then the draws, record by record.
export function catilariKur() {
  const n = BINALAR.length;
  korkulukMesh = new THREE.InstancedMesh(kutuG, lambert(0x4a515c), 4 * n);
  klimaMesh = new THREE.InstancedMesh(kutuG, lambert(0xb8bec6), 3 * n);
  tankMesh = new THREE.InstancedMesh(
    new THREE.CylinderGeometry(TANK.r, TANK.r, TANK.boy, 12),
    lambert(0x8a5a3c),
    n,
  );
  ayakMesh = new THREE.InstancedMesh(
    new THREE.BoxGeometry(TANK.ayakEn, TANK.yukseklik, TANK.ayakEn),
    lambert(0x3a3d42),
    4 * n,
  );

  const plan = catiPlani(BINALAR);
  kutulariYerlestir(korkulukMesh, plan.korkuluk);
  kutulariYerlestir(klimaMesh, plan.klima);
  plan.tank.forEach(([x, y, z], i) => yMatrisi(tankMesh.instanceMatrix.array, i, x, y, z));
  tankMesh.count = plan.tank.length;
  plan.ayak.forEach(([x, y, z], i) => yMatrisi(ayakMesh.instanceMatrix.array, i, x, y, z));
  ayakMesh.count = plan.ayak.length;

  const menziller = [MENZIL.korkuluk, MENZIL.klima, MENZIL.tank, MENZIL.ayak];
  [korkulukMesh, klimaMesh, tankMesh, ayakMesh].forEach((m, i) => {
    m.castShadow = false;
    m.receiveShadow = true;
    m.userData.menzil = menziller[i];
    sahne.add(m);
  });
}

// Antenna geometry, material, mesh; light geometry, material, mesh.
export function antenKur() {
  const kule = BINALAR.find((b) => b.kule);
  anten = new THREE.Mesh(new THREE.CylinderGeometry(0.6, 1.4, 40, 8), lambert(0xd9dee5));
  antenIsik = new THREE.Mesh(
    new THREE.SphereGeometry(1.6, 12, 8),
    new THREE.MeshBasicMaterial({ color: 0xff3b3b }),
  );
  anten.position.set(kule.x, kule.h + 20, kule.z);
  antenIsik.position.set(kule.x, kule.h + 41, kule.z);
  sahne.add(anten, antenIsik);
}
