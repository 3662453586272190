import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';

// The one jointed human figure: hero, other players, gang members, hostage.
// A root group at the feet, joint groups under it, small primitives under the joints.
// The figure faces +z; `sol…` joints sit on -x, `sag…` on +x. Animation only turns joints.
// For drawing, every part is then bound rigidly to the node that held it and the whole figure
// becomes one skinned mesh whose bones are those very nodes: one draw call per pass.

export const EKLEMLER = [
  'kalca',
  'govde',
  'boyun',
  'bas',
  'solOmuz',
  'sagOmuz',
  'solDirsek',
  'sagDirsek',
  'solKalca',
  'sagKalca',
  'solDiz',
  'sagDiz',
];

// ---------------------------------------------------------------- materials

const MALZEMELER = new Map();

/** One standard material per colour and parameter set, shared by every figure of the page. */
export function malz(renk, p = {}) {
  const r = p.r ?? 0.55;
  const m = p.m ?? 0.08;
  const e = p.e ?? 0;
  const ei = p.ei ?? 1;
  const anahtar = `${renk}|${r}|${m}|${e}|${ei}`;
  let mat = MALZEMELER.get(anahtar);
  if (!mat) {
    mat = new THREE.MeshStandardMaterial({
      color: renk,
      roughness: r,
      metalness: m,
      emissive: e,
      emissiveIntensity: ei,
    });
    MALZEMELER.set(anahtar, mat);
  }
  return mat;
}

// Every vertex of a figure follows exactly one bone with weight 1 (see `deriGiydir`), so the
// vertex stage reads one bone matrix instead of blending four: a quarter of the bone-texture reads
// and matrix work, the same positions and normals to the bit. Shared by the figure's material and
// its shadow's depth material.
const TEK_KEMIK = {
  '#include <skinbase_vertex>': '#ifdef USE_SKINNING\n\tmat4 boneMatX = getBoneMatrix( skinIndex.x );\n#endif',
  '#include <skinnormal_vertex>':
    '#ifdef USE_SKINNING\n\tmat4 skinMatrix = bindMatrixInverse * boneMatX * bindMatrix;\n' +
    '\tobjectNormal = vec4( skinMatrix * vec4( objectNormal, 0.0 ) ).xyz;\n#endif',
  '#include <skinning_vertex>':
    '#ifdef USE_SKINNING\n\ttransformed = ( bindMatrixInverse * ( boneMatX * ( bindMatrix * vec4( transformed, 1.0 ) ) ) ).xyz;\n#endif',
};

/** The vertex shader with every bone blend replaced by the single bone's matrix. */
export function tekKemikli(vertexShader) {
  let v = vertexShader;
  for (const [parca, yerine] of Object.entries(TEK_KEMIK)) v = v.replace(parca, yerine);
  return v;
}

// The one material of every skinned figure. Colour, roughness, metalness and glow travel with
// the vertices (copied from each part's cached material), so figures of any colours share it.
let FIGUR_MALZ = null;
let FIGUR_DERINLIK = null;

/** Roughness, metalness and glow read from the vertices instead of the material (any figure shader). */
export function figurRenkleri(s) {
  const bildir = '#include <common>\nvarying vec2 vPuruz;\nvarying vec3 vIsima;';
  s.vertexShader = s.vertexShader
    .replace('#include <common>', bildir + '\nattribute vec2 puruz;\nattribute vec3 isima;')
    .replace('#include <begin_vertex>', '#include <begin_vertex>\nvPuruz = puruz;\nvIsima = isima;');
  s.fragmentShader = s.fragmentShader
    .replace('#include <common>', bildir)
    .replace('vec3 totalEmissiveRadiance = emissive;', 'vec3 totalEmissiveRadiance = vIsima;')
    .replace('#include <roughnessmap_fragment>', 'float roughnessFactor = vPuruz.x;')
    .replace('#include <metalnessmap_fragment>', 'float metalnessFactor = vPuruz.y;');
}

export function figurMalz() {
  if (FIGUR_MALZ) return FIGUR_MALZ;
  FIGUR_MALZ = new THREE.MeshStandardMaterial({ vertexColors: true, skinning: true });
  FIGUR_MALZ.onBeforeCompile = (s) => {
    s.vertexShader = tekKemikli(s.vertexShader);
    figurRenkleri(s);
  };
  return FIGUR_MALZ;
}

