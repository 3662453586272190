// Strikes, rope pull and the shockwave.
import { Vector3 } from 'three';
import { kamera } from '../temel/sahne.js';
import { basladi } from '../temel/oyunDurumu.js';
import { bildir } from '../temel/bildirim.js';
import { puanEkle } from '../temel/puan.js';
import { K } from '../characters/kahraman.js';
import { KST } from '../characters/kostumler.js';
import { ses } from '../audio/ses.js';
import { araba, arabaVur } from '../missions/araba.js';
import { DUSMAN, aktif } from './dusmanListe.js';
import { nisanHedef } from './ag.js';
import { dalga } from './dalga.js';
import { GUC, GUC_TAM, gucEkle, gucAyarla, komboIlerle, geciciIp, efektArttir } from './vurusDurum.js';

export { dalgaGuncelle } from './dalga.js';

/** A strike reaches gang members closer than this, the fleeing van closer than VURUS_ARABA. */
export const VURUS_MENZIL = 3;
export const VURUS_ARABA = 6;
/** Falling faster than this (m/s), a strike is a dive strike. */
export const DALIS_HIZI = -12;
export const CEKIS_NISAN = 40;
export const CEKIS_MENZIL = 30;
export const SOK_MENZIL = 15;

/** Damage of a strike before the costume's factor: a dive, the combo's third step, the others. */
export function vurusHasari(adim, dalis) {
  return dalis ? 100 : adim === 3 ? 55 : 34;
}

/** Knockback of a strike: outward speed and the vertical speed it is set to. */
export function vurusItmesi(adim, dalis) {
  return { yatay: adim === 3 || dalis ? 14 : 5, dikey: adim === 3 ? 7 : 3 };
}

/** Score of a strike that hits. */
export function vurusPuani(adim, dalis) {
  return dalis ? 60 : 20 * adim;
}

/** A hero in the air falling faster than 12 m/s strikes from a dive. */
export function dalisMi(k) {
  return !k.yer && k.v.y < DALIS_HIZI;
}

const D = new Vector3();

/** Horizontal unit vector from the hero to p; the hero's facing when p is straight above or below. */
function disari(p) {
  D.set(p.x - K.p.x, 0, p.z - K.p.z);
  const u = D.length();
  if (u > 1e-9) D.divideScalar(u);
  else D.set(Math.sin(K.yon), 0, Math.cos(K.yon));
  return D;
}

/** The nearest active gang member within `menzil` of the hero (3D), or null. */
export function enYakinDusman(menzil) {
  let en = null;
  let enU = menzil;
  for (const d of DUSMAN) {
    if (!aktif(d)) continue;
    const u = d.p.distanceTo(K.p);
    if (u < enU) {
      enU = u;
      en = d;
    }
  }
  return en;
}

/** Strike (F, R, 1): the nearest member within 3 m, a combo of three steps, a dive from above. */
export function vur() {
  if (!basladi) return;
  const adim = komboIlerle();
  const d = enYakinDusman(VURUS_MENZIL);
  if (d) {
    const dalis = dalisMi(K);
    d.can -= vurusHasari(adim, dalis) * KST.vurus;
    d.sersem = 0.5;
    gucEkle(8);
    const itme = vurusItmesi(adim, dalis);
    const n = disari(d.p);
    d.v.addScaledVector(n, itme.yatay);
    d.v.y = itme.dikey;
    K.yon = Math.atan2(n.x, n.z);
    ses(adim === 3 || dalis ? 'agirvur' : 'vur', d.p, true);
    if (d.can <= 0) ses('haydutAh', d.p);
    puanEkle(vurusPuani(adim, dalis));
    if (dalis) bildir('DALIŞ VURUŞU', '+60', 900);
    return;
  }
  if (araba && araba.durum === 'kacak' && araba.p.distanceTo(K.p) < VURUS_ARABA) {
    arabaVur();
    return;
  }
  ses('savur');
}

/** Rope pull (Q, 3): yanks the member under the crosshair toward the hero, or hits the fleeing van. */
export function ipCek(kam = kamera) {
  if (!basladi) return;
  const h = nisanHedef(CEKIS_NISAN, kam);
  const d = h && h.dus;
  if (d && d.p.distanceTo(K.p) < CEKIS_MENZIL) {
    d.v.subVectors(K.p, d.p).multiplyScalar(1.6);
    d.v.y = 6;
    d.sersem = 1.6;
    ses('ip');
    puanEkle(15);
    geciciIp(d.p);
    return;
  }
  if (araba && araba.durum === 'kacak' && araba.p.distanceTo(K.p) < CEKIS_MENZIL) {
    arabaVur();
    geciciIp(araba.p);
    ses('ip');
  }
}

/** Shockwave (G, 4): with full power, throws back and hurts every active member within 15 m. */
export function sokDalgasi() {
  if (!basladi) return;
  if (GUC < GUC_TAM) {
    bildir('GÜÇ DOLMADI', 'Vur ve ağla, güç dolsun', 900);
    return;
  }
  gucAyarla(0);
  efektArttir();
  dalga(K.p, KST.o.serit, 26, 0.7);
  dalga(K.p, 0xffffff, 16, 0.45);
  ses('sok');
  bildir('ŞOK DALGASI', '', 900);
  for (const d of DUSMAN) {
    if (!aktif(d) || d.p.distanceTo(K.p) > SOK_MENZIL) continue;
    d.can -= 70 * KST.vurus;
    d.sersem = 2;
    const n = disari(d.p);
    d.v.set(n.x * 18, 9, n.z * 18);
    puanEkle(40);
  }
}
