// The movement step on the real city: running, the hop into a rope, jumping, hard landings,
// the speed limits and the map edge.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { Vector3 } from 'three';
import { KULE, BASLANGIC, kahraman, adimla, yatayHiz } from './move-kurulum.js';
import { K } from '../../game/characters/kahraman.js';
import { KOSTUMLER, kostumSec } from '../../game/characters/kostumler.js';
import { TUS, JOY, ipBasiliAyarla } from '../../game/control/girdi.js';
import { hareket, ziplaYap } from '../../game/control/hareket.js';

const yukari = (y) => new Vector3(BASLANGIC.x, y, BASLANGIC.z);

describe('running on the ground', () => {
  // Forward is +z with the view at yaw π.
  const durumlar = [
    ['walk', 0, [], 10],
    ['Shift held', 0, ['shift'], 16],
    ['the fast costume', 1, [], 13],
    ['the fast costume with Shift', 1, ['shift'], 20.8],
    ['the heavy costume', 3, [], 9.2],
  ];
  for (const [ad, kostum, ek, beklenen] of durumlar) {
    test(`${ad}: ${beklenen} m/s`, () => {
      kahraman();
      kostumSec(kostum);
      TUS.add('w');
      for (const e of ek) TUS.add(e);
      adimla(90);
      assert.ok(Math.abs(K.v.z - beklenen) < 0.01, `speed ${K.v.z}`);
      assert.ok(Math.abs(K.v.x) < 1e-9);
      assert.equal(K.yer, true);
    });
  }

  test('the landing crouch cuts the running speed to 15 %', () => {
    kahraman();
    K.inis = 0.65;
    TUS.add('w');
    adimla(30);
    assert.ok(Math.abs(K.v.z - 1.5) < 0.01, `speed ${K.v.z} while kneeling`);
    adimla(60);
    assert.ok(K.inis <= 0 && Math.abs(K.v.z - 10) < 0.01, `speed ${K.v.z} once back up`);
  });

  test('keys and joystick add up; the direction turns with the view and never exceeds length 1', () => {
    kahraman(BASLANGIC, { yaw: Math.PI / 2 }); // forward is -x, right is -z
    TUS.add('w');
    TUS.add('d');
    let ist = hareket(1 / 60);
    assert.ok(Math.abs(ist.length() - 1) < 1e-9);
    assert.ok(Math.abs(ist.x + Math.SQRT1_2) < 1e-9 && Math.abs(ist.z + Math.SQRT1_2) < 1e-9);
    assert.equal(K.ist, ist);
    TUS.clear();
    JOY.id = 7;
    JOY.x = 0;
    JOY.y = -0.5; // pushed half up: half forward
    ist = hareket(1 / 60);
    assert.ok(Math.abs(ist.x + 0.5) < 1e-9 && Math.abs(ist.z) < 1e-9);
    JOY.id = null;
  });
});

describe('the rope button on the ground', () => {
  test('while moving: a hop of 12 m/s, then the rope hooks on the next step, in the air', () => {
    kahraman();
    TUS.add('w');
    ipBasiliAyarla(true);
    hareket(1 / 60);
    assert.equal(K.yer, false);
    assert.equal(K.ip, null, 'no rope in the hop step');
    assert.ok(Math.abs(K.v.y - (12 - 34 / 60)) < 1e-9, `vertical ${K.v.y}`);
    hareket(1 / 60);
    assert.ok(K.ip, 'hooked on the next step');
    assert.ok(K.ip.nokta.y >= 10);
  });

  test('standing still: nothing, for as long as it is held', () => {
    kahraman();
    ipBasiliAyarla(true);
    adimla(120);
    assert.equal(K.ip, null);
    assert.equal(K.yer, true);
    assert.equal(K.p.y, 0);
  });
});

describe('jumping', () => {
  test('from the ground 15 up; in free air nothing, there is no second jump', () => {
    kahraman();
    ziplaYap();
    assert.equal(K.v.y, 15);
    assert.equal(K.yer, false);
    adimla(10);
    const vy = K.v.y;
    ziplaYap();
    assert.equal(K.v.y, vy);
    // Up and down again, landing where he jumped.
    adimla(120);
    assert.equal(K.yer, true);
    assert.equal(K.p.y, 0);
  });
});

describe('hard landings', () => {
  // Falling at `hiz` onto the ground or the tower's roof: a crouch below -22 m/s, none above.
  const durumlar = [
    ['onto the street at 25 m/s', 0, -25, true],
    ['onto the street at 20 m/s', 0, -20, false],
    ['onto the tower roof at 25 m/s', KULE.h, -25, true],
    ['onto the tower roof at 20 m/s', KULE.h, -20, false],
  ];
  for (const [ad, zemin, hiz, sert] of durumlar) {
    test(ad, () => {
      const yer = zemin ? new Vector3(KULE.x, zemin + 0.2, KULE.z) : yukari(0.2);
      kahraman(yer, { v: [10, hiz, 0], yer: false });
      hareket(1 / 60);
      assert.equal(K.yer, true);
      assert.equal(K.p.y, zemin);
      assert.equal(K.v.y, 0);
      if (sert) {
        assert.equal(K.inis, 0.65);
        assert.ok(yatayHiz(K.v) < 2.1, `horizontal speed cut to a fifth: ${yatayHiz(K.v)}`);
      } else {
        assert.equal(K.inis, 0);
        assert.ok(yatayHiz(K.v) > 9.5);
      }
    });
  }
});

describe('limits', () => {
  for (const [i, k] of KOSTUMLER.entries()) {
    test(`${k.ad}: horizontal speed at most ${44 * k.hiz} m/s`, () => {
      kahraman(yukari(400), { v: [80, 0, 60], yer: false });
      kostumSec(i);
      hareket(1 / 60);
      assert.ok(Math.abs(yatayHiz(K.v) - 44 * k.hiz) < 1e-9, `${yatayHiz(K.v)}`);
    });
  }

  test('upward speed at most 30, no downward limit', () => {
    kahraman(yukari(400), { v: [0, 80, 0], yer: false });
    hareket(1 / 60);
    assert.equal(K.v.y, 30);
    kahraman(yukari(400), { v: [0, -80, 0], yer: false });
    hareket(1 / 60);
    assert.ok(K.v.y < -80);
  });

  const kenarlar = [
    ['+x', [1380, 30, 0], [40, 0, 0], 'x', 1384],
    ['-x', [-1380, 30, 0], [-40, 0, 0], 'x', -1384],
    ['+z', [0, 30, 1380], [0, 0, 40], 'z', 1384],
    ['-z', [0, 30, -1380], [0, 0, -40], 'z', -1384],
  ];
  for (const [ad, p, v, eksen, sinir] of kenarlar) {
    test(`the map edge holds on ${ad}`, () => {
      kahraman(new Vector3(...p), { v, yer: false });
      adimla(60);
      assert.equal(K.p[eksen], sinir);
    });
  }
});
