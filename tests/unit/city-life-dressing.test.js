// The dressing's placement rules and draws: roof props, the billboard shuffle, sidewalk trees
// and parked cars, and where the seeded sequence stands after the roofs.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { cekilisler } from './cekilis.js';
import { birlesmeSirala } from '../../game/city/siralama.js';
import {
  catiPlani, reklamAdaylari, reklamlariSec, sokakAgaclariPlani, parkArabalariPlani, AGAC_UZAK, PARK_UZAK,
} from '../../game/city/sokakPlani.js';
import { mulberry32, TOHUM, tohumluRastgeleKur, asilRastgeleGeriKoy } from '../../game/city/tohum.js';
import { BINALAR, yerlesimKur } from '../../game/city/yerlesim.js';
import { turlerVeKapilarKur } from '../../game/city/turler.js';
import { blokMerkezi } from '../../game/city/izgara.js';

describe('the merge sort', () => {
  test('sorts with a consistent comparison and keeps equal elements in order', () => {
    const durumlar = [[], [5], [2, 1], [3, 1, 2], [5, 3, 9, 1, 1, 7, 0, 3, 8], Array.from({ length: 100 }, (_, i) => (i * 37) % 101)];
    for (const liste of durumlar) {
      assert.deepEqual(birlesmeSirala(liste, (a, b) => a - b), [...liste].sort((a, b) => a - b));
    }
    const kayitlar = [{ k: 1, n: 0 }, { k: 0, n: 1 }, { k: 1, n: 2 }, { k: 0, n: 3 }];
    assert.deepEqual(birlesmeSirala(kayitlar, (a, b) => a.k - b.k).map((x) => x.n), [1, 3, 0, 2]);
    const giris = [3, 2, 1];
    birlesmeSirala(giris, (a, b) => a - b);
    assert.deepEqual(giris, [3, 2, 1], 'the input list is left alone');
  });

  test('with contradictory answers it still returns every element once, one answer per comparison', () => {
    const liste = Array.from({ length: 436 }, (_, i) => ({ i }));
    for (const tohum of [1, 2, 20261204]) {
      const g = mulberry32(tohum);
      let cagri = 0;
      const sonuc = birlesmeSirala(liste, (a, b) => {
        assert.ok(a && b && a !== b);
        cagri += 1;
        return g() - 0.5;
      });
      assert.equal(sonuc.length, liste.length);
      assert.equal(new Set(sonuc).size, liste.length);
      assert.ok(cagri < 436 * Math.log2(436), `${cagri} comparisons`);
      // The same answers give the same order.
      const h = mulberry32(tohum);
      assert.deepEqual(birlesmeSirala(liste, () => h() - 0.5), sonuc);
    }
    // Answers that flip between calls for the same pair.
    let n = 0;
    const ters = birlesmeSirala([1, 2, 3, 4, 5, 6, 7], () => (n++ % 2 ? 1 : -1));
    assert.deepEqual([...ters].sort(), [1, 2, 3, 4, 5, 6, 7]);
  });
});

describe('roof props', () => {
  const b = (o) => ({ x: 100, z: 200, w: 30, d: 24, h: 50, tepe: true, ...o });

  test('railings on all four edges of every roof, the tower too; the tower gets nothing else and draws nothing', () => {
    const cek = cekilisler([0.1]);
    const p = catiPlani([b({ kule: true })]);
    assert.equal(cek.n, 0);
    assert.deepEqual(p.korkuluk, [
      [100, 50, 212, 30, 1.1, 0.4],
      [100, 50, 188, 30, 1.1, 0.4],
      [115, 50, 200, 0.4, 1.1, 24],
      [85, 50, 200, 0.4, 1.1, 24],
    ]);
    assert.deepEqual([p.klima.length, p.tank.length, p.ayak.length], [0, 0, 0]);
  });

  /** The draws of one roof: loop test, a unit's draws, ..., the closing test, then the tank's. */
  function catiCekisleri({ uc = false, kalabalik = false, tank = 0.9 }) {
    const birim = Array(kalabalik ? 4 : 5).fill(0.5);
    const d = [0.9, ...birim, 0.9, ...birim, uc ? 0.4 : 0.6];
    if (uc) d.push(...birim, 0.9);
    if (!kalabalik) d.push(tank);
    return d;
  }

  test('two or three units, a tank only on an open roof wider than 20 m, crowded units behind the tier above', () => {
    const durumlar = [
      { ad: 'two units, no tank at 0.35', c: { tank: 0.35 }, b: {}, klima: 2, tank: 0, n: 14 },
      { ad: 'three units and a tank', c: { uc: true, tank: 0.34 }, b: {}, klima: 3, tank: 1, n: 20 },
      { ad: 'too narrow for a tank', c: { tank: 0.1 }, b: { w: 20 }, klima: 2, tank: 0, n: 14 },
      { ad: 'crowded: no z draw, no tank draw', c: { kalabalik: true, uc: true }, b: { tepe: undefined }, klima: 3, tank: 0, n: 16 },
    ];
    for (const d of durumlar) {
      const cek = cekilisler([...catiCekisleri(d.c), 0.77]);
      const p = catiPlani([b(d.b)]);
      assert.equal(cek.n, d.n, d.ad);
      assert.equal(p.klima.length, d.klima, d.ad);
      assert.equal(p.tank.length, d.tank, d.ad);
      assert.equal(p.ayak.length, 4 * d.tank, d.ad);
    }
    // Crowded: units at z + d/2.6, x spread widened by 1.2; sizes from their ranges.
    cekilisler([0.5, 1 - 1e-9, 0, 0, 0, 0.5, 0, 0.999999, 0.999999, 0.999999, 0.5]);
    const k = catiPlani([b({ tepe: undefined })]).klima;
    assert.ok(Math.abs(k[0][0] - (100 + (1.2 * 30) / 2.6)) < 1e-6);
    assert.equal(k[0][2], 200 + 24 / 2.6);
    assert.deepEqual(k[0].slice(3), [1.6, 1, 1.6]);
    assert.equal(k[1][0], 100 - (1.2 * 30) / 2.6);
    assert.ok(Math.abs(k[1][3] - 3) < 1e-5 && Math.abs(k[1][4] - 1.8) < 1e-5 && Math.abs(k[1][5] - 2.6) < 1e-5);
    // A tank at (x + w/4, z - d/4), its bottom 2.4 m over the roof, legs at ±1.4 m standing on it.
    cekilisler(catiCekisleri({ tank: 0.1 }));
    const t = catiPlani([b()]);
    const yakin = (a, e) => a.length === e.length && a.every((v, i) => Math.abs(v - e[i]) < 1e-9);
    assert.equal(t.tank.length, 1);
    assert.ok(yakin(t.tank[0], [107.5, 54.2, 194]), `tank ${t.tank[0]}`);
    [[106.1, 192.6], [108.9, 192.6], [106.1, 195.4], [108.9, 195.4]].forEach(([x, z], i) => {
      assert.ok(yakin(t.ayak[i], [x, 51.2, z]), `leg ${i}: ${t.ayak[i]}`);
    });
  });
});

