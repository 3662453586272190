// The server address setting: a page opened from a file asks the server written here.
import { metinOku, yaz } from '../temel/depo.js';
import { NET } from './netDurum.js';
import { ARK } from './arkadaslar.js';
import { SUNUCU_ANAHTAR, adresDuzelt, sunucuSec, ayrilGonder } from './sunucu.js';
import { uzaklariTemizle } from './uzak.js';

/** True when the page came over HTTP(S): its own origin is the server and the setting is fixed. */
export function sayfaSunuldu() {
  return location.protocol === 'http:' || location.protocol === 'https:';
}

/** At load: which server, if any, this page talks to. */
export function adresYukle() {
  NET.adres = sunucuSec(location, metinOku(SUNUCU_ANAHTAR).deger);
}

/** Another server (or none): leave the old one, forget everyone, join the new one at the next step. */
export function sunucuDegistir(adres) {
  if (NET.adres !== null && NET.id) ayrilGonder(NET.adres, NET.id, NET.gizli);
  uzaklariTemizle();
  NET.adres = adres;
  NET.id = null;
  NET.gizli = null;
  NET.hata = 0;
  NET.n = 0;
  NET.ilk = true;
  NET.gidiyor = false;
  NET.bekle = 0;
  NET.davet = null;
  NET.nesil += 1;
  ARK.cevrim.clear();
  ARK.gelen = [];
}

/** Takes a typed address; false (and nothing changes) when it is not an http(s) address. */
export function sunucuAyarla(metin) {
  const a = adresDuzelt(metin);
  if (a === null) return false;
  yaz(SUNUCU_ANAHTAR, a);
  const yeni = a === '' ? null : a;
  if (yeni !== NET.adres) sunucuDegistir(yeni);
  return true;
}

let satir = null;

/** The "Sunucu adresi" row of the player list, built once so typing survives the list's redraws. */
export function sunucuSatiri() {
  if (satir) return satir;
  satir = document.createElement('div');
  satir.className = 'sunucu';
  const etiket = document.createElement('label');
  etiket.htmlFor = 'sunucu-adres';
  etiket.textContent = 'Sunucu adresi';
  const alan = document.createElement('input');
  alan.id = 'sunucu-adres';
  alan.type = 'text';
  alan.maxLength = 200;
  alan.autocomplete = 'off';
  alan.spellcheck = false;
  alan.placeholder = 'ör. http://192.168.1.20:8787';
  const dugme = document.createElement('button');
  dugme.type = 'button';
  dugme.textContent = 'Bağlan';
  const not = document.createElement('small');
  not.id = 'sunucu-not';
  if (sayfaSunuldu()) {
    // Served by the game server itself: this page always talks to where it came from.
    alan.value = location.origin;
    alan.disabled = true;
    dugme.hidden = true;
  } else {
    alan.value = metinOku(SUNUCU_ANAHTAR).deger || '';
    const kaydet = () => {
      if (!sunucuAyarla(alan.value)) {
        not.textContent = 'Geçersiz adres';
        return;
      }
      alan.value = NET.adres || '';
      not.textContent = NET.adres ? 'Kaydedildi' : 'Sunucu yok: tek kişilik';
    };
    dugme.addEventListener('click', kaydet);
    alan.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') kaydet();
    });
  }
  const ust = document.createElement('div');
  ust.className = 'sunucu-alan';
  ust.append(alan, dugme);
  satir.append(etiket, ust, not);
  return satir;
}
