// Sign lettering rules, kept free of the canvas so they can be checked anywhere.
export const TABELA_EN = 512;
export const TABELA_BOY = 128;
export const YAZI_GENISLIGI = 470;
export const YAZI_AILESI = 'Barlow, "Arial Narrow", sans-serif';
const ILK_PUNTO = 64;
const PUNTO_ADIMI = 4;

/**
 * The sign text: the type name upper-cased by the locale-free mapping, so "Kahvecisi"
 * becomes "KAHVECISI" (dotless I) whatever language the browser runs in.
 */
export function tabelaMetni(ad) {
  return String(ad).toUpperCase();
}

export function yaziFontu(punto) {
  return `700 ${punto}px ${YAZI_AILESI}`;
}

/**
 * Font size for a text: 64 px, smaller in 4 px steps while `olc(punto)` (the measured width)
 * is wider than the sign allows. Never below one step, so a hopeless text cannot loop forever.
 */
export function puntoSec(olc) {
  let punto = ILK_PUNTO;
  while (punto > PUNTO_ADIMI && olc(punto) > YAZI_GENISLIGI) punto -= PUNTO_ADIMI;
  return punto;
}
