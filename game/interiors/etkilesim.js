// Door and service hints, and the use key.

/** Door and room-point hints (every 0.12 s). */
export function etkilesimGuncelle(dt) {
  void dt;
}

/** Uses the door or service point at hand; true when there was one. */
export function etkiles() {
  return false;
}
