// The city's construction, in its one fixed order: the seeded city depends on it.
import { pencereDokulariYap } from './pencereler.js';
import { zeminVeDenizKur } from './temel.js';
import { tohumluRastgeleKur, asilRastgeleGeriKoy } from './tohum.js';
import { yerlesimKur } from './yerlesim.js';
import { binalariKur } from './binalar.js';
import { sehriDonat } from './donanim.js';

/**
 * Window textures (from the true random source, so lit windows differ from start to start), ground
 * and sea, then inside the seeded window the layout, the building types and bodies and the dressing,
 * and the true random source back for everything after.
 */
export function sehirKur() {
  pencereDokulariYap();
  zeminVeDenizKur();
  tohumluRastgeleKur();
  yerlesimKur();
  binalariKur();
  sehriDonat();
  asilRastgeleGeriKoy();
}
