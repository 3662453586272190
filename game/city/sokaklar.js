// Street centre lines, park lawns and trees, sidewalk trees, and the street furniture:
// sidewalk slabs, lamp posts with their heads, parked cars.
import * as THREE from 'three';
import { rnd } from '../temel/sayi.js';
import { sahne } from '../temel/sahne.js';
import { IZGARA, ADIM, YARI, BLOK, blokMerkezi } from './izgara.js';
import { PARKLAR, PARK_SET } from './yerlesim.js';
import { kutuG } from './temel.js';
import {
  MENZIL, AGAC_RENKLERI, LAMBA_UZAK, KALDIRIM_EN, PARK_ARABA_RENKLERI,
  sokakAgaclariPlani, parkArabalariPlani,
} from './sokakPlani.js';
import { kutulariYerlestir, yMatrisi } from './matris.js';
import { arabaGovdesi, arabaKabini } from './arabaSekli.js';

export const CIZGILER = [];
export const CIMLER = [];
export const PARK_AGACLARI = [];
export let agacGovdeMesh = null;
export let agacTacMesh = null;
export let kaldirimMesh = null;
export let direkMesh = null;
export let lambaMesh = null;
export let parkAraba = null;
export let parkKabin = null;

// Made with the lines, used by the parks.
let parkAgacG = null;
let parkAgacMalz = null;

const KALDIRIM_BOY = 0.16;
// The lawn lies just above the sidewalk slab that covers every block, parks included.
export const CIM_YUKSEK = KALDIRIM_BOY + 0.04;
const lambert = (color, ek) => new THREE.MeshLambertMaterial({ color, ...ek });

function yatir(m, x, y, z) {
  m.rotation.x = -Math.PI / 2;
  m.position.set(x, y, z);
  return m;
}

// The line material, the park trees' geometry and material, then per line: the one along z
// (geometry, mesh), the one along x (geometry, mesh).
export function cizgileriKur() {
  const malz = new THREE.MeshBasicMaterial({ color: 0x8a8f99 });
  parkAgacG = new THREE.IcosahedronGeometry(3.2, 0);
  parkAgacMalz = lambert(0x2f6b3c, { flatShading: true });
  const uzun = IZGARA * ADIM;
  CIZGILER.length = 0;
  for (let k = 0; k <= IZGARA; k++) {
    const p = -YARI + k * ADIM;
    const zBoyu = yatir(new THREE.Mesh(new THREE.PlaneGeometry(1, uzun), malz), p, 0.02, 0);
    const xBoyu = yatir(new THREE.Mesh(new THREE.PlaneGeometry(uzun, 1), malz), 0, 0.021, p);
    CIZGILER.push(zBoyu, xBoyu);
  }
  sahne.add(...CIZGILER);
}

// Lawn geometry and material; per park its lawn, then six trees, each mesh followed by its
// three draws: scale, x, z.
export function parklariDonat() {
  const cimG = new THREE.PlaneGeometry(BLOK, BLOK);
  const cimMalz = lambert(0x3f7f4a);
  CIMLER.length = 0;
  PARK_AGACLARI.length = 0;
  for (const [i, j] of PARKLAR) {
    const cx = blokMerkezi(i);
    const cz = blokMerkezi(j);
    const cim = yatir(new THREE.Mesh(cimG, cimMalz), cx, CIM_YUKSEK, cz);
    cim.receiveShadow = true;
    CIMLER.push(cim);
    sahne.add(cim);
    for (let t = 0; t < 6; t++) {
      const agac = new THREE.Mesh(parkAgacG, parkAgacMalz);
      const olcek = rnd(0.8, 1.3);
      const x = cx + rnd(-18, 18);
      const z = cz + rnd(-18, 18);
      agac.scale.setScalar(olcek);
      agac.position.set(x, 4, z);
      agac.castShadow = true;
      PARK_AGACLARI.push(agac);
      sahne.add(agac);
    }
  }
}

