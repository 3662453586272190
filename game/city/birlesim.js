// The city's separate static meshes merged after the seeded window: street lines, park lawns,
// park trees, billboard faces, backs and posts. The meshes the seeded window built keep their
// lists, places and materials; they only leave the scene, and a few merged meshes draw them.
// Pieces that throw shadows get a second, per-chunk copy that only the shadow pass draws, so it
// draws just the chunks that reach the sun's shadow box.
import * as THREE from 'three';
import { CIZGILER, CIMLER, PARK_AGACLARI } from './sokaklar.js';
import { REKLAMLAR, reklamAtlasiYap, reklamAtlasUv } from './reklamlar.js';
import { parcaAnahtari } from './izgara.js';

/** The merged meshes the main pass draws: { mesh, kutu } with the world box of its pieces. */
export const BIRLESIKLER = [];
/** Per-chunk copies of the shadow-throwing pieces, drawn by the shadow pass only: { mesh, kutu, ana }. */
export const GOLGE_PARCALARI = [];

const _m = new THREE.Matrix4();
const _n = new THREE.Matrix3();
const _v = new THREE.Vector3();

/** A plain attribute of three floats a vertex, read straight from its array. */
const duzMu = (a) => !!a && !a.isInterleavedBufferAttribute && !a.normalized && a.itemSize === 3;

/** Positions and normals of geometry g, carried by _m and _n, into the arrays from vertex `a` on. */
function tasi(g, a, konum, normal) {
  const p = g.attributes.position;
  const n = g.attributes.normal;
  for (let i = 0; i < p.count; i++) {
    _v.fromBufferAttribute(p, i).applyMatrix4(_m);
    _v.toArray(konum, 3 * (a + i));
    _v.fromBufferAttribute(n, i).applyMatrix3(_n).normalize();
    _v.toArray(normal, 3 * (a + i));
  }
}

/** The same over plain arrays, with the very arithmetic of `tasi` (the same floats come out). */
function tasiDuz(g, a, konum, normal) {
  const p = g.attributes.position.array;
  const n = g.attributes.normal.array;
  const count = g.attributes.position.count;
  const e = _m.elements;
  const f = _n.elements;
  for (let i = 0; i < count; i++) {
    let x = p[3 * i];
    let y = p[3 * i + 1];
    let z = p[3 * i + 2];
    const w = 1 / (e[3] * x + e[7] * y + e[11] * z + e[15]);
    const o = 3 * (a + i);
    konum[o] = (e[0] * x + e[4] * y + e[8] * z + e[12]) * w;
    konum[o + 1] = (e[1] * x + e[5] * y + e[9] * z + e[13]) * w;
    konum[o + 2] = (e[2] * x + e[6] * y + e[10] * z + e[14]) * w;
    x = n[3 * i];
    y = n[3 * i + 1];
    z = n[3 * i + 2];
    const nx = f[0] * x + f[3] * y + f[6] * z;
    const ny = f[1] * x + f[4] * y + f[7] * z;
    const nz = f[2] * x + f[5] * y + f[8] * z;
    const k = 1 / (Math.sqrt(nx * nx + ny * ny + nz * nz) || 1);
    normal[o] = nx * k;
    normal[o + 1] = ny * k;
    normal[o + 2] = nz * k;
  }
}

/**
 * One geometry from meshes' geometries carried through their world transforms: positions,
 * normals and texture coordinates, indexed. `uv(mesh, u, v)` may move a piece's coordinates.
 */
