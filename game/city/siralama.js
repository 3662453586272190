// A merge sort of our own. The billboard shuffle sorts with a comparison that draws a random
// value, so the result must depend only on the comparisons' answers: no engine's sort, whose
// comparison pattern differs between browsers, and nothing that breaks when the answers
// contradict each other (a merge sort always ends with every element once, whatever it is told).

/**
 * Returns a new list with the elements of `liste` ordered by `karsilastir(a, b)`: a negative or
 * zero answer puts a (the earlier element) first. Top-down, the left half being the smaller one.
 */
export function birlesmeSirala(liste, karsilastir) {
  const a = liste.slice();
  const tampon = new Array(a.length);
  bol(a, tampon, 0, a.length, karsilastir);
  return a;
}

function bol(a, tampon, bas, son, karsilastir) {
  if (son - bas < 2) return;
  const orta = bas + ((son - bas) >> 1);
  bol(a, tampon, bas, orta, karsilastir);
  bol(a, tampon, orta, son, karsilastir);
  let i = bas;
  let j = orta;
  let k = bas;
  while (i < orta && j < son) tampon[k++] = karsilastir(a[i], a[j]) <= 0 ? a[i++] : a[j++];
  while (i < orta) tampon[k++] = a[i++];
  while (j < son) tampon[k++] = a[j++];
  for (k = bas; k < son; k++) a[k] = tampon[k];
}

/** The shuffle's comparison: one value of the page's random source per call. */
export function rastgeleKarsilastir() {
  return Math.random() - 0.5;
}
