// The thief's van: a random walk over the street grid, from crossing to crossing, stopped by three
// hits. Strikes and pulls call arabaVur, so this module stays below the fight: it imports nothing
// from combat or from the mission logic (the stop is reported through gorevOlay).
import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { puanEkle } from '../temel/puan.js';
import { bildir } from '../temel/bildirim.js';
import { ses } from '../audio/ses.js';
import { simdi } from '../control/saat.js';
import { ADIM, IZGARA, MERKEZ, YARI } from '../city/izgara.js';
import { gorevOlay } from './gorevDurum.js';

/** The centre lines of the streets between the blocks, the same along x and z: -1344..1344 by 64. */
export const SOKAKLAR = Array.from({ length: IZGARA + 1 }, (_, i) => -YARI + i * ADIM);

const HIZ = 24;
const HIZ_KAYBI = 6;
const EN_AZ_HIZ = 8;
const DARBE = 3;
const KIRMIZI = 0xff3b3b;
const MAVI = 0x3b7bff;

/** The van record while a chase is on, else null: { p, hedef, model, durum, darbe, hiz }. */
export let araba = null;

// One model serves every chase: it only goes in and out of the scene.
let model = null;
let isik = null;

/** The van's model: body, upper cabin and the flashing light bar; its front is +z. */
export function arabaYap() {
  const g = new THREE.Group();
  const kutu = (x, y, z, malz, cx, cy, cz) => {
    const m = new THREE.Mesh(new THREE.BoxGeometry(x, y, z), malz);
    m.position.set(cx, cy, cz);
    m.castShadow = true;
    g.add(m);
    return m;
  };
  kutu(2.6, 1.6, 5.2, new THREE.MeshLambertMaterial({ color: 0x3a3f4a }), 0, 1.2, 0);
  kutu(2.4, 1, 2.6, new THREE.MeshLambertMaterial({ color: 0x23262d }), 0, 2.4, -0.6);
  const bar = kutu(1.2, 0.3, 0.4, new THREE.MeshBasicMaterial({ color: KIRMIZI }), 0, 3.05, -0.6);
  g.userData.isik = bar;
  return g;
}

/** Grid index of a street line coordinate. */
function sira(v) {
  return Math.round((v + YARI) / ADIM);
}

/** The crossings next to crossing (i, j) inside the grid, turning back included. */
export function komsuKavsaklar(i, j) {
  const k = [];
  if (i > 0) k.push([i - 1, j]);
  if (i < IZGARA) k.push([i + 1, j]);
  if (j > 0) k.push([i, j - 1]);
  if (j < IZGARA) k.push([i, j + 1]);
  return k;
}

/** A new van at its start crossing, driving to the next one. */
export function arabaBaslat() {
  if (!model) {
    model = arabaYap();
    isik = model.userData.isik;
  }
  if (sahne) sahne.add(model);
  araba = {
    p: new THREE.Vector3(SOKAKLAR[MERKEZ - 2], 0, SOKAKLAR[MERKEZ - 3]),
    hedef: new THREE.Vector3(SOKAKLAR[MERKEZ - 2], 0, SOKAKLAR[MERKEZ - 2]),
    model,
    durum: 'kacak',
    darbe: 0,
    hiz: HIZ,
  };
  model.rotation.set(0, 0, 0);
  model.position.copy(araba.p);
  return araba;
}

/** The van leaves the scene and the record is dropped (the mission clean-up). */
export function arabaTemizle() {
  if (!araba) return;
  if (araba.model.parent) araba.model.parent.remove(araba.model);
  araba = null;
}

export function arabaGuncelle(dt) {
  const a = araba;
  if (!a) return;
  if (a.durum === 'kacak') {
    const fx = a.hedef.x - a.p.x;
    const fz = a.hedef.z - a.p.z;
    const u = Math.hypot(fx, fz);
    if (u < 1) {
      // At the crossing: any street out of it, back the way it came included; no move this frame.
      const secenek = komsuKavsaklar(sira(a.hedef.x), sira(a.hedef.z));
      const [i, j] = secenek[Math.min(secenek.length - 1, Math.floor(Math.random() * secenek.length))];
      a.hedef.set(SOKAKLAR[i], 0, SOKAKLAR[j]);
    } else {
      const adim = Math.min(u, a.hiz * dt);
      a.p.x += (fx / u) * adim;
      a.p.z += (fz / u) * adim;
      a.model.rotation.y = Math.atan2(fx, fz);
    }
  }
  a.model.position.copy(a.p);
  // Red and blue, 200 ms each, stopped or not.
  if (isik) isik.material.color.setHex(Math.floor(simdi() / 200) % 2 === 1 ? KIRMIZI : MAVI);
}

/** One hit from a strike or a pull; the third stops the van. */
export function arabaVur() {
  const a = araba;
  if (!a || a.durum !== 'kacak') return;
  a.darbe += 1;
  ses('vur', undefined, true);
  a.hiz = Math.max(EN_AZ_HIZ, a.hiz - HIZ_KAYBI);
  bildir(a.darbe + ' / ' + DARBE, 'Arabayı durdur', 800);
  if (a.darbe >= DARBE) {
    a.durum = 'durdu';
    puanEkle(800);
    gorevOlay('araba');
  }
}
