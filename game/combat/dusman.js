// The rooftop gang: the live list of gang members and their per-frame step.
import { rnd } from '../temel/sayi.js';
import { puanEkle } from '../temel/puan.js';
import { K } from '../characters/kahraman.js';
import { poz, kosuPozu, durusPozu } from '../characters/poz.js';
import { ses } from '../audio/ses.js';
import { gorevOlay } from '../missions/gorevDurum.js';
import { DUSMAN, DUSMAN_KESINTI, silinenleriAt, dusmanKaldir } from './dusmanListe.js';
import { hasar, mermiAt } from './hasar.js';

export { DUSMAN, aktif, dusmanKaldir, grupKaldir, grupTemizle, dusmanTemizle, modelCikar } from './dusmanListe.js';
export { haydutYap, catiyaHaydut, haydutSecenek, GORUNUSLER } from './haydutlar.js';

export const YERCEKIMI = -34;
/** Landing faster than this is fatal: a drop of about 5.9 m from rest. */
export const OLUMCUL_INIS = -20;
const SURTUNME = 0.85;
const YERDE_SURE = 2.5;
const DEVRILME_HIZ = 6;
const CATI_PAYI = 0.5;
/** Squared distance within which a member is drawn (about 219 m). */
export const CIZIM_MESAFE2 = 48000;

// Marksman.
const NISAN_MENZIL = 34;
const NISAN_DIKEY = 30;
const GERI_CEKIL = 8;
const GERI_HIZ = 4;
export const ATIS_ARALIK = 2.3;

// Melee.
const YAKIN_MENZIL = 16;
const YAKIN_DIKEY = 4;
/** Reach, walking speed, time between blows, damage and cue of the two fighting types. */
export const DOVUS = {
  agir: { uzanma: 2.2, hiz: 3.8, aralik: 1.5, hasar: 15, ses: 'agirvur' },
  normal: { uzanma: 1.7, hiz: 5.5, aralik: 1.1, hasar: 7, ses: 'vur' },
};
const YUMRUK_SURE = 0.25;
const KOSU_ALT = 1.7;

// Poses.
const YUMRUK_POZ = { sagOmuz: { x: -1.55 }, sagDirsek: { x: -0.05 }, govde: { y: -0.4 } };
const SERSEM_POZ = {
  solOmuz: { x: 0.3, z: 0.6 },
  sagOmuz: { x: 0.3, z: -0.6 },
  govde: { x: -0.25 },
  boyun: { x: 0.4 },
};
const KORUMA_KOLLAR = {
  solOmuz: { x: -0.9, z: 0.2 },
  sagOmuz: { x: -0.9, z: -0.2 },
  solDirsek: { x: -1.6 },
  sagDirsek: { x: -1.6 },
};

/** True when p stands over building record b's roof. */
export function catiUstunde(p, b) {
  return Math.abs(p.x - b.x) < b.w / 2 && Math.abs(p.z - b.z) < b.d / 2;
}

/**
 * One member's step. Returns what it did this frame: "agli", "yerde", "nakavt", "sersem",
 * "nisanci", "dovus", "bekle" (or "silinecek" for a record already taken out).
 */
