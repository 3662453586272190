// The frame-rate window the quality ladder reads.
//
// A window closes once more than 2.5 s of clamped frame time are counted, and reads frames over
// that time. Clamped steps cannot read below 1 / 0.033 ≈ 30.3 frames a second, and at one or two
// frames a second such a window would take a minute: so the real time is counted beside it, and
// once 2.5 s of it have passed at a real rate below 30, the window closes on the real rate. At 30
// and above the clamped window decides alone, as it always did.

export const OLCUM_PENCERESI = 2.5; // s per window
export const GERCEK_OLCUM_FPS = 30; // below this the window is measured in real time

export function olcumYap() {
  return { kare: 0, zaman: 0, gercek: 0 };
}

export function olcumSifirla(o) {
  o.kare = 0;
  o.zaman = 0;
  o.gercek = 0;
}

/**
 * Counts one frame: `dt` its clamped step, `gercek` its real length (both in seconds). Returns the
 * frame rate when this frame closes the window (the counters start again), otherwise 0.
 */
export function olcumEkle(o, dt, gercek) {
  o.kare += 1;
  o.zaman += dt;
  o.gercek += gercek > dt ? gercek : dt;
  let fps = 0;
  if (o.zaman > OLCUM_PENCERESI) fps = o.kare / o.zaman;
  // (A steady 30 summed up in floating point may read a hair below it: it counts as 30.)
  else if (o.gercek > OLCUM_PENCERESI && o.kare / o.gercek < GERCEK_OLCUM_FPS - 1e-6) fps = o.kare / o.gercek;
  else return 0;
  olcumSifirla(o);
  return fps;
}
