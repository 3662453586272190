import { K } from '../characters/kahraman.js';
import { ses } from '../audio/ses.js';

// The hard landing: the hero drops into a kneel and loses most of his running speed.
// The dust ring and the stagger of gang members nearby join this when the gang fights.

export const INIS_SURE = 0.65;

export function inisYap() {
  K.inis = INIS_SURE;
  K.v.x *= 0.2;
  K.v.z *= 0.2;
  ses('inis');
}
