// Hidden behind a building. Every building is an opaque box, so one of its faces seen from the
// camera hides everything that lies wholly behind it within the wedge the camera sees it in: a
// segment from the camera to such a point crosses the face before it gets there. Each frame the
// faces of the buildings near the camera that take up most of the view are kept as occluders, five
// planes each (the face itself and one through the camera and each edge); a sphere at least its
// radius inside all five is hidden. Pure numbers, no scene.
import { yakinBinalar } from './sorgular.js';

/** Buildings farther than this (m) hide nothing: well within their draw range at any quality. */
export const ORTUCU_MENZIL = 200;
/** A face closer than this (m) to the camera may be cut open by the near plane: never used. */
export const EN_YAKIN = 2;
/** Every face is shrunk by this (m) on each side, away from its edges and the ground. */
export const KENAR_PAYI = 0.25;
/** The faces kept per frame, those that look largest from the camera. */
export const EN_COK = 24;

// Per face 5 planes of 4 numbers (normal x, y, z, constant), occluded side where n·p + c >= r.
const DUZLEM = 5 * 4;
export const ORTUCULER = new Float64Array(EN_COK * DUZLEM);
const PUAN = new Float64Array(EN_COK);
export let ortucuSayisi = 0;

/** Hiding behind buildings can be switched off (tests compare the pictures with and without). */
export let ortulmeAcik = true;
export function ortulmeAyarla(acik) {
  ortulmeAcik = acik;
}

const _aday = new Float64Array(DUZLEM);
const _kose = new Float64Array(12);

/**
 * Writes the face plane and the four edge planes of the rectangle _kose (four corners in order)
 * seen from (kx, ky, kz); (nx, ny, nz) is the face's normal into the building, w its position.
 */
function yuzDuzlemleri(kx, ky, kz, nx, ny, nz, w) {
  _aday[0] = nx;
  _aday[1] = ny;
  _aday[2] = nz;
  _aday[3] = -w;
  let fx = 0;
  let fy = 0;
  let fz = 0;
  for (let i = 0; i < 4; i++) {
    fx += _kose[3 * i] / 4;
    fy += _kose[3 * i + 1] / 4;
    fz += _kose[3 * i + 2] / 4;
  }
  for (let i = 0; i < 4; i++) {
    const a = 3 * i;
    const b = 3 * ((i + 1) % 4);
    const ax = _kose[a] - kx;
    const ay = _kose[a + 1] - ky;
    const az = _kose[a + 2] - kz;
    const bx = _kose[b] - kx;
    const by = _kose[b + 1] - ky;
    const bz = _kose[b + 2] - kz;
    let x = ay * bz - az * by;
    let y = az * bx - ax * bz;
    let z = ax * by - ay * bx;
    const l = Math.hypot(x, y, z);
    x /= l;
    y /= l;
    z /= l;
    // Oriented so that the face's middle is inside.
    if (x * (fx - kx) + y * (fy - ky) + z * (fz - kz) < 0) {
      x = -x;
      y = -y;
      z = -z;
    }
    const o = 4 * (i + 1);
    _aday[o] = x;
    _aday[o + 1] = y;
    _aday[o + 2] = z;
    _aday[o + 3] = -(x * kx + y * ky + z * kz);
  }
}

/** Keeps the candidate face if it is among the largest so far. */
function adayiTut(puan) {
  let yer = ortucuSayisi;
  if (ortucuSayisi === EN_COK) {
    let en = 0;
    for (let i = 1; i < EN_COK; i++) if (PUAN[i] < PUAN[en]) en = i;
    if (PUAN[en] >= puan) return;
    yer = en;
  } else ortucuSayisi++;
  PUAN[yer] = puan;
  ORTUCULER.set(_aday, yer * DUZLEM);
}

/**
 * One building side, x or z constant (eksen 0 or 2) at `w`, seen from outside when the camera is
 * beyond it along `yon` (+1 or -1). u0..u1 is its extent along the other horizontal axis.
 */
