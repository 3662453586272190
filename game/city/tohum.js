// The seeded random source the city is built under. Every client draws the same sequence.
export const TOHUM = 20261204;

/** The page's own random source, kept while the seeded one is in force. */
export let _asilRastgele = null;
let tohumlu = false;

/** Mulberry32: returns a generator of numbers in [0, 1) from a 32-bit seed. */
export function mulberry32(tohum) {
  let t = tohum | 0;
  return function () {
    t = (t + 0x6d2b79f5) | 0;
    let x = Math.imul(t ^ (t >>> 15), t | 1);
    x = ((x + Math.imul(x ^ (x >>> 7), x | 61)) | 0) ^ x;
    return ((x ^ (x >>> 14)) >>> 0) / 4294967296;
  };
}

/** Replaces the page's random source (and with it every `rnd`) by the seeded generator. */
export function tohumluRastgeleKur() {
  if (!tohumlu) _asilRastgele = Math.random;
  Math.random = mulberry32(TOHUM);
  tohumlu = true;
}

/** Ends the seeded window: the page draws from its true random source again. */
export function asilRastgeleGeriKoy() {
  if (!tohumlu) return;
  Math.random = _asilRastgele;
  tohumlu = false;
}
