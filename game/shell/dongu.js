import { $, DOKUN } from '../temel/yardimci.js';
import { cizer, sahne, kamera, gunes, gokKure, pikselOran, pikselOranAyarla, golgeAcik, golgeAyarla } from '../temel/sahne.js';
import { olcumYap, olcumEkle } from './kareOlcumu.js';
import { kareBaslasin, kareBasladi, resimGonderildi, grafikBostayken } from './kareTemposu.js';
import { sahneyiYukle } from './isitma.js';
import { hud } from './hud.js';
import { adAyarla } from '../online/oyuncu-adi.js';
import { girdiTemizle } from '../control/girdi.js';
import { K, kahramanYenile } from '../characters/kahraman.js';
import { kalabalikGuncelle } from '../characters/kalabalik.js';
import { hareket } from '../control/hareket.js';
import { ipBirak } from '../control/ip.js';
import { modelGuncelle } from '../control/model.js';
import { kameraGuncelle, kamAtlaAyarla } from '../control/kamera.js';
import { sesAc, sesDuraklat as sesiDuraklat, sesSurdur as sesiSurdur } from '../audio/ses.js';
import { sesOrtamGuncelle } from '../audio/ortam.js';
import { sehirGuncelle } from '../city/sokakHayati.js';
import { parcaGorunurluk, menzilCarpaniAyarla } from '../city/parcalar.js';
import { ADIM_SINIRI, adimSuresi } from '../temel/adim.js';
import { kolGuncelle } from '../control/oyunKolu.js';
import { eylemBagla } from '../control/eylemler.js';
import { AYAR } from '../control/ayarlar.js';
import { basladi, duraklat, basladiAyarla, duraklatAyarla } from '../temel/oyunDurumu.js';
import { kayitGuncelle, kayittanDevam } from './kayit.js';
import { dusmanGuncelle } from '../combat/dusman.js';
import { agGuncelle } from '../combat/ag.js';
import { dalgaGuncelle } from '../combat/vurus.js';
import { vurusZamanGuncelle, gucYenile } from '../combat/vurusDurum.js';
import { mermiGuncelle, canYenile } from '../combat/hasar.js';
import { arabaGuncelle } from '../missions/araba.js';
import { gorevGuncelle, gorevBasla } from '../missions/gorev.js';
import { miniGuncelle } from '../missions/mini.js';
import { soygunGuncelle } from '../interiors/soygun.js';
import { etkilesimGuncelle } from '../interiors/etkilesim.js';
import { bayilmaIsle } from '../interiors/icTemizle.js';
import { NET, netGuncelle } from '../online/net.js';

// The frame loop, the start of a game, pause and resume, the catch-up after a
// hidden page, and the one-way quality ladder.

export let onceki = performance.now();
export let gizlenme = 0;
// The frame-rate window: frames, clamped time and real time counted.
const olcum = olcumYap();
// After the page was hidden, the next frame's real length is the hidden time: it counts as its step.
let gercekAtla = false;
export let kalite = 2;
/** Frames run so far; a frame held for a slow renderer does not count. */
export let kareNo = 0;

/** Set by the tower's antenna once the city dressing exists; blinked here. */
let antenIsik = null;
export function antenIsikBagla(isik) {
  antenIsik = isik;
}

