// Box queries and the neighbourhood search over the seeded city.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tohumluRastgeleKur, asilRastgeleGeriKoy } from '../../game/city/tohum.js';
import { BINALAR, yerlesimKur } from '../../game/city/yerlesim.js';
import { blokIndeksi } from '../../game/city/izgara.js';
import * as sorgu from '../../game/city/sorgular.js';

const { kutuIcinde, enYakinNokta, yakinBinalar } = sorgu;
const p = (x, y, z) => ({ x, y, z });

describe('point in box', () => {
  const b = { x: 10, z: -20, w: 8, d: 6, h: 30 };
  const durumlar = [
    ['centre at mid height', p(10, 15, -20), 0, true],
    ['on the +x face', p(14, 15, -20), 0, false],
    ['on the -z face', p(10, 15, -23), 0, false],
    ['just inside the +x face', p(13.999, 15, -20), 0, true],
    ['on the roof plane', p(10, 30, -20), 0, false],
    ['just under the roof', p(10, 29.999, -20), 0, true],
    ['on the ground plane', p(10, 0, -20), 0, false],
    ['on the +x face with a margin', p(14, 15, -20), 0.5, true],
    ['at the grown face', p(14.5, 15, -20), 0.5, false],
    ['above the roof within the margin', p(10, 30.25, -20), 0.5, true],
    ['below the ground within the margin', p(10, -0.25, -20), 0.5, true],
    ['below the ground at the margin', p(10, -0.5, -20), 0.5, false],
    ['far outside the city', p(1e5, 10, 1e5), 5, false],
  ];
  for (const [ad, nokta, r, beklenen] of durumlar) {
    test(ad, () => assert.equal(kutuIcinde(nokta, b, r), beklenen));
  }
  test('the margin defaults to 0', () => assert.equal(kutuIcinde(p(14, 15, -20), b), false));
});

describe('nearest point of a box', () => {
  const b = { x: 0, z: 0, w: 10, d: 4, h: 20 };
  const durumlar = [
    ['inside: the point itself', p(1, 2, 1), [1, 2, 1]],
    ['beside +x at mid height', p(30, 5, 1), [5, 5, 1]],
    ['above the roof corner', p(-9, 50, -9), [-5, 20, -2]],
    ['below the ground', p(2, -3, 0), [2, 0, 0]],
  ];
  for (const [ad, nokta, beklenen] of durumlar) {
    test(ad, () => {
      const q = enYakinNokta(nokta, b);
      assert.deepEqual([q.x, q.y, q.z], beklenen);
      assert.notEqual(q, nokta);
      assert.ok(q.isVector3);
    });
  }
});

describe('buildings near a point, in the seeded city', () => {
  before(() => {
    tohumluRastgeleKur();
    yerlesimKur();
    asilRastgeleGeriKoy();
  });
  after(() => asilRastgeleGeriKoy());

  // Everything the grid should give, by brute force: block i, block j, record order.
  function tumunuTara(q, r) {
    return BINALAR.map((b, n) => ({ b, n, i: blokIndeksi(b.x), j: blokIndeksi(b.z) }))
      .filter(({ b }) => Math.abs(q.x - b.x) < b.w / 2 + r && Math.abs(q.z - b.z) < b.d / 2 + r)
      .sort((a, c) => a.i - c.i || a.j - c.j || a.n - c.n)
      .map(({ b }) => b);
  }

  test('the grid is built on the first query and holds every record once, in record order', () => {
    assert.equal(sorgu.BIZGARA, null);
    yakinBinalar(p(0, 0, 0), 1);
    const izgara = sorgu.BIZGARA;
    assert.ok(izgara instanceof Map);
    let toplam = 0;
    for (const [anahtar, hucre] of izgara) {
      toplam += hucre.length;
      for (const b of hucre) assert.equal(anahtar, `${blokIndeksi(b.x)},${blokIndeksi(b.z)}`);
      const sira = hucre.map((b) => BINALAR.indexOf(b));
      assert.deepEqual(sira, [...sira].sort((a, c) => a - c));
    }
    assert.equal(toplam, BINALAR.length);
    yakinBinalar(p(500, 0, 500), 45);
    assert.equal(sorgu.BIZGARA, izgara, 'built once');
  });

  test('matches a full scan, order included, over points and radii across the city', () => {
    let s = 7;
    const rastgele = () => ((s = (s * 16807) % 2147483647) / 2147483647);
    const yaricaplar = [0, 1, 2, 5, 45, 190, 520];
    for (let k = 0; k < 300; k++) {
      const q = p(-1500 + 3000 * rastgele(), 0, -1500 + 3000 * rastgele());
      const r = yaricaplar[k % yaricaplar.length];
      const bulunan = yakinBinalar(q, r);
      assert.deepEqual(bulunan, tumunuTara(q, r), `at ${q.x}, ${q.z} r ${r}`);
    }
  });

  test('overlapping records come by block then record order; the tiers of a stack are separate', () => {
    const kule = BINALAR.find((b) => b.kule);
    const kat = BINALAR.findIndex((b) => b.ust);
    const taban = BINALAR[kat - 1];
    const yigin = yakinBinalar(p(taban.x, 500, taban.z), 0);
    assert.ok(yigin.length >= 2);
    assert.deepEqual(yigin, BINALAR.filter((b) => b.x === taban.x && b.z === taban.z));

    // Beside the tower's +x face with a wide radius: several blocks, west to east.
    const genis = yakinBinalar(p(kule.x + 15, 0, kule.z), 45);
    const bloklar = genis.map((b) => [blokIndeksi(b.x), blokIndeksi(b.z)]);
    for (let n = 1; n < bloklar.length; n++) {
      const [i0, j0] = bloklar[n - 1];
      const [i1, j1] = bloklar[n];
      assert.ok(i0 < i1 || (i0 === i1 && j0 <= j1));
    }
    assert.ok(genis.includes(kule));
    assert.ok(new Set(bloklar.map(([i]) => i)).size > 1);
  });

  test('exact footprint edges, a street and far outside give nothing', () => {
    const kule = BINALAR.find((b) => b.kule);
    assert.deepEqual(yakinBinalar(p(kule.x + 15, 0, kule.z), 0), []);
    assert.deepEqual(yakinBinalar(p(kule.x + 14.99, 0, kule.z), 0), [kule]);
    assert.deepEqual(yakinBinalar(p(0, 0, 0), 0), [], 'a street crossing');
    assert.deepEqual(yakinBinalar(p(5000, 0, -5000), 520), []);
    assert.deepEqual(yakinBinalar(p(NaN, 0, 0), 5), []);
  });

  test('the same query gives the same records in the same order, as a fresh list', () => {
    const q = p(120, 3, -340);
    const a = yakinBinalar(q, 190);
    const b = yakinBinalar(q, 190);
    assert.ok(a.length > 10);
    assert.notEqual(a, b);
    assert.deepEqual(a, b);
    a.length = 0;
    assert.deepEqual(yakinBinalar(q, 190), b);
  });
});
