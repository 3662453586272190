import { $ } from './yardimci.js';

// HUD refresh, once per started, unpaused frame. The DOM is written only when a shown value changes.
//
// What it reads comes from later subsystems. They hand it over through hudBagla as they land:
//   K               the hero record (health `can`, velocity `v`, `ip`, `yer`)
//   guc()           the current power, 0..100
//   nisanHedef(m)   what the crosshair points at within m metres: { nokta, dus } or nothing
//   nisanIpNoktasi() the aimed rope anchor or nothing
// Until then the matching part of the HUD keeps its load state.
const bag = { K: null, guc: null, nisanHedef: null, nisanIpNoktasi: null };

export function hudBagla(yeni) {
  Object.assign(bag, yeni);
}

const NISAN_ARALIK = 120;
/** Page time of the last crosshair test. */
export let nisanSon = -Infinity;

let el = null;
const son = { can: 100, hiz: 0, guc: 0, dolu: false, nisan: '' };

export function hudKur() {
  el = { canI: $('can-i'), gucI: $('guc-i'), hiz: $('hiz'), nisan: $('nisan') };
}

export function hud() {
  if (!el) hudKur();
  const K = bag.K;
  if (K) {
    if (K.can !== son.can) {
      son.can = K.can;
      el.canI.style.width = K.can + '%';
    }
    const v = K.v;
    const hiz = Math.round(Math.hypot(v.x, v.y, v.z) * 3.6);
    if (hiz !== son.hiz) {
      son.hiz = hiz;
      el.hiz.textContent = hiz + ' KM/S';
    }
  }

  const simdi = performance.now();
  if (simdi - nisanSon >= NISAN_ARALIK) {
    nisanSon = simdi;
    nisanDurum(nisanBul(K));
  }

  if (bag.guc) {
    const g = bag.guc();
    if (g !== son.guc) {
      son.guc = g;
      el.gucI.style.width = g + '%';
    }
    const dolu = g >= 100;
    if (dolu !== son.dolu) {
      son.dolu = dolu;
      el.gucI.classList.toggle('dolu', dolu);
    }
  }
}

/** "dus" over an enemy (rope or not), "var" when a free fall would hook where aimed, else none. */
function nisanBul(K) {
  if (bag.nisanHedef) {
    const h = bag.nisanHedef(60);
    if (h && h.dus) return 'dus';
  }
  if (bag.nisanIpNoktasi && K && !K.ip && !K.yer && bag.nisanIpNoktasi()) return 'var';
  return '';
}

function nisanDurum(durum) {
  if (durum === son.nisan) return;
  if (son.nisan) el.nisan.classList.remove(son.nisan);
  if (durum) el.nisan.classList.add(durum);
  son.nisan = durum;
}
