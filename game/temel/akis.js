import { $ } from './yardimci.js';

// The event feed in the bottom-left corner: at most five lines, each gone 6 s after it came.
const EN_COK = 5;
const OMUR = 6000;

export function akisEkle(metin) {
  const akis = $('akis');
  const satir = document.createElement('div');
  satir.textContent = String(metin);
  akis.append(satir);
  while (akis.children.length > EN_COK) akis.firstElementChild.remove();
  setTimeout(() => satir.remove(), OMUR);
}
