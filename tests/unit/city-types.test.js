// Building types, names, doors and top marks from the city seed, and the rules behind them.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tohumluRastgeleKur, asilRastgeleGeriKoy } from '../../game/city/tohum.js';
import { BINALAR, yerlesimKur } from '../../game/city/yerlesim.js';
import { ICTURLER, agirlikliSec, kapiYeri, binaAdi, turlerVeKapilarKur } from '../../game/city/turler.js';

describe('the type table', () => {
  test('21 types, weights 43.6 in all and 12.7 over the five big ones, the tower type last', () => {
    assert.equal(ICTURLER.length, 21);
    let toplam = 0;
    for (const t of ICTURLER) toplam += t.a;
    assert.equal(toplam.toFixed(10), '43.6000000000');
    const buyukler = ICTURLER.filter((t) => t.buyuk);
    assert.deepEqual(
      buyukler.map((t) => t.ad),
      ['Merkez Bankası', 'Grand Liman Otel', 'Brindova Plaza', 'İş Merkezi', 'Rezidans'],
    );
    assert.equal(buyukler.reduce((s, t) => s + t.a, 0).toFixed(10), '12.7000000000');
    assert.deepEqual([ICTURLER[20].k, ICTURLER[20].a], ['kule', 0]);
    for (const t of ICTURLER) {
      for (const bayrak of ['soygun', 'sutun', 'ekran', 'asansor', 'buyuk']) assert.equal(typeof t[bayrak], 'boolean');
    }
  });

  test('weighted choice walks the table, and a remainder left above 0 falls back to the first entry', () => {
    assert.equal(agirlikliSec(ICTURLER, 0).ad, 'Merkez Bankası');
    assert.equal(agirlikliSec(ICTURLER, 1.2 / 43.6 + 1e-9).ad, 'Liman Bankası');
    assert.equal(agirlikliSec(ICTURLER, 0.999999).ad, 'Rezidans');
    // The tower type has no weight and is never picked, even at the very top.
    assert.equal(agirlikliSec(ICTURLER, 1 - 2 ** -53).ad, 'Rezidans');

    // In these weights rounding leaves 1.7e-16 over after the last entry.
    const liste = [{ a: 0.6, ad: 'ilk' }, { a: 1.1, ad: 'orta' }, { a: 0.1, ad: 'son' }];
    const v = 1 - 2 ** -53;
    let kalan = v * (0.6 + 1.1 + 0.1);
    for (const t of liste) kalan -= t.a;
    assert.ok(kalan > 0, 'the fixture really leaves a remainder');
    assert.equal(agirlikliSec(liste, v).ad, 'ilk');
  });

  test('display names by kind', () => {
    const ad = (i, n) => binaAdi(ICTURLER[i], n);
    assert.equal(ad(18, 3), 'Apartman No: 3');
    assert.equal(ad(19, 12), 'Rezidans No: 12');
    assert.equal(ad(20, 1), 'Liman Kulesi');
    assert.equal(ad(0, 4), 'Merkez Bankası \u00b7 Şube 4');
  });
});

describe('door faces', () => {
  const blok = { cx: 0, cz: 0 };
  const durumlar = [
    { ad: 'four equal gaps: +x wins', b: { x: 0, z: 0, w: 30, d: 30 }, kapi: { x: 15, z: 0, nx: 1, nz: 0 } },
    { ad: 'nearest the -x edge', b: { x: -5, z: 0, w: 30, d: 30 }, kapi: { x: -20, z: 0, nx: -1, nz: 0 } },
    { ad: '+z and -z tie: +z wins', b: { x: 0, z: 0, w: 20, d: 40 }, kapi: { x: 0, z: 20, nx: 0, nz: 1 } },
    { ad: 'reaching past the -z edge', b: { x: 11.5, z: -3, w: 20, d: 42 }, kapi: { x: 11.5, z: -24, nx: 0, nz: -1 } },
    { ad: 'past the +x edge beats past -z', b: { x: 10, z: -3, w: 30, d: 42 }, kapi: { x: 25, z: -3, nx: 1, nz: 0 } },
  ];
  for (const d of durumlar) {
    test(d.ad, () => assert.deepEqual(kapiYeri({ ...blok, ...d.b }), d.kapi));
  }
});

