// The seeded generator and the city layout: parks, buildings, tiers and the exact draw counts.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { rnd } from '../../game/temel/yardimci.js';
import { mulberry32, TOHUM, tohumluRastgeleKur, asilRastgeleGeriKoy, _asilRastgele } from '../../game/city/tohum.js';
import {
  BLOK, SOKAK, IZGARA, ADIM, YARI, MERKEZ, blokMerkezi, blokIndeksi,
} from '../../game/city/izgara.js';
import {
  PARKLAR, PARK_SET, BINALAR, parklariKur, binaKayitlariKur, yerlesimKur, parcaEkle,
} from '../../game/city/yerlesim.js';

/** Seeded source with a draw counter; returns the counter. */
function sayanTohum() {
  tohumluRastgeleKur();
  const kaynak = Math.random;
  const sayac = { n: 0 };
  Math.random = () => {
    sayac.n += 1;
    return kaynak();
  };
  return sayac;
}

/** A scripted source that hands out the given values and counts them. */
function senaryo(degerler) {
  const sayac = { n: 0 };
  const onceki = Math.random;
  Math.random = () => {
    if (sayac.n >= degerler.length) throw new Error('one draw too many');
    return degerler[sayac.n++];
  };
  sayac.bitir = () => (Math.random = onceki);
  return sayac;
}

const anahtar = (b) => `${b.cx},${b.cz}`;

describe('the seeded generator', () => {
  test('Mulberry32 from the city seed starts 0.4829…, 0.6374…, 0.3480…', () => {
    const g = mulberry32(TOHUM);
    assert.deepEqual([g(), g(), g()], [0.4829531970899552, 0.6374676111154258, 0.3480414592195302]);
  });

  test('installing it reroutes every draw of the page, and putting it back restores the true source', () => {
    const asil = Math.random;
    tohumluRastgeleKur();
    assert.equal(_asilRastgele, asil);
    assert.equal(rnd(0, 1), 0.4829531970899552);
    assert.equal(rnd(10, 20), 10 + 0.6374676111154258 * 10);
    // Installing again restarts the sequence and still remembers the true source.
    tohumluRastgeleKur();
    assert.equal(Math.random(), 0.4829531970899552);
    asilRastgeleGeriKoy();
    assert.equal(Math.random, asil);
    asilRastgeleGeriKoy();
    assert.equal(Math.random, asil);
  });
});

describe('grid', () => {
  test('constants and block coordinates', () => {
    assert.deepEqual([BLOK, SOKAK, IZGARA, ADIM, YARI, MERKEZ], [46, 18, 42, 64, 1344, 21]);
    assert.equal(blokMerkezi(0), -1312);
    assert.equal(blokMerkezi(41), 1312);
    assert.equal(blokMerkezi(MERKEZ), 32);
    for (const [v, i] of [[-1344, 0], [-1280.0001, 0], [-1280, 1], [0, 21], [-0.0001, 20], [1343.9, 41]]) {
      assert.equal(blokIndeksi(v), i, `block of ${v}`);
    }
  });
});