export function dongu(s) {
  // A slow renderer's frame waits for the picture before it to be done.
  if (!kareBaslasin(cizer.getContext(), s)) {
    requestAnimationFrame(dongu);
    return;
  }
  const dt = adimSuresi(s, onceki);
  const gercek = gercekAtla ? dt : (s - onceki) / 1000;
  gercekAtla = false;
  onceki = s;
  kareBasladi(gercek);

  const fps = olcumEkle(olcum, dt, gercek);
  if (fps > 0) kaliteMerdiveni(fps);

  // The gamepad is read on every frame: it works the menus too.
  kolGuncelle(dt);

  // City life and chunk visibility run on every frame, started or not, paused or not.
  sehirGuncelle(dt);
  parcaGorunurluk(dt);

  if (basladi && !duraklat) {
    kayitGuncelle(dt);
    const ist = hareket(dt);
    modelGuncelle(dt, ist);
    oyunGuncelle(dt);
    netGuncelle(dt);
    kameraGuncelle(dt);
    hud();
  } else {
    yorunge(s);
  }

  if (antenIsik) antenIsik.visible = Math.floor(s / 600) % 2 === 0;

  // The next frame is asked for first: a render that fails while the context is lost must not stop the loop.
  requestAnimationFrame(dongu);
  // On the frame after the first, the rest of the scene goes up to the graphics context at once.
  if (kareNo++ === 1) sahneyiYukle();
  try {
    // Every world matrix once a frame, here: the crowd reads its members' joints from them, and the
    // render does not compute them again.
    sahne.updateMatrixWorld();
    // The crowd's bones go up together, after every update has posed them; only members that the
    // view or the sun's shadow box can see are drawn.
    kalabalikGuncelle(kamera, golgeAcik ? gunes : null, true);
    sahne.autoUpdate = false;
    cizer.render(sahne, kamera);
    resimGonderildi(cizer.getContext());
  } catch (e) {
    if (!cizer.getContext().isContextLost()) throw e;
  } finally {
    sahne.autoUpdate = true;
  }
}

/** The game's per-frame step after movement and the figure, in this order. */
export function oyunGuncelle(dt) {
  dusmanGuncelle(dt);
  arabaGuncelle(dt);
  agGuncelle(dt);
  soygunGuncelle(dt);
  etkilesimGuncelle(dt);
  const hedef = gorevGuncelle(dt);
  // Strike animation, combo window and the rope flash.
  vurusZamanGuncelle(dt);
  dalgaGuncelle(dt);
  mermiGuncelle(dt);
  // A bullet that fainted him indoors takes the room down before the camera looks at it.
  bayilmaIsle();
  gucYenile(dt);
  canYenile(dt);
  sesOrtamGuncelle(dt);
  miniGuncelle(dt, hedef, NET.digerleri.values());
}

/** Idle view: one radian every 9 s around the city centre. */
function yorunge(s) {
  const u = s / 9000;
  kamera.position.set(260 * Math.sin(u), 150, 260 * Math.cos(u));
  kamera.lookAt(0, 60, 0);
  gokKure.position.copy(kamera.position);
}

// The quality ladder: the frame rates that step it down, and what the lower steps use.
const GOLGESIZ_FPS = 32; // at step 0, below this the sun's shadow goes off
const ALCAK_FPS = 40; // below this the quality goes one step down
const EN_ALT_FPS = 20; // below this, with step 0's shadow off, one step further
const ORTA_PIKSEL_ORANI = 1;
const ALT_PIKSEL_ORANI = 0.8;
const ALT_GOLGE_HARITASI = 1024;
/** The step below 0: the lowest preset's pixel ratio and draw distances, the shadow off. */
export const EN_ALT = -1;

/** One step at most per measurement window, never back up. */
export function kaliteMerdiveni(fps) {
  if (!basladi || AYAR.kalite !== 'otomatik') return;
  if (kalite === 0 && !golgeAcik && fps < EN_ALT_FPS) {
    // Only a window measured in real time reads below 30.
    kalite = EN_ALT;
    const k = KALITE_AYARLARI.dusuk;
    pikselOranAyarla(Math.min(window.devicePixelRatio || 1, 1) * k.oran);
    menzilCarpaniAyarla(k.menzil);
    return;
  }
  if (fps < GOLGESIZ_FPS && kalite === 0 && golgeAcik) {
    golgeAyarla(false);
  }
  if (fps < ALCAK_FPS && kalite > 0) {
    kalite -= 1;
    if (kalite === 1) {
      pikselOranAyarla(Math.min(pikselOran, ORTA_PIKSEL_ORANI));
    } else {
      pikselOranAyarla(ALT_PIKSEL_ORANI);
      gunes.shadow.mapSize.set(ALT_GOLGE_HARITASI, ALT_GOLGE_HARITASI);
      if (gunes.shadow.map) {
        gunes.shadow.map.dispose();
        gunes.shadow.map = null;
      }
    }
  }
}

