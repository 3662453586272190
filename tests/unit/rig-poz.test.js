import { test } from 'node:test';
import assert from 'node:assert/strict';
import { poz, kosuPozu, durusPozu } from '../../game/characters/poz.js';
import { iskelet, elNoktasi, EKLEMLER } from '../../game/characters/iskelet.js';

const GANG = { kostum: 0x3a2a2e, ikinci: 0x22252c, el: 0xc9946e, bot: 0x1d1d1d };

function acilar(rig) {
  const a = {};
  for (const ad of EKLEMLER) {
    const r = rig.userData[ad].rotation;
    a[ad] = [r.x, r.y, r.z];
  }
  return a;
}

function aciKur(rig, ad, x, y, z) {
  rig.userData[ad].rotation.set(x, y, z);
}

test('poz blends joints by min(1, dt·rate)', async (t) => {
  const rig = iskelet(GANG);
  const durumlar = [
    {
      ad: 'unknown joint names change nothing and never throw',
      bas: () => aciKur(rig, 'govde', 0.2, 0.1, 0),
      h: Object.assign(JSON.parse('{"__proto__": {"x": 1}}'), {
        yok: { x: 1 },
        toString: { x: 1 },
        constructor: { y: 2 },
        el: { x: 1 },
        sagEl: { z: 1 },
      }),
      dt: 1,
      bekle: (once, sonra) => assert.deepEqual(sonra, once),
    },
    {
      ad: 'dt·rate ≥ 1 lands exactly on the target (no rounding left over)',
      bas: () => {
        aciKur(rig, 'solOmuz', 0.7, 0, 0);
        aciKur(rig, 'sagOmuz', -0.25, 0, 1.1);
      },
      h: { solOmuz: { x: 0.1 }, sagOmuz: { x: 0.05, z: -2.95 } },
      dt: 0.2,
      bekle: (once, sonra) => {
        assert.equal(sonra.solOmuz[0], 0.1);
        assert.equal(sonra.sagOmuz[0], 0.05);
        assert.equal(sonra.sagOmuz[2], -2.95);
        assert.equal(sonra.sagOmuz[1], 0, 'an axis the pose leaves out stays');
      },
    },
    {
      ad: 'dt = 0 moves nothing',
      bas: () => aciKur(rig, 'solDiz', 0.4, 0, 0),
      h: kosuPozu(1, 1),
      dt: 0,
      bekle: (once, sonra) => assert.deepEqual(sonra, once),
    },
    {
      ad: 'a partial step moves by the fraction toward the target',
      bas: () => aciKur(rig, 'sagDiz', 0, 0, 0),
      h: { sagDiz: { x: 1 } },
      dt: 0.05,
      hiz: 4,
      bekle: (once, sonra) => assert.ok(Math.abs(sonra.sagDiz[0] - 0.2) < 1e-12),
    },
  ];
  for (const d of durumlar) {
    await t.test(d.ad, () => {
      d.bas();
      const once = acilar(rig);
      assert.doesNotThrow(() => poz(rig, d.h, d.dt, d.hiz));
      d.bekle(once, acilar(rig));
    });
  }
});

test('later calls in one frame pull from where the earlier left the angle', () => {
  const rig = iskelet(GANG);
  aciKur(rig, 'boyun', 0, 0, 0);
  poz(rig, { boyun: { x: 1 } }, 0.05, 10); // 0 → 0.5
  poz(rig, { boyun: { x: -1 } }, 0.025, 10); // 0.5 → 0.5 + (-1.5)·0.25
  assert.ok(Math.abs(rig.userData.boyun.rotation.x - 0.125) < 1e-12);
});

test('the two generators set exactly their own joints and axes', () => {
  const beklenen = {
    solKalca: 'x',
    sagKalca: 'x',
    solDiz: 'x',
    sagDiz: 'x',
    solOmuz: 'xz',
    sagOmuz: 'xz',
    solDirsek: 'x',
    sagDirsek: 'x',
    govde: 'xy',
    kalca: 'yz',
    boyun: 'x',
  };
  for (const h of [kosuPozu(0.7, 0.8), kosuPozu(4, 1, 0.3), durusPozu(1.3)]) {
    const eksenler = Object.fromEntries(Object.entries(h).map(([ad, r]) => [ad, Object.keys(r).sort().join('')]));
    assert.deepEqual(eksenler, beklenen);
  }
  // An angle another pose set on a free axis survives both generators.
  const rig = iskelet(GANG);
  aciKur(rig, 'solDirsek', 0, 0, 0.6);
  aciKur(rig, 'govde', 0, 0, -0.3);
  poz(rig, kosuPozu(1, 1), 1);
  poz(rig, durusPozu(2), 1);
  assert.equal(rig.userData.solDirsek.rotation.z, 0.6);
  assert.equal(rig.userData.govde.rotation.z, -0.3);
});

test('running cycle: legs against arms, each knee folds only in its own half', () => {
  const h = kosuPozu(Math.PI / 2, 1); // a = 1, b = 0
  assert.equal(h.solKalca.x, -1);
  assert.equal(h.sagKalca.x, 1);
  assert.ok(h.solOmuz.x > 0 && h.sagOmuz.x < 0, 'each arm swings against its own leg');
  const ileri = kosuPozu(0, 1); // b = 1: the left knee folds, the right stays nearly straight
  assert.ok(Math.abs(ileri.solDiz.x - 1.38) < 1e-12);
  assert.equal(ileri.sagDiz.x, 0.08);
  const dur = kosuPozu(2, 0); // no strength: no stride, only the small bends
  assert.equal(dur.solKalca.x, -0);
  assert.equal(dur.govde.x, 0.02);
});

test('posing turns the limbs the intended way: an arm at x = -1.57 points forward', () => {
  const rig = iskelet(GANG);
  const dinlen = elNoktasi(rig).clone();
  assert.deepEqual(dinlen.toArray().map((v) => +v.toFixed(3)), [0.3, 1.09, 0]);
  poz(rig, { sagOmuz: { x: -1.57 }, sagDirsek: { x: 0 } }, 1);
  const ileri = elNoktasi(rig);
  assert.ok(ileri.z > 0.6 && Math.abs(ileri.y - 1.71) < 0.01, `hand at ${ileri.toArray()}`);
  poz(rig, { govde: { x: 0.5 } }, 1);
  assert.ok(elNoktasi(rig).y < ileri.y, 'a forward lean lowers the held-out hand');
});