// Trunk geometry, crown geometry, trunk material, trunk mesh, crown material, crown mesh;
// then the draws. Trunk and crown share each tree's transform.
export function sokakAgaclariKur() {
  const govdeG = new THREE.CylinderGeometry(0.2, 0.3, 3, 6).translate(0, 1.5, 0);
  const tacG = new THREE.IcosahedronGeometry(2, 0).translate(0, 4.2, 0);
  const oda = IZGARA * IZGARA * 4;
  agacGovdeMesh = new THREE.InstancedMesh(govdeG, lambert(0x5b4030), oda);
  agacTacMesh = new THREE.InstancedMesh(tacG, lambert(0xffffff, { flatShading: true }), oda);

  const agaclar = sokakAgaclariPlani();
  const g = agacGovdeMesh.instanceMatrix.array;
  const t = agacTacMesh.instanceMatrix.array;
  const renk = new THREE.Color();
  agaclar.forEach(([x, z, o], n) => {
    yMatrisi(g, n, x, 0, z, 0, o, o, o);
    yMatrisi(t, n, x, 0, z, 0, o, o, o);
    agacTacMesh.setColorAt(n, renk.setHex(AGAC_RENKLERI[n % AGAC_RENKLERI.length]));
  });
  for (const m of [agacGovdeMesh, agacTacMesh]) {
    m.count = agaclar.length;
    m.castShadow = false;
    m.userData.menzil = MENZIL.agac;
    sahne.add(m);
  }
}

// Slab material and mesh; post geometry, material, mesh; lamp geometry, material, mesh;
// parked-car body geometry, cabin geometry, body material, body mesh, cabin material, cabin
// mesh; then the parking draws, block by block.
export function sokakEsyasiKur() {
  const bloklar = IZGARA * IZGARA;
  kaldirimMesh = new THREE.InstancedMesh(kutuG, lambert(0x777d86), bloklar);
  direkMesh = new THREE.InstancedMesh(
    new THREE.CylinderGeometry(0.15, 0.2, 7, 6).translate(0, 3.5, 0),
    lambert(0x2c3036),
    4 * bloklar,
  );
  lambaMesh = new THREE.InstancedMesh(
    new THREE.BoxGeometry(1.4, 0.3, 0.5),
    new THREE.MeshBasicMaterial({ color: 0xffe2a8 }),
    4 * bloklar,
  );
  const govdeG = arabaGovdesi();
  const kabinG = arabaKabini();
  parkAraba = new THREE.InstancedMesh(govdeG, lambert(0xffffff), 4000);
  parkKabin = new THREE.InstancedMesh(kabinG, lambert(0x1e2630), 4000);

  const kaldirimlar = [];
  const direkler = [];
  const lambalar = [];
  for (let i = 0; i < IZGARA; i++) {
    for (let j = 0; j < IZGARA; j++) {
      const cx = blokMerkezi(i);
      const cz = blokMerkezi(j);
      kaldirimlar.push([cx, 0, cz, KALDIRIM_EN, KALDIRIM_BOY, KALDIRIM_EN]);
      for (const [sx, sz] of [[-1, -1], [1, -1], [-1, 1], [1, 1]]) {
        direkler.push([cx + sx * LAMBA_UZAK, 0, cz + sz * LAMBA_UZAK, 1, 1, 1]);
        // The head reaches 0.6 m from the post in over the block.
        lambalar.push([cx + sx * (LAMBA_UZAK - 0.6), 7, cz + sz * LAMBA_UZAK, 1, 1, 1]);
      }
    }
  }
  kutulariYerlestir(kaldirimMesh, kaldirimlar);
  kutulariYerlestir(direkMesh, direkler);
  kutulariYerlestir(lambaMesh, lambalar);

  const arabalar = parkArabalariPlani(PARK_SET);
  const g = parkAraba.instanceMatrix.array;
  const renk = new THREE.Color();
  arabalar.forEach(([x, z, xBoyu, r], n) => {
    yMatrisi(g, n, x, 0, z, xBoyu ? Math.PI / 2 : 0);
    parkAraba.setColorAt(n, renk.setHex(PARK_ARABA_RENKLERI[r]));
  });
  parkKabin.instanceMatrix.array.set(g.subarray(0, 16 * arabalar.length));
  parkAraba.count = parkKabin.count = arabalar.length;

  const menziller = [MENZIL.kaldirim, MENZIL.direk, MENZIL.lamba, MENZIL.parkAraba, MENZIL.parkAraba];
  [kaldirimMesh, direkMesh, lambaMesh, parkAraba, parkKabin].forEach((m, i) => {
    m.castShadow = false;
    m.receiveShadow = m !== lambaMesh;
    m.userData.menzil = menziller[i];
    sahne.add(m);
  });
}