describe('the layout from the city seed', () => {
  let parkCekis;
  let toplamCekis;
  before(() => {
    const sayac = sayanTohum();
    parklariKur();
    parkCekis = sayac.n;
    binaKayitlariKur();
    toplamCekis = sayac.n;
  });
  after(() => asilRastgeleGeriKoy());

  test('parks: 77 of them, the first at block (0, 17), none around the tower, 1,755 draws', () => {
    assert.equal(parkCekis, 1755);
    assert.equal(PARKLAR.length, 77);
    assert.deepEqual(PARKLAR[0], [0, 17]);
    assert.equal(PARK_SET.size, 77);
    for (const [i, j] of PARKLAR) {
      assert.ok(PARK_SET.has(`${i},${j}`));
      assert.ok(Math.max(Math.abs(i - 21), Math.abs(j - 21)) > 1, `park ${i},${j} next to the tower`);
    }
  });

  test('77 parks, 2,943 records with their tiers and glass, and the 14,615 values of the two passes', () => {
    assert.equal(toplamCekis, 14615);
    assert.equal(BINALAR.length, 2943);
    const bloklar = new Map();
    for (const b of BINALAR) if (!b.ust && !b.kule) bloklar.set(anahtar(b), (bloklar.get(anahtar(b)) || 0) + 1);
    const sayilar = [...bloklar.values()];
    assert.equal(sayilar.filter((n) => n === 1).length, 846);
    assert.equal(sayilar.filter((n) => n === 2).length, 840);
    assert.equal(bloklar.size + 1 + PARKLAR.length, IZGARA * IZGARA);

    // Second and third tiers: count the stack heights at each centre.
    const yigin = new Map();
    for (const b of BINALAR) yigin.set(`${b.x},${b.z}`, (yigin.get(`${b.x},${b.z}`) || 0) + 1);
    const katlar = [...yigin.values()];
    assert.equal(katlar.filter((n) => n >= 2).length, 276);
    assert.equal(katlar.filter((n) => n === 3).length, 140);
    assert.equal(BINALAR.filter((b) => b.ust).length, 416);

    assert.equal(BINALAR.filter((b) => b.cam && !b.ust).length, 186);
    assert.equal(BINALAR.filter((b) => b.cam).length, 384);

    const enUzun = BINALAR.reduce((a, b) => (b.h > a.h ? b : a));
    assert.equal(enUzun.h.toFixed(2), '213.96');
    assert.ok(enUzun.ust);
  });

  test('record 0 is block (0, 0), single, 35.82 x 37.22 m and 36.05 m high; the tower stands at (32, 32)', () => {
    const b = BINALAR[0];
    assert.equal(b.x, -1312);
    assert.equal(b.cx, -1312);
    assert.equal(b.cz, -1312);
    assert.equal(b.w.toFixed(2), '35.82');
    assert.equal(b.d.toFixed(2), '37.22');
    assert.equal(b.h.toFixed(2), '36.05');
    assert.equal(b.z.toFixed(2), '-1313.95');
    assert.equal(b.cam, false);
    assert.equal(BINALAR[1].cz, -1248, 'block (0, 0) holds one building only');

    const kuleler = BINALAR.filter((r) => r.kule);
    assert.equal(kuleler.length, 1);
    assert.deepEqual(
      { x: kuleler[0].x, z: kuleler[0].z, w: kuleler[0].w, d: kuleler[0].d, h: kuleler[0].h },
      { x: 32, z: 32, w: 30, d: 30, h: 210 },
    );
    assert.ok(!kuleler[0].cam);
  });

  test('every record keeps the shape rules of its kind', () => {
    let onceki = null;
    for (const b of BINALAR) {
      assert.ok(b.h >= 18, 'no record below 18 m');
      if (b.ust) {
        assert.ok(!('cx' in b) && !('cz' in b), 'tiers carry no block centre');
        assert.equal(b.x, onceki.x);
        assert.equal(b.z, onceki.z);
        assert.ok(b.h > onceki.h, 'a tier is taller than the box below');
        assert.ok(b.w < onceki.w && b.d < onceki.d);
        assert.equal(b.cam, onceki.cam);
      } else {
        assert.ok('cx' in b && 'cz' in b);
        assert.ok(Math.abs(b.z - b.cz) <= 3);
        if (!b.kule) {
          assert.ok(b.d >= 28 && b.d < 42);
          const tek = b.x === b.cx;
          if (tek) assert.ok(b.w >= 30 && b.w < 42);
          else assert.ok(Math.abs(Math.abs(b.x - b.cx) - 11.5) < 1e-9 && b.w >= 18 && b.w < 21 && !b.cam);
          if (b.cam) assert.ok(tek && b.h > 75);
        }
      }
      onceki = b;
    }
    // Nothing on park blocks, and exactly one record (the tower) on the centre block.
    for (const b of BINALAR) {
      if (b.ust) continue;
      assert.ok(!PARK_SET.has(`${blokIndeksi(b.cx)},${blokIndeksi(b.cz)}`));
    }
    assert.equal(BINALAR.filter((b) => b.cx === 32 && b.cz === 32).length, 1);
  });

  test('building the city again gives identical parks and records', () => {
    const ilkParklar = JSON.stringify(PARKLAR);
    const ilkKayitlar = JSON.stringify(BINALAR);
    tohumluRastgeleKur();
    yerlesimKur();
    assert.equal(JSON.stringify(PARKLAR), ilkParklar);
    assert.equal(JSON.stringify(BINALAR), ilkKayitlar);
  });
});

describe('glass and tier thresholds are strict', () => {
  // A single building at height factor 1: w, d, h, z draws, then the optional ones.
  // 0.375 gives exactly 75 m and 55 / 120 exactly 85 m.
  const durumlar = [
    { ad: 'exactly 75 m: no glass draw', h: 0.375, sonra: [], cekis: 4, kayit: 1, cam: false },
    { ad: 'just above 75 m: a glass draw', h: 0.376, sonra: [0.2], cekis: 5, kayit: 1, cam: true },
    { ad: 'exactly 85 m: glass, no tiers', h: 55 / 120, sonra: [0.9], cekis: 5, kayit: 1, cam: false },
    { ad: 'above 85 m: second tier only', h: 0.46, sonra: [0.9, 0.5, 0.5], cekis: 7, kayit: 2, cam: false },
    { ad: 'above 85 m: three tiers', h: 0.46, sonra: [0.1, 0.5, 0.49, 0.5], cekis: 8, kayit: 3, cam: true },
  ];
  for (const d of durumlar) {
    test(d.ad, () => {
      BINALAR.length = 0;
      const s = senaryo([0.5, 0.5, d.h, 0.5, ...d.sonra]);
      try {
        parcaEkle(0, 0, 1, true, 0);
      } finally {
        s.bitir();
      }
      assert.equal(s.n, d.cekis);
      assert.equal(BINALAR.length, d.kayit);
      assert.equal(BINALAR[0].cam, d.cam);
      if (d.h === 0.375) assert.equal(BINALAR[0].h, 75);
      if (d.h === 55 / 120) assert.equal(BINALAR[0].h, 85);
      if (d.kayit > 1) {
        assert.equal(BINALAR[1].h, BINALAR[0].h + 18 + 0.5 * 27);
        assert.ok(BINALAR.slice(1).every((b) => b.ust && b.cam === d.cam));
      }
    });
  }

  test('two pieces of a block never get glass or tiers, however tall', () => {
    BINALAR.length = 0;
    const s = senaryo([0.5, 0.5, 0.99, 0.5]);
    try {
      parcaEkle(0, 0, 1.25, false, 1);
    } finally {
      s.bitir();
    }
    assert.equal(s.n, 4);
    assert.equal(BINALAR.length, 1);
    assert.equal(BINALAR[0].x, 11.5);
    assert.ok(BINALAR[0].h > 150 && BINALAR[0].cam === false);
  });
});
