// The gamepad through the browser's Gamepad API with the standard mapping: the left stick moves
// (the touch joystick's path), the right stick looks, buttons fire the actions. On the start screen
// and the pause overlay the pad moves the focus and A presses.
import { akisEkle } from '../temel/akis.js';
import { basladi, duraklat } from '../temel/oyunDurumu.js';
import { EYLEM } from './eylemler.js';
import { JOY, ipBasiliAyarla } from './girdi.js';
import { bakisCevir } from './kamera.js';
import { AYAR } from './ayarlar.js';

export const OLU_BOLGE = 0.18;
const BAKIS_HIZI = 2.6; // rad/s at full right stick and sensitivity 1
const BAKIS_PITCH_MIN = -0.35;
const BAKIS_PITCH_MAX = 1.2;
const TETIK = 0.5;
const KOL_ID = 'kol';

// Standard mapping button numbers.
const A = 0;
const B = 1;
const X = 2;
const Y = 3;
const LB = 4;
const RB = 5;
const LT = 6;
const RT = 7;
const START = 9;
const R3 = 11;
const YUKARI = 12;
const ASAGI = 13;
const SOL = 14;
const SAG = 15;

/** The actions of the pad's buttons while playing. */
export const KOL_EYLEMLERI = {
  [A]: 'zipla',
  [X]: 'vur',
  [B]: 'agAt',
  [LT]: 'ipCek',
  [RB]: 'sokDalgasi',
  [Y]: 'etkiles',
  [LB]: 'kisiDegistir',
  [R3]: 'kisiDegistir',
};

/**
 * A stick's position after the radial dead zone, with a response curve that is gentle near the
 * centre: length 0 inside the dead zone, 1 at the rim, the direction kept.
 */
export function cubuk(x, y, olu = OLU_BOLGE) {
  const l = Math.hypot(x, y);
  if (!(l > olu)) return { x: 0, y: 0 };
  const k = Math.min(1, (l - olu) / (1 - olu));
  const egri = k * k;
  return { x: (x / l) * egri, y: (y / l) * egri };
}

const basiliMi = (d) => !!d && (d.pressed || d.value > TETIK);

let onceki = [];
let kolJoy = false;
let ipTutuluyor = false;

function tekSefer(ad) {
  if (ad === 'etkiles') {
    if (!EYLEM.etkiles()) EYLEM.vur();
  } else if (ad) EYLEM[ad]();
}

/** Moves the focus among the visible buttons and fields of the menu on screen. */
function odakTasi(yon) {
  const kap = !basladi ? document.getElementById('giris') : document.getElementById('durdu');
  const panel = document.getElementById('ayarlar');
  const kok = panel && !panel.hidden ? panel : kap;
  if (!kok) return;
  const liste = [...kok.querySelectorAll('button, input, select')].filter((el) => !el.disabled && el.offsetParent !== null);
  if (!liste.length) return;
  const i = liste.indexOf(document.activeElement);
  const j = i < 0 ? 0 : (i + yon + liste.length) % liste.length;
  liste[j].focus();
}

function menuAdimi(yeni) {
  if (yeni(YUKARI) || yeni(SOL)) odakTasi(-1);
  if (yeni(ASAGI) || yeni(SAG)) odakTasi(1);
  if (yeni(A)) {
    const el = document.activeElement;
    if (el && el !== document.body && typeof el.click === 'function') el.click();
    else if (basladi && duraklat) EYLEM.duraklatDegistir();
  }
  if (yeni(START) && basladi) EYLEM.duraklatDegistir();
}

/** Once per frame: reads the first connected pad and acts on it. */
export function kolGuncelle(dt) {
  const kollar = typeof navigator !== 'undefined' && navigator.getGamepads ? navigator.getGamepads() : [];
  let kol = null;
  for (const k of kollar || []) if (k && k.connected !== false) kol = kol || k;
  if (!kol) {
    birak();
    onceki = [];
    return;
  }
  const dugmeler = kol.buttons.map(basiliMi);
  const yeni = (n) => dugmeler[n] && !onceki[n];
  const oyunda = basladi && !duraklat;

  if (!oyunda) {
    birak();
    menuAdimi(yeni);
    onceki = dugmeler;
    return;
  }

  // Left stick: the joystick's path, unless a finger holds the touch joystick.
  const sol = cubuk(kol.axes[0] || 0, kol.axes[1] || 0);
  if (JOY.id === null || JOY.id === KOL_ID) {
    if (sol.x || sol.y) {
      JOY.id = KOL_ID;
      JOY.x = sol.x;
      JOY.y = sol.y;
      kolJoy = true;
    } else if (kolJoy) {
      joyBirak();
    }
  }
  // Right stick: look, with the player's sensitivity and inversion.
  const sag = cubuk(kol.axes[2] || 0, kol.axes[3] || 0);
  if (sag.x || sag.y) {
    const h = AYAR.hassasiyet * BAKIS_HIZI * dt;
    bakisCevir(-sag.x * h, sag.y * h * (AYAR.tersY ? -1 : 1), BAKIS_PITCH_MIN, BAKIS_PITCH_MAX, true);
  }
  // The right trigger is the rope button: held, hang on; let go, fly.
  if (yeni(RT)) {
    ipTutuluyor = true;
    ipBasiliAyarla(true);
  }
  if (!dugmeler[RT] && ipTutuluyor) ipBirakKol();
  for (const [n, ad] of Object.entries(KOL_EYLEMLERI)) if (yeni(Number(n))) tekSefer(ad);
  if (yeni(START)) EYLEM.duraklatDegistir();
  onceki = dugmeler;
}

function joyBirak() {
  kolJoy = false;
  if (JOY.id === KOL_ID) {
    JOY.id = null;
    JOY.x = 0;
    JOY.y = 0;
  }
}

/** Out of play: the stick lets go of the joystick and a held trigger of the rope. */
function birak() {
  if (kolJoy) joyBirak();
  if (ipTutuluyor) ipBirakKol();
}

function ipBirakKol() {
  ipTutuluyor = false;
  ipBasiliAyarla(false);
  EYLEM.ipBirak();
}

/** Start-up: a pad connecting or leaving says so in the feed. */
export function kolKur() {
  addEventListener('gamepadconnected', () => {
    document.body.classList.add('kollu');
    akisEkle('Oyun kolu bağlandı');
  });
  addEventListener('gamepaddisconnected', () => {
    akisEkle('Oyun kolu ayrıldı');
    birak();
    onceki = [];
  });
}
