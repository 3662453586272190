// Street life: cars that wrap at the grid's ends and come back near the player, walkers that
// keep to the player's neighbourhood, and walkers that flee and scream.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { cekilisler } from './cekilis.js';
import { ADIM, YARI, blokMerkezi } from '../../game/city/izgara.js';
import { arabaAdimi, arabaYonu, serit } from '../../game/city/trafik.js';
import { yayaAdimi, yayaYeri, YAYA_YOL, CIGLIK_BEKLE } from '../../game/city/yayalar.js';

describe('cars', () => {
  test('a car that drives off the grid end wraps to the other end, on either axis and in either direction', () => {
    const durumlar = [
      { xEks: true, yon: 1, s: 1343, ref: [1300, 40], bekle: -YARI },
      { xEks: true, yon: -1, s: -1343, ref: [-1300, 40], bekle: YARI },
      { xEks: false, yon: 1, s: 1343.5, ref: [40, 1320], bekle: -YARI },
      { xEks: false, yon: -1, s: -1343.5, ref: [40, -1320], bekle: YARI },
    ];
    for (const d of durumlar) {
      const cek = cekilisler([0.5]);
      const a = { xEks: d.xEks, hat: serit(22, d.yon), yon: d.yon, s: d.s, hiz: 10 };
      arabaAdimi(a, 0.2, ...d.ref);
      assert.equal(a.s, d.bekle, JSON.stringify(d));
      assert.equal(cek.n, 0, 'a car near the player draws nothing');
      assert.equal(a.hat, serit(22, d.yon));
    }
  });

  test('a car within 420 m on both axes only drives on', () => {
    cekilisler([0.5]);
    const a = { xEks: false, hat: serit(10, 1), yon: -1, s: 100, hiz: 12 };
    const x = a.hat;
    arabaAdimi(a, 0.5, x + 419, 100 - 419);
    assert.equal(a.s, 94);
    assert.equal(a.hat, x);
  });

  test('a car more than 420 m away along either axis comes back within 380 m, at most 5 lines away, on its side', () => {
    // Reference points in the middle and at both edges of the grid; cars far along x or along z.
    const durumlar = [
      { ref: [10, 20], xEks: true, yon: 1, s: 600, hat: serit(21, 1) },
      { ref: [10, 20], xEks: true, yon: -1, s: 10, hat: serit(35, -1) }, // far only across its lane
      { ref: [10, 20], xEks: false, yon: 1, s: -500, hat: serit(20, 1) },
      { ref: [10, 20], xEks: false, yon: -1, s: 20, hat: serit(3, -1) },
      { ref: [1330, 1330], xEks: true, yon: 1, s: -1000, hat: serit(40, 1) },
      { ref: [-1340, -1340], xEks: false, yon: -1, s: 1000, hat: serit(2, -1) },
    ];
    const degerler = [0, 0.999999, 0.5, 0.25, 0.75, 0.1, 0.9];
    for (const d of durumlar) {
      for (const v1 of degerler) {
        for (const v2 of [0, 0.999999, 0.5]) {
          const cek = cekilisler([v1, v2]);
          const a = { xEks: d.xEks, hat: d.hat, yon: d.yon, s: d.s, hiz: 0 };
          arabaAdimi(a, 0.016, ...d.ref);
          assert.equal(cek.n, 2);
          const [rx, rz] = d.ref;
          const boy = d.xEks ? rx : rz;
          const enine = d.xEks ? rz : rx;
          assert.ok(Math.abs(a.s - boy) <= 380 || Math.abs(a.s) === YARI, `s ${a.s} near ${boy}`);
          const cizgi = Math.round((a.hat - d.yon * 3.5 + YARI) / ADIM);
          assert.equal(a.hat, serit(cizgi, d.yon), 'on the lane beside a street line, on its own side');
          assert.ok(cizgi >= 0 && cizgi <= 42);
          const blok = Math.floor((enine + YARI) / ADIM);
          assert.ok(Math.abs(cizgi - blok) <= 5, `line ${cizgi} vs block ${blok}`);
        }
      }
    }
    // The extremes of the draw give the lines 5 below and 5 above the reference block.
    const uc = (v) => {
      cekilisler([v, 0.5]);
      const a = { xEks: true, hat: 0, yon: 1, s: 2000, hiz: 0 };
      arabaAdimi(a, 0, 0, blokMerkezi(20));
      return (a.hat - 3.5 + YARI) / ADIM;
    };
    assert.deepEqual([uc(0), uc(0.999999)], [15, 25]);
  });

  test('headings: +x a quarter turn, -x minus a quarter, +z none, -z a half turn', () => {
    assert.deepEqual(
      [[true, 1], [true, -1], [false, 1], [false, -1]].map(([xEks, yon]) => arabaYonu({ xEks, yon })),
      [Math.PI / 2, -Math.PI / 2, 0, Math.PI],
    );
  });
});

