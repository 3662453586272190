import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { bildir } from '../temel/bildirim.js';
import { K } from '../characters/kahraman.js';
import { ICTURLER } from '../city/turler.js';
import { yakinBinalar } from '../city/sorgular.js';
import { ses } from '../audio/ses.js';
import { ALARM, alarmBaslat, alarmDurdur } from '../audio/alarm.js';
import { ipBasiliAyarla } from '../control/girdi.js';
import { kamYawAyarla, kamAtlaAyarla } from '../control/kamera.js';
import { IC, ICO, icAyarla } from './icDurum.js';
import { ICTUR_ACIKLAMA } from './icPlan.js';
import { icDuzen, kabukYap } from './icDuzen.js';
import { icTemizle, icOrtam } from './icTemizle.js';
import { SOYGUN, soygunIcerde } from './soygun.js';
import * as servis from './servisler.js';

// Going into a building, out through its door, or up to its roof by the elevator. Every room
// is built at ICO, far from the city, and taken down again when the hero leaves.

/** The street point in front of the door the hero came in by. */
export const DISARI = 2.2;
/** Where he stands after entering: this far in from the entrance wall. */
export const GIRIS = 4.5;

function sesTasi(konum) {
  if (!ALARM) return;
  alarmDurdur();
  alarmBaslat(konum);
}

/** The record at the top of b's stack: the highest with exactly b's x and z (b itself if none). */
export function asansorHedefi(b) {
  let ust = b;
  for (const o of yakinBinalar({ x: b.x, y: 0, z: b.z }, 0)) {
    if (o.x === b.x && o.z === b.z && o.h > ust.h) ust = o;
  }
  return ust;
}

/** Enters building record b (one with a door). */
export function iceGir(b) {
  if (!b || !b.kapi || !ICTURLER[b.tur]) return false;
  if (IC) {
    icTemizle();
    icAyarla(null);
  }
  const t = ICTURLER[b.tur];
  const W = t.W;
  const D = t.D;
  const grup = new THREE.Group();
  grup.position.set(ICO.x, ICO.y, ICO.z);
  kabukYap(grup, t, W, D);
  const duzen = icDuzen(grup, t, W, D);
  const E = duzen.engeller.map((e) => ({ ...e, x: e.x + ICO.x, z: e.z + ICO.z }));
  const N = duzen.noktalar.map((n) => ({ x: n.x + ICO.x, z: n.z + ICO.z, ad: n.ad, f: ISLER[n.f], h: n.h }));
  sahne.add(grup);

  const k = b.kapi;
  const disari = new THREE.Vector3(k.x + k.nx * DISARI, 0, k.z + k.nz * DISARI);
  icAyarla({ b, t, W, D, grup, E, N, sivil: duzen.siviller, disari, soygun: false });

  K.p.set(ICO.x, 0, ICO.z + D / 2 - GIRIS);
  K.v.set(0, 0, 0);
  K.ip = null;
  K.duvar = null;
  K.yer = true;
  ipBasiliAyarla(false);
  K.yon = Math.PI;
  kamYawAyarla(0);
  kamAtlaAyarla(true);

  icOrtam(true);
  bildir(b.ad.toUpperCase(), ICTUR_ACIKLAMA[t.k] || '', 1800);
  ses('kapi');
  if (SOYGUN && SOYGUN.b === b) {
    sesTasi({ x: ICO.x, y: 4, z: ICO.z });
    soygunIcerde();
  }
  return true;
}

/** Leaves through the door onto the street in front of it; nothing when outside. */
export function iceridenCik() {
  if (!IC) return;
  const k = IC.b.kapi;
  const disari = IC.disari;
  icTemizle();
  K.p.set(disari.x, 0, disari.z);
  K.v.set(0, 0, 0);
  K.ip = null;
  K.duvar = null;
  K.yer = true;
  K.yon = Math.atan2(k.nx, k.nz);
  kamYawAyarla(K.yon + Math.PI);
  kamAtlaAyarla(true);
  icAyarla(null);
  ses('kapi');
  if (SOYGUN) sesTasi({ x: SOYGUN.b.kapi.x, y: 6, z: SOYGUN.b.kapi.z });
}

/** Leaves by the elevator onto the topmost roof of the building; nothing when outside. */
export function asansorCik() {
  if (!IC) return;
  const ust = asansorHedefi(IC.b);
  icTemizle();
  icAyarla(null);
  kamAtlaAyarla(true);
  K.p.set(ust.x, ust.h + 0.2, ust.z);
  K.v.set(0, 0, 0);
  K.ip = null;
  K.duvar = null;
  K.yer = false;
  // Heading and view stay as they were.
  bildir('ÇATI', `${Math.round(ust.h)} m`, 1200);
  ses('asansor');
}

/** The rings' uses by the plan's keys. */
const ISLER = {
  kasa: servis.kasa,
  kahve: servis.kahve,
  tedavi: servis.tedavi,
  pano: servis.pano,
  antrenman: servis.antrenman,
  asansor: asansorCik,
  cikis: iceridenCik,
};
