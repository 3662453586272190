// Where the city's dressing goes: roof props, billboards, sidewalk trees and parked cars.
// Plain numbers only, drawn from the page's random source (the seeded one while the city is
// built), so the draws can be checked anywhere. The three.js side lives in donanim.js.
import { rnd } from '../temel/sayi.js';
import { BLOK, IZGARA, blokMerkezi, blokAnahtari } from './izgara.js';
import { birlesmeSirala, rastgeleKarsilastir } from './siralama.js';

/** Draw ranges (m) of the static batches made here. */
export const MENZIL = {
  korkuluk: 600,
  klima: 300,
  tank: 300,
  ayak: 300,
  agac: 420,
  kaldirim: 700,
  direk: 320,
  lamba: 320,
  parkAraba: 320,
};

export const KORKULUK_BOY = 1.1;
export const KORKULUK_EN = 0.4;
export const TANK = { r: 2.2, boy: 3.6, yukseklik: 2.4, ayak: 1.4, ayakEn: 0.3 };
const TANK_ORANI = 0.35;
const TANK_EN_ALT = 20;
/** Leg offsets around the tank's centre, in this order. */
const AYAKLAR = [[-1, -1], [1, -1], [-1, 1], [1, 1]].map(([x, z]) => [x * TANK.ayak, z * TANK.ayak]);

/**
 * Roof props of every record, in record order: railings on all four edges (the tower too),
 * then two or three air-conditioning units and maybe a water tank on four legs.
 * Boxes are [x, y, z, sx, sy, sz] with y the base; tanks are [x, yMerkez, z].
 */
export function catiPlani(binalar) {
  const korkuluk = [];
  const klima = [];
  const tank = [];
  const ayak = [];
  for (const b of binalar) {
    const { x, z, w, d, h } = b;
    korkuluk.push(
      [x, h, z + d / 2, w, KORKULUK_BOY, KORKULUK_EN],
      [x, h, z - d / 2, w, KORKULUK_BOY, KORKULUK_EN],
      [x + w / 2, h, z, KORKULUK_EN, KORKULUK_BOY, d],
      [x - w / 2, h, z, KORKULUK_EN, KORKULUK_BOY, d],
    );
    if (b.kule) continue;
    // A higher tier stands on this roof: units crowd behind it, no tank.
    const kalabalik = !b.tepe;
    for (let n = 0; n < 2 + (Math.random() < 0.5 ? 1 : 0); n++) {
      let ox = rnd(-w / 2.6, w / 2.6);
      if (kalabalik) ox *= 1.2;
      const oz = kalabalik ? d / 2.6 : rnd(-d / 2.6, d / 2.6);
      const en = rnd(1.6, 3);
      const boy = rnd(1, 1.8);
      const der = rnd(1.6, 2.6);
      klima.push([x + ox, h, z + oz, en, boy, der]);
    }
    if (kalabalik) continue;
    if (Math.random() < TANK_ORANI && w > TANK_EN_ALT) {
      const tx = x + w / 4;
      const tz = z - d / 4;
      tank.push([tx, h + TANK.yukseklik + TANK.boy / 2, tz]);
      for (const [ax, az] of AYAKLAR) ayak.push([tx + ax, h + TANK.yukseklik / 2, tz + az]);
    }
  }
  return { korkuluk, klima, tank, ayak };
}

/** Billboard texts by row: text, foreground, background. */
export const REKLAM_YAZILARI = [
  ['LİMAN ŞEHRİ', '#ff7a1a', '#0b1724'],
  ['TUVO · YAPAY ZEKÂ', '#1fd1c1', '#06181b'],
  ['BRINDOVA STUDIOS', '#ffffff', '#16324a'],
  ['ZIRPA HABER', '#ffd166', '#2a1405'],
  ['MARTI KAFE', '#ff4d5e', '#fff4e6'],
];
export const REKLAM_SAYISI = 70;

/** Roofs that can carry a billboard: stone, not the tower, wider than 26 m, 30 to 80 m high. */
export function reklamAdaylari(binalar) {
  return binalar.filter((b) => !b.kule && !b.cam && b.w > 26 && b.h > 30 && b.h < 80);
}

/** The candidates shuffled (one draw per comparison), the first 70 kept. */
export function reklamlariSec(binalar, karsilastir = rastgeleKarsilastir) {
  return birlesmeSirala(reklamAdaylari(binalar), karsilastir).slice(0, REKLAM_SAYISI);
}

export const AGAC_UZAK = BLOK / 2 + 1.6;
export const AGAC_RENKLERI = [0x3f7f4a, 0x4c8a3e, 0x2f6b3c];
const AGAC_BOS = 0.35;
/** Block sides in visiting order: +z, -z, +x, -x, as [nx, nz]. */
const YANLAR = [[0, 1], [0, -1], [1, 0], [-1, 0]];

/** Sidewalk trees of every block, parks included: [x, z, scale]. */
export function sokakAgaclariPlani() {
  const agaclar = [];
  for (let i = 0; i < IZGARA; i++) {
    for (let j = 0; j < IZGARA; j++) {
      const cx = blokMerkezi(i);
      const cz = blokMerkezi(j);
      for (const [nx, nz] of YANLAR) {
        if (Math.random() < AGAC_BOS) continue;
        const kay = rnd(-12, 12);
        const olcek = rnd(0.8, 1.2);
        if (nz !== 0) agaclar.push([cx + kay, cz + nz * AGAC_UZAK, olcek]);
        else agaclar.push([cx + nx * AGAC_UZAK, cz + kay, olcek]);
      }
    }
  }
  return agaclar;
}

export const LAMBA_UZAK = 24.8;
export const KALDIRIM_EN = BLOK + 5;
/**
 * Parked cars stand 26.25 m from the block centre, beside the 25.5 m kerb: a 2 m body reaches
 * 27.25 m, clear of a moving car in the nearer lane (3.5 m from the centre line at 32 m, so its
 * body starts at 27.5 m). The body rides 0.2 m up, above the 0.16 m slab it overhangs.
 */
export const PARK_UZAK = 26.25;
const PARK_KAYMA = BLOK / 2.4;
const PARK_ORANI = 0.6;
export const PARK_ARABA_RENKLERI = [0xc0392b, 0xe8e8e8, 0x2c3e50, 0xf1c40f, 0x16a085, 0x7f8c8d, 0x8e44ad];

/**
 * Parked cars, two tries per block (the try's value is drawn on park blocks too, but nothing
 * parks there): [x, z, alongX, colour index].
 */
export function parkArabalariPlani(parkSet) {
  const arabalar = [];
  for (let i = 0; i < IZGARA; i++) {
    for (let j = 0; j < IZGARA; j++) {
      const cx = blokMerkezi(i);
      const cz = blokMerkezi(j);
      const park = parkSet.has(blokAnahtari(i, j));
      for (let deneme = 0; deneme < 2; deneme++) {
        if (!(Math.random() < PARK_ORANI) || park) continue;
        const renk = arabalar.length % PARK_ARABA_RENKLERI.length;
        if (Math.random() < 0.5) {
          const x = cx + rnd(-PARK_KAYMA, PARK_KAYMA);
          const z = cz + (Math.random() < 0.5 ? PARK_UZAK : -PARK_UZAK);
          arabalar.push([x, z, true, renk]);
        } else {
          const x = cx + (Math.random() < 0.5 ? PARK_UZAK : -PARK_UZAK);
          const z = cz + rnd(-PARK_KAYMA, PARK_KAYMA);
          arabalar.push([x, z, false, renk]);
        }
      }
    }
  }
  return arabalar;
}
