import * as THREE from 'three';
import { cizer, sahne, kamera } from '../temel/sahne.js';
import { deriMesh } from '../characters/iskelet.js';
import { kalabalikOrnegi } from '../characters/kalabalik.js';
import { ayiklama, ayiklamaAyarla, sehirParcalari } from '../city/parcalar.js';

// Every shader program the game needs is compiled before the first frame, so play never stops to
// compile one: the programs of everything in the scene, drawn in the first view or not, and those
// of what comes later (figures, webs and cocoons, rings, rooms, name tags and balloons, mission
// pieces) from small stand-ins, compiled before the city is built. A program depends only on the
// kind of material, a few of its switches (map, vertex colours, double side, fog, skinning,
// instancing) and the scene's lights and fog, so a stand-in of the same kind and switches under
// the same lights compiles the very program the real piece will use. The stand-ins' materials are
// kept: disposing them would let their programs go.

/** Kinds of material that appear only after the start, with what uses each. */
function ornekMalzemeler(doku) {
  return [
    // Web balls, bullets, rings and batteries, bomb lights, the van's light bar.
    new THREE.MeshBasicMaterial(),
    // Web splats.
    new THREE.MeshBasicMaterial({ map: doku, transparent: true, depthWrite: false, side: THREE.DoubleSide }),
    // Shockwave and landing rings, the rooms' glass.
    new THREE.MeshBasicMaterial({ transparent: true, side: THREE.DoubleSide }),
    // The rooms' signs.
    new THREE.MeshBasicMaterial({ map: doku }),
    // The van, the rooms' furniture, the people in them.
    new THREE.MeshLambertMaterial(),
    // The rooms' shells, seen from inside.
    new THREE.MeshLambertMaterial({ side: THREE.BackSide }),
    // Cocoons.
    new THREE.MeshStandardMaterial({ map: doku }),
  ];
}

const SAKLANAN = [];

function ornekSahne() {
  const s = new THREE.Scene();
  s.fog = sahne.fog;
  // The scene's own lights, copied: the light counts and the shadow-casting light shape every program.
  sahne.traverse((o) => {
    if (!o.isLight) return;
    const k = o.clone();
    if (k.isDirectionalLight || k.isSpotLight) {
      k.position.set(0, 20, -6);
      k.target.position.set(0, 0, -6);
      s.add(k.target);
    }
    s.add(k);
  });

  const doku = new THREE.DataTexture(new Uint8Array([255, 255, 255, 255]), 1, 1);
  doku.needsUpdate = true;
  const kutu = new THREE.BoxGeometry(0.5, 0.5, 0.5);
  const nesneler = [];
  const malzemeler = ornekMalzemeler(doku);
  for (const m of malzemeler) nesneler.push(new THREE.Mesh(kutu, m));
  // The shadow pass's depth programs come in plain, instanced and skinned forms: an instanced
  // stand-in brings the second (the skinned figure below the third).
  nesneler.push(new THREE.InstancedMesh(kutu, malzemeler[4], 1));

  // Web trails and other players' rope lines.
  const cizgiGeo = new THREE.BufferGeometry();
  cizgiGeo.setAttribute('position', new THREE.BufferAttribute(new Float32Array(6), 3));
  const cizgiMalz = new THREE.LineBasicMaterial();
  nesneler.push(new THREE.Line(cizgiGeo, cizgiMalz));

  // Name tags and speech balloons.
  const kartMalz = new THREE.SpriteMaterial({ map: doku, transparent: true, depthWrite: false });
  nesneler.push(new THREE.Sprite(kartMalz));

  // A figure: the one skinned material every figure shares, with its shadow's skinned depth program.
  const deriGeo = new THREE.BoxGeometry(0.5, 0.5, 0.5);
  const n = deriGeo.attributes.position.count;
  deriGeo.setAttribute('skinIndex', new THREE.Uint16BufferAttribute(new Uint16Array(n * 4), 4));
  deriGeo.setAttribute('skinWeight', new THREE.Float32BufferAttribute(new Float32Array(n * 4).fill(0.25), 4));
  // Three-part colours like a real skin's: a program is told apart by whether the colours carry an
  // alpha, and a stand-in without any would compile a twin the figures never use.
  deriGeo.setAttribute('color', new THREE.Float32BufferAttribute(new Float32Array(n * 3), 3));
  const kemik = new THREE.Bone();
  const deri = deriMesh(deriGeo);
  deri.add(kemik);
  deri.bind(new THREE.Skeleton([kemik]));
  nesneler.push(deri);
  // The gang's crowd mesh: the figures' shading with the crowd's bones, and its shadow.
  const kalabalikGeo = new THREE.BoxGeometry(0.5, 0.5, 0.5);
  nesneler.push(kalabalikOrnegi(kalabalikGeo));

  nesneler.forEach((o, i) => {
    o.position.set((i - nesneler.length / 2) * 0.7, 0, -6);
    o.castShadow = true;
    o.receiveShadow = true;
    s.add(o);
  });
  SAKLANAN.push(...malzemeler, cizgiMalz, kartMalz);

  const bitir = () => {
    kutu.dispose();
    cizgiGeo.dispose();
    deriGeo.dispose();
    kalabalikGeo.dispose();
    deri.skeleton.dispose();
    doku.dispose();
    s.traverse((o) => {
      if (o.isLight && o.shadow && o.shadow.map) {
        o.shadow.map.dispose();
        o.shadow.map = null;
      }
    });
  };
  return { s, bitir };
}

