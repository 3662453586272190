import { $, DOKUN } from '../temel/yardimci.js';
import { basladi } from '../temel/oyunDurumu.js';
import { K } from '../characters/kahraman.js';
import { yakinBinalar } from '../city/sorgular.js';
import { IC } from './icDurum.js';
import { NOKTA } from './icPlan.js';
import { SOYGUN } from './soygun.js';
import { iceGir } from './oda.js';

// What the use key (F, or the touch button) would do here: a door at street level, or a ring
// in a room. Checked a few times a second; the hint and the touch button say it.

export const ARALIK = 0.12;
/** Doors are offered only to a hero lower than this (not from roofs or walls). */
export const KAPI_YUKSEK = 2.5;
export const KAPI_MESAFE = 3.4;
const KAPI_ARAMA = 5;
export const NOKTA_MESAFE = 2.2;
const PARLAK = 1;
const SOLUK = 0.55;

export let etkilesimZaman = 0;
/** The building whose door, or the room point that, the hero was near at the last check. */
export let yakinKapi = null;
export let yakinNokta = null;

/** The building with a door nearest to p (horizontally), within 3.4 m of its door centre; p below 2.5 m. */
export function kapiBul(p) {
  if (p.y >= KAPI_YUKSEK) return null;
  let en = null;
  let enU = KAPI_MESAFE;
  for (const b of yakinBinalar(p, KAPI_ARAMA)) {
    if (!b.kapi) continue;
    const u = Math.hypot(p.x - b.kapi.x, p.z - b.kapi.z);
    if (u < enU) {
      en = b;
      enU = u;
    }
  }
  return en;
}

/** The point of N nearest to p within 2.2 m; on equal distance the earlier one. */
export function noktaBul(p, N) {
  let en = null;
  let enU = NOKTA_MESAFE;
  for (const n of N) {
    const u = Math.hypot(p.x - n.x, p.z - n.z);
    if (u < enU) {
      en = n;
      enU = u;
    }
  }
  return en;
}

/** The hint's text for a near door or point (empty for none). */
export function ipucuMetni(kapi, nokta) {
  if (nokta) return nokta.ad;
  if (kapi) return `Gir: ${kapi.ad}${SOYGUN && SOYGUN.b === kapi ? ' (SOYGUN!)' : ''}`;
  return '';
}

/** The touch button's label. */
export function dugmeMetni(nokta) {
  if (!nokta) return 'Gir';
  return nokta.ad === NOKTA.cikis ? 'Çık' : 'Kullan';
}

/** Hint and touch button; the page is written only where it differs. */
function goster(metin, dugme) {
  const ipucu = $('kapi-ipucu');
  if (ipucu) {
    const yazi = metin && !DOKUN ? `F · ${metin}` : metin;
    if (ipucu.hidden !== !metin) ipucu.hidden = !metin;
    if (ipucu.textContent !== yazi) ipucu.textContent = yazi;
  }
  const tus = $('t-gir');
  if (tus) {
    if (tus.hidden !== !metin) tus.hidden = !metin;
    if (metin && tus.textContent !== dugme) tus.textContent = dugme;
  }
}

/** The interaction check, every 0.12 s of play. */
export function etkilesimGuncelle(dt) {
  etkilesimZaman -= dt;
  if (etkilesimZaman > 0) return;
  etkilesimZaman = ARALIK;
  yakinKapi = null;
  yakinNokta = null;
  if (IC) {
    yakinNokta = noktaBul(K.p, IC.N);
    for (const n of IC.N) if (n.h) n.h.material.opacity = n === yakinNokta ? PARLAK : SOLUK;
  } else {
    yakinKapi = kapiBul(K.p);
  }
  goster(ipucuMetni(yakinKapi, yakinNokta), dugmeMetni(yakinNokta));
}

/** Uses the ring or door at hand; true when there was one (F strikes otherwise). */
export function etkiles() {
  if (!basladi) return false;
  if (IC && yakinNokta && IC.N.includes(yakinNokta)) {
    const n = yakinNokta;
    yakinNokta = null;
    etkilesimZaman = 0;
    n.f();
    return true;
  }
  if (!IC && yakinKapi) {
    const b = yakinKapi;
    yakinKapi = null;
    etkilesimZaman = 0;
    iceGir(b);
    return true;
  }
  return false;
}