/** The shadow pass's material for every figure: the renderer's own skinned depth, one bone a vertex. */
export function figurDerinlik() {
  if (FIGUR_DERINLIK) return FIGUR_DERINLIK;
  FIGUR_DERINLIK = new THREE.MeshDepthMaterial({ depthPacking: THREE.RGBADepthPacking, skinning: true });
  FIGUR_DERINLIK.onBeforeCompile = (s) => {
    s.vertexShader = tekKemikli(s.vertexShader);
  };
  return FIGUR_DERINLIK;
}

/** A figure's skin: one skinned mesh of the shared material, its shadow drawn the same way. */
export function deriMesh(geo) {
  const mesh = new THREE.SkinnedMesh(geo, figurMalz());
  mesh.customDepthMaterial = figurDerinlik();
  return mesh;
}

// ---------------------------------------------------------------- small builders

/** A mesh at (x, y, z), casting shadows, added to `ust` when given. */
export function parca(geo, m, x, y, z, ust) {
  const mesh = new THREE.Mesh(geo, m);
  mesh.position.set(x, y, z);
  mesh.castShadow = true;
  if (ust) ust.add(mesh);
  return mesh;
}

export function silindir(r1, r2, h, s = 10) {
  return new THREE.CylinderGeometry(r1, r2, h, s);
}

export function kure(r, s = 12) {
  return new THREE.SphereGeometry(r, s, Math.max(6, Math.floor(0.7 * s)));
}

const kutu = (w, h, d) => new THREE.BoxGeometry(w, h, d);
const simit = (R, r, rs, ts, yay) => new THREE.TorusGeometry(R, r, rs, ts, yay);

/** Surface of revolution of (radius, height) pairs about the vertical axis, as a mesh at the origin. */
export function torna(profil, m, s = 20) {
  const noktalar = profil.map(([r, h]) => new THREE.Vector2(r, h));
  return parca(new THREE.LatheGeometry(noktalar, s), m, 0, 0, 0);
}

/** The visor: a band of a sphere, 1.9 rad wide centred on +z, 1.15..1.75 rad from the top pole. */
export function vizorGeo() {
  const gen = 1.9;
  return new THREE.SphereGeometry(0.168, 20, 12, Math.PI / 2 - gen / 2, gen, 1.15, 0.6);
}

// Profiles as (radius, height) pairs.
const P1 = [[0.001, -0.12], [0.15, -0.1], [0.2, 0], [0.19, 0.1], [0.001, 0.12]];
const P2 = [
  [0.001, 0], [0.17, 0], [0.165, 0.12], [0.19, 0.28], [0.25, 0.46],
  [0.27, 0.56], [0.24, 0.66], [0.12, 0.74], [0.001, 0.76],
];
const P3 = [[0.18, 0.02], [0.2, 0.3], [0.27, 0.5], [0.285, 0.6], [0.25, 0.7]];
const P4 = [[0.001, 0], [0.068, -0.02], [0.078, -0.12], [0.06, -0.28], [0.001, -0.3]];
const P5 = [[0.001, 0], [0.058, -0.02], [0.062, -0.1], [0.046, -0.26], [0.001, -0.27]];
const P6 = [[0.001, 0], [0.1, -0.03], [0.105, -0.15], [0.078, -0.43], [0.001, -0.45]];
const P7 = [[0.001, 0], [0.074, -0.02], [0.08, -0.12], [0.056, -0.36], [0.001, -0.38]];
const P8 = [[0.001, 0.38], [0.2, 0.4], [0.235, 0.5], [0.22, 0.62], [0.001, 0.64]];
const P9 = [[0.19, 0.12], [0.21, 0.3], [0.28, 0.48], [0.29, 0.6], [0.2, 0.7]];

// Placement helpers: rotation [x, y, z] and scale [x, y, z], either may be left out.
function yerles(mesh, don, olcek) {
  if (don) mesh.rotation.set(don[0], don[1], don[2]);
  if (olcek) mesh.scale.set(olcek[0], olcek[1], olcek[2]);
  return mesh;
}

// Every part carries its name; a merged mesh lists the names of what it was made of.
function ekle(ust, ad, geo, m, x, y, z, don, olcek) {
  const mesh = yerles(parca(geo, m, x, y, z, ust), don, olcek);
  mesh.name = ad;
  return mesh;
}

function tornaEkle(ust, ad, profil, s, m, x, y, z, olcek) {
  const mesh = yerles(torna(profil, m, s), null, olcek);
  mesh.name = ad;
  mesh.position.set(x, y, z);
  ust.add(mesh);
  return mesh;
}

