import { $, metinAlani } from '../temel/yardimci.js';
import { basladi } from '../temel/oyunDurumu.js';
import { EYLEM } from './eylemler.js';
import { AYAR, TUS_EYLEMLERI, koddanEylem } from './ayarlar.js';
import {
  kamYaw,
  kamPitch,
  kamUzak,
  kamUzakHedef,
  sonBakis,
  bakisCevir,
  kamUzakAyarla,
  kamUzakHedefAyarla,
  UZAK_MIN,
} from './kamera.js';

// Keyboard, mouse, wheel and touch turned into held state (read by movement each frame),
// camera look and zoom values (read by the camera), and one-shot actions (called at once).

/** Keys held now, as the produced character lower-cased ("w", "arrowup", "shift", " "). */
export const TUS = new Set();
/** Physical keys held now, as key codes ("KeyW", "Space"), for the keys the player rebound. */
export const KODLAR = new Set();
/** The rope button (Shift, left mouse button, "Sallan") is held. */
export let ipBasili = false;

/** Camera drag in progress: { id, x, y } of the pointer, or null. */
export let surukle = null;
/** Touch joystick: x right, y down, each -1..1; `id` is the holding pointer, null when free. */
export const JOY = { x: 0, y: 0, id: null };

// Look sensitivity (radians per pixel) and pitch range: dragging on the canvas, and the locked mouse.
const SURUKLE_YAW = 0.005;
const SURUKLE_PITCH = 0.004;
const SURUKLE_PITCH_MIN = -0.2;
const SURUKLE_PITCH_MAX = 1.1;
const KILIT_YAW = 0.0026;
const KILIT_PITCH = 0.002;
const KILIT_PITCH_MIN = -0.35;
const KILIT_PITCH_MAX = 1.2;

export function ipBasiliAyarla(v) {
  ipBasili = !!v;
}

/** The rope button let go: input forgets it, movement releases the rope. */
function ipBirakis() {
  ipBasili = false;
  EYLEM.ipBirak();
}

/** Pause and a returning hidden page: nothing stays held. */
export function girdiTemizle() {
  TUS.clear();
  KODLAR.clear();
  ipBasili = false;
}

/** One wheel notch as a zoom step: its sign is the direction, its size 0.5..3. */
export function tekerAdimi(deltaY) {
  return Math.sign(deltaY) * Math.min(3, Math.abs(deltaY) / 100 + 0.5);
}

/** A joystick offset (px from the centre) kept inside radius m, and as a vector of length ≤ 1. */
export function joyVektor(dx, dy, m) {
  const l = Math.hypot(dx, dy);
  if (l > m) {
    dx *= m / l;
    dy *= m / l;
  }
  return { dx, dy, x: dx / m, y: dy / m };
}

// ---------------------------------------------------------------- keyboard


// One-shot actions by name. The use key strikes when there is nothing to use.
const TEK_SEFER = {
  vur: () => EYLEM.vur(),
  agAt: () => EYLEM.agAt(),
  ipCek: () => EYLEM.ipCek(),
  sokDalgasi: () => EYLEM.sokDalgasi(),
  etkiles: () => {
    if (!EYLEM.etkiles()) EYLEM.vur();
  },
  kisiDegistir: () => EYLEM.kisiDegistir(),
};
const TANIM = Object.fromEntries(TUS_EYLEMLERI.map((t) => [t.ad, t]));

const tusAdi = (e) => String(e.key || '').toLowerCase();

/**
 * The action a key means. Action keys go by physical position, so they sit in the same place on
 * every layout; movement, jump and the rope follow the typed character until the player binds them.
 * The fixed extra keys (arrows, digits) work too unless bound to something else.
 */
function tusunEylemi(e, k) {
  const ad = koddanEylem(e.code);
  if (ad && (AYAR.tuslar[ad] || !TANIM[ad].karakter)) return ad;
  for (const t of TUS_EYLEMLERI) {
    if (t.karakter && !AYAR.tuslar[t.ad] && k === t.karakter) return t.ad;
    if (t.ek.includes(e.code) && !koddanEylem(e.code)) return t.ad;
  }
  return null;
}

/** An action's key (bound, typed default or fixed extra) is held now; movement and the rope read it. */
export function eylemBasili(ad) {
  const t = TANIM[ad];
  const bagli = AYAR.tuslar[ad];
  if (bagli ? KODLAR.has(bagli) : t.karakter ? TUS.has(t.karakter) : KODLAR.has(t.kod)) return true;
  return t.ek.some((kod) => KODLAR.has(kod) && !koddanEylem(kod));
}

