// Strike, combo, rope-flash and power state. The figure step and the HUD read it; the strikes,
// webs and rooms write it through the functions below.
import { K, ipCizgi } from '../characters/kahraman.js';

/** Seconds left of the striking arm's swing. */
export let vurusAnim = 0;
/** Strikes in the current combo and the seconds left to continue it. */
export let kombo = 0;
export let komboSure = 0;
/** Seconds left of the short rope flash after a pull. */
export let geciciIpSure = 0;
/** Power, 0..100. */
export let GUC = 0;

export function gucEkle(n) {
  GUC = Math.max(0, Math.min(100, GUC + n));
}

export function gucAyarla(n) {
  GUC = Math.max(0, Math.min(100, n));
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
  GUC = Math.min(100, GUC + 2.5 * dt);
}