function eklem(ad, ust, x, y, z, j) {
  const g = new THREE.Group();
  g.name = ad;
  g.position.set(x, y, z);
  ust.add(g);
  j[ad] = g;
  return g;
}

const YANLAR = [-1, 1];

// ---------------------------------------------------------------- the figure

/**
 * Builds a whole figure from its options record, adds it to the scene and returns its root.
 * `bicim` is how it is drawn: 'deri' one skinned mesh (the game's), 'parca' every part its own
 * mesh (the reference the skinned look is checked against), 'dugum' the parts merged per node
 * and material (the older form, kept for comparisons).
 */
export function iskelet(r, bicim = 'deri') {
  const kok = new THREE.Group();
  const j = {};
  const M = roller(r);
  const kahraman = r.serit !== undefined;
  const yuz = !kahraman && r.lens === undefined;

  const kalca = eklem('kalca', kok, 0, 0.98, 0, j);
  tornaEkle(kalca, 'pelvis', P1, 20, M.ikinci, 0, 0, 0, [1, 1, 0.72]);

  const govde = eklem('govde', kalca, 0, 0.1, 0, j);
  govdeYap(govde, r, M);

  const boyun = eklem('boyun', govde, 0, 0.74, 0, j);
  basYap(boyun, r, M, j);

  const eller = {};
  for (const s of YANLAR) eller[s] = kolYap(govde, s, r, M, j);
  for (const s of YANLAR) bacakYap(kalca, s, r, M, j);

  if (kahraman) kahramanDetay(j, eller, M);
  else if (yuz) yuzDetay(j, r, M);

  kok.traverse((o) => {
    if (o.isMesh) {
      o.castShadow = true;
      o.userData.parcalar = [o.name];
    }
  });
  if (bicim === 'dugum') parcalariBirlestir(kok, j);
  else if (bicim !== 'parca') deriGiydir(kok, j);
  kok.userData = j;
  if (sahne) sahne.add(kok);
  return kok;
}

function roller(r) {
  const M = {
    kostum: malz(r.kostum, { r: 0.42, m: 0.12 }),
    ikinci: malz(r.ikinci, { r: 0.5, m: 0.08 }),
    ten: malz(r.ten ?? r.kostum, { r: 0.6, m: 0.08 }),
    zirh: malz(r.zirh ?? r.ikinci, { r: 0.3, m: 0.35 }),
    bot: malz(r.bot, { r: 0.45, m: 0.15 }),
    el: malz(r.el, { r: 0.55, m: 0.08 }),
    taban: malz(r.taban ?? 0x15181c, { r: 0.9, m: 0.08 }),
  };
  if (r.serit !== undefined) {
    M.vurgu = malz(r.serit, { r: 0.35, m: 0.2, e: r.serit, ei: 0.18 });
    M.parlak = malz(r.serit, { r: 0.25, m: 0.1, e: r.serit, ei: 0.9 });
  }
  M.kol = r.ceket !== undefined ? malz(r.ceket, { r: 0.75, m: 0.08 }) : M.kostum;
  M.bacak = r.pantolon !== undefined ? malz(r.pantolon, { r: 0.8, m: 0.08 }) : M.ikinci;
  return M;
}

function govdeYap(g, r, M) {
  tornaEkle(g, 'govde', P2, 24, M.kostum, 0, 0, 0, [1, 1, 0.66]);
  for (const s of YANLAR) ekle(g, 'gogus', kure(0.12, 14), M.kostum, s * 0.105, 0.5, 0.11, null, [1.15, 0.85, 0.55]);
  if (r.serit !== undefined) {
    ekle(g, 'kemer', simit(0.175, 0.022, 8, 28), M.vurgu, 0, 0.05, 0, [Math.PI / 2, 0, 0]);
    ekle(g, 'toka', kutu(0.09, 0.07, 0.05), M.zirh, 0, 0.05, 0.12);
    for (const s of YANLAR) ekle(g, 'yanSerit', kutu(0.03, 0.5, 0.02), M.vurgu, s * 0.2, 0.42, 0.15, [0, 0, -0.28 * s]);
  }
  // Emblem and back unit light up in the accent colour, so they come only with a stripe.
  if (r.amblem && M.vurgu) {
    ekle(g, 'amblemYay', simit(0.075, 0.02, 8, 18, 1.4 * Math.PI), M.vurgu, 0, 0.5, 0.185, [0, 0, -0.6]);
    ekle(g, 'amblemCubuk', silindir(0.018, 0.018, 0.13, 8), M.vurgu, 0.045, 0.6, 0.185);
  }
  if (r.sirt && M.vurgu) {
    ekle(g, 'sirtKutu', kutu(0.26, 0.24, 0.1), M.zirh, 0, 0.5, -0.2);
    const metal = malz(0x9aa6b2, { r: 0.25, m: 0.7 });
    ekle(g, 'sirtSilindir', silindir(0.06, 0.06, 0.2, 14), metal, 0, 0.5, -0.27, [0, 0, Math.PI / 2]);
    ekle(g, 'sirtIsik', kure(0.025, 8), M.vurgu, 0.1, 0.6, -0.26);
  }
  if (r.ceket !== undefined) {
    tornaEkle(g, 'ceket', P3, 18, M.kol, 0, 0, 0, [1, 1, 0.7]);
    ekle(g, 'fermuar', kutu(0.035, 0.6, 0.02), malz(0x9aa0a8, { m: 0.6 }), 0, 0.36, 0.2);
  }
}

