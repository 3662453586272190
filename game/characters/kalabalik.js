import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { figurRenkleri } from './iskelet.js';

// The figures drawn together: every gang member's (and robber's, the hostage's and each other
// player's) skin is copied into one mesh that draws them all
// in one call per pass, instead of one call per member and pass. Each member keeps its own rig:
// its joints are posed and moved as before, and every frame their matrices are written into one
// bone texture, a row of 16 bones per member. Each vertex of the crowd mesh carries the number of
// its member's row and of its bone, so it follows exactly that joint, as in the member's own skin.
//
// Each frame only the members to be drawn have their triangles in the drawn part of the index
// buffer (rewritten only when that set changes): not a member that left the scene (it keeps its
// place in the mesh until the next member comes and the mesh is built anew), nor one hidden by its
// root's visibility, nor, given the view's camera (and the sun), one that neither the camera nor
// the sun's shadow box can see. Members left out cost no vertex work in either pass.

export const KEMIK_SAYISI = 16;
const GENISLIK = KEMIK_SAYISI * 4;

const uyeler = [];
let yeniUye = false;
// Each member's triangles in the full index list; the drawn part of the mesh's index buffer.
let tumIndeks = null;
const oncekiCizilen = [];
let mesh = null;
let doku = null;
const KEMIK_DOKUSU = { value: null };
const DOKU_BOYU = { value: 1 };

const BILDIR = `
attribute float kemikNo;
uniform sampler2D kalabalikKemik;
uniform float kalabalikBoy;
mat4 kalabalikMatrisi() {
	float satir = floor( kemikNo / ${KEMIK_SAYISI.toFixed(1)} );
	float x = ( kemikNo - satir * ${KEMIK_SAYISI.toFixed(1)} ) * 4.0;
	float y = ( satir + 0.5 ) / kalabalikBoy;
	return mat4(
		texture2D( kalabalikKemik, vec2( ( x + 0.5 ) / ${GENISLIK.toFixed(1)}, y ) ),
		texture2D( kalabalikKemik, vec2( ( x + 1.5 ) / ${GENISLIK.toFixed(1)}, y ) ),
		texture2D( kalabalikKemik, vec2( ( x + 2.5 ) / ${GENISLIK.toFixed(1)}, y ) ),
		texture2D( kalabalikKemik, vec2( ( x + 3.5 ) / ${GENISLIK.toFixed(1)}, y ) )
	);
}`;

/** The vertex shader following the crowd's bone texture instead of a skeleton. */
function kalabalikKosesi(s) {
  s.uniforms.kalabalikKemik = KEMIK_DOKUSU;
  s.uniforms.kalabalikBoy = DOKU_BOYU;
  s.vertexShader = s.vertexShader
    .replace('#include <common>', '#include <common>\n' + BILDIR)
    .replace('#include <skinbase_vertex>', 'mat4 kemikMatrisi = kalabalikMatrisi();')
    .replace('#include <skinnormal_vertex>', 'objectNormal = vec4( kemikMatrisi * vec4( objectNormal, 0.0 ) ).xyz;')
    .replace('#include <skinning_vertex>', 'transformed = ( kemikMatrisi * vec4( transformed, 1.0 ) ).xyz;');
}

let MALZ = null;
let DERINLIK = null;

/** The crowd's material: the figures' own shading, the crowd's bones. */
export function kalabalikMalz() {
  if (MALZ) return MALZ;
  MALZ = new THREE.MeshStandardMaterial({ vertexColors: true });
  MALZ.onBeforeCompile = (s) => {
    figurRenkleri(s);
    kalabalikKosesi(s);
  };
  return MALZ;
}

/** The crowd's shadow material. */
export function kalabalikDerinlik() {
  if (DERINLIK) return DERINLIK;
  DERINLIK = new THREE.MeshDepthMaterial({ depthPacking: THREE.RGBADepthPacking });
  DERINLIK.onBeforeCompile = kalabalikKosesi;
  return DERINLIK;
}

function dokuHazirla(satir) {
  if (doku && doku.image.height >= satir) return;
  let boy = 1;
  while (boy < satir) boy *= 2;
  if (doku) doku.dispose();
  doku = new THREE.DataTexture(new Float32Array(GENISLIK * boy * 4), GENISLIK, boy, THREE.RGBAFormat, THREE.FloatType);
  doku.needsUpdate = true;
  KEMIK_DOKUSU.value = doku;
  DOKU_BOYU.value = boy;
}

