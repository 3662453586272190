// Buildings against the hero on the real city: roofs, clinging, sliding, climbing, topping out,
// falling off a side, jumping away.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { Vector3 } from 'three';
import { KULE, kahraman, adimla, saat } from './move-kurulum.js';
import { K } from '../../game/characters/kahraman.js';
import { TUS, ipBasili, ipBasiliAyarla } from '../../game/control/girdi.js';
import { hareket, ziplaYap } from '../../game/control/hareket.js';

const v3 = (x, y, z) => new Vector3(x, y, z);
const yakin = (a, b, e = 1e-6) => Math.abs(a - b) < e;
const ayni = (v, b) => assert.ok(v.distanceTo(v3(...b)) < 1e-9, `${v.toArray()} is not ${b}`);
const DT = 1 / 60;

// The tower's four faces: outward normal, a point 0.45 m out from the face, and the view yaw
// that looks straight at the face (forward = -n).
const YUZLER = [
  ['+x', v3(1, 0, 0)],
  ['-x', v3(-1, 0, 0)],
  ['+z', v3(0, 0, 1)],
  ['-z', v3(0, 0, -1)],
].map(([ad, n]) => {
  const p = v3(KULE.x + n.x * (KULE.w / 2 + 0.45), 0, KULE.z + n.z * (KULE.d / 2 + 0.45));
  return { ad, n, p, yaw: Math.atan2(n.x, n.z) };
});

/** The hero clinging to the tower's face `y` at height h. */
function duvarda(y, h) {
  kahraman(v3(y.p.x, h, y.p.z), { yaw: y.yaw, yer: false });
  K.duvar = { b: KULE, n: y.n.clone() };
  K.yon = Math.atan2(-y.n.x, -y.n.z);
}

describe('touching a wall', () => {
  for (const y of YUZLER) {
    test(`on the rope, the ${y.ad} face above 1 m: clings, facing it, rope and button gone, no push`, () => {
      kahraman(v3(y.p.x + y.n.x * 0.1, 40, y.p.z + y.n.z * 0.1), { v: [-12 * y.n.x, 3, -12 * y.n.z], yer: false });
      const A = v3(y.p.x + y.n.x * 20, 100, y.p.z + y.n.z * 20);
      K.ip = { nokta: A, boy: K.p.distanceTo(A), hedef: K.p.distanceTo(A), bas: saat() - 2000 };
      ipBasiliAyarla(true);
      hareket(DT);
      assert.ok(K.duvar, 'clinging');
      assert.equal(K.duvar.b, KULE);
      ayni(K.duvar.n, y.n.toArray());
      assert.equal(K.ip, null);
      assert.equal(ipBasili, false);
      ayni(K.v, [0, 0, 0]);
      assert.equal(K.takla, 0);
      assert.ok(yakin(Math.sin(K.yon), -y.n.x) && yakin(Math.cos(K.yon), -y.n.z), 'facing the wall');
      assert.ok(yakin(K.p.x * y.n.x + K.p.z * y.n.z, y.p.x * y.n.x + y.p.z * y.n.z), 'pushed out onto the face');
    });
  }

  test('on the street only running into it clings; running along it slides', () => {
    const y = YUZLER[0];
    // Running at the face.
    kahraman(v3(y.p.x + 2, 0, y.p.z), { yaw: y.yaw });
    TUS.add('w');
    adimla(30);
    assert.ok(K.duvar, 'ran into it and clung');
    // Running along the face, drifting into it: he slides and stays on the street.
    kahraman(v3(y.p.x + 0.05, 0, y.p.z - 10), { yaw: Math.PI, v: [-3, 0, 0] });
    TUS.add('w');
    adimla(30);
    assert.equal(K.duvar, null);
    assert.ok(K.p.x >= y.p.x - 1e-9, 'kept out of the wall');
    assert.ok(K.p.z > y.p.z - 7, 'and ran on along it');
  });

  test('feet within 1.2 m below a roof step up onto it; rising faster than 0.5 m/s passes the edge', () => {
    kahraman(v3(KULE.x + 14, KULE.h - 1, KULE.z), { yer: false });
    hareket(DT);
    assert.equal(K.yer, true);
    assert.equal(K.p.y, KULE.h);
    kahraman(v3(KULE.x + 14, KULE.h - 1, KULE.z), { v: [0, 8, 0], yer: false });
    hareket(DT);
    assert.equal(K.yer, false);
    assert.equal(K.duvar, null, 'no wall push either');
  });
});

