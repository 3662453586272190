// Pure number helpers shared by every subsystem; no page access, so node's tests import them freely.

/** Uniform number in [a, b) from the page's current random source (seeded while the city is built). */
export function rnd(a, b) {
  return a + Math.random() * (b - a);
}

/** v clamped into [a, b]. */
export function sinir(v, a, b) {
  return Math.max(a, Math.min(b, v));
}

/** Angle wrapped into -π..π: the signed turn from one heading to another when given their difference. */
export function aciSar(a) {
  a = (a + Math.PI) % (2 * Math.PI);
  if (a < 0) a += 2 * Math.PI;
  return a - Math.PI;
}
