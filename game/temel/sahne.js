import * as THREE from 'three';
import { $, DOKUN } from './yardimci.js';
import { gokKureYap } from './gok.js';
import { golgeSuzgeciKur } from './golgeSuzgeci.js';

// The one renderer, scene, camera, lights and sky of the page.
export const GOK = 0xf4a46a;
export const SIS = { renk: 0xe7a67a, yakin: 120, uzak: 620 };

export let cizer = null;
export let sahne = null;
export let kamera = null;
export let gunes = null;
export let hemisfer = null;
export let gokKure = null;
export let pikselOran = 1;
/** Whether the sun's shadow is drawn; off, the shadow map is neither drawn nor read. */
export let golgeAcik = true;

/** Thrown when the browser cannot give us WebGL; main.js stops the start-up on it. */
export const WEBGL_YOK = 'webgl-yok';
/** The page's canvas had its context lost before the renderer could use it: wait for the restore. */
export const BAGLAM_KAYIP = 'baglam-kayip';

// What the renderer would ask for: we make the context ourselves (one context, no probe on a
// throwaway canvas) and hand it over.
function baglamAl(tuval, antialias) {
  const ozellik = {
    alpha: false,
    depth: true,
    stencil: true,
    antialias,
    premultipliedAlpha: true,
    preserveDrawingBuffer: false,
    powerPreference: 'high-performance',
    failIfMajorPerformanceCaveat: false,
  };
  for (const tur of ['webgl2', 'webgl', 'experimental-webgl']) {
    let gl = null;
    try {
      gl = tuval.getContext(tur, ozellik);
    } catch (e) {
      gl = null;
    }
    if (gl) return gl;
  }
  return null;
}

export function sahneKur() {
  const tuval = $('sahne');
  const oran = window.devicePixelRatio || 1;
  pikselOran = Math.min(oran, 1);
  // The drawing buffer is made once at its final size: a resize right after would make it again.
  tuval.width = Math.floor(innerWidth * pikselOran);
  tuval.height = Math.floor(innerHeight * pikselOran);
  // A lost context comes back only when its loss is taken in hand, even a loss before we start.
  tuval.addEventListener('webglcontextlost', (e) => e.preventDefault());
  const antialias = !DOKUN && oran < 1.5;
  const gl = baglamAl(tuval, antialias);
  if (!gl) throw new Error(WEBGL_YOK);
  if (gl.isContextLost()) throw new Error(BAGLAM_KAYIP);
  try {
    cizer = new THREE.WebGLRenderer({ canvas: tuval, context: gl, antialias, powerPreference: 'high-performance' });
  } catch (e) {
    throw new Error(gl.isContextLost() ? BAGLAM_KAYIP : WEBGL_YOK);
  }
  // A context lost while a program links leaves a null info log that this check would trip over
  // inside a render; the program is simply rebuilt after the restore.
  cizer.debug.checkShaderErrors = false;
  cizer.setPixelRatio(pikselOran);
  cizer.shadowMap.enabled = true;
  cizer.shadowMap.type = THREE.PCFShadowMap;
  golgeSuzgeciKur();

  sahne = new THREE.Scene();
  sahne.background = new THREE.Color(GOK);
  sahne.fog = new THREE.Fog(SIS.renk, SIS.yakin, SIS.uzak);
  // The world's root never moves. Left to update itself it would mark its world matrix changed
  // every frame and so recompute the world matrix of every one of the city's thousand static
  // pieces; this way only what moves (its own transform updating) recomputes itself and its children.
  sahne.matrixAutoUpdate = false;

  kamera = new THREE.PerspectiveCamera(68, innerWidth / innerHeight, 0.3, 1000);

  hemisfer = new THREE.HemisphereLight(0xffe2c4, 0x2a3346, 0.75);
  sahne.add(hemisfer);

  gunes = new THREE.DirectionalLight(0xffc48a, 1.05);
  gunes.position.set(0, 1, 0);
  gunes.castShadow = true;
  gunes.shadow.mapSize.set(1024, 1024);
  const g = gunes.shadow.camera;
  g.left = -90;
  g.right = 90;
  g.top = 90;
  g.bottom = -90;
  g.near = 1;
  g.far = 500;
  sahne.add(gunes);
  sahne.add(gunes.target);

  gokKure = gokKureYap();
  sahne.add(gokKure);
}