function tusAsagi(e) {
  if (metinAlani(e.target)) return;
  const k = tusAdi(e);
  if (k) TUS.add(k);
  if (e.code) KODLAR.add(e.code);
  const ad = tusunEylemi(e, k);
  if (ad === 'sallan') ipBasili = true;
  if (ad === 'zipla') {
    e.preventDefault();
    EYLEM.zipla();
  }
  if (e.repeat || !ad || !TEK_SEFER[ad]) return;
  TEK_SEFER[ad]();
}

function zumTusu(e) {
  if (metinAlani(e.target)) return;
  if (e.code === 'Equal' || e.code === 'NumpadAdd') kamUzakHedefAyarla(kamUzakHedef * 0.85);
  else if (e.code === 'Minus' || e.code === 'NumpadSubtract') kamUzakHedefAyarla(kamUzakHedef * 1.18);
}

// Key up has no text-field filter: a key let go anywhere leaves TUS.
function tusYukari(e) {
  const k = tusAdi(e);
  TUS.delete(k);
  KODLAR.delete(e.code);
  if (tusunEylemi(e, k) === 'sallan') ipBirakis();
}

function odakKaybi() {
  TUS.clear();
  KODLAR.clear();
  ipBirakis();
}

// ---------------------------------------------------------------- mouse and touch on the canvas

let tuval = null;

// `buttons` bit of each `button` number.
const DUGME_BITI = [1, 4, 2, 8, 16];

/** Asks for the pointer lock; a refusal (or a rejected promise) is ignored, the next press asks again. */
function kilitIste() {
  try {
    const s = tuval.requestPointerLock();
    if (s && typeof s.catch === 'function') s.catch(() => {});
  } catch (e) {
    // Refused: the game stays playable with drags.
  }
}

const kilitli = () => document.pointerLockElement === tuval;

function surukleBasla(e) {
  surukle = { id: e.pointerId, x: e.clientX, y: e.clientY };
  try {
    tuval.setPointerCapture(e.pointerId);
  } catch (hata) {
    // A pointer the browser no longer tracks cannot be captured; the drag still works on the canvas.
  }
}

/** A mouse button (or a touch, a pen) goes down on the canvas. */
function dugmeBasis(e, dugme) {
  const fare = e.pointerType === 'mouse';
  if (fare && dugme === 2) {
    EYLEM.agAt();
    return;
  }
  if (fare && dugme === 0) ipBasili = true;
  surukleBasla(e);
}

function tuvalBasis(e) {
  if (!basladi) return;
  if (e.pointerType === 'mouse' && !kilitli()) kilitIste();
  dugmeBasis(e, e.button);
}

function tuvalHareket(e) {
  // A second mouse button pressed or let go while another is held comes as a move.
  if (e.pointerType === 'mouse' && e.button >= 0) {
    const basili = (e.buttons & (DUGME_BITI[e.button] || 0)) !== 0;
    if (basili && basladi) dugmeBasis(e, e.button);
    else if (!basili && e.button === 0) ipBirakis();
    // The drag belongs to the left and middle buttons; with both up it ends.
    if (!basili && surukle && e.pointerId === surukle.id && !(e.buttons & 5)) surukle = null;
  }
  if (!surukle || e.pointerId !== surukle.id) return;
  const dx = e.clientX - surukle.x;
  const dy = e.clientY - surukle.y;
  surukle.x = e.clientX;
  surukle.y = e.clientY;
  bakisCevir(-dx * SURUKLE_YAW * AYAR.hassasiyet, dy * SURUKLE_PITCH * bakisY(), SURUKLE_PITCH_MIN, SURUKLE_PITCH_MAX, true);
}

function tuvalBirakis(e) {
  if (e.pointerType === 'mouse' && (e.button === 0 || e.type === 'pointercancel')) ipBirakis();
  if (surukle && e.pointerId === surukle.id) surukle = null;
}

/** Vertical look factor: the sensitivity, turned over when the player inverts the view. */
const bakisY = () => AYAR.hassasiyet * (AYAR.tersY ? -1 : 1);

/** Locked mouse movement turns the view; the cursor stands still while locked. */
function fareHareket(e) {
  if (!kilitli()) return;
  const mx = e.movementX || 0;
  const my = e.movementY || 0;
  const say = Math.abs(mx) + Math.abs(my) > 1;
  bakisCevir(-mx * KILIT_YAW * AYAR.hassasiyet, my * KILIT_PITCH * bakisY(), KILIT_PITCH_MIN, KILIT_PITCH_MAX, say);
}

// ---------------------------------------------------------------- wheel

// Panels that scroll keep their own wheel.
const KAYAN_PANELLER = '#liste, #arkadas, #sohbet';

