// Page-level helpers shared by every subsystem.

/** Page element by id. */
export const $ = (id) => document.getElementById(id);

/** Touch device flag, decided once at load by `dokunKur`. */
export let DOKUN = false;

export function dokunKur() {
  const kaba = typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches;
  DOKUN = kaba || 'ontouchstart' in window;
  if (DOKUN) document.body.classList.add('dokunmatik');
}

/** Uniform number in [a, b) from the page's current random source (seeded while the city is built). */
export function rnd(a, b) {
  return a + Math.random() * (b - a);
}

/** v clamped into [a, b]. */
export function sinir(v, a, b) {
  return Math.max(a, Math.min(b, v));
}
