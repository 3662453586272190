import { eylemBagla } from '../control/eylemler.js';
import { vur, ipCek, sokDalgasi } from './vurus.js';
import { agAt } from './ag.js';

// Start-up of the fight: the strike, web, pull and shockwave keys go into input's action table.
export function dovusKur() {
  eylemBagla('vur', vur);
  eylemBagla('agAt', agAt);
  eylemBagla('ipCek', ipCek);
  eylemBagla('sokDalgasi', sokDalgasi);
}
