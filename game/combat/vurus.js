// Strikes, rope pull and the shockwave.

/** Strike (F, R, 1). */
export function vur() {}

/** Rope pull (Q, 3). */
export function ipCek() {}

/** Shockwave (G, 4). */
export function sokDalgasi() {}

/** Grows and fades the shockwave rings. */
export function dalgaGuncelle(dt) {
  void dt;
}
