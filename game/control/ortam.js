// What movement and the camera ask of the world around them beyond the city:
// the page clock for moments, and the interior hooks.

let saatFn = () => performance.now();

/** The page clock in ms (rope cooldown, last look input). */
export function simdi() {
  return saatFn();
}

/** Replaces the clock (a function returning ms); without an argument the page clock comes back. */
export function saatAyarla(fn) {
  saatFn = fn || (() => performance.now());
}

/**
 * The interior the hero is in, for movement and the camera. Until rooms exist he is always
 * outdoors; the interiors hand in their state and wall clamp with `iceriBagla`.
 *   IC()          the current room or null; the room has its width `W` and depth `D`
 *   ICO()         the far room origin (the room's centre on the floor)
 *   icCarpisma()  keeps the hero inside the room's walls
 *   yukseklik     the room's ceiling height
 */
export const ICERI = {
  IC: () => null,
  ICO: () => null,
  icCarpisma: () => {},
  yukseklik: 7,
};

export function iceriBagla(o) {
  Object.assign(ICERI, o);
}
