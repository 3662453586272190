import { K } from '../characters/kahraman.js';
import { hudBagla } from '../shell/hud.js';
import { eylemBagla } from './eylemler.js';
import { zipla } from './hareket.js';
import { ipBirak, nisanIpNoktasi } from './ip.js';
import { kisiDegistir, birinciKisi } from './kamera.js';

// Start-up of movement, figure and camera: the one-shot actions they own go into the
// input's action table, and the HUD gets the hero and the aimed rope anchor.
export function kontrolKur() {
  eylemBagla('zipla', zipla);
  eylemBagla('ipBirak', ipBirak);
  eylemBagla('kisiDegistir', kisiDegistir);
  eylemBagla('birinciKisiMi', () => birinciKisi);
  hudBagla({ K, nisanIpNoktasi });
}
