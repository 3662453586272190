// Chunked drawing: every static instanced batch of the city is cut once into chunks of 8 x 8
// blocks, each an instanced mesh with its own bounding sphere, so the renderer's view test can
// skip it; four times a second a chunk farther than its batch's draw range is hidden, and every
// chunk while the hero is inside a building. Each frame a chunk whose box lies outside the view
// is left out of the main pass, and the shadow pass draws only what reaches the sun's shadow box.
import * as THREE from 'three';
import { sahne, kamera, cizer } from '../temel/sahne.js';
import { IC } from '../interiors/icDurum.js';
import { PARCA, parcaAnahtari } from './izgara.js';
import { statikleriBirlestir, BIRLESIKLER, GOLGE_PARCALARI } from './birlesim.js';
import { EN_COK, ortulmeAcik, ortucuSayisi, ortuculeriKur, ortuculeriBosalt, ortucuGizler, ortucuDegebilir } from './ortulme.js';

export { PARCA, parcaAnahtari };
/** Draw range of a batch that gives none (the building bodies). */
export const VARSAYILAN_MENZIL = 820;
const ARALIK = 0.25;

/** Every chunk batch, in the order made. */
export const PARCALAR = [];
export let parcaZaman = 0;
/** How long the cutting took at load (ms), for the benchmark. */
export let parcalamaSuresi = 0;

/** Chunk -> the world box around its instances (tighter than its sphere, for the per-frame view tests). */
const KUTULAR = new Map();
/**
 * Chunk -> its members' spheres and the main pass's selection: the members whose sphere meets
 * the view, copied in front of a drawing copy of the instance data when some are left out.
 */
const KURELER = new Map();

export function parcaKutusu(p) {
  return KUTULAR.get(p);
}

/** Whether a batch gets cut: static, instanced, with at least one instance. */
export function parcalanirMi(o) {
  return !!o.isInstancedMesh && !o.userData.dinamik && o.count > 0;
}

/**
 * The chunk of each instance of `o` (chunks numbered in the order of their first instance) and
 * how many instances each holds.
 */
function parcaNumaralari(o) {
  const n = o.count;
  const d = o.instanceMatrix.array;
  const numara = new Map();
  const hangi = new Uint32Array(n);
  const sayilar = [];
  for (let i = 0; i < n; i++) {
    const k = parcaAnahtari(d[16 * i + 12], d[16 * i + 14]);
    let c = numara.get(k);
    if (c === undefined) {
      c = sayilar.length;
      numara.set(k, c);
      sayilar.push(0);
    }
    hangi[i] = c;
    sayilar[c]++;
  }
  return { hangi, sayilar };
}

/**
 * A geometry of its own for one chunk (its bounding sphere is the chunk's) over the source's very
 * buffers: the graphics context holds each batch's shape once, however many chunks draw it.
 */
function ortakSekil(kaynak) {
  const g = new THREE.BufferGeometry();
  g.setIndex(kaynak.index);
  for (const ad of Object.keys(kaynak.attributes)) g.setAttribute(ad, kaynak.attributes[ad]);
  for (const grup of kaynak.groups) g.addGroup(grup.start, grup.count, grup.materialIndex);
  g.setDrawRange(kaynak.drawRange.start, kaynak.drawRange.count);
  return g;
}

/**
 * Cuts source batch `o` into chunks, in the order of their first instance, each holding its
 * instances in source order: their transforms and colours, and a sphere around the members' own
 * spheres (the geometry's sphere carried through each transform, its radius grown by the largest
 * scale factor). The per-instance work runs in passes over the whole batch, not chunk by chunk:
 * it runs once at start-up, and long loops are the ones the engine speeds up soonest.
 */
