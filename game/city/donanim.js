// The city's dressing after the building bodies, in its fixed order (every construction and
// draw here is part of the seeded city): roofs, antenna, street lines, parks, billboards,
// sidewalk trees, traffic and walkers, street furniture.
import { catilariKur, antenKur } from './catilar.js';
import { cizgileriKur, parklariDonat, sokakAgaclariKur, sokakEsyasiKur } from './sokaklar.js';
import { reklamlariKur } from './reklamlar.js';
import { trafikVeYayalarKur } from './sokakHayati.js';

export function sehriDonat() {
  catilariKur();
  antenKur();
  cizgileriKur();
  parklariDonat();
  reklamlariKur();
  sokakAgaclariKur();
  trafikVeYayalarKur();
  sokakEsyasiKur();
}
