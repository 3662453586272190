// Rooftop billboards: up to 70 lit faces on posts, each with its own canvas text.
import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { BINALAR } from './yerlesim.js';
import { REKLAM_YAZILARI, reklamlariSec } from './sokakPlani.js';
import { sigdirarakYaz, yaziGelince, yaziHazir } from './tabela.js';

export const REKLAM_EN = 512;
export const REKLAM_BOY = 128;
/** Billboards in the order they were made: { b (building), satir, yuz, arka, direkler }. */
export const REKLAMLAR = [];

/**
 * Draws billboard face `tuval` with text row `satir`: background, frame and, unless `yazili` is
 * false (the font still loading), the fitted text.
 */
export function reklamCiz(tuval, satir, yazili = true) {
  const [metin, on, arka] = REKLAM_YAZILARI[satir];
  const c = tuval.getContext('2d');
  c.fillStyle = arka;
  c.fillRect(0, 0, REKLAM_EN, REKLAM_BOY);
  c.strokeStyle = on;
  c.lineWidth = 8;
  c.strokeRect(6, 6, 500, 116);
  if (yazili) sigdirarakYaz(c, metin, on);
}

/** Whether the faces drawn so far carry their text; if not, they are lettered once the font is there. */
let yazili = true;

function tuvalYap(satir) {
  const t = document.createElement('canvas');
  t.width = REKLAM_EN;
  t.height = REKLAM_BOY;
  reklamCiz(t, satir, yazili);
  return t;
}

const koyu = () => new THREE.MeshLambertMaterial({ color: 0x2c3036 });

// The shuffle's draws; then per kept building: face geometry, texture, material, mesh; back
// geometry, material, mesh; each post (x - 6 first): geometry, material, mesh.
export function reklamlariKur() {
  const secilen = reklamlariSec(BINALAR);
  REKLAMLAR.length = 0;
  yazili = yaziHazir(REKLAM_YAZILARI.map((r) => r[0]).join(''));
  secilen.forEach((b, i) => {
    const satir = i % REKLAM_YAZILARI.length;
    const yuzG = new THREE.PlaneGeometry(16, 4);
    const doku = new THREE.CanvasTexture(tuvalYap(satir));
    const yuz = new THREE.Mesh(yuzG, new THREE.MeshBasicMaterial({ map: doku }));
    const arka = new THREE.Mesh(new THREE.PlaneGeometry(16, 4), koyu());
    const zOn = b.z + b.d / 2;
    yuz.position.set(b.x, b.h + 5.5, zOn - 2);
    arka.position.copy(yuz.position);
    arka.rotation.y = Math.PI;
    const direkler = [-6, 6].map((dx) => {
      const d = new THREE.Mesh(new THREE.BoxGeometry(0.3, 5.5, 0.3), koyu());
      d.position.set(b.x + dx, b.h + 2.75, zOn - 2.2);
      d.castShadow = true;
      return d;
    });
    sahne.add(yuz, arka, ...direkler);
    REKLAMLAR.push({ b, satir, yuz, arka, direkler });
  });
  reklamYazisiniBekle();
}

/** Faces drawn without their text, and the atlas once it exists, are lettered once the font is there. */
function reklamYazisiniBekle() {
  if (yazili) return;
  yaziGelince(() => {
    yazili = true;
    for (const r of REKLAMLAR) {
      const doku = r.yuz.material.map;
      reklamCiz(doku.image, r.satir);
      doku.needsUpdate = true;
    }
    if (reklamAtlasi) {
      atlasCiz(reklamAtlasi.image);
      reklamAtlasi.needsUpdate = true;
    }
  });
}

// The merged faces draw from one atlas: every text row's face in a 256 px slot, the face in the
// middle and the slot above and below it in the face's background, as a lone face's edge
// stretches when sampled past it.
const ATLAS_YUVA = 256;
const ATLAS_BOY = 2048;
/** The atlas texture of the merged billboard faces, made after the seeded window. */
export let reklamAtlasi = null;

function atlasCiz(tuval) {
  const c = tuval.getContext('2d');
  const yuz = document.createElement('canvas');
  yuz.width = REKLAM_EN;
  yuz.height = REKLAM_BOY;
  REKLAM_YAZILARI.forEach(([, , arka], satir) => {
    const y = satir * ATLAS_YUVA;
    c.fillStyle = arka;
    c.fillRect(0, y, REKLAM_EN, ATLAS_YUVA);
    reklamCiz(yuz, satir, yazili);
    c.drawImage(yuz, 0, y + (ATLAS_YUVA - REKLAM_BOY) / 2);
  });
}

export function reklamAtlasiYap() {
  const t = document.createElement('canvas');
  t.width = REKLAM_EN;
  t.height = ATLAS_BOY;
  atlasCiz(t);
  reklamAtlasi = new THREE.CanvasTexture(t);
  return reklamAtlasi;
}

/** A face's texture coordinate (u, v) of text row `satir`, moved into the atlas, into dizi[o..o+1]. */
export function reklamAtlasUv(satir, u, v, dizi, o) {
  const ust = satir * ATLAS_YUVA + (ATLAS_YUVA - REKLAM_BOY) / 2;
  dizi[o] = u;
  dizi[o + 1] = 1 - (ust + (1 - v) * REKLAM_BOY) / ATLAS_BOY;
}
