// Robberies: the wait, the tip, the robbers inside.

/** The robbery in progress, or null. */
export let SOYGUN = null;

export function soygunGuncelle(dt) {
  void dt;
}
