import { metinOku, yaz } from '../temel/depo.js';
// The player's master volume and mute, kept in storage. Storage failures are ignored.

export const SES_AYAR_ANAHTAR = 'zirpa-ses';

/** The one settings record: `hacim` 0..1, `sessiz` muted. */
export const SES_AYAR = { hacim: 1, sessiz: false };

/** Reads a stored text; anything unreadable falls back to full volume, not muted. */
export function ayarCoz(metin) {
  const a = { hacim: 1, sessiz: false };
  let o = null;
  try {
    o = JSON.parse(metin);
  } catch (e) {
    return a;
  }
  if (!o || typeof o !== 'object') return a;
  if (typeof o.hacim === 'number' && Number.isFinite(o.hacim)) a.hacim = Math.max(0, Math.min(1, o.hacim));
  if (typeof o.sessiz === 'boolean') a.sessiz = o.sessiz;
  return a;
}

/** The gain the player's settings ask for. */
export function ayarKazanci() {
  return SES_AYAR.sessiz ? 0 : SES_AYAR.hacim;
}

export function ayarYukle() {
  Object.assign(SES_AYAR, ayarCoz(metinOku(SES_AYAR_ANAHTAR).deger));
}

// Storage full or refused: the setting still holds for this page.
function kaydet() {
  yaz(SES_AYAR_ANAHTAR, SES_AYAR);
}

/** Sets the volume (0..1); moving it up from silence also unmutes. */
export function hacimAyarla(h) {
  const y = Number.isFinite(h) ? Math.max(0, Math.min(1, h)) : SES_AYAR.hacim;
  SES_AYAR.hacim = y;
  if (y > 0) SES_AYAR.sessiz = false;
  kaydet();
}

export function sessizDegistir() {
  SES_AYAR.sessiz = !SES_AYAR.sessiz;
  kaydet();
}