function basYap(g, r, M, j) {
  ekle(g, 'gerdan', silindir(0.065, 0.075, 0.12, 12), M.ten, 0, 0.03, 0);
  j.bas = ekle(g, 'bas', kure(0.15, 20), M.ten, 0, 0.2, 0.01, null, [0.9, 1.1, 1]);
  ekle(g, 'cene', kure(0.07, 10), M.ten, 0, 0.12, 0.075, null, [1, 0.7, 0.9]);
  if (r.lens !== undefined) {
    const kenar = M.vurgu || M.zirh;
    ekle(g, 'kask', kure(0.165, 20), malz(r.kostum, { r: 0.3, m: 0.25 }), 0, 0.215, 0, null, [0.95, 1.08, 1.04]);
    ekle(g, 'vizor', vizorGeo(), malz(0x0b1118, { r: 0.12, m: 0.6 }), 0, 0.215, 0.004, null, [0.96, 1.1, 1.05]);
    const lensM = malz(r.lens, { r: 0.15, e: r.lens, ei: 1.1 });
    for (const s of YANLAR) {
      ekle(g, 'lens', kure(0.048, 12), lensM, s * 0.062, 0.225, 0.152, [0, 0, 0.3 * s], [1.35, 0.55, 0.35]);
    }
    for (const s of YANLAR) {
      ekle(g, 'kulaklik', silindir(0.04, 0.04, 0.03, 12), kenar, s * 0.158, 0.2, 0, [0, 0, Math.PI / 2]);
    }
    ekle(g, 'kaskSirt', kutu(0.02, 0.12, 0.2), kenar, 0, 0.36, -0.02);
  }
  if (r.kapusonlu) {
    ekle(g, 'kapson', kure(0.185, 16), M.ikinci, 0, 0.23, -0.03, null, [1, 1.1, 1.1]);
    ekle(g, 'bandana', kutu(0.26, 0.11, 0.06), malz(r.bandana ?? 0x1b1b1f, { r: 0.8 }), 0, 0.13, 0.13);
  }
  if (r.sac !== undefined) {
    ekle(g, 'sac', kure(0.158, 14), malz(r.sac, { r: 0.85 }), 0, 0.26, -0.02, null, [1, 0.75, 1.05]);
  }
}