function yanYuz(kx, ky, kz, eksen, w, yon, u0, u1, h) {
  const k = eksen === 0 ? kx : kz;
  const uzak = (k - w) * yon;
  if (uzak < EN_YAKIN || u1 - u0 <= 0 || h <= 2 * KENAR_PAYI) return;
  const ku = eksen === 0 ? kz : kx;
  const um = (u0 + u1) / 2;
  const ym = h / 2;
  const d2 = uzak * uzak + (ku - um) ** 2 + (ky - ym) ** 2;
  // How large the face looks: its area times the cosine of the view, over the distance squared.
  const puan = ((u1 - u0) * h * uzak) / (d2 * Math.sqrt(d2));
  const koyU = (i, u, y) => {
    _kose[3 * i] = eksen === 0 ? w : u;
    _kose[3 * i + 1] = y;
    _kose[3 * i + 2] = eksen === 0 ? u : w;
  };
  koyU(0, u0, KENAR_PAYI);
  koyU(1, u1, KENAR_PAYI);
  koyU(2, u1, h - KENAR_PAYI);
  koyU(3, u0, h - KENAR_PAYI);
  yuzDuzlemleri(kx, ky, kz, eksen === 0 ? -yon : 0, 0, eksen === 2 ? -yon : 0, -yon * w);
  adayiTut(puan);
}

function ustYuz(kx, ky, kz, x0, x1, z0, z1, h) {
  const uzak = ky - h;
  if (uzak < EN_YAKIN || x1 - x0 <= 0 || z1 - z0 <= 0) return;
  const d2 = uzak * uzak + (kx - (x0 + x1) / 2) ** 2 + (kz - (z0 + z1) / 2) ** 2;
  const puan = ((x1 - x0) * (z1 - z0) * uzak) / (d2 * Math.sqrt(d2));
  const c = [x0, z0, x1, z0, x1, z1, x0, z1];
  for (let i = 0; i < 4; i++) {
    _kose[3 * i] = c[2 * i];
    _kose[3 * i + 1] = h;
    _kose[3 * i + 2] = c[2 * i + 1];
  }
  yuzDuzlemleri(kx, ky, kz, 0, -1, 0, -h);
  adayiTut(puan);
}

const _nokta = { x: 0, z: 0 };

/**
 * This frame's occluders from the camera at (kx, ky, kz): the faces of the buildings within
 * ORTUCU_MENZIL that the camera sees from outside, at least EN_YAKIN away, the largest EN_COK.
 * `binalar` defaults to the city's records near the camera. Returns how many were kept.
 */
export function ortuculeriKur(kx, ky, kz, binalar) {
  ortucuSayisi = 0;
  _nokta.x = kx;
  _nokta.z = kz;
  const liste = binalar || yakinBinalar(_nokta, ORTUCU_MENZIL);
  const m = KENAR_PAYI;
  for (const b of liste) {
    const x0 = b.x - b.w / 2;
    const x1 = b.x + b.w / 2;
    const z0 = b.z - b.d / 2;
    const z1 = b.z + b.d / 2;
    yanYuz(kx, ky, kz, 0, x1, 1, z0 + m, z1 - m, b.h);
    yanYuz(kx, ky, kz, 0, x0, -1, z0 + m, z1 - m, b.h);
    yanYuz(kx, ky, kz, 2, z1, 1, x0 + m, x1 - m, b.h);
    yanYuz(kx, ky, kz, 2, z0, -1, x0 + m, x1 - m, b.h);
    ustYuz(kx, ky, kz, x0 + m, x1 - m, z0 + m, z1 - m, b.h);
  }
  return ortucuSayisi;
}

/** Clears the occluders (nothing is hidden). */
export function ortuculeriBosalt() {
  ortucuSayisi = 0;
}

/** Whether the sphere lies wholly inside occluder i's hidden region. */
export function ortucuGizler(i, x, y, z, r) {
  const o = i * DUZLEM;
  const A = ORTUCULER;
  for (let j = o; j < o + DUZLEM; j += 4) if (A[j] * x + A[j + 1] * y + A[j + 2] * z + A[j + 3] < r) return false;
  return true;
}

/** Whether the sphere could lie, even in part, in occluder i's hidden region. */
export function ortucuDegebilir(i, x, y, z, r) {
  const o = i * DUZLEM;
  const A = ORTUCULER;
  for (let j = o; j < o + DUZLEM; j += 4) if (A[j] * x + A[j + 1] * y + A[j + 2] * z + A[j + 3] < -r) return false;
  return true;
}

/** Whether any occluder hides the sphere wholly. */
export function kureOrtulu(x, y, z, r) {
  for (let i = 0; i < ortucuSayisi; i++) if (ortucuGizler(i, x, y, z, r)) return true;
  return false;
}
