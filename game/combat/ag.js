// Web throws and cocoons.

/** Throws a web toward the crosshair (E). */
export function agAt() {}

/** Moves the webs in flight. */
export function agGuncelle(dt) {
  void dt;
}

/** What the crosshair points at within `menzil` metres: { nokta, dus } or null. */
export function nisanHedef(menzil) {
  void menzil;
  return null;
}
