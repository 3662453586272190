// Doors, awnings and street signs: one instanced batch each (one sign batch per type).
// Each instance turns about y by atan2(nx, nz) so its local +z faces out of the building.
import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { BINALAR } from './yerlesim.js';
import { ICTURLER } from './turler.js';
import { tabelaDokusu } from './tabela.js';

export const KAPI_MENZIL = 230;
export const TABELA_MENZIL = 170;

/** Sign batches by type index; absent for types without a building. */
export const TABELALAR = [];
export let kapiMesh = null;
export let tenteMesh = null;

const YUKARI = new THREE.Vector3(0, 1, 0);

function yerlestirici() {
  const m = new THREE.Matrix4();
  const q = new THREE.Quaternion();
  const konum = new THREE.Vector3();
  const olcek = new THREE.Vector3(1, 1, 1);
  /** Puts instance n of `mesh` `ileri` m out of door k at height y. */
  return (mesh, n, k, ileri, y) => {
    q.setFromAxisAngle(YUKARI, Math.atan2(k.nx, k.nz));
    konum.set(k.x + k.nx * ileri, y, k.z + k.nz * ileri);
    mesh.setMatrixAt(n, m.compose(konum, q, olcek));
  };
}

// Construction order inside the seeded window: door geometry, material, mesh; the same for the
// awning; then per type in table order: plane, sign texture, material, mesh.
export function kapilariKur() {
  const kapili = BINALAR.filter((b) => b.kapi);
  const koy = yerlestirici();
  const renk = new THREE.Color();

  kapiMesh = new THREE.InstancedMesh(
    new THREE.BoxGeometry(2.8, 3.6, 0.35),
    new THREE.MeshLambertMaterial({ color: 0x1a2430, emissive: 0x1fd1c1, emissiveIntensity: 0.12 }),
    kapili.length,
  );
  tenteMesh = new THREE.InstancedMesh(
    new THREE.BoxGeometry(4.2, 0.25, 1.6),
    new THREE.MeshLambertMaterial({ color: 0xffffff }),
    kapili.length,
  );
  kapili.forEach((b, n) => {
    koy(kapiMesh, n, b.kapi, 0.1, 1.8);
    koy(tenteMesh, n, b.kapi, 0.8, 3.9);
    tenteMesh.setColorAt(n, renk.setHex(ICTURLER[b.tur].vurgu));
  });
  for (const m of [kapiMesh, tenteMesh]) {
    m.userData.menzil = KAPI_MENZIL;
    sahne.add(m);
  }

  TABELALAR.length = 0;
  ICTURLER.forEach((t, tur) => {
    const bu = kapili.filter((b) => b.tur === tur);
    if (bu.length === 0) return;
    const mesh = new THREE.InstancedMesh(
      new THREE.PlaneGeometry(6.4, 1.6),
      new THREE.MeshBasicMaterial({ map: tabelaDokusu(t) }),
      bu.length,
    );
    bu.forEach((b, n) => koy(mesh, n, b.kapi, 0.12, 5.2));
    mesh.userData.menzil = TABELA_MENZIL;
    mesh.userData.tur = tur;
    TABELALAR[tur] = mesh;
    sahne.add(mesh);
  });
}
