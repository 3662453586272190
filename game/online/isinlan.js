// The teleport of the player list and the friends panel: out of any room, next to the other player.
import { K } from '../characters/kahraman.js';
import { kamAtlaAyarla } from '../control/kamera.js';
import { ipBasiliAyarla } from '../control/girdi.js';
import { IC, icAyarla } from '../interiors/icDurum.js';
import { icTemizle } from '../interiors/ic.js';
import { bildir } from '../temel/bildirim.js';

/** Hero 2 m off on x and z and 0.5 m above (x, y, z), in the air, nothing held; banner with the name. */
export function isinlan(x, y, z, ad) {
  if (IC) {
    icTemizle();
    icAyarla(null);
  }
  kamAtlaAyarla(true);
  K.p.set(x + 2, y + 0.5, z + 2);
  K.v.set(0, 0, 0);
  K.ip = null;
  K.duvar = null;
  K.yer = false;
  ipBasiliAyarla(false);
  bildir('IŞINLANDIN', ad + ' yanında', 1200);
}
