// Building bodies: every record is a scaled unit box in the stone batch or the glass batch.
import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { RENKLER } from './izgara.js';
import { BINALAR } from './yerlesim.js';
import { kutuG, binaMalz } from './temel.js';
import { isikDoku } from './pencereler.js';

export let camDoku = null;
export let camMalz = null;
export let tasMesh = null;
export let camMesh = null;

const KULE_RENGI = 0x9fb7c9;
const CAM_RENKLERI = [0xffffff, 0xd8f0ff, 0xe8ffe8];

/** The glass curtain wall: sky gradient, mullions every 32 px, one diagonal reflection. */
function camDokusuYap() {
  const t = document.createElement('canvas');
  t.width = 128;
  t.height = 256;
  const c = t.getContext('2d');
  const g = c.createLinearGradient(0, 0, 0, 256);
  g.addColorStop(0, '#9fd0e6');
  g.addColorStop(0.5, '#4f86a8');
  g.addColorStop(1, '#2d5878');
  c.fillStyle = g;
  c.fillRect(0, 0, 128, 256);
  c.fillStyle = 'rgba(20,36,52,.85)';
  for (let x = 0; x < 128; x += 32) c.fillRect(x, 0, 3, 256);
  for (let y = 0; y < 256; y += 32) c.fillRect(0, y, 128, 3);
  c.fillStyle = 'rgba(255,255,255,.22)';
  c.beginPath();
  c.moveTo(0, 256);
  c.lineTo(60, 0);
  c.lineTo(90, 0);
  c.lineTo(30, 256);
  c.closePath();
  c.fill();
  const d = new THREE.CanvasTexture(t);
  d.wrapS = d.wrapT = THREE.RepeatWrapping;
  return d;
}

// One facade tile covers 12 m across and 13 m up whatever the box's size. Roofs sample one
// window-free point of their material's map, so they show the plain tint and no lit windows.
const cepheUv = (cati) => /* glsl */ `
#include <uv_vertex>
#if defined( USE_INSTANCING ) && defined( USE_UV )
  vec3 cepheOlcek = vec3( length( instanceMatrix[ 0 ].xyz ), length( instanceMatrix[ 1 ].xyz ), length( instanceMatrix[ 2 ].xyz ) );
  if ( normal.y > 0.5 ) {
    vUv = ${cati};
  } else {
    float yatay = abs( normal.x ) > 0.5 ? cepheOlcek.z : cepheOlcek.x;
    vUv = ( uvTransform * vec3( uv.x * yatay / 12.0, uv.y * cepheOlcek.y / 13.0, 1.0 ) ).xy;
  }
#endif
`;

/** Roof points: on the stone map the white margin left of the first window column; on the glass
 *  map the middle of the top-left pane (x 17, y 17 of 128 x 256), clear of the mullion bars at
 *  every 32 px and of the diagonal reflection. */
export const TAS_CATI = [0.015, 0.5];
export const CAM_CATI = [17 / 128, 1 - 17 / 256];
const vec2 = ([u, v]) => `vec2( ${u.toFixed(6)}, ${v.toFixed(6)} )`;

function tasCephesi(shader) {
  shader.vertexShader = shader.vertexShader.replace('#include <uv_vertex>', cepheUv(vec2(TAS_CATI)));
}

function camCephesi(shader) {
  shader.vertexShader = shader.vertexShader.replace('#include <uv_vertex>', cepheUv(vec2(CAM_CATI)));
}

function govdeKoy(mesh, n, b, m, konum, olcek, q) {
  konum.set(b.x, 0, b.z);
  olcek.set(b.w, b.h, b.d);
  mesh.setMatrixAt(n, m.compose(konum, q, olcek));
}

// Construction order inside the seeded window: glass texture, glass material, stone mesh, glass mesh.
export function govdeleriKur() {
  camDoku = camDokusuYap();
  camMalz = new THREE.MeshStandardMaterial({
    map: camDoku,
    roughness: 0.18,
    metalness: 0.35,
    emissive: 0xffffff,
    emissiveMap: isikDoku,
    emissiveIntensity: 0.25,
  });
  binaMalz.onBeforeCompile = tasCephesi;
  camMalz.onBeforeCompile = camCephesi;

  const taslar = BINALAR.filter((b) => !b.cam);
  const camlar = BINALAR.filter((b) => b.cam);
  tasMesh = new THREE.InstancedMesh(kutuG, binaMalz, taslar.length);
  // Room for one instance even in a city without glass; only the real ones are drawn.
  camMesh = new THREE.InstancedMesh(kutuG, camMalz, Math.max(1, camlar.length));
  camMesh.count = camlar.length;

  const m = new THREE.Matrix4();
  const q = new THREE.Quaternion();
  const konum = new THREE.Vector3();
  const olcek = new THREE.Vector3();
  const renk = new THREE.Color();
  taslar.forEach((b, n) => {
    govdeKoy(tasMesh, n, b, m, konum, olcek, q);
    tasMesh.setColorAt(n, renk.setHex(b.kule ? KULE_RENGI : RENKLER[n % RENKLER.length]));
  });
  camlar.forEach((b, n) => {
    govdeKoy(camMesh, n, b, m, konum, olcek, q);
    camMesh.setColorAt(n, renk.setHex(CAM_RENKLERI[n % CAM_RENKLERI.length]));
  });
  for (const g of [tasMesh, camMesh]) {
    g.castShadow = true;
    g.receiveShadow = true;
    sahne.add(g);
  }
}
