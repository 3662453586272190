import { Vector3 } from 'three';
import { K } from '../characters/kahraman.js';
import { KST } from '../characters/kostumler.js';
import { basladi } from '../temel/oyunDurumu.js';
import { ses } from '../audio/ses.js';
import { inisYap } from '../combat/inis.js';
import { JOY, ipBasili, eylemBasili } from './girdi.js';
import { ileriYon, istenenYon } from './yon.js';
import { IC } from '../interiors/icDurum.js';
import { icCarpisma } from '../interiors/icCarpisma.js';
import { ipTak, ipBirak, ipAdimi } from './ip.js';
import { binaTemaslari, duvarAdimi, SERT_INIS } from './duvar.js';
import { birinciKisi, kamYaw } from './kamera.js';
import { aciSar } from '../temel/sayi.js';

// The hero's movement step: input direction, rope button, ground and air control,
// the rope, buildings, limits. Jumping acts at once from input.

export const YERCEKIMI = -34;
export const HIZ_SINIRI = 44; // m/s horizontally, times the costume's speed factor
export const YUKARI_SINIRI = 30;
export const HARITA_SINIRI = 1384; // half the grid plus 40 m
const KOSU = 10;
const HIZLI_KOSU = 16;
const SEKME = 12; // the hop when the rope button is held while running

const IST = new Vector3();
const ILERI = new Vector3();
const D = new Vector3();
// The raw input of this step; the wall step climbs with it.
let ix = 0;
let iz = 0;

/** The wanted horizontal direction from the held keys and the joystick, relative to the camera. */
function istHesapla() {
  ix = 0;
  iz = 0;
  if (eylemBasili('ileri')) iz += 1;
  if (eylemBasili('geri')) iz -= 1;
  if (eylemBasili('sag')) ix += 1;
  if (eylemBasili('sol')) ix -= 1;
  if (JOY.id !== null && JOY.id !== undefined) {
    ix += JOY.x;
    iz -= JOY.y;
  }
  const f = ileriYon(ILERI);
  // right = (-f.z, 0, f.x)
  IST.set(f.x * iz - f.z * ix, 0, f.z * iz + f.x * ix);
  const l = IST.length();
  if (l > 1) IST.divideScalar(l);
  K.ist = IST;
  return IST;
}

function yerKontrol(dt, ist) {
  const v = K.v;
  const T = (eylemBasili('sallan') || ipBasili ? HIZLI_KOSU : KOSU) * KST.hiz * (K.inis > 0 ? 0.15 : 1);
  const k = Math.min(1, 10 * dt);
  v.x += (ist.x * T - v.x) * k;
  v.z += (ist.z * T - v.z) * k;
}

function havaKontrol(dt, ist) {
  const v = K.v;
  const ipte = !!K.ip;
  v.addScaledVector(ist, (ipte ? 22 : 9) * dt);
  // Sideways drift against the wanted direction dies away, three quarters of it turning forward.
  const d = istenenYon(D);
  const f = v.x * d.x + v.z * d.z;
  if (f > -2) {
    const yx = v.x - d.x * f;
    const yz = v.z - d.z * f;
    const k = Math.min(1, dt * (ipte ? 3.2 : 1.6));
    v.x -= yx * k;
    v.z -= yz * k;
    const ek = Math.hypot(yx, yz) * k * 0.75;
    v.x += d.x * ek;
    v.z += d.z * ek;
  }
  v.y += YERCEKIMI * dt;
}

function sinirlar() {
  const v = K.v;
  const en = HIZ_SINIRI * KST.hiz;
  const h = Math.hypot(v.x, v.z);
  if (h > en) {
    v.x *= en / h;
    v.z *= en / h;
  }
  if (v.y > YUKARI_SINIRI) v.y = YUKARI_SINIRI;
}

/** One movement step of dt seconds (at most 0.033). Returns the wanted direction, also left in K.ist. */
export function hareket(dt) {
  const p = K.p;
  const v = K.v;
  const ist = istHesapla();
  const istUzun = ist.length();

  if (ipBasili && !K.ip && !K.yer) ipTak();
  if (ipBasili && !K.ip && K.yer && istUzun > 0.1) {
    v.y = SEKME;
    K.yer = false;
  }

  if (K.duvar) {
    duvarAdimi(dt, ix, iz);
    return ist;
  }

  // The flip runs down in the air, the landing kneel on the ground (the figure shows both).
  if (!K.ip) {
    if (!K.yer && K.takla > 0) K.takla -= dt;
    else if (K.yer && K.inis > 0) K.inis -= dt;
  }

  if (K.yer) yerKontrol(dt, ist);
  else havaKontrol(dt, ist);

  p.addScaledVector(v, dt);

  if (K.ip) ipAdimi(dt);

  const catida = binaTemaslari(ist);
  if (p.y <= 0) {
    if (v.y < SERT_INIS && !catida) inisYap();
    p.y = 0;
    v.y = 0;
    K.yer = true;
  }

  sinirlar();

  if (IC) {
    icCarpisma();
  } else {
    p.x = Math.max(-HARITA_SINIRI, Math.min(HARITA_SINIRI, p.x));
    p.z = Math.max(-HARITA_SINIRI, Math.min(HARITA_SINIRI, p.z));
  }

  yonGuncelle(dt, istUzun);
  return ist;
}

/** The heading turns toward where he moves, not where the player presses; in first person it is the view's. */
export function yonGuncelle(dt, istUzun) {
  if (K.duvar) return;
  const v = K.v;
  if (Math.hypot(v.x, v.z) > 0.5 || istUzun > 0.1) {
    K.yon += aciSar(Math.atan2(v.x, v.z) - K.yon) * Math.min(1, 10 * dt);
  }
  if (birinciKisi && istUzun > 0.15) K.yon = Math.atan2(-Math.sin(kamYaw), -Math.cos(kamYaw));
}

/** The jump itself, as the situation allows; `zipla` is the player's, which waits for the start. */
export function ziplaYap() {
  const v = K.v;
  // The wall comes first: a hero who clung to it from the street still has his feet on the ground.
  if (K.duvar) {
    const n = K.duvar.n;
    v.set(14 * n.x, 14, 14 * n.z);
    K.duvar = null;
    K.yer = false;
    ses('zipla');
  } else if (K.yer) {
    v.y = 15;
    K.yer = false;
    ses('zipla');
  } else if (K.ip) {
    ipBirak();
    v.y += 9;
  }
  // In free air there is no second jump.
}

export function zipla() {
  if (!basladi) return;
  ziplaYap();
}
