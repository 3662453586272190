import { Vector3 } from 'three';
import { K, ipCizgi } from '../characters/kahraman.js';
import { poz, kosuPozu, durusPozu } from '../characters/poz.js';
import { elNoktasi } from '../characters/iskelet.js';
import { vurusAnim, geciciIpSure } from '../combat/vurusDurum.js';
import { TAKLA_SURE } from './ip.js';

// The hero's figure follows the hero record: placed, turned, posed for its movement state,
// somersaulting in a flip, kneeling after a hard landing, and the rope from hand to anchor.


const TAM_TUR = 2 * Math.PI;
const INIS_DUSUS = 0.62;

const VURUS = {
  sagOmuz: { x: -1.55, z: -0.1 },
  sagDirsek: { x: -0.05 },
  govde: { y: -0.45, x: 0.1 },
  solOmuz: { x: 0.4 },
  solDirsek: { x: -1.4 },
};

// The wall and rope poses move with the phase and the speed; their records are refilled each frame.
const DUVAR = {
  solOmuz: { x: 0, z: 0.3 },
  sagOmuz: { x: 0, z: -0.3 },
  solDirsek: { x: -0.6 },
  sagDirsek: { x: -0.6 },
  solKalca: { x: 0 },
  sagKalca: { x: 0 },
  solDiz: { x: 1.3 },
  sagDiz: { x: 1.3 },
  govde: { x: 0.15, y: 0 },
  boyun: { x: -0.4 },
};

const IP = {
  sagOmuz: { x: -2.95, z: -0.15 },
  sagDirsek: { x: -0.1 },
  solOmuz: { x: -0.4, z: 0.9 },
  solDirsek: { x: -0.7 },
  solKalca: { x: -0.2 },
  sagKalca: { x: 0.25 },
  solDiz: { x: 1.1 },
  sagDiz: { x: 0.35 },
  govde: { x: 0.15, y: 0 },
  kalca: { z: 0 },
  boyun: { x: -0.2 },
};

const TAKLA = {
  solOmuz: { x: -1.2, z: 0.5 },
  sagOmuz: { x: -1.2, z: -0.5 },
  solDirsek: { x: -1.5 },
  sagDirsek: { x: -1.5 },
  solKalca: { x: -1.9 },
  sagKalca: { x: -1.9 },
  solDiz: { x: 2.3 },
  sagDiz: { x: 2.3 },
  govde: { x: 0.5, y: 0 },
  boyun: { x: 0.3 },
};

const DUSUS = {
  solOmuz: { x: -0.6, z: 1.1 },
  sagOmuz: { x: -0.6, z: -1.1 },
  solDirsek: { x: -0.4 },
  sagDirsek: { x: -0.4 },
  solKalca: { x: -0.4 },
  sagKalca: { x: 0.2 },
  solDiz: { x: 0.9 },
  sagDiz: { x: 0.5 },
  govde: { x: 0.25, y: 0 },
  boyun: { x: -0.3 },
};

const ZIPLAMA = {
  solOmuz: { x: -1.4, z: 0.4 },
  sagOmuz: { x: -1.2, z: -0.4 },
  solDirsek: { x: -1.2 },
  sagDirsek: { x: -1.2 },
  solKalca: { x: -1.3 },
  sagKalca: { x: -1.0 },
  solDiz: { x: 2.0 },
  sagDiz: { x: 1.8 },
  govde: { x: 0.35, y: 0 },
  boyun: { x: -0.2 },
};

const INIS = {
  solKalca: { x: -1.45, z: 0.15 },
  solDiz: { x: 1.55 },
  sagKalca: { x: 0.15 },
  sagDiz: { x: 2.3 },
  govde: { x: 0.6, y: 0.2 },
  boyun: { x: -0.6 },
  sagOmuz: { x: -0.35, z: -0.25 },
  sagDirsek: { x: -0.05 },
  solOmuz: { x: 0.9, z: 0.9 },
  solDirsek: { x: -0.4 },
};

const EL = new Vector3();


/** The figure for this frame; `ist` is the wanted direction the movement step returned. */
export function modelGuncelle(dt, ist) {
  const g = K.model;
  if (!g) return;
  const v = K.v;
  const w = Math.hypot(v.x, v.z);

  g.position.copy(K.p);
  g.rotation.set(0, K.yon, 0);

  K.faz += dt * (K.yer ? Math.max(2, 0.75 * w) : 3);

  if (vurusAnim > 0) poz(g, VURUS, dt, 30);

  if (K.duvar) {
    const a = Math.sin(2.2 * K.faz);
    DUVAR.solOmuz.x = -2.6 + 0.5 * a;
    DUVAR.sagOmuz.x = -2.6 - 0.5 * a;
    DUVAR.solKalca.x = -0.9 - 0.4 * a;
    DUVAR.sagKalca.x = -0.9 + 0.4 * a;
    poz(g, DUVAR, dt, 14);
  } else if (K.ip) {
    const k = Math.min(1, Math.max(0, w / 45));
    IP.solKalca.x = -0.5 * k - 0.2;
    poz(g, IP, dt, 14);
    g.rotation.x = 0.55 * k;
  } else if (K.takla > 0 && !K.yer) {
    poz(g, TAKLA, dt, 22);
    // One forward somersault about a point 1 m above the feet.
    const a = (1 - Math.max(0, K.takla) / TAKLA_SURE) * TAM_TUR;
    const sa = Math.sin(a);
    g.rotation.x = a;
    g.position.x -= sa * Math.sin(K.yon);
    g.position.y += 1 - Math.cos(a);
    g.position.z -= sa * Math.cos(K.yon);
  } else if (!K.yer && v.y < -6) {
    poz(g, DUSUS, dt, 10);
  } else if (!K.yer) {
    poz(g, ZIPLAMA, dt, 10);
  } else if (K.inis > 0) {
    poz(g, INIS, dt, 28);
    // Knee down, rising back over the last third of a second.
    g.position.y -= INIS_DUSUS * Math.min(1, 3 * Math.max(0, K.inis));
  } else if (w > 0.6) {
    poz(g, kosuPozu(K.faz, Math.min(1, w / 12), 0.25), dt, 18);
  } else {
    poz(g, durusPozu(K.faz), dt, 8);
  }

  if (!ipCizgi) return;
  if (K.ip) {
    elNoktasi(g, EL);
    const a = K.ip.nokta;
    const konum = ipCizgi.geometry.attributes.position;
    konum.setXYZ(0, EL.x, EL.y, EL.z);
    konum.setXYZ(1, a.x, a.y, a.z);
    konum.needsUpdate = true;
    ipCizgi.visible = true;
  } else if (!(geciciIpSure > 0)) {
    ipCizgi.visible = false;
  }
}
