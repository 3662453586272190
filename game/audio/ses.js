// The live sound graph: opened once at the start of the game, then cues, the listener,
// the ambience loops and pause. Without a context every call here returns at once.
import { Vector3 } from 'three';
import { kamera } from '../temel/sahne.js';
import { grafKur, cikisKur } from './kurulum.js';
import { ipucuCal } from './tablo.js';
import { ayarKazanci } from './ayar.js';

export let SES = null;
export let GURULTU = null;
export let SES_ANA = null;
export let SES_YANKI = null;
export let RUZGAR = null;
export let ORTAM = null;
/** The player's volume, after the compressor. */
export let SES_SEVIYE = null;
/** How many times each cue has sounded, for the debug handle and the benchmark. */
export const SES_SAYAC = {};

let GRAF = null;
let denendi = false;
const YON = new Vector3();

/** A looping noise layer: buffer -> filter -> gain (silent until the ambience raises it). */
function tekrarKur(c, tampon, tip, frekans, q, hedef) {
  const s = c.createBufferSource();
  s.buffer = tampon;
  s.loop = true;
  const f = c.createBiquadFilter();
  f.type = tip;
  f.frequency.value = frekans;
  f.Q.value = q;
  const g = c.createGain();
  g.gain.value = 0;
  s.connect(f);
  f.connect(g);
  g.connect(hedef);
  s.start();
  return { s, f, g };
}

/**
 * Opens the sound on the first call (the start button's press is the gesture browsers
 * want); later calls resume a suspended context. A refusal leaves the game silent for good.
 */
export function sesAc() {
  if (SES) {
    sesSurdur();
    return;
  }
  if (denendi) return;
  denendi = true;
  let c = null;
  try {
    const Baglam = window.AudioContext || window.webkitAudioContext;
    c = new Baglam();
    const seviye = c.createGain();
    seviye.gain.value = ayarKazanci();
    seviye.connect(c.destination);
    const g = grafKur(c, seviye);
    // Crowd cues play from recorded takes on the live graph, through chains kept near where they
    // last sounded as seen from the listener.
    g.kayitlar = new Map();
    g.dinleyici = DINLEYICI;
    const gr = g.gurultu;
    const ruzgar = tekrarKur(c, gr.pembe, 'bandpass', 500, 0.6, g.ana);
    ruzgar.ust = tekrarKur(c, gr.beyaz, 'highpass', 4000, 0.7, g.ana);
    const ortam = {
      sehir: tekrarKur(c, gr.kahve, 'lowpass', 260, 0.7, g.ana),
      ic: tekrarKur(c, gr.pembe, 'lowpass', 400, 0.7, g.ana),
      ugul: c.createGain(),
    };
    const hum = c.createOscillator();
    hum.type = 'triangle';
    hum.frequency.value = 58;
    ortam.ugul.gain.value = 0;
    hum.connect(ortam.ugul);
    ortam.ugul.connect(g.ana);
    hum.start();

    if (c.listener.upX) {
      c.listener.upX.value = 0;
      c.listener.upY.value = 1;
      c.listener.upZ.value = 0;
    }

    GRAF = g;
    SES = c;
    GURULTU = gr;
    SES_ANA = g.ana;
    SES_YANKI = g.yanki;
    RUZGAR = ruzgar;
    ORTAM = ortam;
    SES_SEVIYE = seviye;
    sesSurdur();
  } catch (e) {
    try {
      if (c) c.close().catch(() => {});
    } catch (e2) {
      // Nothing more to free.
    }
    SES = GRAF = GURULTU = SES_ANA = SES_YANKI = RUZGAR = ORTAM = SES_SEVIYE = null;
  }
}

/**
 * Plays cue `tur`, from the 3D point `konum` when given. Unknown names play nothing. `kendi` marks
 * the hero's own blow: a crowd's cue that is never held back.
 */
export function ses(tur, konum, kendi = false) {
  if (!GRAF) return;
  try {
    if (ipucuCal(GRAF, tur, konum, kendi)) SES_SAYAC[tur] = (SES_SAYAC[tur] || 0) + 1;
  } catch (e) {
    // A cue that cannot be built is skipped; the game goes on.
  }
}

/** The input of one cue's output chain on the live graph, or null without sound. */
export function sesCikis(konum, yanki = 0.25, hacim = 1) {
  return GRAF ? cikisKur(GRAF, konum, yanki, hacim) : null;
}

// What the listener was last given: x, y, z, then the facing; setting a parameter costs more
// than comparing it.
const DINLEYICI = [NaN, NaN, NaN, NaN, NaN, NaN];

function dinleyiciAyarla(l, i, ad, deger) {
  if (DINLEYICI[i] === deger) return;
  DINLEYICI[i] = deger;
  l[ad].value = deger;
}

/** The listener at the camera, facing where it looks, up +y. */
export function sesDinleyici() {
  if (!SES || !kamera) return;
  const l = SES.listener;
  const p = kamera.position;
  kamera.getWorldDirection(YON);
  if (l.positionX) {
    dinleyiciAyarla(l, 0, 'positionX', p.x);
    dinleyiciAyarla(l, 1, 'positionY', p.y);
    dinleyiciAyarla(l, 2, 'positionZ', p.z);
    dinleyiciAyarla(l, 3, 'forwardX', YON.x);
    dinleyiciAyarla(l, 4, 'forwardY', YON.y);
    dinleyiciAyarla(l, 5, 'forwardZ', YON.z);
  } else {
    l.setPosition(p.x, p.y, p.z);
    l.setOrientation(YON.x, YON.y, YON.z, 0, 1, 0);
  }
}

/** Pause: suspend a running context. */
export function sesDuraklat() {
  if (SES && SES.state === 'running') SES.suspend().catch(() => {});
}

/** Unpause (and the start): resume a suspended context. */
export function sesSurdur() {
  if (SES && SES.state === 'suspended') SES.resume().catch(() => {});
}

/** Applies the player's volume and mute to the live graph. */
export function sesSeviyeUygula() {
  if (!SES_SEVIYE) return;
  const p = SES_SEVIYE.gain;
  p.cancelScheduledValues(SES.currentTime);
  p.setTargetAtTime(ayarKazanci(), SES.currentTime, 0.02);
}