/** The quality ladder lowers the pixel ratio; it owns no copy of its own. */
export function pikselOranAyarla(yeni) {
  pikselOran = yeni;
  cizer.setPixelRatio(yeni);
  boyut();
}

// Where every point lands in the shadow map while shadows are off: outside it, so the shaders read
// it as fully lit without touching it (the same picture as no shadow at all).
const GOLGESIZ_MATRIS = new THREE.Matrix4().set(0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1);

/**
 * Switches the sun's shadow on or off without changing a single program: the sun keeps casting
 * and every material keeps its shadow-reading program (turning the light's or the renderer's
 * shadows off would compile them all again, a long stall mid-play). Off, the shadow pass is
 * skipped and the shadow matrix points every fragment outside the map; on, the next shadow pass
 * sets the matrix again.
 */
export function golgeAyarla(acik) {
  golgeAcik = acik;
  cizer.shadowMap.autoUpdate = acik;
  if (!acik) gunes.shadow.matrix.copy(GOLGESIZ_MATRIS);
}

export function boyut() {
  cizer.setSize(innerWidth, innerHeight, false);
  kamera.aspect = innerWidth / innerHeight;
  kamera.updateProjectionMatrix();
}

/**
 * The canvas lost its context before the renderer could use it: when the browser gives it back,
 * `sonra` runs on a fresh canvas. The renderer that failed still listens on the old one and must
 * not hear the restore, so the event is stopped on its way down.
 */
export function baglamBekle(sonra) {
  const eski = $('sahne');
  const dinle = (e) => {
    if (e.target !== eski) return;
    removeEventListener('webglcontextrestored', dinle, true);
    e.stopPropagation();
    eski.replaceWith(eski.cloneNode(false));
    sonra();
  };
  addEventListener('webglcontextrestored', dinle, true);
}

/** Resize and the lost / restored graphics context. `sonra` runs after a restore. */
export function sahneOlaylari(sonra) {
  addEventListener('resize', boyut);
  const tuval = cizer.domElement;
  tuval.addEventListener('webglcontextrestored', () => {
    baglamYenile();
    boyut();
    sonra();
  });
}

const HARITALAR = ['map', 'emissiveMap', 'alphaMap', 'normalMap'];

function baglamYenile() {
  sahne.traverse((o) => {
    if (o.material) {
      const liste = Array.isArray(o.material) ? o.material : [o.material];
      for (const m of liste) {
        for (const ad of HARITALAR) if (m[ad] && m[ad].isTexture) m[ad].needsUpdate = true;
        m.needsUpdate = true;
      }
    }
    if (o.isInstancedMesh) {
      o.instanceMatrix.needsUpdate = true;
      if (o.instanceColor) o.instanceColor.needsUpdate = true;
    }
  });
}

/** Shown in place of the game when the browser gives no WebGL. */
export function webglYokGoster() {
  const kutu = document.createElement('div');
  kutu.id = 'webgl-yok';
  const b = document.createElement('strong');
  b.textContent = 'Zirpa bu tarayıcıda açılamadı';
  const p = document.createElement('p');
  p.textContent =
    'Oyun için WebGL gerekiyor. Tarayıcının donanım hızlandırmasını açıp sayfayı yeniden yükle ya da güncel bir Edge veya Chrome dene.';
  kutu.append(b, p);
  document.body.append(kutu);
  const giris = $('giris');
  if (giris) giris.remove();
}
