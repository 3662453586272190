// Strike, combo, rope-flash and power state. The figure step and the HUD read it; the strikes,
// webs and rooms write it through the functions below.
import { K, ipCizgi } from '../characters/kahraman.js';

/** How long the striking arm swings, the window for the next combo step, the pull's rope flash. */
export const VURUS_SURE = 0.22;
export const KOMBO_PENCERE = 0.9;
export const KOMBO_ADIM = 3;
export const IP_FLASH_SURE = 0.25;
/** Power: the most, what a new game starts with, what comes back each second. */
export const GUC_TAM = 100;
export const GUC_BASLANGIC = 30;
export const GUC_YENILEME = 2.5;

/** Seconds left of the striking arm's swing. */
export let vurusAnim = 0;
/** Step of the last strike in the combo (0 when none runs) and the seconds left to continue it. */
export let kombo = 0;
export let komboSure = 0;
/** Seconds left of the short rope flash after a pull. */
export let geciciIpSure = 0;
/** Power, 0..100. */
export let GUC = 0;
/** Counts our shockwaves; the presence message carries it so other players see the ring. */
export let efekt = 0;

/** A strike starts: the arm swings and the combo goes one step on (1, 2, 3, 1, ...). Returns the step. */
export function komboIlerle() {
  vurusAnim = VURUS_SURE;
  komboSure = KOMBO_PENCERE;
  kombo = (kombo % KOMBO_ADIM) + 1;
  return kombo;
}

export function gucEkle(n) {
  GUC = Math.max(0, Math.min(GUC_TAM, GUC + n));
}

export function gucAyarla(n) {
  GUC = Math.max(0, Math.min(GUC_TAM, n));
}

export function efektArttir() {
  efekt += 1;
}

/** The rope line from the hero to p for a moment (a pull), unless he hangs on his own rope. */
export function geciciIp(p) {
  geciciIpSure = IP_FLASH_SURE;
  if (!ipCizgi) return;
  const konum = ipCizgi.geometry.attributes.position;
  konum.setXYZ(0, K.p.x, K.p.y + 1.8, K.p.z);
  konum.setXYZ(1, p.x, p.y + 1.2, p.z);
  konum.needsUpdate = true;
  ipCizgi.visible = true;
}

/** The strike and combo timers and the rope flash, once per game update. */
export function vurusZamanGuncelle(dt) {
  if (vurusAnim > 0) vurusAnim -= dt;
  komboSure -= dt;
  if (komboSure < 0) kombo = 0;
  if (geciciIpSure > 0) {
    geciciIpSure -= dt;
    if (geciciIpSure <= 0 && !K.ip && ipCizgi) ipCizgi.visible = false;
  }
}

/** Power comes back at 2.5 a second. */
export function gucYenile(dt) {
  GUC = Math.min(GUC_TAM, GUC + GUC_YENILEME * dt);
}