describe('walkers', () => {
  const yaya = (o) => ({ bi: 21, bj: 21, s: 0.5, hiz: 0.015, faz: 0, kacti: false, ...o });
  const uzakta = { x: 5000, y: 0, z: 5000 };

  test('the loop around the block: sides, progress and heading, backwards too', () => {
    const cx = blokMerkezi(3);
    const cz = blokMerkezi(7);
    const L = 2 * YAYA_YOL;
    const durumlar = [
      [0, 1, [cx - YAYA_YOL, cz - YAYA_YOL], Math.PI / 2],
      [1.5, 1, [cx + YAYA_YOL, cz - YAYA_YOL + L / 2], 0],
      [2.25, 1, [cx + YAYA_YOL - L / 4, cz + YAYA_YOL], -Math.PI / 2],
      [3.75, 1, [cx - YAYA_YOL, cz + YAYA_YOL - 0.75 * L], Math.PI],
      [-0.25, -1, [cx - YAYA_YOL, cz + YAYA_YOL - 0.75 * L], 2 * Math.PI],
      [5.5, -1, [cx + YAYA_YOL, cz - YAYA_YOL + L / 2], Math.PI],
    ];
    for (const [s, isaret, [x, z], yon] of durumlar) {
      const p = {};
      yayaAdimi(yaya({ bi: 3, bj: 7, s, hiz: 0.015 * isaret }), 0, 3, 7, uzakta, null, p);
      assert.ok(Math.abs(p.x - x) < 1e-9 && Math.abs(p.z - z) < 1e-9, `s = ${s}: ${p.x}, ${p.z}`);
      assert.ok(Math.abs(p.yon - yon) < 1e-12, `s = ${s} heading`);
    }
    assert.equal(YAYA_YOL, 24.1);
  });

  test('walkers stay near the player: one more than 5 blocks away moves to within 4 blocks, clamped to the grid', () => {
    const durumlar = [
      // reference block, walker block
      [[20, 20], [2, 20]],
      [[20, 20], [20, 27]],
      [[0, 41], [30, 10]],
      [[41, 0], [0, 41]],
    ];
    for (const [[bi0, bj0], [bi, bj]] of durumlar) {
      for (const v of [0, 0.3, 0.6, 0.999999]) {
        cekilisler([v, 0.999999 - v]);
        const y = yaya({ bi, bj });
        yayaAdimi(y, 0.016, bi0, bj0, uzakta, null, {});
        assert.ok(Math.abs(y.bi - bi0) <= 4 && Math.abs(y.bj - bj0) <= 4, `${y.bi},${y.bj} near ${bi0},${bj0}`);
        assert.ok(y.bi >= 0 && y.bi <= 41 && y.bj >= 0 && y.bj <= 41);
      }
    }
    // Five blocks away is still near: no draw, no move.
    const cek = cekilisler([0.5]);
    const y = yaya({ bi: 15, bj: 25 });
    yayaAdimi(y, 0.016, 20, 20, uzakta, null, {});
    assert.deepEqual([y.bi, y.bj, cek.n], [15, 25, 0]);
  });

  /** A scream with its cool-down, counted down by the test as the audio would. */
  function ciglikSayaci() {
    const c = { sayi: 0, zaman: 0, yerler: [] };
    c.hazir = () => c.zaman <= 0;
    c.cal = (x, z) => {
      c.sayi += 1;
      c.yerler.push([x, z]);
      c.zaman = CIGLIK_BEKLE;
    };
    return c;
  }

  test('a walker approached on foot flees five times faster and screams once; a second one within 1.8 s stays silent', () => {
    const c = ciglikSayaci();
    const a = yaya({ s: 0.5 });
    const b = yaya({ s: 1.5 });
    const p = {};
    yayaYeri(a, p);
    const kahraman = { x: p.x + 3, y: 0, z: p.z + 2 };
    const dt = 0.02;
    assert.equal(yayaAdimi(a, dt, 21, 21, kahraman, c, p), true);
    assert.equal(a.s, 0.5 + 0.015 * dt * 50);
    assert.ok(Math.abs(a.faz - dt * 16) < 1e-12);
    assert.equal(c.sayi, 1);
    assert.deepEqual(c.yerler[0], [kahraman.x - 3, kahraman.z - 2]);
    // Still fleeing on the next frames: no new scream.
    for (let i = 0; i < 5; i++) yayaAdimi(a, dt, 21, 21, kahraman, c, p);
    assert.equal(c.sayi, 1);
    assert.ok(a.kacti);

    // 0.5 s later the hero reaches a second walker: it flees but the cool-down keeps it silent.
    c.zaman -= 0.5;
    yayaYeri(b, p);
    const yeni = { x: p.x, y: 2.9, z: p.z - 4.9 };
    assert.equal(yayaAdimi(b, dt, 21, 21, yeni, c, p), true);
    assert.equal(c.sayi, 1);
    // Once the cool-down has run out, a walker starting to flee screams again.
    c.zaman -= 1.3;
    const d = yaya({ s: 2.5 });
    yayaYeri(d, p);
    yayaAdimi(d, dt, 21, 21, { x: p.x, y: 0, z: p.z }, c, p);
    assert.equal(c.sayi, 2);
  });

  test('nobody flees from a hero above 3 m or 5 m away, and without sound nobody screams', () => {
    const c = ciglikSayaci();
    const p = {};
    const durumlar = [
      [0, 3, 0],
      [0, 10, 0],
      [5, 0, 0],
      [3, 0, 4],
    ];
    for (const [dx, y, dz] of durumlar) {
      const w = yaya({ s: 0.5 });
      yayaYeri(w, p);
      assert.equal(yayaAdimi(w, 0.02, 21, 21, { x: p.x + dx, y, z: p.z + dz }, c, p), false);
      assert.equal(w.s, 0.5 + 0.015 * 0.02 * 10);
      assert.equal(w.kacti, false);
    }
    assert.equal(c.sayi, 0);
    // The hook says no (sound not started): the walker flees in silence.
    const sessiz = { hazir: () => false, cal: () => assert.fail('no scream without sound') };
    const w = yaya({ s: 0.5 });
    yayaYeri(w, p);
    assert.equal(yayaAdimi(w, 0.02, 21, 21, { x: p.x, y: 0, z: p.z }, sessiz, p), true);
  });

  test('the step bobs the walker up to 8 cm with its phase', () => {
    const p = {};
    yayaAdimi(yaya({ faz: Math.PI / 2 - 0.07 }), 0.01, 21, 21, uzakta, null, p);
    assert.ok(Math.abs(p.y - 0.08) < 1e-12);
  });
});
