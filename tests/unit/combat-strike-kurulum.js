// Shared set-up for the web and strike tests: stand-in page elements that record the banner, the
// real seeded city, a started game, plain gang records placed where a case wants them, a camera.
import { Group, PerspectiveCamera, Vector3 } from 'three';

/** The last banner: title and sub-line. */
export const BANNER = { baslik: '', alt: '' };
const bannerOge = {
  set textContent(v) {
    BANNER.baslik = v;
    BANNER.alt = '';
  },
  get textContent() {
    return BANNER.baslik;
  },
  append(k) {
    BANNER.alt = k.textContent;
  },
  classList: { add() {}, remove() {} },
};
const bosOge = { textContent: '', classList: { add() {}, remove() {} }, style: {} };
globalThis.document = {
  getElementById: (id) => (id === 'bildirim' ? bannerOge : bosOge),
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
const { basladiAyarla } = await import('../../game/temel/oyunDurumu.js');
basladiAyarla();

const { K } = await import('../../game/characters/kahraman.js');
const { kostumSec } = await import('../../game/characters/kostumler.js');
const { DUSMAN } = await import('../../game/combat/dusmanListe.js');
const vurusDurum = await import('../../game/combat/vurusDurum.js');
const gorevDurum = await import('../../game/missions/gorevDurum.js');
const araba = await import('../../game/missions/araba.js');

export { BINALAR, K, DUSMAN, vurusDurum, gorevDurum };
export const v3 = (x, y, z) => new Vector3(x, y, z);
export const DT = 1 / 60;

/** The start crossing beside the tower: open street, nothing overhead. */
const KULE = BINALAR.find((b) => b.kule);
export const SOKAK = v3(KULE.x + 30, 0, KULE.z + 40);

/** A gang record as the gang's placement makes it, standing at p on roof (or floor) record b. */
export function uye(p, { tip = 'normal', b = null } = {}) {
  const d = {
    p: p.clone(),
    v: v3(0, 0, 0),
    can: tip === 'agir' ? 240 : 100,
    tip,
    durum: 'devriye',
    sersem: 0,
    saldiri: 0.5,
    b: b || { x: p.x, z: p.z, w: 10, d: 10, h: p.y },
    grup: 'gorev',
    yon: 0,
    model: new Group(),
    faz: 0,
  };
  DUSMAN.push(d);
  return d;
}

/** A quiet start: no gang, the hero standing at p facing +z, first costume, power 0, combo idle. */
export function sifirla(p = SOKAK) {
  DUSMAN.length = 0;
  K.p.copy(p);
  K.v.set(0, 0, 0);
  K.yer = true;
  K.ip = null;
  K.duvar = null;
  K.yon = 0;
  K.inis = 0;
  kostumSec(0);
  vurusDurum.gucAyarla(0);
  // Well past any combo window and rope flash.
  vurusDurum.vurusZamanGuncelle(5);
  gorevDurum.gorevVeriYenile();
  gorevDurum.olaylariAl();
  araba.arabaTemizle();
  BANNER.baslik = '';
  BANNER.alt = '';
}

/** A camera at `goz` looking at `hedef`, placed as the camera step would. */
export function kameraYap(goz, hedef) {
  const k = new PerspectiveCamera(68, 16 / 9, 0.1, 2000);
  k.position.copy(goz);
  k.lookAt(hedef);
  k.updateMatrixWorld(true);
  return k;
}