describe('on the wall', () => {
  const hizlar = [
    ['W climbs at 14', ['w'], [0, 14, 0]],
    ['S goes down at 10', ['s'], [0, -10, 0]],
    ['D moves right at 8', ['d'], [0, 0, -8]], // on the +x face his right is -z
    ['A moves left at 8', ['a'], [0, 0, 8]],
    ['no input holds still', [], [0, 0, 0]],
  ];
  for (const [ad, tuslar, v] of hizlar) {
    test(ad, () => {
      duvarda(YUZLER[0], 50);
      for (const t of tuslar) TUS.add(t);
      const once = K.p.clone();
      adimla(30);
      assert.ok(K.duvar);
      ayni(K.v, v);
      assert.ok(K.p.clone().sub(once).distanceTo(v3(...v).multiplyScalar(0.5)) < 1e-6);
    });
  }

  for (const y of YUZLER) {
    test(`climbing the ${y.ad} face to the top stands him 1.2 m in from the edge, then on the roof`, () => {
      duvarda(y, KULE.h - 2);
      TUS.add('w');
      const n = adimla(60, DT, () => K.duvar !== null);
      assert.ok(n < 10, 'over the top within 2 m of climbing');
      assert.equal(K.duvar, null);
      assert.equal(K.yer, true);
      assert.ok(yakin(K.p.y, KULE.h + 0.05));
      assert.ok(yakin(K.p.x, y.p.x - 1.2 * y.n.x) && yakin(K.p.z, y.p.z - 1.2 * y.n.z), `${K.p.toArray()}`);
      TUS.clear();
      adimla(5);
      assert.equal(K.p.y, KULE.h, 'standing on the roof');
      assert.equal(K.yer, true);
    });
  }

  test('sliding 0.2 m past a side edge throws him off: 4 out, 2 down, 5 past the edge', () => {
    const y = YUZLER[0];
    duvarda(y, 50);
    K.p.z = KULE.z - KULE.d / 2 + 0.5;
    TUS.add('d'); // toward -z
    adimla(30, DT, () => K.duvar !== null);
    assert.equal(K.duvar, null);
    assert.ok(KULE.z - K.p.z > KULE.d / 2 + 0.2, 'past the edge');
    assert.ok(KULE.z - K.p.z < KULE.d / 2 + 0.2 + 8 * DT + 1e-9, 'by no more than one step');
    ayni(K.v, [4, -2, -5]);
  });

  test('going down to the street leaves the wall, standing', () => {
    duvarda(YUZLER[2], 2);
    TUS.add('s');
    adimla(60, DT, () => K.duvar !== null);
    assert.equal(K.duvar, null);
    assert.equal(K.yer, true);
    adimla(2);
    assert.equal(K.p.y, 0);
  });

  for (const y of YUZLER) {
    test(`a jump off the ${y.ad} face goes 14 out and 14 up, whatever the input`, () => {
      duvarda(y, 30);
      TUS.add('w');
      TUS.add('a');
      ziplaYap();
      assert.equal(K.duvar, null);
      ayni(K.v, [14 * y.n.x, 14, 14 * y.n.z]);
    });
  }

  test('a jump off a wall he clung to from the street is a wall jump too', () => {
    const y = YUZLER[1];
    kahraman(v3(y.p.x + y.n.x * 2, 0, y.p.z), { yaw: y.yaw });
    TUS.add('w');
    adimla(30, DT, () => !K.duvar);
    assert.ok(K.duvar);
    ziplaYap();
    ayni(K.v, [14 * y.n.x, 14, 14 * y.n.z]);
  });

  test('the rope button on the wall hooks a rope and leaves the wall', () => {
    duvarda(YUZLER[3], 60);
    ipBasiliAyarla(true);
    hareket(DT);
    assert.ok(K.ip);
    assert.equal(K.duvar, null);
  });
});