/**
 * The later pieces' programs. Called right after the scene is made, with its lights final, so the
 * graphics process links them on its own core while this one builds the city. The main-pass
 * programs are only compiled: a first draw is what costs most in a software renderer (a few
 * hundred milliseconds for the richest materials), and drawn into a stand-in target it is only
 * half reused on screen. The shadow pass's depth programs exist only once a shadow pass has drawn
 * something with them, so the stand-ins are drawn once from a camera looking away from them: the
 * shadow pass draws them, the main pass nothing.
 */
export function sonrakiProgramlariIsit() {
  if (!cizer) return;
  try {
    const { s, bitir } = ornekSahne();
    const hedef = new THREE.WebGLRenderTarget(1, 1);
    // The stand-ins stand at z = -6 under the copied sun; this camera looks towards +z.
    const bak = new THREE.PerspectiveCamera(60, 1, 0.1, 100);
    bak.rotation.y = Math.PI;
    bak.updateMatrixWorld();
    const onceki = cizer.getRenderTarget();
    // Every main-pass program is linked here, before any draw a link could wait on.
    cizer.compile(s, bak);
    cizer.setRenderTarget(hedef);
    cizer.render(s, bak);
    cizer.setRenderTarget(onceki);
    hedef.dispose();
    bitir();
    // Sent to the graphics process now, not when the first frame ends.
    cizer.getContext().flush();
  } catch (e) {
    // A context lost meanwhile: the programs are made again after its restore anyway.
    if (!cizer.getContext().isContextLost()) throw e;
  }
}

/** Compiles the programs of everything in the scene; called once before the first frame. */
export function programlariIsit() {
  if (!cizer) return;
  try {
    cizer.compile(sahne, kamera);
  } catch (e) {
    if (!cizer.getContext().isContextLost()) throw e;
  }
}

/**
 * Hands every buffer and texture of the scene to the graphics context once, right after the first
 * frame: the renderer uploads a piece the first time it draws it, so without this the city's far
 * chunks would arrive one by one during play (memory creeping up for minutes, a small stall each).
 * The whole scene is drawn once into a one-pixel target with every city chunk shown (what is hidden
 * for good, such as the pieces merged away, stays hidden), no view test and an empty draw range:
 * each piece is uploaded and set up with its own program, and nothing is rasterised. Everything
 * is put back as it was.
 */
export function sahneyiYukle() {
  if (!cizer) return;
  const gorunur = [];
  const kesilen = [];
  const aralik = new Map();
  for (const o of sehirParcalari()) {
    if (o.visible) continue;
    gorunur.push(o);
    o.visible = true;
  }
  sahne.traverse((o) => {
    if (o.frustumCulled) {
      kesilen.push(o);
      o.frustumCulled = false;
    }
    const g = o.geometry;
    if (g && g.drawRange && !aralik.has(g)) {
      aralik.set(g, g.drawRange.count);
      g.drawRange.count = 0;
    }
  });
  const golge = cizer.shadowMap.autoUpdate;
  const ayikla = ayiklama;
  const onceki = cizer.getRenderTarget();
  const hedef = new THREE.WebGLRenderTarget(1, 1);
  try {
    cizer.shadowMap.autoUpdate = false;
    ayiklamaAyarla(false);
    cizer.setRenderTarget(hedef);
    cizer.render(sahne, kamera);
  } catch (e) {
    if (!cizer.getContext().isContextLost()) throw e;
  } finally {
    cizer.setRenderTarget(onceki);
    hedef.dispose();
    ayiklamaAyarla(ayikla);
    cizer.shadowMap.autoUpdate = golge;
    for (const o of gorunur) o.visible = false;
    for (const o of kesilen) o.frustumCulled = true;
    for (const [g, n] of aralik) g.drawRange.count = n;
  }
}
