import { $ } from './yardimci.js';

// The score. Every part that awards points calls puanEkle.
export let PUAN = 0;

/** A whole number with Turkish thousands grouping: 12345 -> "12.345". */
export function puanYazi(n) {
  return Math.trunc(n).toLocaleString('tr-TR');
}

function goster() {
  const el = $('puan');
  if (el) el.textContent = puanYazi(PUAN);
}

export function puanEkle(n) {
  PUAN += n;
  goster();
}

/** Resuming from a save sets the score outright. */
export function puanAyarla(n) {
  PUAN = n;
  goster();
}