function kolYap(govde, s, r, M, j) {
  const ad = s < 0 ? 'sol' : 'sag';
  const omuz = eklem(ad + 'Omuz', govde, s * 0.3, 0.63, 0, j);
  ekle(omuz, 'omuzTop', kure(0.09, 12), M.kostum, 0, 0, 0);
  if (r.zirh !== undefined) ekle(omuz, 'omuzluk', kure(0.105, 14), M.zirh, s * 0.015, 0.02, 0, null, [1.05, 0.7, 1]);
  tornaEkle(omuz, 'pazu', P4, 14, M.kol, 0, 0, 0);
  if (r.serit !== undefined) ekle(omuz, 'kolSerit', kutu(0.018, 0.26, 0.03), M.vurgu, s * 0.072, -0.15, 0);

  const dirsek = eklem(ad + 'Dirsek', omuz, 0, -0.3, 0, j);
  const silahli = s > 0 && r.tabanca;
  ekle(dirsek, 'dirsekTop', kure(0.058, 10), M.kostum, 0, 0, 0);
  tornaEkle(dirsek, 'onKol', P5, 14, silahli ? M.zirh : M.kol, 0, 0, 0);
  if (silahli) {
    ekle(dirsek, 'silah', kutu(0.085, 0.15, 0.1), malz(0x2a2f36, { r: 0.3, m: 0.7 }), 0, -0.15, 0.06);
    const namlu = malz(0x9aa6b2, { r: 0.2, m: 0.8 });
    ekle(dirsek, 'namlu', silindir(0.022, 0.022, 0.12, 8), namlu, 0, -0.2, 0.12, [Math.PI / 2, 0, 0]);
    // Without lenses the little light is plain white and does not glow.
    const isik = r.lens !== undefined ? malz(r.lens, { e: r.lens, ei: 1.2 }) : malz(0xffffff);
    ekle(dirsek, 'silahIsik', kure(0.018, 8), isik, 0, -0.1, 0.115);
  }

  const el = new THREE.Group();
  el.name = ad + 'El';
  el.position.set(0, -0.29, 0);
  dirsek.add(el);
  ekle(el, 'avuc', kutu(0.085, 0.09, 0.05), M.el, 0, -0.03, 0.005);
  for (let f = 0; f < 4; f++) {
    ekle(el, 'parmak', kutu(0.018, 0.06, 0.022), M.el, -0.03 + 0.02 * f, -0.1, 0.012, [0.35, 0, 0]);
  }
  ekle(el, 'basparmak', kutu(0.02, 0.05, 0.022), M.el, -0.05 * s, -0.05, 0.03, [0, 0, 0.6 * s]);
  if (s > 0 && r.sopa) {
    const tahta = malz(0x8a6a48, { r: 0.6 });
    ekle(el, 'sopa', silindir(0.028, 0.04, 0.75, 10), tahta, 0, -0.05, 0.25, [Math.PI / 2 - 0.3, 0, 0]);
  }
  return el;
}

function bacakYap(kalca, s, r, M, j) {
  const ad = s < 0 ? 'sol' : 'sag';
  const kalcaE = eklem(ad + 'Kalca', kalca, s * 0.105, -0.03, 0, j);
  tornaEkle(kalcaE, 'uyluk', P6, 16, M.bacak, 0, 0, 0);
  if (r.serit !== undefined) ekle(kalcaE, 'bacakSerit', kutu(0.02, 0.38, 0.03), M.vurgu, s * 0.098, -0.22, 0);

  const diz = eklem(ad + 'Diz', kalcaE, 0, -0.45, 0, j);
  ekle(diz, 'dizTop', kure(0.075, 10), M.bacak, 0, 0, 0);
  if (r.zirh !== undefined) ekle(diz, 'dizlik', kure(0.07, 12), M.zirh, 0, 0.01, 0.05, null, [1, 1.1, 0.6]);
  tornaEkle(diz, 'baldir', P7, 14, M.bacak, 0, 0, 0);
  ekle(diz, 'konc', silindir(0.072, 0.066, 0.15, 12), M.bot, 0, -0.33, 0);
  ekle(diz, 'bot', kutu(0.115, 0.08, 0.25), M.bot, 0, -0.43, 0.05);
  ekle(diz, 'taban', kutu(0.125, 0.03, 0.27), M.taban, 0, -0.475, 0.05);
}

