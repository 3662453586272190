// Other players in the city: a hero figure in their costume, a name tag, a rope line while they swing.
import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { K, kahramanYap } from '../characters/kahraman.js';
import { kostum } from '../characters/kostumler.js';
import { poz } from '../characters/poz.js';
import { elNoktasi, figurSil } from '../characters/iskelet.js';
import { kalabaligaKat } from '../characters/kalabalik.js';
import { NET } from './netDurum.js';
import { uzakKayitYap, uzakHareket, uzakPozu } from './kurallar.js';
import { balonSil } from './balon.js';

const ETIKET_YUKSEK = 2.7;
const ETIKET_MENZIL = 140;

/** The name tag: a dark box with the name in light cyan, as a sprite 3.2 × 0.8 m. */
export function isimEtiketi(ad) {
  const c = document.createElement('canvas');
  c.width = 256;
  c.height = 64;
  const x = c.getContext('2d');
  x.font = '700 30px Barlow, Arial, sans-serif';
  const w = Math.min(248, x.measureText(ad).width + 28);
  x.fillStyle = 'rgba(8,14,24,.72)';
  x.fillRect(128 - w / 2, 10, w, 44);
  x.fillStyle = '#8af7ff';
  x.textAlign = 'center';
  x.textBaseline = 'middle';
  x.fillText(ad, 128, 33);
  const s = new THREE.Sprite(
    new THREE.SpriteMaterial({ map: new THREE.CanvasTexture(c), transparent: true, depthWrite: false }),
  );
  s.scale.set(3.2, 0.8, 1);
  return s;
}

function ipCizgisiYap() {
  const geo = new THREE.BufferGeometry();
  geo.setAttribute('position', new THREE.BufferAttribute(new Float32Array(6), 3));
  const l = new THREE.Line(geo, new THREE.LineBasicMaterial({ color: 0xe8f3f5 }));
  l.frustumCulled = false;
  l.visible = false;
  return l;
}

/** A new remote player from its first entry, with figure, tag and rope line in the scene. */
export function uzakEkle(o) {
  const r = uzakKayitYap(o);
  r.model = kahramanYap(kostum(r.k).o);
  // Drawn with the gang's crowd: no draw calls or bone texture of its own.
  kalabaligaKat(r.model);
  if (!r.model.parent) sahne.add(r.model);
  r.model.position.copy(r.p);
  r.etiket = isimEtiketi(r.ad);
  r.etiket.position.set(r.p.x, r.p.y + ETIKET_YUKSEK, r.p.z);
  sahne.add(r.etiket);
  r.ipCizgi = ipCizgisiYap();
  sahne.add(r.ipCizgi);
  NET.digerleri.set(r.id, r);
  return r;
}

/** Takes a remote player out of the scene and frees what was made for it alone. */
export function uzakSil(r) {
  if (r.model) figurSil(r.model);
  if (r.etiket) {
    sahne.remove(r.etiket);
    r.etiket.material.map.dispose();
    r.etiket.material.dispose();
  }
  if (r.ipCizgi) {
    sahne.remove(r.ipCizgi);
    r.ipCizgi.geometry.dispose();
    r.ipCizgi.material.dispose();
  }
  balonSil(r);
  NET.digerleri.delete(r.id);
}

/** Everyone out, as when the server changes. */
export function uzaklariTemizle() {
  for (const r of [...NET.digerleri.values()]) uzakSil(r);
}

const EL = new THREE.Vector3();

/** Every frame: glide, turn, pose, tag and rope of each remote player. */
export function uzaklarGuncelle(dt) {
  for (const r of NET.digerleri.values()) {
    uzakHareket(r, dt);
    const g = r.model;
    const d = uzakPozu(r.h, r.faz);
    g.position.copy(r.p);
    g.position.y -= d.alcal;
    g.rotation.set(d.egim, r.yon, 0);
    poz(g, d.poz, dt, d.hiz);

    r.etiket.position.set(r.p.x, r.p.y + ETIKET_YUKSEK, r.p.z);
    r.etiket.visible = r.p.distanceTo(K.p) <= ETIKET_MENZIL;

    if (r.ip) {
      elNoktasi(g, EL);
      const konum = r.ipCizgi.geometry.attributes.position;
      konum.setXYZ(0, EL.x, EL.y, EL.z);
      konum.setXYZ(1, r.ip.x, r.ip.y, r.ip.z);
      konum.needsUpdate = true;
      r.ipCizgi.visible = true;
    } else {
      r.ipCizgi.visible = false;
    }
  }
}
