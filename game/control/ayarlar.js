// The player's settings: look sensitivity and inversion, field of view, graphics quality, reduced
// motion and the rebound keys. Kept under one storage key; a corrupt or foreign value gives the
// defaults field by field. (The volume keeps its own record with the sound.)
import { jsonOku, yaz } from '../temel/depo.js';

export const AYAR_ANAHTAR = 'zirpa-ayarlar';

export const HASSASIYET_MIN = 0.25;
export const HASSASIYET_MAX = 4;
export const GORUS_MIN = 60;
export const GORUS_MAX = 90;
export const GORUS_VARSAYILAN = 68;
export const KALITELER = ['otomatik', 'yuksek', 'orta', 'dusuk'];

/**
 * The keyboard's actions in the order the panel lists them, with their default key (a physical key
 * code) and the fixed extra keys that always work too. Movement, jump and the rope follow the typed
 * character until the player binds them, so a layout's own W, A, S, D keep working as before.
 */
export const TUS_EYLEMLERI = [
  { ad: 'ileri', yazi: 'İleri', kod: 'KeyW', karakter: 'w', ek: ['ArrowUp'] },
  { ad: 'geri', yazi: 'Geri', kod: 'KeyS', karakter: 's', ek: ['ArrowDown'] },
  { ad: 'sol', yazi: 'Sol', kod: 'KeyA', karakter: 'a', ek: ['ArrowLeft'] },
  { ad: 'sag', yazi: 'Sağ', kod: 'KeyD', karakter: 'd', ek: ['ArrowRight'] },
  { ad: 'zipla', yazi: 'Zıpla', kod: 'Space', karakter: ' ', ek: [] },
  { ad: 'sallan', yazi: 'Sallan (basılı tut)', kod: 'ShiftLeft', karakter: 'shift', ek: [] },
  { ad: 'vur', yazi: 'Vur', kod: 'KeyR', ek: ['Digit1'] },
  { ad: 'agAt', yazi: 'Ağ at', kod: 'KeyE', ek: ['Digit2'] },
  { ad: 'ipCek', yazi: 'İp çek', kod: 'KeyQ', ek: ['Digit3'] },
  { ad: 'sokDalgasi', yazi: 'Şok dalgası', kod: 'KeyG', ek: ['Digit4'] },
  { ad: 'etkiles', yazi: 'Kapıdan gir / kullan', kod: 'KeyF', ek: [] },
  { ad: 'kisiDegistir', yazi: 'Birinci şahıs', kod: 'KeyV', ek: [] },
];
const EYLEM_ADLARI = new Set(TUS_EYLEMLERI.map((e) => e.ad));
// Keys the game keeps for itself: pause, save, mute, the player list, friends, quick messages, zoom.
const AYRILMIS = new Set(['Escape', 'KeyP', 'KeyM', 'Tab', 'KeyO', 'Digit5', 'Digit6', 'Digit7', 'Digit8', 'Equal', 'Minus', 'NumpadAdd', 'NumpadSubtract']);

export function varsayilanAyar() {
  return { hassasiyet: 1, tersY: false, gorus: GORUS_VARSAYILAN, kalite: 'otomatik', azHareket: false, tuslar: {} };
}

/** The live settings record; changed only through the functions below. */
export const AYAR = varsayilanAyar();

const sayiMi = (x) => typeof x === 'number' && Number.isFinite(x);
const kodMu = (k) => typeof k === 'string' && /^[A-Za-z][A-Za-z0-9]{1,24}$/.test(k) && !AYRILMIS.has(k);

