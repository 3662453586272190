// How long one frame's game step lasts.

/** The longest step a frame may take: a slow or stalled frame never tunnels the hero through a wall. */
export const ADIM_SINIRI = 0.033;

/**
 * Seconds between two frame stamps (milliseconds), clamped to [0, ADIM_SINIRI]. A frame stamped
 * before the moment of an unpause (the browser stamps frames at their start) gives 0, never a
 * step backwards in time.
 */
export function adimSuresi(simdi, onceki) {
  const dt = (simdi - onceki) / 1000;
  if (!(dt > 0)) return 0;
  return Math.min(ADIM_SINIRI, dt);
}
