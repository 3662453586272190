import { eylemBagla } from '../control/eylemler.js';
import { etkiles } from './etkilesim.js';

// Rooms: entering through a door, leaving, the elevator to the roof.

/** Start-up of the rooms: the use key goes into input's action table. */
export function icKur() {
  eylemBagla('etkiles', etkiles);
}
