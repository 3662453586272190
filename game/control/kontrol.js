import { eylemBagla } from './eylemler.js';
import { zipla } from './hareket.js';
import { ipBirak } from './ip.js';
import { kisiDegistir, birinciKisi } from './kamera.js';

// Start-up of movement, figure and camera: the one-shot actions they own go into the
// input's action table.
export function kontrolKur() {
  eylemBagla('zipla', zipla);
  eylemBagla('ipBirak', ipBirak);
  eylemBagla('kisiDegistir', kisiDegistir);
  eylemBagla('birinciKisiMi', () => birinciKisi);
}
