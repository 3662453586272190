// The lasting identity: a friend code players tell each other and a secret key that proves it.
// The key goes to the server with the join and nowhere else: never logged, never shown.
import { jsonOku, yaz } from '../temel/depo.js';

export const KIMLIK_ANAHTAR = 'zirpa-kimlik';
export const ALFABE = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
const KOD = /^K[0-9A-Z]{6}$/;
const GIZLI = /^[0-9a-f]{48}$/;

/** A friend code as the server takes it: "K" and six of 0-9, A-Z. */
export function kodGecerli(kod) {
  return typeof kod === 'string' && KOD.test(kod);
}

/** A stored identity is kept only with a valid code and a key of 48 lowercase hex digits. */
export function kimlikGecerli(k) {
  return !!k && typeof k === 'object' && kodGecerli(k.kod) && typeof k.anahtar === 'string' && GIZLI.test(k.anahtar);
}

/** Code and key from 30 random bytes: bytes 0-5 pick the code's letters, 6-29 are the key. */
export function kimlikYap(baytlar) {
  let kod = 'K';
  for (let i = 0; i < 6; i++) kod += ALFABE[baytlar[i] % 32];
  let anahtar = '';
  for (let i = 6; i < 30; i++) anahtar += baytlar[i].toString(16).padStart(2, '0');
  return { kod, anahtar };
}

function rastgeleBaytlar() {
  const b = new Uint8Array(30);
  globalThis.crypto.getRandomValues(b);
  return b;
}

function sakla() {
  // A refused write leaves the identity for this page only.
  yaz(KIMLIK_ANAHTAR, { kod: KIMLIK.kod, anahtar: KIMLIK.anahtar });
}

/** The identity; `yenile` replaces both parts with fresh ones and stores them. */
export const KIMLIK = {
  kod: '',
  anahtar: '',
  yenile() {
    const y = kimlikYap(rastgeleBaytlar());
    KIMLIK.kod = y.kod;
    KIMLIK.anahtar = y.anahtar;
    sakla();
  },
};
// The key must not leak through a JSON dump or a log of the record.
Object.defineProperty(KIMLIK, 'anahtar', { enumerable: false, writable: true });
Object.defineProperty(KIMLIK, 'toJSON', { enumerable: false, value: () => ({ kod: KIMLIK.kod }) });

/** At load: the stored identity when it is sound, else a new one, stored. */
export function kimlikYukle() {
  const k = jsonOku(KIMLIK_ANAHTAR).deger;
  if (kimlikGecerli(k)) {
    KIMLIK.kod = k.kod;
    KIMLIK.anahtar = k.anahtar;
  } else {
    KIMLIK.yenile();
  }
  return KIMLIK;
}
