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

// Every capital a sign or billboard can show: asking for these loads both subsets of the font.
const HARFLER = 'ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ0123456789&.,!?-';

/**
 * Whether the lettering font is there for `harfler`. Where the browser cannot tell, it is taken as
 * there: the faces are lettered at once, in whatever face the browser has.
 */
export function yaziHazir(harfler) {
  if (!document.fonts || !document.fonts.check || !document.fonts.load) return true;
  try {
    return document.fonts.check(yaziFontu(64), harfler || HARFLER);
  } catch (e) {
    return true;
  }
}

/**
 * Runs `yaz` once the lettering font has loaded, or failed to (then the fall-back face letters).
 * The start-up builds the whole city in one go, before the browser can finish loading the font, so
 * faces made then are drawn without their text and lettered once, here, instead of twice.
 * Nothing is constructed and nothing is drawn at random.
 */
export function yaziGelince(yaz) {
  document.fonts.load(yaziFontu(64), HARFLER).then(yaz, yaz);
}

/** Sign faces drawn without their text, waiting for the font. */
const BEKLEYEN = new Set();

function tabelaCiz(tuval, t, yazili = true) {
  const c = tuval.getContext('2d');
  c.fillStyle = t.arka;
  c.fillRect(0, 0, TABELA_EN, TABELA_BOY);
  c.strokeStyle = t.on;
  c.lineWidth = 6;
  c.strokeRect(8, 8, 496, 112);
  if (yazili) sigdirarakYaz(c, tabelaMetni(t.ad), t.on);
}

function bekleyenleriYaz() {
  for (const t of BEKLEYEN) {
    const doku = TABELA_DOKU.get(t);
    tabelaCiz(doku.image, t);
    doku.needsUpdate = true;
  }
  BEKLEYEN.clear();
}

/** The sign texture of type record t, made on first call; lettered now, or once the font is there. */
export function tabelaDokusu(t) {
  let doku = TABELA_DOKU.get(t);
  if (doku) return doku;
  const tuval = document.createElement('canvas');
  tuval.width = TABELA_EN;
  tuval.height = TABELA_BOY;
  const hazir = yaziHazir(tabelaMetni(t.ad));
  tabelaCiz(tuval, t, hazir);
  doku = new THREE.CanvasTexture(tuval);
  doku.anisotropy = 4;
  TABELA_DOKU.set(t, doku);
  if (!hazir) {
    if (BEKLEYEN.size === 0) yaziGelince(bekleyenleriYaz);
    BEKLEYEN.add(t);
  }
  return doku;
}
