// Page helpers: element lookup and the touch flag. The pure number helpers live in sayi.js;
// they are passed on here for callers that still take them from this module.
export { rnd, sinir } from './sayi.js';

/** Page element by id. */
export const $ = (id) => document.getElementById(id);

/** Touch device flag, decided once at load by `dokunKur`. */
export let DOKUN = false;

export function dokunKur() {
  const kaba = typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches;
  DOKUN = kaba || 'ontouchstart' in window;
  if (DOKUN) document.body.classList.add('dokunmatik');
}

const YAZISIZ_GIRDI = new Set(['button', 'checkbox', 'radio', 'range', 'color', 'file', 'submit', 'reset', 'image']);

/** A field the player types into: keys typed there never reach the game. */
export function metinAlani(el) {
  if (!el || !el.tagName) return false;
  if (el.isContentEditable || el.tagName === 'TEXTAREA') return true;
  return el.tagName === 'INPUT' && !YAZISIZ_GIRDI.has(String(el.type).toLowerCase());
}
