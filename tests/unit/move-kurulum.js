// Shared set-up for the movement tests: the real seeded city, a hero put where a case wants
// him, a clock the test moves, and a stepper.
import { Vector3 } from 'three';
import { tohumluRastgeleKur, asilRastgeleGeriKoy } from '../../game/city/tohum.js';
import { BINALAR, yerlesimKur } from '../../game/city/yerlesim.js';
import { K } from '../../game/characters/kahraman.js';
import { kostumSec } from '../../game/characters/kostumler.js';
import { TUS, JOY, ipBasiliAyarla } from '../../game/control/girdi.js';
import { kamYawAyarla, kamPitchAyarla } from '../../game/control/kamera.js';
import { hareket } from '../../game/control/hareket.js';
import { saatAyarla } from '../../game/control/saat.js';

if (BINALAR.length === 0) {
  tohumluRastgeleKur();
  yerlesimKur();
  asilRastgeleGeriKoy();
}

export const KULE = BINALAR.find((b) => b.kule);
/** The hero's start point: a crossing beside the tower, streets running along x and z. */
export const BASLANGIC = new Vector3(KULE.x + 30, 0, KULE.z + 40);

let zaman = 1e6;
saatAyarla(() => zaman);
/** The test clock, ms. */
export const saat = () => zaman;
export function saatIleri(ms) {
  zaman += ms;
}

/** Puts the hero at p, standing still and free, with no input, the view along yaw, the first costume. */
export function kahraman(p = BASLANGIC, { v = [0, 0, 0], yer = p.y === 0, yaw = Math.PI } = {}) {
  K.p.copy(p);
  K.v.set(v[0], v[1], v[2]);
  K.yer = yer;
  K.ip = null;
  K.duvar = null;
  K.inis = 0;
  K.takla = 0;
  K.ist = null;
  K.yon = Math.PI;
  TUS.clear();
  JOY.id = null;
  JOY.x = 0;
  JOY.y = 0;
  ipBasiliAyarla(false);
  kamYawAyarla(yaw);
  kamPitchAyarla(0.22);
  kostumSec(0);
  // Well past any earlier release's cooldown.
  saatIleri(10000);
  return K;
}

/** n movement steps of dt, the clock moving along. Calls `her(i)` after each step when given. */
export function adimla(n, dt = 1 / 60, her) {
  for (let i = 0; i < n; i++) {
    hareket(dt);
    saatIleri(dt * 1000);
    if (her && her(i) === false) return i;
  }
  return n;
}

export const yatayHiz = (v) => Math.hypot(v.x, v.z);

/** The first building (base record) matching a test, for placing the hero against real walls. */
export function binaBul(f) {
  return BINALAR.find(f);
}
