// Shared set-up for the gang and damage tests: stand-in page elements (score, banner), the real
// seeded city, a scene the figures go into, a roof to fight on, and a clean slate per case.
import { Scene, Vector3 } from 'three';

// The score and the banner write to page elements; these stand-ins take the writes.
export const BANNER = { metin: '', alt: '' };
function oge() {
  return {
    set textContent(v) {
      BANNER.metin = v;
      BANNER.alt = '';
    },
    get textContent() {
      return BANNER.metin;
    },
    append(k) {
      BANNER.alt = k.textContent;
    },
    classList: { add() {}, remove() {} },
  };
}
globalThis.document = {
  getElementById: () => oge(),
  createElement: () => ({ textContent: '' }),
};
// The banner's hide timer must not keep the test process waiting.
const asilZamanlayici = globalThis.setTimeout;
globalThis.setTimeout = (f, ms, ...a) => {
  const t = asilZamanlayici(f, ms, ...a);
  if (t && t.unref) t.unref();
  return t;
};

const { tohumluRastgeleKur, asilRastgeleGeriKoy } = await import('../../game/city/tohum.js');
const { BINALAR, yerlesimKur } = await import('../../game/city/yerlesim.js');
if (BINALAR.length === 0) {
  tohumluRastgeleKur();
  yerlesimKur();
  asilRastgeleGeriKoy();
}

const { K } = await import('../../game/characters/kahraman.js');
const { kostumSec } = await import('../../game/characters/kostumler.js');
const { catiyaHaydut, dusmanTemizle } = await import('../../game/combat/dusman.js');
const { MERMILER, mermiSil, canBekleAyarla } = await import('../../game/combat/hasar.js');
const { BAYILMA } = await import('../../game/combat/bayilma.js');
const gorevDurum = await import('../../game/missions/gorevDurum.js');

export const KULE = BINALAR.find((b) => b.kule);
/** A plain roof well above the 6 m of a fatal fall and wide enough to back off on. */
export const CATI = BINALAR.find((b) => !b.kule && b.h > 20 && b.w > 24 && b.d > 24);
/** A scene the gang figures are added to, so removals can be seen. */
export const SAHNE = new Scene();

export const v3 = (x, y, z) => new Vector3(x, y, z);
export const DT = 1 / 60;

/** A point on CATI's roof, dx and dz from its centre. */
export const catida = (dx = 0, dz = 0, dy = 0) => v3(CATI.x + dx, CATI.h + dy, CATI.z + dz);

const TIP_CEKILIS = { agir: 0.1, nisanci: 0.3, normal: 0.9 };

/**
 * One member of type `tip` at p, placed through catiyaHaydut with every draw 0.5 except the type
 * draw: centred, `saldiri` 0.5, `yon` 3, `faz` 3.
 */
export function uye(tip, p, { grup = 'gorev', b = CATI } = {}) {
  const asil = Math.random;
  let n = 0;
  Math.random = () => (n++ === 2 ? TIP_CEKILIS[tip] : 0.5);
  let d;
  try {
    [d] = catiyaHaydut(b, 1, grup);
  } finally {
    Math.random = asil;
  }
  SAHNE.add(d.model);
  if (p) d.p.copy(p);
  return d;
}

/** Everything back to a quiet start: no gang, no bullets, the hero well at p, no mission finishing. */
export function sifirla(p = catida(0, 0)) {
  dusmanTemizle();
  for (let i = MERMILER.length - 1; i >= 0; i--) mermiSil(MERMILER[i]);
  K.p.copy(p);
  K.v.set(0, 0, 0);
  K.can = 100;
  K.ip = null;
  K.duvar = null;
  kostumSec(0);
  canBekleAyarla(0);
  gorevDurum.gorevBitiyorAyarla(false);
  gorevDurum.olaylariAl();
  BAYILMA.oda = false;
  BAYILMA.gorev = false;
}

/** n steps of `adim(dt)`; stops early when `dur()` says so and returns the steps taken. */
export function adimla(adim, n, dur) {
  for (let i = 0; i < n; i++) {
    adim(DT);
    if (dur && dur(i)) return i + 1;
  }
  return n;
}
