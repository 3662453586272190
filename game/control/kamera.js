import { Vector3 } from 'three';
import { K } from '../characters/kahraman.js';
import { kamera, gokKure, gunes } from '../temel/sahne.js';
import { bildir } from '../temel/bildirim.js';
import { yakinBinalar, kutuIcinde } from '../city/sorgular.js';
import { simdi } from './saat.js';
import { AYAR } from './ayarlar.js';
import { aciSar } from '../temel/sayi.js';
import { IC, ICO, IC_YUKSEK } from '../interiors/icDurum.js';

// The game camera: over the right shoulder, pulled back and widened with speed, turning
// behind the travel by itself when left alone, kept out of buildings; or the hero's eyes.

/** First person: the camera at the hero's eyes, the figure hidden. */
export let birinciKisi = false;
/** Snap: the next camera step places the camera at once instead of gliding. */
export let kamAtla = false;

export function kamAtlaAyarla(v) {
  kamAtla = !!v;
}

/** Camera heading and pitch; input turns them, the camera follows the travel when left alone. */
export let kamYaw = Math.PI;
export let kamPitch = 0.22;
export const UZAK_MIN = 3.5;
export const UZAK_MAX = 30;
/** Distance after load and when leaving first person from too close. */
export const UZAK_VARSAYILAN = 8.5;
/** Camera distance now; it moves toward `kamUzakHedef`, which zoom input sets. */
export let kamUzak = UZAK_VARSAYILAN;
export let kamUzakHedef = UZAK_VARSAYILAN;
/** Page-clock time of the last look input, ms. */
export let sonBakis = 0;

export function kamYawAyarla(v) {
  kamYaw = v;
}
export function kamPitchAyarla(v) {
  kamPitch = v;
}
export function kamUzakAyarla(v) {
  kamUzak = v;
}
export function kamUzakHedefAyarla(v) {
  kamUzakHedef = Math.max(UZAK_MIN, Math.min(UZAK_MAX, v));
}

/** Look input: turns the view, pitch kept in [enAlt, enUst]; `say` marks it as the last look input. */
export function bakisCevir(dYaw, dPitch, enAlt, enUst, say) {
  kamYaw += dYaw;
  kamPitch = Math.max(enAlt, Math.min(enUst, kamPitch + dPitch));
  if (say) sonBakis = simdi();
}

const DONUS_BEKLE = 700; // ms after the last look input before the camera turns by itself
const DONUS_HIZ = 7;
const DONUS_ACI = 2.4;
const EN_ALCAK = 0.6;

const SAG = new Vector3();
const PIVOT = new Vector3();
const ARKA = new Vector3();
const W = new Vector3();
const HEDEF = new Vector3();
const GOZ = new Vector3();


/** One camera step, after movement and the figure; `kam` is the page's camera unless given. */
export function kameraGuncelle(dt, kam = kamera) {
  if (!kam) return;
  const p = K.p;
  const v = K.v;
  const s = v.length();
  const yatay = Math.hypot(v.x, v.z);

  // Turn in behind the travel, unless the player looked around lately or runs at the camera.
  if (simdi() - sonBakis > DONUS_BEKLE && yatay > DONUS_HIZ && !K.duvar) {
    const f = aciSar(Math.atan2(v.x, v.z) + Math.PI - kamYaw);
    if (Math.abs(f) < DONUS_ACI) kamYaw += f * Math.min(1, dt * (K.ip ? 1.4 : 2));
  }

  kamUzak += (kamUzakHedef - kamUzak) * Math.min(1, 8 * dt);
  const d = kamUzak + Math.min(6, 0.08 * s);

  const sy = Math.sin(kamYaw);
  const cy = Math.cos(kamYaw);
  const cp = Math.cos(kamPitch);
  SAG.set(cy, 0, -sy);
  PIVOT.set(p.x, p.y + 2.5, p.z).addScaledVector(SAG, 1.25);
  ARKA.set(sy * cp, Math.sin(kamPitch), cy * cp);
  W.copy(PIVOT).addScaledVector(ARKA, d);

  // A building in the way pulls the camera in, once per frame.
  for (const b of yakinBinalar(W, 1)) {
    if (kutuIcinde(W, b, 0.5)) {
      W.lerp(PIVOT, 0.6);
      break;
    }
  }

  if (IC) {
    W.x = Math.max(ICO.x - IC.W / 2 + 0.6, Math.min(ICO.x + IC.W / 2 - 0.6, W.x));
    W.z = Math.max(ICO.z - IC.D / 2 + 0.6, Math.min(ICO.z + IC.D / 2 - 0.6, W.z));
    W.y = Math.max(0.8, Math.min(IC_YUKSEK - 0.5, W.y));
  }

  if (W.y < EN_ALCAK) W.y = EN_ALCAK;

  if (kamAtla) {
    kam.position.copy(W);
    kamAtla = false;
  } else {
    kam.position.lerp(W, Math.min(1, 10 * dt));
  }

  // Speed widens the view, unless the player asked for reduced motion.
  const itme = AYAR.azHareket ? 0 : Math.min(14, 0.2 * s);
  kam.fov += (AYAR.gorus + itme - kam.fov) * Math.min(1, 3 * dt);
  kam.updateProjectionMatrix();

  if (K.model) K.model.visible = !birinciKisi;

  if (!birinciKisi) {
    kam.lookAt(HEDEF.copy(kam.position).sub(ARKA));
  } else {
    GOZ.set(p.x - 0.25 * sy, p.y + (K.inis > 0 ? 1.1 : 1.62), p.z - 0.25 * cy);
    kam.position.copy(GOZ);
    kam.lookAt(HEDEF.copy(GOZ).sub(ARKA));
  }

  if (gokKure) gokKure.position.copy(kam.position);
  if (gunes) {
    gunes.position.set(p.x - 120, p.y + 160, p.z + 80);
    gunes.target.position.copy(p);
  }
}

/** First person on and off; back in third person a target closer than 4 m goes back to 8.5 m. */
export function kisiDegistir() {
  birinciKisi = !birinciKisi;
  kamAtla = true;
  if (!birinciKisi && kamUzakHedef < 4) kamUzakHedefAyarla(UZAK_VARSAYILAN);
  bildir(birinciKisi ? 'BİRİNCİ ŞAHIS' : 'ÜÇÜNCÜ ŞAHIS', 'V ile değiştir', 900);
}