function partiyiKes(o) {
  const kaynak = o.geometry;
  if (!kaynak.boundingSphere) kaynak.computeBoundingSphere();
  if (!kaynak.boundingBox) kaynak.computeBoundingBox();
  const { x: gx, y: gy, z: gz } = kaynak.boundingSphere.center;
  const gr = kaynak.boundingSphere.radius;
  const kk = kaynak.boundingBox;
  const [bx, by, bz] = [(kk.min.x + kk.max.x) / 2, (kk.min.y + kk.max.y) / 2, (kk.min.z + kk.max.z) / 2];
  const [ex, ey, ez] = [(kk.max.x - kk.min.x) / 2, (kk.max.y - kk.min.y) / 2, (kk.max.z - kk.min.z) / 2];
  const { hangi, sayilar } = parcaNumaralari(o);
  const pc = sayilar.length;
  const parcalar = sayilar.map((n) => new THREE.InstancedMesh(ortakSekil(kaynak), o.material, n));
  const pd = parcalar.map((p) => p.instanceMatrix.array);
  const renk = o.instanceColor ? o.instanceColor.array : null;
  const pr = renk ? sayilar.map((n) => new Float32Array(3 * n)) : null;
  const merkez = sayilar.map((n) => new Float64Array(3 * n));
  const yaricap = sayilar.map((n) => new Float64Array(n));
  // Per chunk: the box's corners, the sum of the member centres, the next member's place.
  const kutu = new Float64Array(6 * pc);
  for (let c = 0; c < pc; c++) kutu.set([Infinity, Infinity, Infinity, -Infinity, -Infinity, -Infinity], 6 * c);
  const toplam = new Float64Array(3 * pc);
  const yer = new Uint32Array(pc);
  const d = o.instanceMatrix.array;
  for (let i = 0, n = o.count; i < n; i++) {
    const c = hangi[i];
    const k = yer[c]++;
    const a = 16 * i;
    const matris = pd[c];
    for (let j = 0; j < 16; j++) matris[16 * k + j] = d[a + j];
    if (renk) for (let j = 0; j < 3; j++) pr[c][3 * k + j] = renk[3 * i + j];
    const mx = d[a] * gx + d[a + 4] * gy + d[a + 8] * gz + d[a + 12];
    const my = d[a + 1] * gx + d[a + 5] * gy + d[a + 9] * gz + d[a + 13];
    const mz = d[a + 2] * gx + d[a + 6] * gy + d[a + 10] * gz + d[a + 14];
    const s2 = Math.max(
      d[a] * d[a] + d[a + 1] * d[a + 1] + d[a + 2] * d[a + 2],
      d[a + 4] * d[a + 4] + d[a + 5] * d[a + 5] + d[a + 6] * d[a + 6],
      d[a + 8] * d[a + 8] + d[a + 9] * d[a + 9] + d[a + 10] * d[a + 10],
    );
    const m = merkez[c];
    m[3 * k] = mx;
    m[3 * k + 1] = my;
    m[3 * k + 2] = mz;
    yaricap[c][k] = gr * Math.sqrt(s2);
    toplam[3 * c] += mx;
    toplam[3 * c + 1] += my;
    toplam[3 * c + 2] += mz;
    // The member's box: the geometry's box carried through the transform, grown to the axes.
    const ux = d[a] * bx + d[a + 4] * by + d[a + 8] * bz + d[a + 12];
    const uy = d[a + 1] * bx + d[a + 5] * by + d[a + 9] * bz + d[a + 13];
    const uz = d[a + 2] * bx + d[a + 6] * by + d[a + 10] * bz + d[a + 14];
    const hx = Math.abs(d[a]) * ex + Math.abs(d[a + 4]) * ey + Math.abs(d[a + 8]) * ez;
    const hy = Math.abs(d[a + 1]) * ex + Math.abs(d[a + 5]) * ey + Math.abs(d[a + 9]) * ez;
    const hz = Math.abs(d[a + 2]) * ex + Math.abs(d[a + 6]) * ey + Math.abs(d[a + 10]) * ez;
    const b = 6 * c;
    kutu[b] = Math.min(kutu[b], ux - hx);
    kutu[b + 1] = Math.min(kutu[b + 1], uy - hy);
    kutu[b + 2] = Math.min(kutu[b + 2], uz - hz);
    kutu[b + 3] = Math.max(kutu[b + 3], ux + hx);
    kutu[b + 4] = Math.max(kutu[b + 4], uy + hy);
    kutu[b + 5] = Math.max(kutu[b + 5], uz + hz);
  }
  return parcalar.map((p, c) => {
    const n = sayilar[c];
    const m = merkez[c];
    const yc = yaricap[c];
    const orta = new THREE.Vector3(toplam[3 * c] / n, toplam[3 * c + 1] / n, toplam[3 * c + 2] / n);
    let r = 0;
    for (let k = 0; k < n; k++) {
      const dx = m[3 * k] - orta.x;
      const dy = m[3 * k + 1] - orta.y;
      const dz = m[3 * k + 2] - orta.z;
      r = Math.max(r, Math.sqrt(dx * dx + dy * dy + dz * dz) + yc[k]);
    }
    if (pr) p.instanceColor = new THREE.BufferAttribute(pr[c], 3);
    p.geometry.boundingSphere = new THREE.Sphere(orta, r);
    p.frustumCulled = true;
    p.castShadow = o.castShadow;
    p.receiveShadow = o.receiveShadow;
    p.userData = { ...o.userData, menzil: o.userData.menzil ?? VARSAYILAN_MENZIL };
    // Chunks never move: their own transform stays the identity.
    p.matrixAutoUpdate = false;
    const b = 6 * c;
    KUTULAR.set(p, new THREE.Box3(new THREE.Vector3(kutu[b], kutu[b + 1], kutu[b + 2]), new THREE.Vector3(kutu[b + 3], kutu[b + 4], kutu[b + 5])));
    KURELER.set(p, { merkez: m, yaricap: yc, secim: new Uint32Array(n), sayi: -1, ...cizimKopyasi(p) });
    return p;
  });
}