export function dusmanAdim(d, dt) {
  if (d.sil) return 'silinecek';
  const m = d.model;

  // Webbed: only the cocoon's timer runs.
  if (d.agli) {
    d.agSure -= dt;
    if (d.agSure < 0) dusmanKaldir(d);
    return 'agli';
  }

  // Down: topples where it last stood, then goes.
  if (d.durum === 'yerde') {
    d.sure -= dt;
    m.rotation.x = Math.min(Math.PI / 2, m.rotation.x + DEVRILME_HIZ * dt);
    if (d.sure < 0) dusmanKaldir(d);
    return 'yerde';
  }

  const p = d.p;
  const v = d.v;
  const b = d.b;
  v.y += YERCEKIMI * dt;
  p.addScaledVector(v, dt);

  const ustunde = catiUstunde(p, b);
  const zemin = ustunde ? b.h : 0;
  if (p.y <= zemin) {
    if (v.y < OLUMCUL_INIS) d.can = 0;
    p.y = zemin;
    v.y = 0;
    v.x *= SURTUNME;
    v.z *= SURTUNME;
  }

  if (d.can <= 0) {
    d.durum = 'yerde';
    d.sure = YERDE_SURE;
    ses('haydutAh', p);
    puanEkle(150);
    gorevOlay('dusman', d);
    return 'nakavt';
  }

  let ne;
  let u = 0;
  if (d.sersem > 0) {
    d.sersem -= dt;
    m.rotation.z = Math.sin(d.sersem * 20) * 0.15;
    ne = 'sersem';
  } else {
    m.rotation.z = 0;
    const fx = K.p.x - p.x;
    const fy = K.p.y - p.y;
    const fz = K.p.z - p.z;
    u = Math.hypot(fx, fz);
    if (d.tip === 'nisanci' && u < NISAN_MENZIL && Math.abs(fy) < NISAN_DIKEY) {
      ne = 'nisanci';
      d.yon = Math.atan2(fx, fz);
      if (u < GERI_CEKIL && u > 0) {
        p.x -= (fx / u) * GERI_HIZ * dt;
        p.z -= (fz / u) * GERI_HIZ * dt;
        d.faz += 8 * dt;
      }
      if (d.atis === undefined) d.atis = rnd(0.6, 2);
      d.atis -= dt;
      if (d.atis <= 0) {
        d.atis = ATIS_ARALIK;
        mermiAt(d);
      }
    } else if (u < YAKIN_MENZIL && Math.abs(fy) < YAKIN_DIKEY) {
      ne = 'dovus';
      const t = d.tip === 'agir' ? DOVUS.agir : DOVUS.normal;
      d.yon = Math.atan2(fx, fz);
      if (u > t.uzanma) {
        p.x += (fx / u) * t.hiz * dt;
        p.z += (fz / u) * t.hiz * dt;
        d.faz += 9 * dt;
      } else {
        d.saldiri -= dt;
        if (d.saldiri <= 0) {
          d.saldiri = t.aralik;
          d.yumruk = YUMRUK_SURE;
          ses(t.ses, p);
          // May faint the hero, which empties the list under this loop; the rest of this
          // member's step then acts on a model already out of the scene.
          hasar(t.hasar);
        }
      }
    } else {
      ne = 'bekle';
      d.faz += 3 * dt;
      d.yon += Math.sin(d.faz * 0.3) * dt;
    }
  }

  // Keep to the roof; one carried past its edge this frame falls to the street.
  if (ustunde) {
    p.x = Math.min(b.x + b.w / 2 - CATI_PAYI, Math.max(b.x - b.w / 2 + CATI_PAYI, p.x));
    p.z = Math.min(b.z + b.d / 2 - CATI_PAYI, Math.max(b.z - b.d / 2 + CATI_PAYI, p.z));
  }

  pozla(d, dt, ne !== 'sersem' && u > KOSU_ALT && u < YAKIN_MENZIL);

  m.position.copy(p);
  m.rotation.y = d.yon;
  m.visible = p.distanceToSquared(K.p) < CIZIM_MESAFE2;
  return ne;
}

function pozla(d, dt, kosuyor) {
  const m = d.model;
  if (d.yumruk > 0) {
    poz(m, YUMRUK_POZ, dt, 30);
    d.yumruk -= dt;
  } else if (d.sersem > 0) {
    poz(m, SERSEM_POZ, dt, 12);
  } else if (kosuyor) {
    poz(m, kosuPozu(d.faz, 0.8, 0.2), dt, 16);
  } else {
    poz(m, Object.assign(durusPozu(d.faz), KORUMA_KOLLAR), dt, 8);
  }
}

/**
 * Per-frame step of every gang member, in list order. A blow that faints the hero empties the list
 * mid-walk: the walk then stops, and whatever is placed meanwhile waits for the next frame.
 */
export function dusmanGuncelle(dt) {
  const kesinti = DUSMAN_KESINTI;
  const n = DUSMAN.length;
  for (let i = 0; i < n; i++) {
    if (DUSMAN_KESINTI !== kesinti) break;
    dusmanAdim(DUSMAN[i], dt);
  }
  silinenleriAt();
}