function teker(e) {
  if (e.target && e.target.closest && e.target.closest(KAYAN_PANELLER)) return;
  e.preventDefault();
  const adim = tekerAdimi(e.deltaY);
  if (EYLEM.birinciKisiMi() && adim > 0) {
    EYLEM.kisiDegistir();
    kamUzakHedefAyarla(4.5);
    return;
  }
  kamUzakHedefAyarla(kamUzakHedef * (1 + 0.12 * adim));
  // Zoomed all the way in: slide into the hero's eyes once the camera has come close.
  if (!EYLEM.birinciKisiMi() && adim < 0 && kamUzakHedef <= UZAK_MIN && kamUzak < 3.8) EYLEM.kisiDegistir();
}

// ---------------------------------------------------------------- touch joystick and buttons

function joyKur() {
  const joy = $('joy');
  const top = $('joy-top');
  if (!joy) return;
  const guncelle = (e) => {
    const k = joy.getBoundingClientRect();
    const m = k.width / 2;
    const v = joyVektor(e.clientX - (k.left + m), e.clientY - (k.top + k.height / 2), m);
    JOY.x = v.x;
    JOY.y = v.y;
    if (top) top.style.transform = `translate(${v.dx}px, ${v.dy}px)`;
  };
  joy.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    JOY.id = e.pointerId;
    try {
      joy.setPointerCapture(e.pointerId);
    } catch (hata) {
      // Not capturable: moves over the joystick still steer.
    }
    guncelle(e);
  });
  joy.addEventListener('pointermove', (e) => {
    if (JOY.id !== null && e.pointerId === JOY.id) guncelle(e);
  });
  const bitir = (e) => {
    if (JOY.id === null || e.pointerId !== JOY.id) return;
    JOY.id = null;
    JOY.x = 0;
    JOY.y = 0;
    if (top) top.style.transform = '';
  };
  joy.addEventListener('pointerup', bitir);
  joy.addEventListener('pointercancel', bitir);
}

/** Wires a touch button: press runs `basis`, letting go (or sliding off) runs `birakis` once. */
export function tusla(id, basis, birakis) {
  const el = $(id);
  if (!el) return;
  let basili = false;
  el.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    basili = true;
    el.classList.add('basili');
    basis();
  });
  const bitir = () => {
    el.classList.remove('basili');
    if (!basili) return;
    basili = false;
    if (birakis) birakis();
  };
  el.addEventListener('pointerup', bitir);
  el.addEventListener('pointercancel', bitir);
  el.addEventListener('pointerleave', bitir);
}

function tuslariKur() {
  tusla(
    't-ip',
    () => (ipBasili = true),
    () => ipBirakis(),
  );
  tusla('t-zipla', () => EYLEM.zipla());
  tusla('t-vur', () => EYLEM.vur());
  tusla('t-cek', () => EYLEM.ipCek());
  tusla('t-ag', () => EYLEM.agAt());
  tusla('t-guc', () => EYLEM.sokDalgasi());
  tusla('t-gir', () => EYLEM.etkiles());
  tusla('t-goz', () => EYLEM.kisiDegistir());
}

// ---------------------------------------------------------------- start-up

export function girdiKur() {
  addEventListener('keydown', tusAsagi);
  addEventListener('keydown', zumTusu);
  addEventListener('keyup', tusYukari);
  addEventListener('blur', odakKaybi);
  addEventListener('wheel', teker, { passive: false });

  tuval = $('sahne');
  tuval.addEventListener('contextmenu', (e) => e.preventDefault());
  tuval.addEventListener('pointerdown', tuvalBasis);
  tuval.addEventListener('pointermove', tuvalHareket);
  tuval.addEventListener('pointerup', tuvalBirakis);
  tuval.addEventListener('pointercancel', tuvalBirakis);
  document.addEventListener('mousemove', fareHareket);

  joyKur();
  tuslariKur();
}

/** For the debug handle: the input state, read live, and the action table for scripted checks. */
export function girdiTutamaci() {
  const t = { EYLEM };
  Object.defineProperties(t, {
    TUS: { get: () => [...TUS], enumerable: true },
    kamYaw: { get: () => kamYaw, enumerable: true },
    kamPitch: { get: () => kamPitch, enumerable: true },
    kamUzak: { get: () => kamUzak, set: kamUzakAyarla, enumerable: true },
    kamUzakHedef: { get: () => kamUzakHedef, set: kamUzakHedefAyarla, enumerable: true },
    sonFare: { get: () => sonBakis, enumerable: true },
    surukle: { get: () => (surukle ? { ...surukle } : null), enumerable: true },
    JOY: { get: () => ({ ...JOY }), enumerable: true },
  });
  return t;
}
