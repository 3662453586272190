// The one door to the browser's per-origin storage. Every read and write reports how it went and
// never throws: a missing, corrupt or refused value gives the caller's defaults.

let depo = null;
let depoVerildi = false;

/** Replaces the backing store (an object with getItem/setItem/removeItem); without one, the page's own. */
export function depoAyarla(yeni) {
  depo = yeni || null;
  depoVerildi = !!yeni;
}

function arka() {
  if (depoVerildi) return depo;
  // Reading `localStorage` itself throws where storage is switched off.
  return globalThis.localStorage;
}

/** The stored text under `anahtar`: { tamam, deger } with deger null when nothing is stored or reading failed. */
export function metinOku(anahtar) {
  try {
    const s = arka();
    if (!s) return { tamam: false, deger: null };
    const deger = s.getItem(anahtar);
    return { tamam: true, deger: typeof deger === 'string' ? deger : null };
  } catch {
    return { tamam: false, deger: null };
  }
}

/** The stored JSON value under `anahtar`: { tamam, deger } with deger undefined when missing, unreadable or unparsable. */
export function jsonOku(anahtar) {
  const m = metinOku(anahtar);
  if (m.deger === null) return { tamam: m.tamam, deger: undefined };
  try {
    return { tamam: true, deger: JSON.parse(m.deger) };
  } catch {
    return { tamam: false, deger: undefined };
  }
}

/** Stores `deger` (text as it is, anything else as JSON); true when the store took it. */
export function yaz(anahtar, deger) {
  try {
    const s = arka();
    if (!s) return false;
    const metin = typeof deger === 'string' ? deger : JSON.stringify(deger);
    if (typeof metin !== 'string') return false;
    s.setItem(anahtar, metin);
    return true;
  } catch {
    return false;
  }
}

/** Removes the value under `anahtar`; true when the store did. */
export function sil(anahtar) {
  try {
    const s = arka();
    if (!s) return false;
    s.removeItem(anahtar);
    return true;
  } catch {
    return false;
  }
}
