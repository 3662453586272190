import { eylemBagla } from '../control/eylemler.js';
import { canliEkle } from '../temel/canli.js';
import * as etkilesim from './etkilesim.js';
import * as temizle from './icTemizle.js';
import * as soygun from './soygun.js';
import * as oda from './oda.js';

// Rooms: entering through a door, leaving, the elevator to the roof, robberies.

export { IC } from './icDurum.js';
export { SOYGUN, soygunBaslat } from './soygun.js';
export { etkiles } from './etkilesim.js';
export { iceGir, iceridenCik, asansorCik } from './oda.js';
export { icTemizle } from './icTemizle.js';

/** The room light, in the scene from the very start (main.js adds it before the city). */
export const icIsikKur = temizle.icIsikKur;

/** Start-up of the rooms: the robbery beam in the scene, the use key in input's table. */
export function icKur() {
  soygun.soygunIsikKur();
  eylemBagla('etkiles', etkilesim.etkiles);
}

/** The rooms' corner of the debug handle: the elevator, the robbery's wait and beam, the check's state. */
export function icTutamaci() {
  const t = {
    asansorCik: oda.asansorCik,
    icTemizle: temizle.icTemizle,
    soygunBitir: soygun.soygunBitir,
  };
  Object.defineProperty(t, 'soygunBekle', {
    get: () => soygun.soygunBekle,
    set: soygun.soygunBekleAyarla,
    enumerable: true,
  });
  return canliEkle(t, {
    soygunIsik: () => soygun.soygunIsik,
    icIsik: () => temizle.icIsik,
    yakinKapi: () => etkilesim.yakinKapi,
    yakinNokta: () => etkilesim.yakinNokta,
    etkilesimZaman: () => etkilesim.etkilesimZaman,
  });
}
