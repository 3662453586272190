// The player's name: shown on the start screen, stored between visits, sent when joining.
import { metinOku, yaz } from '../temel/depo.js';

export const AD_ANAHTAR = 'zirpa-ad';
const EN_UZUN = 16;
// Digits, ASCII and Turkish letters, space, underscore and hyphen.
const IZINSIZ = /[^0-9A-Za-zÇĞİÖŞÜçğıöşü _-]/g;

export let oyuncuAdi = '';

/** The name as the game accepts it: allowed characters only, outer spaces trimmed, at most 16 long. */
export function adTemizle(metin) {
  return String(metin ?? '')
    .replace(IZINSIZ, '')
    .trim()
    .slice(0, EN_UZUN)
    .trim();
}


/** At load: the stored name, or "Kahraman" and a number from 100 to 999. */
export function adYukle() {
  oyuncuAdi = 'Kahraman' + (100 + Math.floor(Math.random() * 900));
  const kayitli = adTemizle(metinOku(AD_ANAHTAR).deger);
  if (kayitli) oyuncuAdi = kayitli;
  return oyuncuAdi;
}

/** Takes the typed name (the earlier one stays when nothing usable is left) and stores it. */
export function adAyarla(metin) {
  const temiz = adTemizle(metin);
  if (temiz) oyuncuAdi = temiz;
  // Storage may be full or blocked; the name then lasts for this page only.
  yaz(AD_ANAHTAR, oyuncuAdi);
  return oyuncuAdi;
}