/** Armour plates and glowing lines of the hero build. */
function kahramanDetay(j, eller, M) {
  const g = j.govde;
  tornaEkle(g, 'gogusPlaka', P8, 22, M.zirh, 0, 0, 0.045, [1, 1, 0.42]);
  for (let i = 0; i < 3; i++) {
    for (const s of YANLAR) {
      ekle(g, 'karinPlaka', kutu(0.075, 0.06, 0.03), M.zirh, s * 0.045, 0.16 + 0.075 * i, 0.125, [-0.08, 0, 0]);
    }
  }
  for (const s of YANLAR) ekle(g, 'devre', kutu(0.012, 0.22, 0.012), M.parlak, s * 0.12, 0.3, 0.14, [0, 0, 0.18 * s]);
  for (const s of YANLAR) ekle(g, 'devre', kutu(0.1, 0.012, 0.012), M.parlak, s * 0.17, 0.42, 0.13);
  ekle(g, 'yaka', simit(0.085, 0.022, 8, 24), M.zirh, 0, 0.72, 0, [Math.PI / 2, 0, 0]);
  ekle(g, 'cekirdek', kure(0.03, 12), M.parlak, 0, 0.5, 0.2);

  for (const s of YANLAR) {
    const omuz = s < 0 ? j.solOmuz : j.sagOmuz;
    for (let i = 0; i < 2; i++) {
      const m = i === 0 ? M.zirh : M.parlak;
      const don = [0, 0, -0.35 * s];
      ekle(omuz, 'omuzKatman', kure(0.11 - 0.02 * i, 16), m, s * 0.02, 0.05 - 0.07 * i, 0, don, [1.1, 0.45, 1.05]);
    }
  }
  for (const s of YANLAR) {
    const dirsek = s < 0 ? j.solDirsek : j.sagDirsek;
    ekle(dirsek, 'kolKoruma', silindir(0.066, 0.06, 0.16, 14), M.zirh, 0, -0.17, 0, null, [1, 1, 0.9]);
    ekle(dirsek, 'kolIsik', kutu(0.08, 0.02, 0.025), M.parlak, 0, -0.12, 0.06);
  }
  for (const s of YANLAR) ekle(eller[s], 'bileklik', kutu(0.09, 0.03, 0.03), M.zirh, 0, -0.07, 0.03);
  for (const s of YANLAR) {
    const k = s < 0 ? j.solKalca : j.sagKalca;
    ekle(k, 'uylukPlaka', kutu(0.1, 0.2, 0.05), M.zirh, s * 0.03, -0.18, 0.08, [-0.06, 0, 0]);
  }
  for (const s of YANLAR) {
    const diz = s < 0 ? j.solDiz : j.sagDiz;
    ekle(diz, 'incikKoruma', kutu(0.085, 0.24, 0.04), M.zirh, 0, -0.16, 0.07, [0.05, 0, 0]);
    ekle(diz, 'incikIsik', kutu(0.012, 0.18, 0.012), M.parlak, 0, -0.16, 0.093);
    ekle(diz, 'burunluk', kutu(0.12, 0.06, 0.07), M.zirh, 0, -0.43, 0.15);
  }
  const b = j.boyun;
  ekle(b, 'kaskYuzgec', kutu(0.03, 0.05, 0.22), M.parlak, 0, 0.385, -0.01);
  for (const s of YANLAR) ekle(b, 'yanakKoruma', kutu(0.03, 0.1, 0.12), M.zirh, s * 0.14, 0.15, 0.06, [0, 0.35 * s, 0]);
  ekle(b, 'ceneKoruma', kutu(0.16, 0.05, 0.06), M.zirh, 0, 0.1, 0.12, [0.3, 0, 0]);
}

/** Eyes, brows, nose and mouth, and the street clothes that only faces wear. */
function yuzDetay(j, r, M) {
  const b = j.boyun;
  const beyaz = malz(0xf4f1ea, { r: 0.4 });
  const koyu = malz(0x1b1b1f, { r: 0.6 });
  for (const s of YANLAR) ekle(b, 'gozAk', kure(0.022, 10), beyaz, s * 0.05, 0.23, 0.128, null, [1, 1, 0.5]);
  for (const s of YANLAR) ekle(b, 'gozBebek', kure(0.012, 8), koyu, s * 0.05, 0.229, 0.139);
  for (const s of YANLAR) {
    ekle(b, 'kas', kutu(0.05, 0.012, 0.012), koyu, s * 0.05, 0.262, 0.13, [0, 0, (r.agir ? 0.25 : -0.08) * s]);
  }
  const burun = new THREE.ConeGeometry(0.02, 0.05, 8);
  ekle(b, 'burun', burun, malz(r.ten ?? 0xc9946e, { r: 0.6 }), 0, 0.2, 0.15, [Math.PI / 2, 0, 0]); // points forward
  ekle(b, 'agiz', kutu(0.05, 0.01, 0.01), malz(0x6b3a32, { r: 0.6 }), 0, 0.15, 0.135);
  if (r.sapka !== undefined) {
    const m = malz(r.sapka, { r: 0.7 });
    ekle(b, 'sapka', kure(0.16, 16), m, 0, 0.27, 0, null, [1, 0.6, 1.05]);
    ekle(b, 'siperlik', kutu(0.2, 0.015, 0.13), m, 0, 0.27, 0.13, [-0.15, 0, 0]);
  }
  if (r.maske !== undefined) {
    ekle(b, 'maske', kure(0.162, 16), malz(r.maske, { r: 0.85 }), 0, 0.205, 0.004, null, [0.92, 1.1, 1.02]);
    for (const s of YANLAR) ekle(b, 'maskeGoz', kure(0.022, 10), beyaz, s * 0.05, 0.23, 0.15, null, [1, 1, 0.4]);
  }
  const g = j.govde;
  if (r.yelek !== undefined) {
    tornaEkle(g, 'yelek', P9, 18, malz(r.yelek, { r: 0.4, m: 0.3 }), 0, 0, 0, [1, 1, 0.72]);
    const cep = malz(0x3a3d44, { r: 0.5 });
    for (let i = 0; i < 3; i++) ekle(g, 'yelekCep', kutu(0.08, 0.06, 0.04), cep, -0.1 + 0.1 * i, 0.3, 0.2);
  }
  if (r.canta !== undefined) ekle(g, 'canta', kutu(0.24, 0.3, 0.12), malz(r.canta, { r: 0.8 }), 0, 0.42, -0.2);
  if (r.ceket !== undefined) {
    for (const s of YANLAR) ekle(g, 'cep', kutu(0.08, 0.04, 0.02), malz(0x2b2b2b, { r: 0.7 }), s * 0.13, 0.25, 0.19);
  }
}

