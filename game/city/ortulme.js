// Hidden behind a building. Every building is an opaque box standing on the ground. Seen from the
// camera, a box hides every point inside the cone of its outline that lies beyond all the faces the
// camera sees: the line of sight to such a point enters the box through one of those faces, and
// the point lies past that face. Each frame the buildings near the camera that take up most of the
// view are kept as occluders, as planes: one through the camera and each edge of the outline, and
// each face the camera sees. A sphere at least its radius inside all the planes of one occluder is
// hidden. Pure numbers, no scene.
import { yakinBinalar } from './sorgular.js';

/** Buildings farther than this (m) hide nothing: well within their draw range at any quality. */
export const ORTUCU_MENZIL = 200;
/** A building closer than this (m) to the camera may be cut open by the near plane: never used. */
export const EN_YAKIN = 2;
/** Every box is shrunk by this (m) on each side, away from its edges and the ground. */
export const KENAR_PAYI = 0.25;
/** The buildings kept per frame, those that look largest from the camera. */
export const EN_COK = 24;

// Per occluder at most 6 outline planes and 3 faces, 4 numbers each (normal x, y, z, constant),
// hidden side where n·p + c >= r, and how many planes it has.
const EN_COK_DUZLEM = 9;
const ADIM = EN_COK_DUZLEM * 4;
export const ORTUCULER = new Float64Array(EN_COK * ADIM);
const DUZLEM_SAYISI = new Uint8Array(EN_COK);
const PUAN = new Float64Array(EN_COK);
export let ortucuSayisi = 0;

/** Hiding behind buildings can be switched off (tests compare the pictures with and without). */
export let ortulmeAcik = true;
export function ortulmeAyarla(acik) {
  ortulmeAcik = acik;
}

// The smallest kept occluder, where a larger one goes once all places are taken.
let enKucuk = 0;

/** Whether an occluder of this size would be kept. */
const yerVar = (puan) => ortucuSayisi < EN_COK || PUAN[enKucuk] < puan;

// The box at hand: its extents by axis (x, y, z), which of its six faces the camera sees (axis a,
// side s at index 2a + s; side 0 the low one), and the planes built for it.
const ALT = new Float64Array(3);
const UST = new Float64Array(3);
const ON = new Uint8Array(6);
const _aday = new Float64Array(ADIM);
let _adaySayisi = 0;

/** Adds the plane through the camera and the box edge from a to b, the box on its inner side. */
function kenarDuzlemi(k, a, b) {
  const ax = a[0] - k[0];
  const ay = a[1] - k[1];
  const az = a[2] - k[2];
  const bx = b[0] - k[0];
  const by = b[1] - k[1];
  const bz = b[2] - k[2];
  let x = ay * bz - az * by;
  let y = az * bx - ax * bz;
  let z = ax * by - ay * bx;
  const l = Math.hypot(x, y, z);
  x /= l;
  y /= l;
  z /= l;
  const mx = (ALT[0] + UST[0]) / 2 - k[0];
  const my = (ALT[1] + UST[1]) / 2 - k[1];
  const mz = (ALT[2] + UST[2]) / 2 - k[2];
  if (x * mx + y * my + z * mz < 0) {
    x = -x;
    y = -y;
    z = -z;
  }
  const o = 4 * _adaySayisi++;
  _aday[o] = x;
  _aday[o + 1] = y;
  _aday[o + 2] = z;
  _aday[o + 3] = -(x * k[0] + y * k[1] + z * k[2]);
}

const _k = new Float64Array(3);
const _a = new Float64Array(3);
const _b = new Float64Array(3);

/** The occluder planes of the box ALT..UST seen from k, whose faces ON the camera sees. */
function kutuDuzlemleri(k) {
  _adaySayisi = 0;
  // The outline: every edge between a face the camera sees and one it does not.
  for (let a = 0; a < 3; a++) {
    for (let b = a + 1; b < 3; b++) {
      const c = 3 - a - b;
      for (let sa = 0; sa < 2; sa++) {
        for (let sb = 0; sb < 2; sb++) {
          if (ON[2 * a + sa] === ON[2 * b + sb]) continue;
          _a[a] = _b[a] = sa ? UST[a] : ALT[a];
          _a[b] = _b[b] = sb ? UST[b] : ALT[b];
          _a[c] = ALT[c];
          _b[c] = UST[c];
          kenarDuzlemi(k, _a, _b);
        }
      }
    }
  }
  // Beyond every face the camera sees (normal into the box).
  for (let a = 0; a < 3; a++) {
    for (let s = 0; s < 2; s++) {
      if (!ON[2 * a + s]) continue;
      const o = 4 * _adaySayisi++;
      _aday[o] = _aday[o + 1] = _aday[o + 2] = 0;
      _aday[o + a] = s ? -1 : 1;
      _aday[o + 3] = s ? UST[a] : -ALT[a];
    }
  }
}

