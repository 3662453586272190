// The rooftop gang: the live list of gang members and their per-frame step.

/** Live gang members (rooftop gang, siege waves, robbers, the hostage's guards). */
export const DUSMAN = [];

/** A member that can still act and be aimed at: not down, not webbed, not out of health. */
export function aktif(d) {
  return d.durum !== 'yerde' && !d.agli && d.can > 0;
}

/** Per-frame step of every gang member. */
export function dusmanGuncelle(dt) {
  void dt;
}