// ---------------------------------------------------------------- merging

/** Concatenates geometries into one indexed geometry: positions, normals, uvs, 32-bit indices. */
export function geoBirlestir(liste) {
  let toplam = 0;
  let indeksToplam = 0;
  for (const g of liste) {
    const n = g.attributes.position.count;
    toplam += n;
    indeksToplam += g.index ? g.index.count : n;
  }
  const konum = new Float32Array(toplam * 3);
  const normal = new Float32Array(toplam * 3);
  const uv = new Float32Array(toplam * 2);
  const indeks = new Uint32Array(indeksToplam);
  let v = 0;
  let i = 0;
  for (const g of liste) {
    const a = g.attributes;
    const n = a.position.count;
    for (let k = 0; k < n; k++) {
      konum[(v + k) * 3] = a.position.getX(k);
      konum[(v + k) * 3 + 1] = a.position.getY(k);
      konum[(v + k) * 3 + 2] = a.position.getZ(k);
      normal[(v + k) * 3] = a.normal.getX(k);
      normal[(v + k) * 3 + 1] = a.normal.getY(k);
      normal[(v + k) * 3 + 2] = a.normal.getZ(k);
      if (a.uv) {
        uv[(v + k) * 2] = a.uv.getX(k);
        uv[(v + k) * 2 + 1] = a.uv.getY(k);
      }
    }
    if (g.index) {
      for (let k = 0; k < g.index.count; k++) indeks[i++] = g.index.getX(k) + v;
    } else {
      for (let k = 0; k < n; k++) indeks[i++] = k + v;
    }
    v += n;
  }
  const geo = new THREE.BufferGeometry();
  geo.setAttribute('position', new THREE.BufferAttribute(konum, 3));
  geo.setAttribute('normal', new THREE.BufferAttribute(normal, 3));
  geo.setAttribute('uv', new THREE.BufferAttribute(uv, 2));
  geo.setIndex(new THREE.BufferAttribute(indeks, 1));
  geo.computeBoundingSphere();
  return geo;
}

/**
 * Under every group of the figure, merges the plain child meshes that share a material.
 * Joints (the head included) and meshes with children keep their place, so posing is unchanged.
 */
export function parcalariBirlestir(kok, j) {
  const eklemSet = new Set(Object.values(j));
  const gruplar = [];
  kok.traverse((o) => {
    if (o.isGroup) gruplar.push(o);
  });
  for (const g of gruplar) {
    const kovalar = new Map();
    for (const c of g.children) {
      if (!c.isMesh || eklemSet.has(c) || c.children.length || !c.geometry.attributes.normal) continue;
      const kova = kovalar.get(c.material);
      if (kova) kova.push(c);
      else kovalar.set(c.material, [c]);
    }
    for (const [mat, uyeler] of kovalar) {
      if (uyeler.length < 2) continue;
      const kopyalar = uyeler.map((u) => {
        u.updateMatrix();
        return u.geometry.clone().applyMatrix4(u.matrix);
      });
      const mesh = new THREE.Mesh(geoBirlestir(kopyalar), mat);
      mesh.userData.parcalar = uyeler.map((u) => u.name);
      mesh.castShadow = true;
      mesh.receiveShadow = uyeler.some((u) => u.receiveShadow);
      for (const u of uyeler) {
        g.remove(u);
        u.geometry.dispose();
      }
      for (const k of kopyalar) k.dispose();
      g.add(mesh);
    }
  }
}

// ---------------------------------------------------------------- skinning

// Every pose stays within this sphere about the pelvis (a bat held up reaches about 2 m).
const KAPSAM = 2.2;

/**
 * Turns the built figure into one skinned mesh. The bones are the rig's own nodes (joints and
 * hands), so posing them moves the skin; each part is bound to the node that held it with weight 1.
 * The head joint, a mesh until now, becomes a bare node carrying the head as a part.
 */