/**
 * The instance data a chunk draws from when only some members are in view: a copy made with the
 * chunk (not on first use), so the memory stays flat as the hero travels. A chunk of one member
 * is drawn whole or not at all and needs none.
 */
function cizimKopyasi(p) {
  const tam = p.instanceMatrix;
  const tamRenk = p.instanceColor;
  const kopya = p.count > 1;
  return {
    tam,
    tamRenk,
    tamSayi: p.count,
    cizim: kopya ? new THREE.InstancedBufferAttribute(new Float32Array(tam.array.length), 16) : null,
    cizimRenk: kopya && tamRenk ? new THREE.InstancedBufferAttribute(new Float32Array(tamRenk.array.length), 3) : null,
  };
}

/**
 * Cuts every static instanced batch placed directly in `hedef` into chunks, adds them in its
 * place and releases the source. Runs once, after the whole start-up has built the world.
 */
export function parcala(hedef = sahne) {
  const t0 = performance.now();
  for (const o of hedef.children.slice()) {
    if (!parcalanirMi(o)) continue;
    for (const p of partiyiKes(o)) {
      hedef.add(p);
      PARCALAR.push(p);
    }
    hedef.remove(o);
    o.dispose();
  }
  // The source geometries are not disposed: their buffers are the chunks' buffers now.
  if (hedef === sahne) {
    statikleriBirlestir(hedef);
    cizimKancalariKur();
  }
  parcalamaSuresi = performance.now() - t0;
}

/** Every mesh the chunking shows or hides: the chunks, the merged pieces and their shadow copies. */
export function sehirParcalari() {
  return [...PARCALAR, ...BIRLESIKLER.map((b) => b.mesh), ...GOLGE_PARCALARI.map((g) => g.mesh)];
}

/** The player's graphics quality scales every draw distance (1 by default). */
export let menzilCarpani = 1;
export function menzilCarpaniAyarla(k) {
  menzilCarpani = k;
  parcaZaman = 0;
}

/** A chunk is drawn while outdoors and the edge of its sphere lies within its range, horizontally. */
export function parcaGorunur(p, kx, kz, iceride) {
  if (iceride) return false;
  const s = p.geometry.boundingSphere;
  return Math.hypot(s.center.x - kx, s.center.z - kz) - s.radius < p.userData.menzil * menzilCarpani;
}

