// Street and wall signs: one canvas texture per building type, drawn once and shared.
import * as THREE from 'three';
import { TABELA_EN, TABELA_BOY, tabelaMetni, yaziFontu, puntoSec } from './tabelaYazisi.js';

/** Type record -> its sign texture. */
export const TABELA_DOKU = new Map();

/**
 * Letters `metin` in `renk` centred on a 512 x 128 face (street signs and billboards alike): bold
 * 64 px, smaller in 4 px steps while it measures wider than the face allows.
 */
export function sigdirarakYaz(c, metin, renk) {
  const punto = puntoSec((p) => {
    c.font = yaziFontu(p);
    return c.measureText(metin).width;
  });
  c.font = yaziFontu(punto);
  c.fillStyle = renk;
  c.textAlign = 'center';
  c.textBaseline = 'middle';
  c.fillText(metin, TABELA_EN / 2, 68);
  return punto;
}

/**
 * Faces lettered before the lettering font finished loading show a fall-back face: once it is
 * there, `yeniden()` letters them again in place. Nothing is constructed and nothing is drawn at random.
 */
export function yaziGelince(harfler, yeniden) {
  if (!document.fonts || !document.fonts.load) return;
  document.fonts.load(yaziFontu(64), harfler || 'A').then(yeniden, () => {});
}

function tabelaCiz(tuval, t) {
  const c = tuval.getContext('2d');
  c.fillStyle = t.arka;
  c.fillRect(0, 0, TABELA_EN, TABELA_BOY);
  c.strokeStyle = t.on;
  c.lineWidth = 6;
  c.strokeRect(8, 8, 496, 112);
  sigdirarakYaz(c, tabelaMetni(t.ad), t.on);
}

/** The sign texture of type record t, made on first call. */
export function tabelaDokusu(t) {
  let doku = TABELA_DOKU.get(t);
  if (doku) return doku;
  const tuval = document.createElement('canvas');
  tuval.width = TABELA_EN;
  tuval.height = TABELA_BOY;
  tabelaCiz(tuval, t);
  doku = new THREE.CanvasTexture(tuval);
  doku.anisotropy = 4;
  TABELA_DOKU.set(t, doku);
  return doku;
}

/** The signs made so far are lettered again once the font is there. */
export function tabelaYazisiniBekle() {
  let harfler = '';
  for (const t of TABELA_DOKU.keys()) harfler += tabelaMetni(t.ad);
  yaziGelince(harfler, () => {
    for (const [t, doku] of TABELA_DOKU) {
      tabelaCiz(doku.image, t);
      doku.needsUpdate = true;
    }
  });
}
