// The third-person camera against the real city: placement, snap, the automatic turn,
// buildings in the way, the lowest height.
import { test, describe, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { Vector3, PerspectiveCamera } from 'three';
import { KULE, BASLANGIC, kahraman, saat } from './move-kurulum.js';
import { kutuIcinde } from '../../game/city/sorgular.js';
import { K } from '../../game/characters/kahraman.js';
import { kamYaw, kamPitchAyarla, kamUzakAyarla, kamUzakHedefAyarla } from '../../game/control/kamera.js';
import { kameraGuncelle, kamAtla, kamAtlaAyarla } from '../../game/control/kamera.js';
import { saatAyarla } from '../../game/control/saat.js';

const v3 = (x, y, z) => new Vector3(x, y, z);

/** Where the camera wants to be, worked out by hand: pivot over the right shoulder, then back. */
function istenen(yaw, pitch, d) {
  const p = K.p;
  const pivot = v3(p.x + 1.25 * Math.cos(yaw), p.y + 2.5, p.z - 1.25 * Math.sin(yaw));
  const arka = v3(Math.sin(yaw) * Math.cos(pitch), Math.sin(pitch), Math.cos(yaw) * Math.cos(pitch));
  return { pivot, arka, W: pivot.clone().addScaledVector(arka, d) };
}

let kam;
beforeEach(() => {
  kam = new PerspectiveCamera(68, 16 / 9, 0.3, 1000);
  kam.position.set(0, 500, 0);
  kamUzakAyarla(8.5);
  kamUzakHedefAyarla(8.5);
});

describe('placement', () => {
  const durumlar = [
    ['standing', 0, 8.5],
    ['at 50 m/s, 4 m farther back', 50, 12.5],
    ['at 100 m/s, at most 6 m farther back', 100, 14.5],
  ];
  for (const [ad, hiz, d] of durumlar) {
    test(`the snap flag puts the camera at its place at once: ${ad}`, () => {
      kahraman(BASLANGIC, { v: [0, 0, hiz] }); // along the view: no turn
      kamAtlaAyarla(true);
      kameraGuncelle(1 / 60, kam);
      assert.equal(kamAtla, false, 'the flag is used up');
      const { W, arka } = istenen(Math.PI, 0.22, d);
      assert.ok(kam.position.distanceTo(W) < 1e-9, `${kam.position.toArray()} vs ${W.toArray()}`);
      // It looks along the view direction, whatever its position.
      const bakis = v3(0, 0, -1).applyQuaternion(kam.quaternion);
      assert.ok(bakis.distanceTo(arka.clone().negate()) < 1e-9);
    });
  }

  test('without the flag it glides: a tenth of the way per 1/100 s', () => {
    kahraman();
    const bas = kam.position.clone();
    kameraGuncelle(0.01, kam);
    const { W } = istenen(Math.PI, 0.22, 8.5);
    assert.ok(kam.position.distanceTo(bas.clone().lerp(W, 0.1)) < 1e-9);
  });

  test('the view widens with speed from 68° up to 82°', () => {
    for (const [hiz, gorus] of [[0, 68], [40, 76], [200, 82]]) {
      kahraman(BASLANGIC, { v: [0, 0, hiz] });
      for (let i = 0; i < 300; i++) kameraGuncelle(1 / 30, kam);
      assert.ok(Math.abs(kam.fov - gorus) < 1e-6, `fov ${kam.fov} at ${hiz} m/s`);
    }
  });

  test('never below 0.6 m', () => {
    kahraman();
    kamPitchAyarla(-0.35);
    kamAtlaAyarla(true);
    kameraGuncelle(1 / 60, kam);
    assert.equal(kam.position.y, 0.6);
  });

  test('a wanted point inside a building is pulled in once per frame, 60 % toward the pivot', () => {
    // In the street off the tower's +x face, looking at the street: the camera would sit deep in the tower.
    kahraman(v3(KULE.x + KULE.w / 2 + 2, 0, KULE.z), { yaw: -Math.PI / 2 });
    kamAtlaAyarla(true);
    kameraGuncelle(1 / 60, kam);
    const { pivot, W } = istenen(-Math.PI / 2, 0.22, 8.5);
    assert.ok(kutuIcinde(W, KULE, 0.5));
    const bir = W.clone().lerp(pivot, 0.6);
    assert.ok(kam.position.distanceTo(bir) < 1e-9, `${kam.position.toArray()} vs ${bir.toArray()}`);
    assert.ok(kutuIcinde(kam.position, KULE, 0.5), 'and may stay inside');
  });
});

describe('the automatic turn', () => {
  // View at yaw π looks along +z. Columns: clock (ms; the last look input was at 0), velocity,
  // state, and the turn rate expected (0: no turn).
  const durumlar = [
    ['0.5 s after the last look input: no turn', 500, [10, 0, 0], null, 0],
    ['0.8 s after it: turns toward the travel', 800, [10, 0, 0], null, 2],
    ['at 7 m/s: no turn', null, [7, 0, 0], null, 0],
    ['at 8 m/s: turns', null, [8, 0, 0], null, 2],
    ['on a rope: turns more slowly', null, [10, 0, 0], 'ip', 1.4],
    ['on a wall: no turn', null, [10, 0, 0], 'duvar', 0],
    ['running straight at the camera: no turn', null, [0, 0, -20], null, 0],
    ['running 2.5 rad off the view, toward the camera: no turn', null, [20 * Math.sin(2.5), 0, 20 * Math.cos(2.5)], null, 0],
  ];
  for (const [ad, zaman, v, durum, oran] of durumlar) {
    test(ad, () => {
      kahraman(BASLANGIC, { v });
      if (durum === 'ip') K.ip = { nokta: v3(0, 50, 0), boy: 50, hedef: 50, bas: 0 };
      if (durum === 'duvar') K.duvar = { b: KULE, n: v3(1, 0, 0) };
      if (zaman !== null) saatAyarla(() => zaman); // the last look input was at 0 ms
      try {
        kameraGuncelle(0.1, kam);
      } finally {
        saatAyarla(saat);
      }
      // Every turning case travels along +x, π/2 off the view, and turns by that × min(1, dt × rate).
      const beklenen = Math.PI + (Math.PI / 2) * 0.1 * oran;
      assert.ok(Math.abs(kamYaw - beklenen) < 1e-9, `yaw ${kamYaw}`);
    });
  }

  test('running at the camera for seconds never spins it around', () => {
    kahraman(BASLANGIC, { v: [1, 0, -30] });
    for (let i = 0; i < 300; i++) kameraGuncelle(1 / 60, kam);
    assert.ok(Math.abs(kamYaw - Math.PI) < 1e-9, `yaw ${kamYaw}`);
  });
});
