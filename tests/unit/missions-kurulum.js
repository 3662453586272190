// Shared set-up for the mission tests: the real seeded city with its top marks, stand-in page
// elements that record the banners and the mission card, a clock the test moves, mocked page
// timers, and the hero put where a case wants him.
import { beforeEach, mock } from 'node:test';
import { Vector3 } from 'three';

/** A stand-in element: text, children appended as text, classes. */
function oge() {
  const e = {
    _metin: '',
    cocuklar: [],
    classList: { add() {}, remove() {} },
    append(...c) {
      for (const x of c) e.cocuklar.push(x);
    },
  };
  Object.defineProperty(e, 'textContent', {
    configurable: true,
    get: () => e._metin + e.cocuklar.map((c) => (typeof c === 'string' ? c : c.textContent)).join(''),
    set: (v) => {
      e._metin = String(v);
      e.cocuklar = [];
    },
  });
  return e;
}

/** Every banner shown, in order: { baslik, alt }. */
export const BANNER = [];

const bildirim = oge();
const asilEkle = bildirim.append;
bildirim.append = (...c) => {
  asilEkle(...c);
  BANNER[BANNER.length - 1].alt = c.map((x) => x.textContent).join('');
};
Object.defineProperty(bildirim, 'textContent', {
  set: (v) => {
    bildirim.cocuklar = [];
    BANNER.push({ baslik: String(v), alt: '' });
  },
  get: () => '',
});
export const SAYFA = { bildirim, gorev: oge(), puan: oge() };
globalThis.document = { getElementById: (id) => SAYFA[id] || null, createElement: () => oge() };

/** The last banner's title and sub-line, or null. */
export const sonBanner = () => BANNER[BANNER.length - 1] || null;
/** Titles of the banners shown since index i. */
export const bannerlar = (i = 0) => BANNER.slice(i).map((b) => b.baslik);

const { tohumluRastgeleKur, asilRastgeleGeriKoy } = await import('../../game/city/tohum.js');
const { BINALAR, yerlesimKur } = await import('../../game/city/yerlesim.js');
const { tepeleriIsaretle } = await import('../../game/city/turler.js');
const { K } = await import('../../game/characters/kahraman.js');
const { saatAyarla } = await import('../../game/control/saat.js');

if (BINALAR.length === 0) {
  tohumluRastgeleKur();
  yerlesimKur();
  asilRastgeleGeriKoy();
  tepeleriIsaretle();
}

export const KULE = BINALAR.find((b) => b.kule);
export const BASLANGIC = new Vector3(KULE.x + 30, 0, KULE.z + 40);

let zaman = 1e6;
saatAyarla(() => zaman);
export const saat = () => zaman;

// The page timers (banners, mission sequencing) run on a clock the test moves with `ileri`.
mock.timers.enable({ apis: ['setTimeout'] });
/** Moves the page timers on by ms. */
export function ileri(ms) {
  zaman += ms;
  mock.timers.tick(ms);
}

/** Puts the hero at p, standing (on the ground or a roof) unless told otherwise. */
export function kahraman(p = BASLANGIC, yer = true) {
  K.p.copy(p);
  K.v.set(0, 0, 0);
  K.yer = yer;
  K.ip = null;
  K.duvar = null;
  K.yon = Math.PI;
  return K;
}

/** n mission steps of dt each; the clock and the page timers move along. Returns the last target. */
export function adimla(gorevGuncelle, n, dt = 1 / 60) {
  let h = null;
  for (let i = 0; i < n; i++) {
    h = gorevGuncelle(dt);
    ileri(dt * 1000);
  }
  return h;
}

beforeEach(() => {
  BANNER.length = 0;
});

export { K, BINALAR };