/** A stand-in drawn with the crowd's materials, for compiling their programs up front. */
export function kalabalikOrnegi(geo) {
  dokuHazirla(1);
  const n = geo.attributes.position.count;
  geo.setAttribute('kemikNo', new THREE.Float32BufferAttribute(new Float32Array(n), 1));
  geo.setAttribute('puruz', new THREE.Float32BufferAttribute(new Float32Array(n * 2), 2));
  geo.setAttribute('isima', new THREE.Float32BufferAttribute(new Float32Array(n * 3), 3));
  geo.setAttribute('color', new THREE.Float32BufferAttribute(new Float32Array(n * 3), 3));
  const m = new THREE.Mesh(geo, kalabalikMalz());
  m.customDepthMaterial = kalabalikDerinlik();
  return m;
}

/**
 * Draws the figure rooted at `kok` (built in the skinned form) with the crowd from now on.
 * A figure with more joints than a row holds keeps drawing itself.
 */
export function kalabaligaKat(kok) {
  const deri = kok.getObjectByName('deri');
  if (!deri || !deri.isSkinnedMesh || deri.skeleton.bones.length > KEMIK_SAYISI) return false;
  deri.visible = false;
  uyeler.push({ kok, deri, kemikler: deri.skeleton.bones, ters: deri.skeleton.boneInverses });
  yeniUye = true;
  return true;
}

/** Members still in the scene; those gone are let go. */
function canlilar() {
  let j = 0;
  for (const u of uyeler) if (u.kok && u.kok.parent) uyeler[j++] = u;
  uyeler.length = j;
  return uyeler;
}

/** One mesh of every member's skin: row i holds member i's bones. */
function yenidenKur() {
  const l = canlilar();
  if (mesh) {
    if (mesh.parent) mesh.parent.remove(mesh);
    mesh.geometry.dispose();
    mesh = null;
    tumIndeks = null;
    oncekiCizilen.length = 0;
  }
  for (const u of l) u.satir = -1;
  if (l.length === 0 || !sahne) return;
  let koseSayi = 0;
  let indeksSayi = 0;
  for (const u of l) {
    koseSayi += u.deri.geometry.attributes.position.count;
    indeksSayi += u.deri.geometry.index.count;
  }
  const ad = ['position', 'normal', 'color', 'puruz', 'isima'];
  const diziler = ad.map((a) => new Float32Array(koseSayi * l[0].deri.geometry.attributes[a].itemSize));
  const kemikNo = new Float32Array(koseSayi);
  const indeks = new Uint32Array(indeksSayi);
  let v = 0;
  let i = 0;
  l.forEach((u, satir) => {
    u.satir = satir;
    const g = u.deri.geometry;
    const n = g.attributes.position.count;
    ad.forEach((a, k) => diziler[k].set(g.attributes[a].array, v * g.attributes[a].itemSize));
    const kemik = g.attributes.skinIndex.array;
    for (let k = 0; k < n; k++) kemikNo[v + k] = satir * KEMIK_SAYISI + kemik[k * 4];
    const gi = g.index.array;
    u.indeksBas = i;
    u.indeksSay = gi.length;
    for (let k = 0; k < gi.length; k++) indeks[i++] = gi[k] + v;
    v += n;
  });
  tumIndeks = indeks.slice();
  // Every member was just written in order: that is the drawn set until the first frame says otherwise.
  oncekiCizilen.length = 0;
  oncekiCizilen.push(...l);
  const geo = new THREE.BufferGeometry();
  ad.forEach((a, k) => geo.setAttribute(a, new THREE.BufferAttribute(diziler[k], l[0].deri.geometry.attributes[a].itemSize)));
  geo.setAttribute('kemikNo', new THREE.BufferAttribute(kemikNo, 1));
  geo.setIndex(new THREE.BufferAttribute(indeks, 1));
  dokuHazirla(l.length);
  mesh = new THREE.Mesh(geo, kalabalikMalz());
  mesh.name = 'kalabalik';
  mesh.customDepthMaterial = kalabalikDerinlik();
  mesh.castShadow = true;
  mesh.frustumCulled = false;
  mesh.matrixAutoUpdate = false;
  sahne.add(mesh);
}