describe('types and doors from the city seed', () => {
  let once;
  let sonra;
  before(() => {
    tohumluRastgeleKur();
    const kaynak = Math.random;
    let n = 0;
    Math.random = () => {
      n += 1;
      return kaynak();
    };
    yerlesimKur();
    once = n;
    turlerVeKapilarKur();
    sonra = n;
  });
  after(() => asilRastgeleGeriKoy());

  test('the type draws take the 14,616th to the 17,953rd value', () => {
    assert.equal(once, 14615);
    assert.equal(sonra, 17953);
  });

  test('2,527 typed records with doors, 416 upper tiers without, every type used, the tower type once', () => {
    const turlu = BINALAR.filter((b) => b.tur !== undefined);
    assert.equal(turlu.length, 2527);
    assert.ok(BINALAR.every((b) => (b.tur !== undefined) === !b.ust));
    assert.ok(BINALAR.every((b) => !!b.kapi === (b.tur !== undefined) && !!b.ad === !!b.kapi));
    assert.equal(BINALAR.filter((b) => b.ust).length, 416);
    const kullanilan = new Set(turlu.map((b) => b.tur));
    assert.equal(kullanilan.size, 21);
    const kuleTurlu = turlu.filter((b) => ICTURLER[b.tur].k === 'kule');
    assert.equal(kuleTurlu.length, 1);
    assert.ok(kuleTurlu[0].kule);
  });

  test('branch numbers count each type from 1 in record order', () => {
    const sayac = new Map();
    for (const b of BINALAR) {
      if (b.tur === undefined) continue;
      const n = (sayac.get(b.tur) || 0) + 1;
      sayac.set(b.tur, n);
      assert.equal(b.ad, binaAdi(ICTURLER[b.tur], n));
    }
  });

  test('block (0, 0) holds Apartman No: 1 with its door facing -z; the tower door is on +x at x + 15', () => {
    const b = BINALAR[0];
    assert.equal(b.ad, 'Apartman No: 1');
    assert.deepEqual([b.kapi.nx, b.kapi.nz], [0, -1]);
    assert.equal(b.kapi.x, b.x);
    assert.equal(b.kapi.z, b.z - b.d / 2);

    const kule = BINALAR.find((r) => r.kule);
    assert.equal(kule.ad, 'Liman Kulesi');
    assert.deepEqual(kule.kapi, { x: 47, z: 32, nx: 1, nz: 0 });
  });

  test('every door sits on the face nearest its block edge', () => {
    for (const b of BINALAR) {
      if (!b.kapi) continue;
      const { nx, nz, x, z } = b.kapi;
      const bosluk = (ax, az) =>
        ax ? ax * (b.cx - b.x) + 23 - b.w / 2 : az * (b.cz - b.z) + 23 - b.d / 2;
      const secilen = bosluk(nx, nz);
      for (const [ax, az] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) assert.ok(secilen <= bosluk(ax, az) + 1e-9);
      assert.equal(x, b.x + (nx * b.w) / 2);
      assert.equal(z, b.z + (nz * b.d) / 2);
    }
  });

  test('exactly the highest record of every stack is the top', () => {
    const yigin = new Map();
    for (const b of BINALAR) {
      const k = `${b.x},${b.z}`;
      if (!yigin.has(k)) yigin.set(k, []);
      yigin.get(k).push(b);
    }
    for (const liste of yigin.values()) {
      const tepeler = liste.filter((b) => b.tepe);
      assert.equal(tepeler.length, 1);
      assert.equal(tepeler[0].h, Math.max(...liste.map((b) => b.h)));
    }
    assert.equal(BINALAR.filter((b) => b.tepe).length, 2943 - 416);
  });
});