export function duraklatAc() {
  if (!basladi || duraklat) return;
  duraklatAyarla(true);
  $('durdu').hidden = false;
  girdiTemizle();
  sesDuraklat();
}

export function duraklatKapat() {
  if (!duraklat) return;
  duraklatAyarla(false);
  $('durdu').hidden = true;
  onceki = performance.now();
  sesSurdur();
}

// Sound belongs to the audio subsystem: suspend on pause, resume on unpause.
function sesDuraklat() {
  sesiDuraklat();
}
function sesSurdur() {
  sesiSurdur();
}

/** Page hidden: remember when, then pause. Page shown: simulate the fall that happened meanwhile. */
function gorunurlukDegisti() {
  if (document.hidden) {
    if (!basladi) return;
    gizlenme = performance.now();
    duraklatAc();
    return;
  }
  // The frame after a hidden spell is no measure of the frame rate.
  gercekAtla = true;
  if (!basladi || !gizlenme) return;
  let kalan = Math.min(10, (performance.now() - gizlenme) / 1000);
  gizlenme = 0;
  girdiTemizle();
  yakalama(kalan);
}

/** Catch-up physics: only the hero's movement runs, at most 10 s of it. */
function yakalama(kalan) {
  if (K.ip) ipBirak();
  while (kalan > 0 && !K.yer && !K.duvar) {
    const adim = Math.min(ADIM_SINIRI, kalan);
    hareket(adim);
    kalan -= adim;
  }
  kamAtlaAyarla(true);
}

/**
 * The graphics quality the player chose: "otomatik" leaves the one-way ladder in charge; the others
 * set the pixel ratio, the shadows and the draw distances outright.
 */
const KALITE_AYARLARI = {
  otomatik: { oran: 1, golge: true, menzil: 1 },
  yuksek: { oran: 1, golge: true, menzil: 1 },
  orta: { oran: 0.8, golge: true, menzil: 0.75 },
  dusuk: { oran: 0.6, golge: false, menzil: 0.5 },
};

export function kaliteUygula() {
  const k = KALITE_AYARLARI[AYAR.kalite];
  if (!k) return;
  // Back to automatic, the ladder starts again from the top.
  if (AYAR.kalite === 'otomatik') kalite = 2;
  // The canvas is resized once the graphics process is idle: behind queued pictures it would wait for them all.
  const oran = Math.min(window.devicePixelRatio || 1, 1) * k.oran;
  grafikBostayken(() => pikselOranAyarla(oran));
  golgeAyarla(k.golge);
  menzilCarpaniAyarla(k.menzil);
}

export function duraklatDegistir() {
  if (duraklat) duraklatKapat();
  else duraklatAc();
}

export function duraklatmaOlaylari() {
  eylemBagla('duraklatDegistir', duraklatDegistir);
  document.addEventListener('visibilitychange', gorunurlukDegisti);
  addEventListener('blur', () => {
    if (!DOKUN) duraklatAc();
  });
  $('durdu').addEventListener('click', duraklatKapat);
}

export function oyunuBaslat(kayit) {
  if (basladi) return;
  // 1. In game: on touch screens this brings up the touch controls.
  document.body.classList.add('oyunda');
  // 2. The typed name, cleaned and stored.
  const ad = $('oyuncu-adi');
  if (ad) adAyarla(ad.value);
  // 3. A costume other than the first gets its own hero figure.
  kahramanYenile();
  // 4. The start screen goes for good.
  const giris = $('giris');
  if (giris) giris.remove();
  // 5. HUD.
  for (const id of ['ust', 'sag', 'nisan']) {
    const el = $(id);
    if (el) el.hidden = false;
  }
  // 6. From the next frame on the game runs.
  basladiAyarla();
  // 7. The sound opens: the start button's press is the gesture browsers ask for.
  sesAc();
  // 8. A save record resumes the game; without one the chain starts at its first mission.
  if (kayit) kayittanDevam(kayit);
  else gorevBasla(0);
}

export function ilkKare() {
  requestAnimationFrame(dongu);
}
