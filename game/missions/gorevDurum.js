// The current mission's number and the events combat reports to it. Combat and rooms write here;
// the mission step reads it, so neither imports the other's logic.

/** The current mission's index into the chain. */
export let GOREV_NO = 0;

export function gorevNoAyarla(n) {
  GOREV_NO = n;
}

/** A combat event for the current mission ("nakavt", "ag", ...). */
export function gorevOlay(tur, d) {
  void tur;
  void d;
}