/** Four times a second: which chunks are drawn from the camera's position. */
export function parcaGorunurluk(dt) {
  parcaZaman -= dt;
  if (parcaZaman > 0) return;
  parcaZaman = ARALIK;
  if (!kamera) return;
  const iceride = !!IC;
  const { x, z } = kamera.position;
  for (const p of PARCALAR) p.visible = parcaGorunur(p, x, z, iceride);
  for (const b of BIRLESIKLER) b.mesh.visible = !iceride;
}

// Per-pass view tests, on the real scene only. Before a render, the chunks in range whose box
// lies outside the camera's view are left out (their sphere may still meet it), and so are the
// chunks and members wholly hidden behind a building near the camera (see ortulme.js); the shadow
// pass then sees only chunks in range that throw shadows and whose box meets a light's shadow
// box, and the per-chunk shadow copies in place of the merged meshes. After the render every
// chunk's flag is its range flag again, and what a caller hid stays hidden in both passes.
/** The per-pass view tests can be switched off (tests and the benchmark compare with and without). */
export let ayiklama = true;
export function ayiklamaAyarla(acik) {
  ayiklama = acik;
}

const _gorus = new THREE.Frustum();
const _ekran = new THREE.Matrix4();
const anaGizli = [];
const golgeDegisen = [];

const secili = [];

/** Whether the box lies wholly inside the view: then every member is drawn without a test. */
function kutuIceride(k) {
  for (const d of _gorus.planes) {
    const x = d.normal.x > 0 ? k.min.x : k.max.x;
    const y = d.normal.y > 0 ? k.min.y : k.max.y;
    const z = d.normal.z > 0 ? k.min.z : k.max.z;
    if (d.normal.x * x + d.normal.y * y + d.normal.z * z + d.constant < 0) return false;
  }
  return true;
}

// The view's six planes as plain numbers (normal x, y, z, constant each), read once per frame:
// the member loop below runs over thousands of spheres.
const DUZLEM = new Float64Array(24);

function duzlemleriOku() {
  for (let j = 0; j < 6; j++) {
    const d = _gorus.planes[j];
    DUZLEM[4 * j] = d.normal.x;
    DUZLEM[4 * j + 1] = d.normal.y;
    DUZLEM[4 * j + 2] = d.normal.z;
    DUZLEM[4 * j + 3] = d.constant;
  }
}

/** Picks the members of chunk p whose sphere meets the view; returns how many. */
function uyeSec(p, k) {
  const { merkez, yaricap, secim } = k;
  const [ax, ay, az, aw, bx, by, bz, bw, cx, cy, cz, cw, dx, dy, dz, dw, ex, ey, ez, ew, fx, fy, fz, fw] = DUZLEM;
  const sayi = k.sayi;
  let ayni = true;
  let n = 0;
  for (let i = 0, m = p.count; i < m; i++) {
    const x = merkez[3 * i];
    const y = merkez[3 * i + 1];
    const z = merkez[3 * i + 2];
    const r = -yaricap[i];
    if (
      ax * x + ay * y + az * z + aw >= r &&
      bx * x + by * y + bz * z + bw >= r &&
      cx * x + cy * y + cz * z + cw >= r &&
      dx * x + dy * y + dz * z + dw >= r &&
      ex * x + ey * y + ez * z + ew >= r &&
      fx * x + fy * y + fz * z + fw >= r
    ) {
      if (n === sayi || secim[n] !== i) ayni = false;
      secim[n++] = i;
    }
  }
  if (!ayni) k.sayi = -1;
  return n;
}