/** Keeps the planes built in _aday in place of the smallest occluder once all places are taken. */
function adayiTut(puan) {
  const yer = ortucuSayisi < EN_COK ? ortucuSayisi++ : enKucuk;
  PUAN[yer] = puan;
  DUZLEM_SAYISI[yer] = _adaySayisi;
  ORTUCULER.set(_aday.subarray(0, 4 * _adaySayisi), yer * ADIM);
  if (ortucuSayisi === EN_COK) {
    enKucuk = 0;
    for (let i = 1; i < EN_COK; i++) if (PUAN[i] < PUAN[enKucuk]) enKucuk = i;
  }
}

/** Considers one building record as an occluder seen from k. */
function binaDene(k, b) {
  const m = KENAR_PAYI;
  const x0 = b.x - b.w / 2;
  const x1 = b.x + b.w / 2;
  const z0 = b.z - b.d / 2;
  const z1 = b.z + b.d / 2;
  if (x1 - x0 <= 2 * m || z1 - z0 <= 2 * m || b.h <= 2 * m) return;
  // The camera at least EN_YAKIN from the whole box.
  const dx = Math.max(x0 - k[0], 0, k[0] - x1);
  const dy = Math.max(-k[1], 0, k[1] - b.h);
  const dz = Math.max(z0 - k[2], 0, k[2] - z1);
  if (dx * dx + dy * dy + dz * dz < EN_YAKIN * EN_YAKIN) return;
  ALT[0] = x0 + m;
  UST[0] = x1 - m;
  ALT[1] = m;
  UST[1] = b.h - m;
  ALT[2] = z0 + m;
  UST[2] = z1 - m;
  // How large it looks: each face it shows, its area times the cosine of the view over the
  // distance squared.
  let puan = 0;
  for (let a = 0; a < 3; a++) {
    const u = (a + 1) % 3;
    const v = (a + 2) % 3;
    const alan = (UST[u] - ALT[u]) * (UST[v] - ALT[v]);
    const du = (ALT[u] + UST[u]) / 2 - k[u];
    const dv = (ALT[v] + UST[v]) / 2 - k[v];
    for (let s = 0; s < 2; s++) {
      const uzak = s ? k[a] - UST[a] : ALT[a] - k[a];
      ON[2 * a + s] = uzak > 0 ? 1 : 0;
      if (uzak <= 0) continue;
      const d2 = uzak * uzak + du * du + dv * dv;
      puan += (alan * uzak) / (d2 * Math.sqrt(d2));
    }
  }
  if (puan === 0 || !yerVar(puan)) return;
  kutuDuzlemleri(k);
  adayiTut(puan);
}

const _nokta = { x: 0, z: 0 };

/**
 * This frame's occluders from the camera at (kx, ky, kz): the buildings within ORTUCU_MENZIL, at
 * least EN_YAKIN away, the EN_COK that look largest. `binalar` defaults to the city's records
 * near the camera. Returns how many were kept.
 */
export function ortuculeriKur(kx, ky, kz, binalar) {
  ortucuSayisi = 0;
  _k[0] = kx;
  _k[1] = ky;
  _k[2] = kz;
  _nokta.x = kx;
  _nokta.z = kz;
  const liste = binalar || yakinBinalar(_nokta, ORTUCU_MENZIL);
  for (const b of liste) binaDene(_k, b);
  return ortucuSayisi;
}

/** Clears the occluders (nothing is hidden). */
export function ortuculeriBosalt() {
  ortucuSayisi = 0;
}

/** Whether the sphere lies wholly inside occluder i's hidden region. */
export function ortucuGizler(i, x, y, z, r) {
  const o = i * ADIM;
  const A = ORTUCULER;
  for (let j = o, s = o + 4 * DUZLEM_SAYISI[i]; j < s; j += 4) if (A[j] * x + A[j + 1] * y + A[j + 2] * z + A[j + 3] < r) return false;
  return true;
}

/** Whether the sphere could lie, even in part, in occluder i's hidden region. */
export function ortucuDegebilir(i, x, y, z, r) {
  const o = i * ADIM;
  const A = ORTUCULER;
  for (let j = o, s = o + 4 * DUZLEM_SAYISI[i]; j < s; j += 4) if (A[j] * x + A[j + 1] * y + A[j + 2] * z + A[j + 3] < -r) return false;
  return true;
}

/** Whether any occluder hides the sphere wholly. */
export function kureOrtulu(x, y, z, r) {
  for (let i = 0; i < ortucuSayisi; i++) if (ortucuGizler(i, x, y, z, r)) return true;
  return false;
}
