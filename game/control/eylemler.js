// One-shot actions that input triggers but other subsystems own.
// Each entry does nothing until its subsystem registers the real function with `eylemBagla`;
// every registered action checks for itself whether the game has started.

const bos = () => {};

export const EYLEM = {
  zipla: bos, // jump (movement)
  ipBirak: bos, // rope release (movement); input has already let go of the rope button
  vur: bos, // strike
  agAt: bos, // web throw
  ipCek: bos, // rope pull
  sokDalgasi: bos, // shockwave
  etkiles: () => false, // use a door or a service; true when there was something to use
  kisiDegistir: bos, // first / third person (camera)
  birinciKisiMi: () => false, // the camera's first-person flag
  duraklatDegistir: bos, // pause on and off (the frame loop)
};

/** A subsystem hands in its function for an entry of the table. */
export function eylemBagla(ad, fn) {
  if (!(ad in EYLEM)) throw new Error(`unknown action ${ad}`);
  EYLEM[ad] = fn;
}
