// The one clock for input moments and timed rules of movement and the camera (rope re-attach,
// last look input). Tests replace it to step time by hand.

let saatFn = () => performance.now();

/** The page clock in ms. */
export function simdi() {
  return saatFn();
}

/** Replaces the clock (a function returning ms); without an argument the page clock comes back. */
export function saatAyarla(fn) {
  saatFn = fn || (() => performance.now());
}
