// The thief's van: the random walk over the street crossings, the hits that slow and stop it.
import { test, describe, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { BANNER, sonBanner, saat } from './missions-kurulum.js';
import { cekilisler } from './cekilis.js';

const A = await import('../../game/missions/araba.js');
const D = await import('../../game/missions/gorevDurum.js');
const puan = await import('../../game/temel/puan.js');
const { SOKAKLAR, komsuKavsaklar, arabaBaslat, arabaGuncelle, arabaVur, arabaTemizle } = A;

beforeEach(() => {
  arabaTemizle();
  D.olaylariAl();
});

describe('the street grid', () => {
  test('43 street lines from -1344 to 1344 in steps of 64', () => {
    assert.equal(SOKAKLAR.length, 43);
    assert.equal(SOKAKLAR[0], -1344);
    assert.equal(SOKAKLAR[42], 1344);
    assert.ok(SOKAKLAR.every((v, i) => i === 0 || v - SOKAKLAR[i - 1] === 64));
  });

  const durumlar = [
    ['inside the grid', [20, 5], [[19, 5], [21, 5], [20, 4], [20, 6]]],
    ['on the x = -1344 edge', [0, 5], [[1, 5], [0, 4], [0, 6]]],
    ['on the z = 1344 edge', [7, 42], [[6, 42], [8, 42], [7, 41]]],
    ['in the corner', [42, 0], [[41, 0], [42, 1]]],
    ['in the other corner', [0, 0], [[1, 0], [0, 1]]],
  ];
  for (const [ad, [i, j], beklenen] of durumlar) {
    test(`choices at a crossing ${ad}: ${beklenen.length}`, () => {
      assert.deepEqual(komsuKavsaklar(i, j), beklenen);
    });
  }

  test('at a crossing the van picks one choice uniformly, turning back included, and does not move that frame', () => {
    for (const [r, beklenen] of [
      [0, [SOKAKLAR[1], SOKAKLAR[4]]],
      [0.34, [SOKAKLAR[0], SOKAKLAR[3]]],
      [0.99, [SOKAKLAR[0], SOKAKLAR[5]]],
    ]) {
      const a = arabaBaslat();
      a.p.set(SOKAKLAR[0] + 0.6, 0, SOKAKLAR[4]);
      a.hedef.set(SOKAKLAR[0], 0, SOKAKLAR[4]);
      cekilisler([r]);
      arabaGuncelle(1 / 60);
      assert.deepEqual([a.hedef.x, a.hedef.z], beklenen, `draw ${r}`);
      assert.deepEqual([a.p.x, a.p.z], [SOKAKLAR[0] + 0.6, SOKAKLAR[4]], 'not snapped, not moved');
    }
  });
});

describe('driving', () => {
  test('starts at (-128, 0, -192) driving to (-128, 0, -128) at 24 m/s, facing its way', () => {
    const a = arabaBaslat();
    assert.deepEqual([a.p.x, a.p.y, a.p.z, a.hedef.x, a.hedef.z], [-128, 0, -192, -128, -128]);
    assert.deepEqual([a.durum, a.darbe, a.hiz], ['kacak', 0, 24]);
    arabaGuncelle(0.5);
    assert.deepEqual([a.p.x, a.p.z], [-128, -180]);
    assert.equal(a.model.rotation.y, 0, 'facing +z');
    assert.deepEqual([a.model.position.x, a.model.position.z], [-128, -180]);
    arabaGuncelle(10);
    assert.deepEqual([a.p.x, a.p.z], [-128, -128], 'never past the crossing');
  });

  test('over a long drive it keeps within 1 m of the street lines, always heading for a crossing', () => {
    const a = arabaBaslat();
    const cizgide = (v) => Math.abs((v + 1344) / 64 - Math.round((v + 1344) / 64)) < 1e-9;
    for (let i = 0; i < 3000; i++) {
      arabaGuncelle(1 / 30);
      assert.ok(cizgide(a.hedef.x) && cizgide(a.hedef.z), 'the target is a crossing');
      // Not snapped at a crossing: a turn starts up to 1 m short of it, so it is never more off its line.
      const yan = Math.min(Math.abs(a.p.x - a.hedef.x), Math.abs(a.p.z - a.hedef.z));
      assert.ok(yan < 1, `off the street at ${a.p.x}, ${a.p.z}`);
      assert.ok(Math.abs(a.p.x) <= 1344 && Math.abs(a.p.z) <= 1344);
    }
  });

  test('the light bar flashes red and blue, 200 ms each, stopped or not', async () => {
    const { saatAyarla } = await import('../../game/control/saat.js');
    const a = arabaBaslat();
    const isik = a.model.userData.isik.material.color;
    for (const [t, renk] of [[200, 0xff3b3b], [399, 0xff3b3b], [400, 0x3b7bff], [0, 0x3b7bff]]) {
      saatAyarla(() => 1e6 + t);
      a.durum = t === 0 ? 'durdu' : 'kacak';
      arabaGuncelle(0);
      assert.equal(isik.getHex(), renk, `at ${t} ms`);
    }
    saatAyarla(saat);
  });
});

describe('hits', () => {
  test('three quick pulls: 18, then 12 m/s, then stopped with +800 and the mission event', () => {
    const a = arabaBaslat();
    const once = puan.PUAN;
    arabaVur();
    assert.equal(a.hiz, 18);
    assert.deepEqual(sonBanner(), { baslik: '1 / 3', alt: 'Arabayı durdur' });
    arabaVur();
    assert.equal(a.hiz, 12);
    arabaVur();
    assert.equal(a.darbe, 3);
    assert.equal(a.durum, 'durdu');
    assert.equal(sonBanner().baslik, '3 / 3');
    assert.equal(puan.PUAN - once, 800);
    assert.deepEqual(
      D.olaylariAl().map((o) => o.tur),
      ['araba'],
    );
  });

  test('a stopped van takes no more hits and stands where it was', () => {
    const a = arabaBaslat();
    for (let i = 0; i < 3; i++) arabaVur();
    const n = BANNER.length;
    arabaVur();
    assert.equal(a.darbe, 3);
    assert.equal(BANNER.length, n);
    const p = a.p.clone();
    arabaGuncelle(1);
    assert.ok(a.p.equals(p));
  });

  test('no van: a hit does nothing', () => {
    arabaVur();
    assert.equal(A.araba, null);
    assert.equal(D.OLAYLAR.length, 0);
  });
});