/** Whether the member is drawn: it and every node above it visible, up to a scene. */
function gorunur(kok) {
  let o = kok;
  for (; o.parent; o = o.parent) if (!o.visible) return false;
  return o.visible && o.isScene === true;
}

const _m = new THREE.Matrix4();
const _goruntu = new THREE.Frustum();
const _izd = new THREE.Matrix4();
const _kure = new THREE.Sphere();
// Around a member's root: a standing, swinging or toppled figure lies within 2.4 m of a point 0.9 m up.
const KURE_YARICAP = 2.4;
const KURE_YUKSEK = 0.9;

/** Whether the camera's view or the sun's shadow box can see member `u` (its root's world matrix current). */
function gorulebilir(u, kam, gunes) {
  if (!kam) return true;
  const e = u.kok.matrixWorld.elements;
  _kure.center.set(e[12] + e[4] * KURE_YUKSEK, e[13] + e[5] * KURE_YUKSEK, e[14] + e[6] * KURE_YUKSEK);
  _kure.radius = KURE_YARICAP * u.kok.scale.x;
  return _goruntu.intersectsSphere(_kure) || (gunes !== null && gunes.shadow.getFrustum().intersectsSphere(_kure));
}

/** Writes the drawn members' triangles to the front of the index buffer, when that set has changed. */
function cizilenleriYaz(cizilen) {
  let ayni = cizilen.length === oncekiCizilen.length;
  for (let i = 0; ayni && i < cizilen.length; i++) ayni = cizilen[i] === oncekiCizilen[i];
  if (ayni) return;
  oncekiCizilen.length = 0;
  oncekiCizilen.push(...cizilen);
  const indeks = mesh.geometry.index;
  let n = 0;
  for (const u of cizilen) {
    indeks.array.set(tumIndeks.subarray(u.indeksBas, u.indeksBas + u.indeksSay), n);
    n += u.indeksSay;
  }
  indeks.updateRange.offset = 0;
  indeks.updateRange.count = n;
  indeks.needsUpdate = true;
  mesh.geometry.setDrawRange(0, n);
}

const _cizilen = [];

/**
 * Each frame before the render: members' bones into the texture, the mesh built anew when members
 * came. With the view's camera `kam` (and the sun casting the shadows), only members that either can
 * see are drawn; without a camera every visible member is. `dunyaGuncel`: the scene's world
 * matrices were brought up to date just before, so the members' joints are not computed again.
 */
export function kalabalikGuncelle(kam = null, gunes = null, dunyaGuncel = false) {
  if (yeniUye) {
    yeniUye = false;
    yenidenKur();
  }
  if (!mesh) return;
  if (kam) {
    kam.updateMatrixWorld();
    _goruntu.setFromProjectionMatrix(_izd.multiplyMatrices(kam.projectionMatrix, kam.matrixWorldInverse));
    if (gunes) {
      gunes.updateMatrixWorld();
      gunes.target.updateMatrixWorld();
      gunes.shadow.updateMatrices(gunes);
    }
  }
  const veri = doku.image.data;
  let canli = 0;
  _cizilen.length = 0;
  for (const u of uyeler) {
    if (u.satir < 0 || !u.kok) continue;
    if (!u.kok.parent) {
      // Gone for good: the member is let go.
      u.kok = u.deri = u.kemikler = u.ters = null;
      continue;
    }
    canli++;
    if (!gorunur(u.kok)) continue;
    if (!dunyaGuncel) u.kok.updateWorldMatrix(true, false);
    if (!gorulebilir(u, kam, gunes)) continue;
    _cizilen.push(u);
    const bas = u.satir * GENISLIK * 4;
    if (!dunyaGuncel) u.kok.updateWorldMatrix(false, true);
    for (let b = 0; b < u.kemikler.length; b++) {
      _m.multiplyMatrices(u.kemikler[b].matrixWorld, u.ters[b]);
      _m.toArray(veri, bas + b * 16);
    }
  }
  if (canli === 0) {
    yenidenKur();
    return;
  }
  cizilenleriYaz(_cizilen);
  mesh.visible = _cizilen.length > 0;
  doku.needsUpdate = true;
}

/** For the tests and the benchmark: the crowd's mesh, its members, joining it and its frame step. */
export function kalabalikTutamaci() {
  return {
    guncelle: kalabalikGuncelle,
    kat: kalabaligaKat,
    get mesh() {
      return mesh;
    },
    get uyeSayisi() {
      return uyeler.length;
    },
  };
}
