import { Vector3 } from 'three';
import { K } from '../characters/kahraman.js';
import { KST } from '../characters/kostumler.js';
import { kamera } from '../temel/sahne.js';
import { yakinBinalar, enYakinNokta } from '../city/sorgular.js';
import { binaCarpma } from '../combat/carpma.js';
import { ses } from '../audio/ses.js';
import { ipBasiliAyarla } from './girdi.js';
import { istenenYon } from './yon.js';
import { simdi } from './saat.js';
import { IC } from '../interiors/icDurum.js';

// The rope: attaching, the anchor finders, the rope step of the swing, and letting go.

export const IP_BEKLEME = 300; // ms after a release before the next attach
const ITME_SURESI = 0.45; // s on the rope before a release pushes and flips
const TAKLA_HIZI = 12;
export const TAKLA_SURE = 0.6;

/** Page-clock time (ms) of the last rope release. */
export let sonIpBirak = 0;

// ---------------------------------------------------------------- anchors

const NISAN_O = new Vector3();
const NISAN_Y = new Vector3();
const NISAN_A = new Vector3();
const NISAN_B = new Vector3();

/**
 * The anchor under a view line from o along the unit direction y, or null: a building face
 * 3..110 m along it that lies at least 3 m above the feet and 6..80 m from the hero.
 */
export function nisanIpNoktasiDen(o, y) {
  NISAN_A.copy(o).addScaledVector(y, 3);
  NISAN_B.copy(o).addScaledVector(y, 110);
  const c = binaCarpma(NISAN_A, NISAN_B);
  if (!c) return null;
  if (c.nokta.y < K.p.y + 3) return null;
  const u = c.nokta.distanceTo(K.p);
  if (u > 80 || u < 6) return null;
  return c.nokta.addScaledVector(c.normal, 0.2);
}

/** The aimed anchor: what the crosshair at the screen centre points at, from where the camera last stood. */
export function nisanIpNoktasi() {
  if (!kamera) return null;
  NISAN_O.copy(kamera.position);
  NISAN_Y.set(0, 0, -1).applyQuaternion(kamera.quaternion);
  return nisanIpNoktasiDen(NISAN_O, NISAN_Y);
}

const D = new Vector3();
const IDEAL = new Vector3();

/** The automatic anchor: the best building point ahead and above, else a hook in the open sky. */
// The sky hook: 22 m ahead, 30 m above a hero on the street, 0.1 m less per metre of height,
// never less than 22 m above him.
const GOK_KANCA_ILERI = 22;
const GOK_KANCA_YUKSEK = 30;
const GOK_KANCA_DUSUS = 0.1;
const GOK_KANCA_EN_AZ = 22;

export function ipNoktasiBul() {
  const p = K.p;
  const d = istenenYon(D);
  const yanX = -d.z;
  const yanZ = d.x;
  IDEAL.set(p.x + 26 * d.x, p.y + 24, p.z + 26 * d.z);
  let en = null;
  let enPuan = Infinity;
  for (const b of yakinBinalar(IDEAL, 45)) {
    const n = enYakinNokta(IDEAL, b);
    if (n.y < p.y + 6 || n.y < 10) continue;
    const fx = n.x - p.x;
    const fy = n.y - p.y;
    const fz = n.z - p.z;
    const ileri = fx * d.x + fz * d.z;
    const yanal = Math.abs(fx * yanX + fz * yanZ);
    const u = Math.hypot(fx, fy, fz);
    if (ileri < 6 || u < 8 || u > 70) continue;
    const puan = 1.4 * yanal + 0.5 * Math.abs(ileri - 24) + 0.15 * Math.abs(n.y - IDEAL.y);
    if (puan < enPuan) {
      en = n;
      enPuan = puan;
    }
  }
  if (en && enPuan <= 34) return en;
  return new Vector3(
    p.x + GOK_KANCA_ILERI * d.x,
    p.y + Math.max(GOK_KANCA_EN_AZ, GOK_KANCA_YUKSEK - GOK_KANCA_DUSUS * p.y),
    p.z + GOK_KANCA_ILERI * d.z,
  );
}

// ---------------------------------------------------------------- attach and release

/** Hooks the rope; false when indoors or still within the cooldown of the last release. */
export function ipTak() {
  if (IC) return false;
  // The anchor search is skipped while the cooldown runs: it would be refused anyway.
  const t = simdi();
  if (t - sonIpBirak < IP_BEKLEME) return false;
  const N = nisanIpNoktasi() || ipNoktasiBul();
  const boy = K.p.distanceTo(N);
  K.ip = { nokta: N, boy, hedef: Math.min(boy, N.y - 4), bas: t };
  K.yer = false;
  K.duvar = null;
  ses('ip');
  if (K.v.y < 4) K.v.y = 6;
  return true;
}

/** Lets go of the rope button and of the rope, pushing and flipping after a long enough swing. */
export function ipBirak() {
  ipBasiliAyarla(false);
  if (!K.ip) return;
  const t = simdi();
  const v = K.v;
  const h = Math.hypot(v.x, v.z);
  const s = (t - K.ip.bas) / 1000;
  if (s > ITME_SURESI) {
    if (h > 4) {
      const k = (4 * KST.hiz) / h;
      v.x += v.x * k;
      v.z += v.z * k;
    }
    v.y += 5;
  }
  K.ip = null;
  sonIpBirak = t;
  if (h > TAKLA_HIZI && s > ITME_SURESI) {
    K.takla = TAKLA_SURE;
    ses('takla');
  }
}

// ---------------------------------------------------------------- the rope step

const R = new Vector3();

/** Reel in, keep the hero inside the rope's reach, let go by itself, damp. After p += v·dt. */
export function ipAdimi(dt) {
  const ip = K.ip;
  const A = ip.nokta;
  const p = K.p;
  const v = K.v;
  const H = ip.hedef;
  const L = Math.max(Math.max(8, H - 6), ip.boy - dt * (3.5 + Math.max(0, ip.boy - H) * 3));
  ip.boy = L;

  R.subVectors(p, A);
  const u = R.length();
  if (u > L) {
    p.copy(A).addScaledVector(R, L / u);
    R.divideScalar(u);
    const vn = v.dot(R);
    if (vn > 0) v.addScaledVector(R, -vn);
  }

  if (A.y < p.y - 2 || p.distanceTo(A) < 4) ipBirak();
  v.multiplyScalar(1 - 0.05 * dt);
}