/** Chunk p draws only its selected members, from its drawing copy. */
function secimUygula(p, k, n) {
  if (k.sayi !== n) {
    const a = k.tam.array;
    const b = k.cizim.array;
    for (let j = 0; j < n; j++) for (let i = 0, o = 16 * k.secim[j]; i < 16; i++) b[16 * j + i] = a[o + i];
    // Only the members drawn go up to the GPU, not the whole copy.
    k.cizim.updateRange.offset = 0;
    k.cizim.updateRange.count = 16 * n;
    k.cizim.needsUpdate = true;
    if (k.cizimRenk) {
      const c = k.tamRenk.array;
      const e = k.cizimRenk.array;
      for (let j = 0; j < n; j++) for (let i = 0, o = 3 * k.secim[j]; i < 3; i++) e[3 * j + i] = c[o + i];
      k.cizimRenk.updateRange.offset = 0;
      k.cizimRenk.updateRange.count = 3 * n;
      k.cizimRenk.needsUpdate = true;
    }
    k.sayi = n;
  }
  p.instanceMatrix = k.cizim;
  if (k.cizimRenk) p.instanceColor = k.cizimRenk;
  p.count = n;
}

function secimleriTak() {
  for (const p of secili) secimUygula(p, KURELER.get(p), KURELER.get(p).sayi);
}

function secimleriCikar() {
  for (const p of secili) {
    const k = KURELER.get(p);
    p.instanceMatrix = k.tam;
    if (k.cizimRenk) p.instanceColor = k.tamRenk;
    p.count = k.tamSayi;
  }
}

// The occluders that may hide part of the chunk at hand.
const ADAYLAR = new Uint8Array(EN_COK);
let adaySayisi = 0;

/**
 * Picks the members of chunk p whose sphere meets the view (when `ic` is false; with `ic` every
 * member does) and that no candidate occluder hides wholly; returns how many.
 */
function uyeSecOrtulu(p, k, ic) {
  const { merkez, yaricap, secim } = k;
  const [ax, ay, az, aw, bx, by, bz, bw, cx, cy, cz, cw, dx, dy, dz, dw, ex, ey, ez, ew, fx, fy, fz, fw] = DUZLEM;
  const sayi = k.sayi;
  let ayni = true;
  let n = 0;
  let sonGizleyen = -1;
  uyeler: for (let i = 0, m = p.count; i < m; i++) {
    const x = merkez[3 * i];
    const y = merkez[3 * i + 1];
    const z = merkez[3 * i + 2];
    const r = yaricap[i];
    if (
      !ic &&
      !(
        ax * x + ay * y + az * z + aw >= -r &&
        bx * x + by * y + bz * z + bw >= -r &&
        cx * x + cy * y + cz * z + cw >= -r &&
        dx * x + dy * y + dz * z + dw >= -r &&
        ex * x + ey * y + ez * z + ew >= -r &&
        fx * x + fy * y + fz * z + fw >= -r
      )
    )
      continue;
    // Neighbouring members are mostly hidden by the same building: the last one that hid a
    // member is asked first. The order of the candidates does not change the answer.
    if (sonGizleyen >= 0 && ortucuGizler(sonGizleyen, x, y, z, r)) continue;
    for (let a = 0; a < adaySayisi; a++) {
      const o = ADAYLAR[a];
      if (o !== sonGizleyen && ortucuGizler(o, x, y, z, r)) {
        sonGizleyen = o;
        continue uyeler;
      }
    }
    if (n === sayi || secim[n] !== i) ayni = false;
    secim[n++] = i;
  }
  if (!ayni) k.sayi = -1;
  return n;
}

/** Fills ADAYLAR with the occluders that may hide part of the sphere; true when one hides it all. */
function adaylariSec(s) {
  adaySayisi = 0;
  const { x, y, z } = s.center;
  for (let i = 0; i < ortucuSayisi; i++) {
    if (ortucuGizler(i, x, y, z, s.radius)) return true;
    if (ortucuDegebilir(i, x, y, z, s.radius)) ADAYLAR[adaySayisi++] = i;
  }
  return false;
}