export function geometriBirlestir(meshler, uv) {
  let nokta = 0;
  let indis = 0;
  for (const m of meshler) {
    const g = m.geometry;
    nokta += g.attributes.position.count;
    indis += g.index ? g.index.count : g.attributes.position.count;
  }
  const konum = new Float32Array(3 * nokta);
  const normal = new Float32Array(3 * nokta);
  const doku = new Float32Array(2 * nokta);
  const dizin = nokta > 65535 ? new Uint32Array(indis) : new Uint16Array(indis);
  let a = 0;
  let b = 0;
  for (const m of meshler) {
    m.updateMatrixWorld();
    _m.copy(m.matrixWorld);
    _n.getNormalMatrix(_m);
    const g = m.geometry;
    const p = g.attributes.position;
    const t = g.attributes.uv;
    if (duzMu(p) && duzMu(g.attributes.normal)) tasiDuz(g, a, konum, normal);
    else tasi(g, a, konum, normal);
    if (t) {
      for (let i = 0; i < p.count; i++) {
        const u = t.getX(i);
        const v = t.getY(i);
        if (uv) uv(m, u, v, doku, 2 * (a + i));
        else (doku[2 * (a + i)] = u), (doku[2 * (a + i) + 1] = v);
      }
    }
    if (g.index) {
      const d = g.index.array;
      for (let i = 0; i < g.index.count; i++) dizin[b + i] = a + d[i];
    } else for (let i = 0; i < p.count; i++) dizin[b + i] = a + i;
    a += p.count;
    b += g.index ? g.index.count : p.count;
  }
  const sonuc = new THREE.BufferGeometry();
  sonuc.setAttribute('position', new THREE.BufferAttribute(konum, 3));
  sonuc.setAttribute('normal', new THREE.BufferAttribute(normal, 3));
  sonuc.setAttribute('uv', new THREE.BufferAttribute(doku, 2));
  sonuc.setIndex(new THREE.BufferAttribute(dizin, 1));
  sonuc.computeBoundingSphere();
  sonuc.computeBoundingBox();
  return sonuc;
}

/** Meshes grouped by the chunk their position falls in, groups in the order of their first member. */
export function parcayaGore(meshler) {
  const gruplar = new Map();
  for (const m of meshler) {
    const k = parcaAnahtari(m.position.x, m.position.z);
    if (gruplar.has(k)) gruplar.get(k).push(m);
    else gruplar.set(k, [m]);
  }
  return [...gruplar.values()];
}

function birlesikYap(hedef, meshler, malzeme, { golge = false, alir = false, uv } = {}) {
  if (meshler.length === 0) return null;
  const mesh = new THREE.Mesh(geometriBirlestir(meshler, uv), malzeme);
  mesh.receiveShadow = alir;
  mesh.matrixAutoUpdate = false;
  mesh.userData.birlesik = true;
  hedef.add(mesh);
  BIRLESIKLER.push({ mesh, kutu: mesh.geometry.boundingBox });
  if (golge) {
    for (const grup of parcayaGore(meshler)) {
      const g = new THREE.Mesh(geometriBirlestir(grup), malzeme);
      g.castShadow = true;
      g.matrixAutoUpdate = false;
      g.userData.golgeParcasi = true;
      g.visible = false;
      hedef.add(g);
      GOLGE_PARCALARI.push({ mesh: g, kutu: g.geometry.boundingBox, ana: mesh });
    }
  }
  return mesh;
}

/**
 * Takes the separate static meshes out of `hedef` and adds the merged ones in their place. Runs
 * once at load, after the seeded window (what it constructs draws from the true random source).
 */
export function statikleriBirlestir(hedef) {
  const cikar = (liste) => {
    for (const m of liste) hedef.remove(m);
  };
  birlesikYap(hedef, CIZGILER, CIZGILER.length ? CIZGILER[0].material : null);
  birlesikYap(hedef, CIMLER, CIMLER.length ? CIMLER[0].material : null, { alir: true });
  birlesikYap(hedef, PARK_AGACLARI, PARK_AGACLARI.length ? PARK_AGACLARI[0].material : null, { golge: true });
  cikar(CIZGILER);
  cikar(CIMLER);
  cikar(PARK_AGACLARI);

  if (REKLAMLAR.length) {
    const yuzler = REKLAMLAR.map((r) => r.yuz);
    const satir = new Map(REKLAMLAR.map((r) => [r.yuz, r.satir]));
    const atlas = reklamAtlasiYap();
    birlesikYap(hedef, yuzler, new THREE.MeshBasicMaterial({ map: atlas }), {
      uv: (m, u, v, dizi, o) => reklamAtlasUv(satir.get(m), u, v, dizi, o),
    });
    birlesikYap(hedef, REKLAMLAR.map((r) => r.arka), REKLAMLAR[0].arka.material);
    const direkler = REKLAMLAR.flatMap((r) => r.direkler);
    birlesikYap(hedef, direkler, direkler[0].material, { golge: true });
    for (const r of REKLAMLAR) cikar([r.yuz, r.arka, ...r.direkler]);
  }
}
