import { K } from '../characters/kahraman.js';
import { bildir } from '../temel/bildirim.js';
import { ses } from '../audio/ses.js';
import { gucAyarla } from '../combat/vurusDurum.js';
import { IC } from './icDurum.js';
import { soygunBaslat } from './soygun.js';

// What the rings of the rooms do. Each can be used again and again.

/** The bank vault says whether robbers hold the room. */
export function kasa() {
  bildir('KASA', IC && IC.soygun ? 'Soyguncular kasada!' : 'Kasa kilitli ve güvende', 1200);
}

export function kahve() {
  gucAyarla(100);
  bildir('KAHVE', 'Güç doldu', 1200);
  ses('pil');
}

export function tedavi() {
  K.can = 100;
  bildir('TEDAVİ', 'Canın doldu', 1200);
  ses('pil');
}

/** The police board: a robbery tip, which may send him somewhere as close as 60 m. */
export function pano() {
  soygunBaslat(true);
}

export function antrenman() {
  gucAyarla(100);
  K.can = 100;
  bildir('ANTRENMAN', 'Güç ve can doldu', 1200);
}
