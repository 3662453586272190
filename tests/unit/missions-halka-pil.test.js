// The ring course and the rooftop batteries.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { Vector3 } from 'three';
import { SAYFA, BANNER, sonBanner, kahraman, BINALAR, KULE } from './missions-kurulum.js';

const H = await import('../../game/missions/halkalar.js');
const P = await import('../../game/missions/piller.js');
const G = await import('../../game/missions/gorev.js');
const puan = await import('../../game/temel/puan.js');
const { HALKALAR, halkaParkuru, halkaTesti, halkalariTemizle } = H;
const { PILLER, pilleriKoy, pilGuncelle, pilYap } = P;

describe('the ring course', () => {
  test('eight rings along the street z = 64, rising and falling, openings along x', () => {
    halkalariTemizle();
    halkaParkuru();
    assert.deepEqual(
      HALKALAR.map((h) => [h.position.x, h.position.y, h.position.z]),
      [
        [-152, 14, 64],
        [-104, 19, 64],
        [-56, 24, 64],
        [-8, 14, 64],
        [40, 19, 64],
        [88, 24, 64],
        [136, 14, 64],
        [184, 19, 64],
      ],
    );
    const h = HALKALAR[0];
    assert.equal(h.rotation.y, Math.PI / 2);
    assert.deepEqual([h.geometry.parameters.radius, h.geometry.parameters.tube], [7, 0.6]);
    assert.equal(h.material.color.getHex(), 0x1fd1c1);
  });

  const durumlar = [
    ['through the centre', [0, 0, 0], true],
    ['8.4 m off the centre, outside the opening', [0, 8.4, 0], true],
    ['8.4 m along the street', [8.4, 0, 0], true],
    ['exactly 8.5 m off', [0, -8.5, 0], false],
    ['running on the street 14 m under it', [0, -14, 0], false],
  ];
  for (const [ad, [dx, dy, dz], gecti] of durumlar) {
    test(`the first ring, ${ad}: ${gecti ? 'passed' : 'not passed'}`, () => {
      halkalariTemizle();
      halkaParkuru();
      const ilk = HALKALAR[0];
      const once = puan.PUAN;
      const p = ilk.position.clone().add(new Vector3(dx, dy, dz));
      const sonraki = halkaTesti(p);
      assert.equal(HALKALAR.length, gecti ? 7 : 8);
      assert.equal(puan.PUAN - once, gecti ? 100 : 0);
      assert.equal(sonraki, gecti ? HALKALAR[0] : ilk, 'the target is the next ring');
    });
  }

  test('flying through the second ring first counts nothing; then in order, all eight', () => {
    halkalariTemizle();
    halkaParkuru();
    const ikinci = HALKALAR[1];
    halkaTesti(ikinci.position);
    assert.equal(HALKALAR.length, 8);
    const sira = HALKALAR.slice();
    for (let i = 0; i < 8; i++) {
      assert.equal(HALKALAR[0], sira[i]);
      halkaTesti(sira[i].position);
    }
    assert.equal(halkaTesti(new Vector3()), null);
  });
});

describe('the batteries', () => {
  test('thirty on thirty distinct roofs, never the tower, on the roof\'s middle half, 2 m up', () => {
    pilleriKoy();
    assert.equal(PILLER.length, 30);
    const binalar = PILLER.map((m) =>
      BINALAR.find(
        (b) =>
          Math.abs(m.position.y - b.h - 2) < 1e-9 &&
          Math.abs(m.position.x - b.x) <= b.w / 4 &&
          Math.abs(m.position.z - b.z) <= b.d / 4,
      ),
    );
    assert.ok(binalar.every((b) => b && b !== KULE));
    assert.equal(new Set(PILLER.map((m) => `${m.position.x},${m.position.y},${m.position.z}`)).size, 30);
    assert.equal(PILLER[0].material.color.getHex(), 0xff7a1a);
    assert.equal(PILLER[0].geometry.parameters.radius, 1.1);
    const ilk = PILLER.map((m) => m.position.clone());
    pilleriKoy();
    assert.ok(PILLER.some((m, i) => !m.position.equals(ilk[i])), 'another load, other places');
  });

  test('every load: each on the top roof of a building of its own, under nothing (20 loads)', () => {
    for (let yukleme = 0; yukleme < 20; yukleme++) {
      pilleriKoy();
      const binalar = new Set();
      for (const m of PILLER) {
        const p = m.position;
        const b = BINALAR.find((o) => Math.abs(p.y - o.h - 2) < 1e-9 && Math.abs(p.x - o.x) <= o.w / 4 && Math.abs(p.z - o.z) <= o.d / 4);
        binalar.add(`${b.x},${b.z}`);
        const ustunde = BINALAR.filter((o) => Math.abs(p.x - o.x) < o.w / 2 && Math.abs(p.z - o.z) < o.d / 2 && o.h > b.h);
        assert.deepEqual(ustunde, [], `load ${yukleme}: a battery under a taller tier`);
      }
      assert.equal(binalar.size, 30, `load ${yukleme}: thirty buildings`);
    }
  });

  test('each pays 50 within 4 m and spins meanwhile; the last pays 50 and the 2000 bonus in the same frame', () => {
    PILLER.length = 0;
    const yer = [new Vector3(0, 50, 0), new Vector3(6, 50, 0), new Vector3(100, 50, 0)];
    for (const p of yer) PILLER.push(pilYap(p));
    const once = puan.PUAN;
    pilGuncelle(0.5, new Vector3(0, 50, 4));
    assert.equal(PILLER.length, 3, '4 m away is not within');
    assert.equal(PILLER[0].rotation.y, 1);
    pilGuncelle(0.1, new Vector3(3, 50, 0));
    assert.equal(PILLER.length, 1, 'both within 4 m went in one frame');
    assert.equal(puan.PUAN - once, 100);
    const n = BANNER.length;
    pilGuncelle(0.1, new Vector3(100, 48.5, 0));
    assert.equal(PILLER.length, 0);
    assert.equal(puan.PUAN - once, 100 + 50 + 2000);
    assert.equal(BANNER.length, n + 1);
    assert.deepEqual(sonBanner(), { baslik: 'BÜTÜN PİLLER', alt: '+2000' });
  });

  test('batteries are collected in any mission, through the mission step', () => {
    pilleriKoy();
    G.gorevBasla(0);
    const m = PILLER[7];
    kahraman(m.position.clone());
    const once = puan.PUAN;
    G.gorevGuncelle(1 / 60);
    assert.equal(PILLER.length, 29);
    assert.equal(puan.PUAN - once, 50);
    G.gorevBasla(8);
    G.gorevGuncelle(1 / 60);
    assert.equal(SAYFA.gorev.cocuklar[0].textContent, 'Serbest Dolaşım · pil 1 / 30', 'the free-roam card counts it');
  });
});
