// The thief's van.

/** The van record while a chase is on, else null. */
export let araba = null;

export function arabaGuncelle(dt) {
  void dt;
}
