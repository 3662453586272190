// Live members for the debug handle: getters that always read the owner's current value.

/** Adds an enumerable getter to `hedef` for every entry of `okuyucular` (name → function). */
export function canliEkle(hedef, okuyucular) {
  for (const [ad, get] of Object.entries(okuyucular)) Object.defineProperty(hedef, ad, { get, enumerable: true });
  return hedef;
}