function anaGecis(_c, _s, kam) {
  if (!ayiklama) return;
  _ekran.multiplyMatrices(kam.projectionMatrix, kam.matrixWorldInverse);
  _gorus.setFromProjectionMatrix(_ekran);
  duzlemleriOku();
  // Buildings hide what lies behind them only along rays from one eye point.
  if (kam.isPerspectiveCamera && ortulmeAcik) {
    const e = kam.matrixWorld.elements;
    ortuculeriKur(e[12], e[13], e[14]);
  } else ortuculeriBosalt();
  for (const p of PARCALAR) {
    if (!p.visible) continue;
    const kutu = KUTULAR.get(p);
    if (!_gorus.intersectsBox(kutu) || adaylariSec(p.geometry.boundingSphere)) {
      p.visible = false;
      anaGizli.push(p);
      continue;
    }
    const ic = kutuIceride(kutu);
    if (ic && adaySayisi === 0) continue;
    // Only the members in view and not behind a building go through the vertex stage.
    const k = KURELER.get(p);
    const n = adaySayisi === 0 ? uyeSec(p, k) : uyeSecOrtulu(p, k, ic);
    if (n === p.count) continue;
    if (n === 0) {
      p.visible = false;
      anaGizli.push(p);
      continue;
    }
    secimUygula(p, k, n);
    secili.push(p);
  }
  for (const g of GOLGE_PARCALARI) g.mesh.visible = false;
}

function anaGecisSonu() {
  for (const p of anaGizli) p.visible = true;
  anaGizli.length = 0;
  secimleriCikar();
  secili.length = 0;
}

// The shadow boxes of this frame's shadow pass (one per shadow-throwing light, reused), and the
// merged meshes the main pass draws; both filled anew every frame without new objects.
const golgeKutulari = [];
let golgeKutuSayisi = 0;
const anaGorunen = new Set();

/** Whether a box reaches one of this frame's shadow boxes; with the view tests off, always. */
function kutuGolgede(k) {
  if (!ayiklama) return true;
  for (let i = 0; i < golgeKutuSayisi; i++) if (golgeKutulari[i].intersectsBox(k)) return true;
  return false;
}

/** The shadow pass's set-up. */
function golgeGecisi() {
  // Chunks and members the main pass left out may still throw a shadow into view.
  for (const p of anaGizli) p.visible = true;
  anaGizli.length = 0;
  secimleriCikar();
  for (const p of PARCALAR) {
    if (p.visible && !(p.castShadow && kutuGolgede(KUTULAR.get(p)))) {
      p.visible = false;
      golgeDegisen.push(p);
    }
  }
  anaGorunen.clear();
  for (const b of BIRLESIKLER) {
    if (!b.mesh.visible) continue;
    anaGorunen.add(b.mesh);
    b.mesh.visible = false;
    golgeDegisen.push(b.mesh);
  }
  for (const g of GOLGE_PARCALARI) g.mesh.visible = anaGorunen.has(g.ana) && kutuGolgede(g.kutu);
}

function golgeGecisiSonu() {
  for (const o of golgeDegisen) o.visible = true;
  golgeDegisen.length = 0;
  for (const g of GOLGE_PARCALARI) g.mesh.visible = false;
  // The main pass draws next, with its selections.
  secimleriTak();
}

let kancali = false;

function cizimKancalariKur() {
  if (kancali || !cizer) return;
  kancali = true;
  sahne.onBeforeRender = anaGecis;
  sahne.onAfterRender = anaGecisSonu;
  const harita = cizer.shadowMap;
  const asil = harita.render;
  harita.render = function (isiklar, s, kam) {
    // No shadow pass this frame (shadows off, or the upload pass): the main pass's state stays as
    // it is, and the lights' shadow matrices are left alone.
    if (s !== sahne || !isiklar || isiklar.length === 0 || !this.enabled || (!this.autoUpdate && !this.needsUpdate)) {
      return asil.apply(this, arguments);
    }
    golgeKutuSayisi = 0;
    if (ayiklama) {
      for (const isik of isiklar) {
        if (!isik.castShadow || !isik.shadow || isik.isPointLight) continue;
        isik.shadow.updateMatrices(isik);
        if (golgeKutuSayisi === golgeKutulari.length) golgeKutulari.push(new THREE.Frustum());
        golgeKutulari[golgeKutuSayisi++].copy(isik.shadow.getFrustum());
      }
    }
    golgeGecisi();
    try {
      return asil.apply(this, arguments);
    } finally {
      golgeGecisiSonu();
    }
  };
}