describe('the seeded city', () => {
  test('roof draws end with the 67,235th value; 436 billboard candidates, 70 kept, each once', () => {
    tohumluRastgeleKur();
    try {
      const g = Math.random;
      let n = 0;
      Math.random = () => (n++, g());
      yerlesimKur();
      turlerVeKapilarKur();
      assert.equal(n, 17953);
      // The constructions of the doors, signs and bodies and of the roof batches: 104 x 4 values.
      for (let i = 0; i < 416; i++) Math.random();
      const p = catiPlani(BINALAR);
      assert.equal(n, 67235);
      assert.equal(p.korkuluk.length, 4 * BINALAR.length);
      const adaylar = reklamAdaylari(BINALAR);
      assert.equal(adaylar.length, 436);
      const secilen = reklamlariSec(BINALAR);
      assert.equal(secilen.length, 70);
      assert.equal(new Set(secilen).size, 70);
      for (const b of secilen) assert.ok(adaylar.includes(b) && !b.cam && !b.kule && b.w > 26 && b.h > 30 && b.h < 80);
    } finally {
      asilRastgeleGeriKoy();
    }
  });

  test('the same seed gives the same shuffle', () => {
    const liste = Array.from({ length: 436 }, (_, i) => i);
    const kar = (g) => () => g() - 0.5;
    assert.deepEqual(birlesmeSirala(liste, kar(mulberry32(TOHUM))), birlesmeSirala(liste, kar(mulberry32(TOHUM))));
  });
});

describe('sidewalk trees and parked cars', () => {
  test('a tree stands 24.6 m out on each side that draws 0.35 or more, offset and scale drawn next', () => {
    cekilisler([0.5]);
    const hepsi = sokakAgaclariPlani();
    assert.equal(hepsi.length, 42 * 42 * 4);
    const c = blokMerkezi(0);
    assert.deepEqual(hepsi.slice(0, 4), [[c, c + AGAC_UZAK, 1], [c, c - AGAC_UZAK, 1], [c + AGAC_UZAK, c, 1], [c - AGAC_UZAK, c, 1]]);
    const cek = cekilisler([0.34]);
    assert.equal(sokakAgaclariPlani().length, 0);
    assert.equal(cek.n, 42 * 42 * 4);
    // Offset at its extremes: ±12 m along the side.
    cekilisler([0.5, 0, 0.999999]);
    const [x, z, s] = sokakAgaclariPlani()[0];
    assert.equal(x - c, -12);
    assert.ok(Math.abs(z - c - AGAC_UZAK) < 1e-9);
    assert.ok(Math.abs(s - 1.2) < 1e-5);
  });

  test('parked cars: beside the block at the parking distance, along x or along z; never on a park, though its tries draw', () => {
    // Per block: try 1 parks along x at +z, try 2 parks along z at -x; both offsets 0.
    const cek = cekilisler([0.5, 0.2, 0.5, 0.3, 0.5, 0.8, 0.7, 0.5]);
    const arabalar = parkArabalariPlani(new Set(['41,41']));
    const c = (i) => blokMerkezi(i);
    assert.equal(cek.n, 2 + 8 * (42 * 42 - 1), 'the park block draws its two tries');
    assert.equal(arabalar.length, 2 * (42 * 42 - 1));
    assert.deepEqual(arabalar.slice(0, 4), [
      [c(0), c(0) + PARK_UZAK, true, 0],
      [c(0) - PARK_UZAK, c(0), false, 1],
      [c(0), c(1) + PARK_UZAK, true, 2],
      [c(0) - PARK_UZAK, c(1), false, 3],
    ]);
    // The colour index runs with the parked-car count.
    assert.deepEqual(arabalar.slice(4, 9).map((a) => a[3]), [4, 5, 6, 0, 1]);
    // No try parks at 0.6 or above; everything is a park: nothing either, two draws per block.
    cekilisler([0.6]);
    assert.equal(parkArabalariPlani(new Set()).length, 0);
    const hepsi = new Set();
    for (let i = 0; i < 42; i++) for (let j = 0; j < 42; j++) hepsi.add(`${i},${j}`);
    const say = cekilisler([0.1]);
    assert.equal(parkArabalariPlani(hepsi).length, 0);
    assert.equal(say.n, 2 * 42 * 42);
  });
});
