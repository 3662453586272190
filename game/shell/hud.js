import { $ } from '../temel/yardimci.js';
import { K } from '../characters/kahraman.js';
import { GUC } from '../combat/vurusDurum.js';
import { nisanHedef } from '../combat/ag.js';
import { nisanIpNoktasi } from '../control/ip.js';

// HUD refresh, once per started, unpaused frame. The DOM is written only when a shown value changes:
// health and speed from the hero record, the power bar, and the crosshair's state.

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

  const simdi = performance.now();
  if (simdi - nisanSon >= NISAN_ARALIK) {
    nisanSon = simdi;
    nisanDurum(nisanBul());
  }

  // Whole per cents: regeneration moves power every frame, the bar only when a step shows.
  const guc = Math.floor(GUC);
  if (guc !== son.guc) {
    son.guc = guc;
    el.gucI.style.width = guc + '%';
  }
  const dolu = GUC >= 100;
  if (dolu !== son.dolu) {
    son.dolu = dolu;
    el.gucI.classList.toggle('dolu', dolu);
  }
}

function nisanBul() {
  const h = nisanHedef(60);
  const dus = !!(h && h.dus);
  // The rope anchor is only looked for when it could matter.
  return nisanSinifi(dus, !dus && !K.ip && !K.yer && !!nisanIpNoktasi(), K);
}

/** "dus" over an enemy (rope or not), "var" when a free fall would hook where aimed, else none. */
export function nisanSinifi(dus, ipNoktasiVar, k) {
  if (dus) return 'dus';
  if (ipNoktasiVar && !k.ip && !k.yer) return 'var';
  return '';
}

function nisanDurum(durum) {
  if (durum === son.nisan) return;
  if (son.nisan) el.nisan.classList.remove(son.nisan);
  if (durum) el.nisan.classList.add(durum);
  son.nisan = durum;
}
