// The thirty rooftop batteries: placed at every page load with the ordinary random source, so
// every visit and every player gets other places. Collected in any mission; the last pays a bonus.
import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { puanEkle } from '../temel/puan.js';
import { bildir } from '../temel/bildirim.js';
import { rnd } from '../temel/sayi.js';
import { ses } from '../audio/ses.js';
import { BINALAR } from '../city/yerlesim.js';

/** The batteries not yet collected. */
export const PILLER = [];

export const PIL_SAYISI = 30;
const PIL_MENZIL = 4;
const PIL_PUAN = 50;
const BONUS = 2000;

let geo = null;
let malz = null;

/** One battery at p. */
export function pilYap(p) {
  if (!geo) {
    geo = new THREE.OctahedronGeometry(1.1);
    malz = new THREE.MeshBasicMaterial({ color: 0xff7a1a });
  }
  const m = new THREE.Mesh(geo, malz);
  m.position.copy(p);
  if (sahne) sahne.add(m);
  return m;
}

/**
 * Thirty distinct buildings other than the tower, one battery on each one's topmost tier: a lower
 * tier's roof lies under the tier above it, out of reach.
 */
export function pilleriKoy() {
  for (const m of PILLER) if (m.parent) m.parent.remove(m);
  PILLER.length = 0;
  const adaylar = BINALAR.filter((b) => !b.kule && b.tepe);
  const n = Math.min(PIL_SAYISI, adaylar.length);
  const p = new THREE.Vector3();
  for (let k = 0; k < n; k++) {
    // A partial shuffle: the k-th pick comes from the records not yet picked.
    const i = k + Math.floor(Math.random() * (adaylar.length - k));
    const b = adaylar[i];
    adaylar[i] = adaylar[k];
    adaylar[k] = b;
    p.set(b.x + rnd(-b.w / 4, b.w / 4), b.h + 2, b.z + rnd(-b.d / 4, b.d / 4));
    PILLER.push(pilYap(p));
  }
}

/** Spins the batteries and collects those within 4 of the hero's feet; the last pays the bonus. */
export function pilGuncelle(dt, kp) {
  for (let i = PILLER.length - 1; i >= 0; i--) {
    const m = PILLER[i];
    m.rotation.y += 2 * dt;
    if (m.position.distanceTo(kp) >= PIL_MENZIL) continue;
    if (m.parent) m.parent.remove(m);
    PILLER.splice(i, 1);
    puanEkle(PIL_PUAN);
    ses('pil');
    if (PILLER.length === 0) {
      bildir('BÜTÜN PİLLER', '+2000', 3000);
      puanEkle(BONUS);
    }
  }
}
