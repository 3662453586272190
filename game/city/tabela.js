// Street and wall signs: one canvas texture per building type, drawn once and shared.
import * as THREE from 'three';
import { TABELA_EN, TABELA_BOY, tabelaMetni, yaziFontu, puntoSec } from './tabelaYazisi.js';

/** Type record -> its sign texture. */
export const TABELA_DOKU = new Map();

function tabelaCiz(tuval, t) {
  const c = tuval.getContext('2d');
  c.fillStyle = t.arka;
  c.fillRect(0, 0, TABELA_EN, TABELA_BOY);
  c.strokeStyle = t.on;
  c.lineWidth = 6;
  c.strokeRect(8, 8, 496, 112);
  const metin = tabelaMetni(t.ad);
  const punto = puntoSec((p) => {
    c.font = yaziFontu(p);
    return c.measureText(metin).width;
  });
  c.font = yaziFontu(punto);
  c.fillStyle = t.on;
  c.textAlign = 'center';
  c.textBaseline = 'middle';
  c.fillText(metin, TABELA_EN / 2, 68);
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

/**
 * Signs made before the sign font finished loading were lettered in a fall-back face; once
 * it is ready they are drawn again in place. Nothing is constructed and nothing is drawn at random.
 */
export function tabelaYazisiniBekle() {
  if (!document.fonts || !document.fonts.load) return;
  let harfler = '';
  for (const t of TABELA_DOKU.keys()) harfler += tabelaMetni(t.ad);
  document.fonts.load(yaziFontu(64), harfler || 'A').then(
    () => {
      for (const [t, doku] of TABELA_DOKU) {
        tabelaCiz(doku.image, t);
        doku.needsUpdate = true;
      }
    },
    () => {},
  );
}
