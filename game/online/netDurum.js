// The online state record. net.js runs the steps that change it and passes it on to callers;
// the list, friends and server modules of this folder read and write it here, below net.js.

/**
 * `adres`: the server origin, '' for the page's own origin, null for no server (no requests at all).
 * `nesil` grows whenever the server changes, so a reply from the old one is dropped.
 * `davet`: the address the server gives for others to open, or null.
 */
export const NET = {
  adres: null,
  id: null,
  gizli: null,
  bekle: 0,
  hata: 0,
  gidiyor: false,
  efekt: 0,
  digerleri: new Map(),
  n: 0,
  mesaj: 0,
  mc: 0,
  ilk: true,
  nesil: 0,
  davet: null,
};