export function deriGiydir(kok, j) {
  const bas = j.bas;
  const basDugum = new THREE.Group();
  basDugum.name = 'bas';
  basDugum.position.copy(bas.position);
  basDugum.rotation.copy(bas.rotation);
  basDugum.scale.copy(bas.scale);
  bas.parent.add(basDugum);
  bas.parent.remove(bas);
  bas.position.set(0, 0, 0);
  bas.rotation.set(0, 0, 0);
  bas.scale.set(1, 1, 1);
  basDugum.add(bas);
  j.bas = basDugum;

  // The rest pose, relative to the root, is the bind pose.
  kok.updateMatrixWorld(true);
  const kemikler = [];
  const parcalar = [];
  kok.traverse((o) => {
    if (o === kok) return;
    if (o.isMesh) parcalar.push(o);
    else kemikler.push(o);
  });
  const sira = new Map(kemikler.map((k, i) => [k, i]));
  const ters = kok.matrixWorld.clone().invert();
  const yer = new THREE.Matrix4();
  const kopyalar = parcalar.map((p) => p.geometry.clone().applyMatrix4(yer.multiplyMatrices(ters, p.matrixWorld)));
  const geo = geoBirlestir(kopyalar);
  geo.deleteAttribute('uv');

  const n = geo.attributes.position.count;
  const kemik = new Uint16Array(n * 4);
  const agirlik = new Float32Array(n * 4);
  const renk = new Float32Array(n * 3);
  const puruz = new Float32Array(n * 2);
  const isima = new Float32Array(n * 3);
  const bilgi = [];
  let v = 0;
  parcalar.forEach((p, i) => {
    const adet = kopyalar[i].attributes.position.count;
    const m = p.material;
    const b = sira.get(p.parent);
    const ei = m.emissiveIntensity;
    for (let k = v; k < v + adet; k++) {
      kemik[k * 4] = b;
      agirlik[k * 4] = 1;
      renk[k * 3] = m.color.r;
      renk[k * 3 + 1] = m.color.g;
      renk[k * 3 + 2] = m.color.b;
      puruz[k * 2] = m.roughness;
      puruz[k * 2 + 1] = m.metalness;
      isima[k * 3] = m.emissive.r * ei;
      isima[k * 3 + 1] = m.emissive.g * ei;
      isima[k * 3 + 2] = m.emissive.b * ei;
    }
    bilgi.push({ ad: p.name, malz: m, dugum: p.parent, ilk: v, adet });
    v += adet;
  });
  geo.setAttribute('skinIndex', new THREE.BufferAttribute(kemik, 4));
  geo.setAttribute('skinWeight', new THREE.BufferAttribute(agirlik, 4));
  geo.setAttribute('color', new THREE.BufferAttribute(renk, 3));
  geo.setAttribute('puruz', new THREE.BufferAttribute(puruz, 2));
  geo.setAttribute('isima', new THREE.BufferAttribute(isima, 3));
  geo.boundingSphere = new THREE.Sphere(new THREE.Vector3(0, 0.98, 0), KAPSAM);

  const mesh = deriMesh(geo);
  mesh.name = 'deri';
  mesh.castShadow = true;
  mesh.userData.parcalar = bilgi.map((b) => b.ad);
  mesh.userData.parcaBilgi = bilgi;
  const bag = kemikler.map((k) => yer.multiplyMatrices(ters, k.matrixWorld).clone().invert());
  mesh.bind(new THREE.Skeleton(kemikler, bag), new THREE.Matrix4());

  for (const p of parcalar) {
    p.parent.remove(p);
    p.geometry.dispose();
  }
  for (const k of kopyalar) k.dispose();
  kok.add(mesh);
  return mesh;
}

/** Takes a figure out of the scene and frees its own geometry and bone texture (materials stay cached). */
export function figurSil(kok) {
  if (kok.parent) kok.parent.remove(kok);
  kok.traverse((o) => {
    if (!o.isMesh || !o.userData.parcalar) return;
    o.geometry.dispose();
    if (o.skeleton) o.skeleton.dispose();
  });
}

// ---------------------------------------------------------------- hand point

const EL_UCU = new THREE.Vector3(0, -0.32, 0);

/** Where the rope and the web leave the right hand, in world space. */
export function elNoktasi(rig, hedef = new THREE.Vector3()) {
  rig.updateMatrixWorld(true);
  return rig.userData.sagDirsek.localToWorld(hedef.copy(EL_UCU));
}
