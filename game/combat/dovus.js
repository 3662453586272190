import { eylemBagla } from '../control/eylemler.js';
import { vur, ipCek, sokDalgasi } from './vurus.js';
import { agAt, agKur } from './ag.js';
import { gucAyarla, GUC_BASLANGIC } from './vurusDurum.js';

// Start-up of the fight: the web's texture and materials, a new game's power (a save record
// overrides it), and the strike, web, pull and shockwave keys go into input's action table.
export function dovusKur() {
  agKur();
  gucAyarla(GUC_BASLANGIC);
  eylemBagla('vur', vur);
  eylemBagla('agAt', agAt);
  eylemBagla('ipCek', ipCek);
  eylemBagla('sokDalgasi', sokDalgasi);
}
