// The friend list (stored) and what the server tells about friends (for this page only).
import { jsonOku, yaz } from '../temel/depo.js';
import { kodGecerli } from './kimlik.js';
import { gosterimMetni } from './kurallar.js';

export const ARKADAS_ANAHTAR = 'zirpa-arkadas';
/** The server takes at most this many friend codes with a join. */
export const KATIL_EN_COK = 200;
/** Chat lines kept per friend. */
export const SOHBET_EN_COK = 80;
/** The most a state reply of our server lists: pending requests, and queued acceptances, messages or removals. */
export const GELEN_EN_COK = 50;
export const KUYRUK_EN_COK = 100;

/** Friends {kod, ad}, oldest first. */
export const ARKADASLAR = [];

/**
 * `cevrim`: online mutual friends by code; `gelen`: pending requests to us; `sohbet`: chat lines by
 * code; `acik`: the code whose chat box is open; `okunmamis`: unread messages, all friends together.
 * `cevaplanan`: requests answered here that the server may still list for a reply or two;
 * `silinen`: friends removed here, likewise, until the server stops listing them.
 */
export const ARK = {
  cevrim: new Map(),
  gelen: [],
  sohbet: new Map(),
  acik: null,
  okunmamis: 0,
  cevaplanan: new Set(),
  silinen: new Set(),
};

/** A stored or received list as {kod, ad} records: bad codes dropped, each code once (first place). */
export function arkadasTemizle(liste) {
  if (!Array.isArray(liste)) return [];
  const gorulen = new Set();
  const sonuc = [];
  for (const a of liste) {
    if (!a || !kodGecerli(a.kod) || gorulen.has(a.kod)) continue;
    gorulen.add(a.kod);
    sonuc.push({ kod: a.kod, ad: gosterimMetni(a.ad, 16) });
  }
  return sonuc;
}

export function arkadasKaydet() {
  yaz(ARKADAS_ANAHTAR, ARKADASLAR.map((a) => ({ kod: a.kod, ad: a.ad })));
}

/** The stored list, its newest 200 (what a join can send). */
export function arkadasYukle() {
  ARKADASLAR.splice(0, ARKADASLAR.length, ...arkadasTemizle(jsonOku(ARKADAS_ANAHTAR).deger).slice(-KATIL_EN_COK));
}

/**
 * Puts a friend into the list, or renames one already there; stores only when something changed.
 * A full list (200, what a join can send) takes no one new.
 */
export function arkadasEkleYerel(kod, ad) {
  if (!kodGecerli(kod)) return;
  const temiz = gosterimMetni(ad, 16);
  const a = ARKADASLAR.find((x) => x.kod === kod);
  if (a) {
    if (!temiz || a.ad === temiz) return;
    a.ad = temiz;
  } else {
    if (ARKADASLAR.length >= KATIL_EN_COK) return;
    ARKADASLAR.push({ kod, ad: temiz });
  }
  arkadasKaydet();
}

/** Removes a friend from the list (and this page's chat with them) and stores the list. */
export function arkadasSilYerel(kod) {
  const i = ARKADASLAR.findIndex((x) => x.kod === kod);
  if (i >= 0) ARKADASLAR.splice(i, 1);
  ARK.cevrim.delete(kod);
  arkadasKaydet();
}

/** The codes a join sends: the most recently added 200. */
export function katilKodlari(liste = ARKADASLAR) {
  return liste.slice(-KATIL_EN_COK).map((a) => a.kod);
}

/** Appends a chat line to a friend's chat, keeping the last 80. */
export function sohbetEkle(kod, satir) {
  let s = ARK.sohbet.get(kod);
  if (!s) ARK.sohbet.set(kod, (s = []));
  s.push(satir);
  if (s.length > SOHBET_EN_COK) s.splice(0, s.length - SOHBET_EN_COK);
  return s;
}

/** {kod, ad} entries of a reply field that name a valid code, of its first `enCok` entries. */
export function kodAdListesi(v, enCok = Infinity) {
  if (!Array.isArray(v)) return [];
  const sonuc = [];
  for (const e of v.length > enCok ? v.slice(0, enCok) : v) {
    if (e && kodGecerli(e.kod)) sonuc.push({ kod: e.kod, ad: gosterimMetni(e.ad, 16) || e.kod });
  }
  return sonuc;
}