/** A stored value as a full settings record: every field that is missing or odd takes its default. */
export function ayarCoz(deger) {
  const a = varsayilanAyar();
  if (!deger || typeof deger !== 'object' || Array.isArray(deger)) return a;
  if (sayiMi(deger.hassasiyet)) a.hassasiyet = Math.max(HASSASIYET_MIN, Math.min(HASSASIYET_MAX, deger.hassasiyet));
  if (typeof deger.tersY === 'boolean') a.tersY = deger.tersY;
  if (sayiMi(deger.gorus)) a.gorus = Math.max(GORUS_MIN, Math.min(GORUS_MAX, Math.round(deger.gorus)));
  if (KALITELER.includes(deger.kalite)) a.kalite = deger.kalite;
  if (typeof deger.azHareket === 'boolean') a.azHareket = deger.azHareket;
  const t = deger.tuslar;
  if (t && typeof t === 'object' && !Array.isArray(t)) {
    const kullanilan = new Set();
    for (const e of TUS_EYLEMLERI) {
      const k = t[e.ad];
      // One key per action: a stored clash keeps the first and drops the rest.
      if (kodMu(k) && !kullanilan.has(k)) {
        a.tuslar[e.ad] = k;
        kullanilan.add(k);
      }
    }
    // A bound key that is still another, unbound action's default would answer to both: drop it.
    let degisti = true;
    while (degisti) {
      degisti = false;
      for (const e of TUS_EYLEMLERI) {
        if (a.tuslar[e.ad]) continue;
        const sahip = TUS_EYLEMLERI.find((b) => a.tuslar[b.ad] === e.kod);
        if (sahip) {
          delete a.tuslar[sahip.ad];
          degisti = true;
        }
      }
    }
  }
  return a;
}

/** The key an action answers to now (its binding or its default). */
export function eylemKodu(ad, tuslar = AYAR.tuslar) {
  return tuslar[ad] || TUS_EYLEMLERI.find((e) => e.ad === ad).kod;
}

/** The action whose key is `kod`, or null. */
export function koddanEylem(kod, tuslar = AYAR.tuslar) {
  for (const e of TUS_EYLEMLERI) if (eylemKodu(e.ad, tuslar) === kod) return e.ad;
  return null;
}

/**
 * Binds `kod` to action `ad` in `tuslar` (a new record is returned). A key already bound to another
 * action swaps: that action takes `ad`'s old key. Reserved keys are refused.
 * Returns { tuslar, cakisan } with the action that was swapped, or { hata } when refused.
 */
export function tusAta(tuslar, ad, kod) {
  if (!EYLEM_ADLARI.has(ad)) return { hata: 'bilinmeyen eylem' };
  if (!kodMu(kod)) return { hata: 'Bu tuş oyuna ayrılmış' };
  const yeni = { ...tuslar };
  const eski = eylemKodu(ad, tuslar);
  const cakisan = koddanEylem(kod, tuslar);
  if (cakisan === ad) return { tuslar: yeni, cakisan: null };
  yeni[ad] = kod;
  if (cakisan) yeni[cakisan] = eski;
  // A binding equal to its default needs no entry.
  for (const e of TUS_EYLEMLERI) if (yeni[e.ad] === e.kod) delete yeni[e.ad];
  return { tuslar: yeni, cakisan };
}

/** Reads the stored settings into AYAR. */
export function ayarlarYukle() {
  Object.assign(AYAR, ayarCoz(jsonOku(AYAR_ANAHTAR).deger));
  return AYAR;
}

/** Changes settings (a partial record, checked as a stored one would be) and stores them; true when stored. */
export function ayarDegistir(degisen) {
  Object.assign(AYAR, ayarCoz({ ...AYAR, ...degisen }));
  return yaz(AYAR_ANAHTAR, AYAR);
}

/** Every setting back to its default, stored. */
export function varsayilanaDon() {
  Object.assign(AYAR, varsayilanAyar());
  return yaz(AYAR_ANAHTAR, AYAR);
}

const KOD_ADLARI = {
  Space: 'Boşluk',
  ShiftLeft: 'Sol Shift',
  ShiftRight: 'Sağ Shift',
  ControlLeft: 'Sol Ctrl',
  ControlRight: 'Sağ Ctrl',
  AltLeft: 'Alt',
  AltRight: 'AltGr',
  ArrowUp: '↑',
  ArrowDown: '↓',
  ArrowLeft: '←',
  ArrowRight: '→',
  Enter: 'Enter',
  Backspace: 'Geri sil',
  CapsLock: 'Caps Lock',
};

/** A key code as the player reads it on the key: "KeyW" → "W", "Digit1" → "1", "Space" → "Boşluk". */
export function tusAdi(kod) {
  if (KOD_ADLARI[kod]) return KOD_ADLARI[kod];
  let m = /^Key([A-Z])$/.exec(kod);
  if (m) return m[1];
  m = /^(?:Digit|Numpad)(\d)$/.exec(kod);
  if (m) return m[1];
  return kod;
}
