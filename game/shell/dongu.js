import { $, DOKUN } from './yardimci.js';
import { cizer, sahne, kamera, gunes, gokKure, pikselOran, pikselOranAyarla } from './sahne.js';

// The frame loop, the start of a game, pause and resume, the catch-up after a
// hidden page, and the one-way quality ladder.

export let basladi = false;
export let duraklat = false;
export let onceki = performance.now();
export let gizlenme = 0;
export let fpsKare = 0;
export let fpsZaman = 0;
export let kalite = 2;
export let miniZaman = 0;

/** Set by the tower's antenna once the city dressing exists; blinked here. */
let antenIsik = null;
export function antenIsikBagla(isik) {
  antenIsik = isik;
}

const ADIM_SINIRI = 0.033;

export function dongu(s) {
  const dt = Math.min(ADIM_SINIRI, (s - onceki) / 1000);
  onceki = s;

  fpsKare += 1;
  fpsZaman += dt;
  if (fpsZaman > 2.5) {
    const fps = fpsKare / fpsZaman;
    fpsKare = 0;
    fpsZaman = 0;
    kaliteMerdiveni(fps);
  }

  if (basladi && !duraklat) {
    // The game steps slot in here, in order, as their subsystems land.
  } else {
    yorunge(s);
  }

  if (antenIsik) antenIsik.visible = Math.floor(s / 600) % 2 === 0;

  cizer.render(sahne, kamera);
  requestAnimationFrame(dongu);
}

/** Idle view: one radian every 9 s around the city centre. */
function yorunge(s) {
  const u = s / 9000;
  kamera.position.set(260 * Math.sin(u), 150, 260 * Math.cos(u));
  kamera.lookAt(0, 60, 0);
  gokKure.position.copy(kamera.position);
}

/** One step at most per measurement window, never back up. */
export function kaliteMerdiveni(fps) {
  if (!basladi) return;
  if (fps < 32 && kalite === 0 && gunes.castShadow) {
    gunes.castShadow = false;
  }
  if (fps < 40 && kalite > 0) {
    kalite -= 1;
    if (kalite === 1) {
      pikselOranAyarla(Math.min(pikselOran, 1));
    } else {
      pikselOranAyarla(0.8);
      gunes.shadow.mapSize.set(1024, 1024);
      if (gunes.shadow.map) {
        gunes.shadow.map.dispose();
        gunes.shadow.map = null;
      }
    }
  }
}

export function duraklatAc() {
  if (!basladi || duraklat) return;
  duraklat = true;
  $('durdu').hidden = false;
  girdiTemizle();
  sesDuraklat();
}

export function duraklatKapat() {
  if (!duraklat) return;
  duraklat = false;
  $('durdu').hidden = true;
  onceki = performance.now();
  sesSurdur();
}

// Held keys and the rope button belong to input; sound to the audio subsystem.
// Until they exist these do nothing.
function girdiTemizle() {}
function sesDuraklat() {}
function sesSurdur() {}

/** Page hidden: remember when, then pause. Page shown: simulate the fall that happened meanwhile. */
function gorunurlukDegisti() {
  if (document.hidden) {
    if (!basladi) return;
    gizlenme = performance.now();
    duraklatAc();
    return;
  }
  if (!basladi || !gizlenme) return;
  let kalan = Math.min(10, (performance.now() - gizlenme) / 1000);
  gizlenme = 0;
  girdiTemizle();
  yakalama(kalan);
}

/** Catch-up physics: only the hero's movement runs, at most 10 s of it. */
function yakalama(kalan) {
  // Movement is not in the game yet; once it is, the rope is released and the
  // fall is stepped here until the hero stands or clings.
  void kalan;
}

export function duraklatmaOlaylari() {
  document.addEventListener('visibilitychange', gorunurlukDegisti);
  addEventListener('blur', () => {
    if (!DOKUN) duraklatAc();
  });
  $('durdu').addEventListener('click', duraklatKapat);
}

export function oyunuBaslat(kayit) {
  if (basladi) return;
  document.body.classList.add('oyunda');
  const giris = $('giris');
  if (giris) giris.remove();
  for (const id of ['ust', 'sag', 'nisan']) {
    const el = $(id);
    if (el) el.hidden = false;
  }
  basladi = true;
  void kayit;
}

export function ilkKare() {
  requestAnimationFrame(dongu);
}
