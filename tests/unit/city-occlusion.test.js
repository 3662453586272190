import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ortuculeriKur, kureOrtulu, ortucuSayisi, EN_YAKIN, EN_COK } from '../../game/city/ortulme.js';

// A building record as the layout makes them: centred on x, z, standing on the ground.
const bina = (x, z, w, d, h) => ({ x, z, w, d, h });

/** Whether the segment from a to b passes through the inside of the box (slab test). */
function kesiyor(a, b, k) {
  const mn = [k.x - k.w / 2, 0, k.z - k.d / 2];
  const mx = [k.x + k.w / 2, k.h, k.z + k.d / 2];
  let t0 = 0;
  let t1 = 1;
  for (let i = 0; i < 3; i++) {
    const d = b[i] - a[i];
    if (Math.abs(d) < 1e-12) {
      if (a[i] <= mn[i] || a[i] >= mx[i]) return false;
      continue;
    }
    let u = (mn[i] - a[i]) / d;
    let v = (mx[i] - a[i]) / d;
    if (u > v) [u, v] = [v, u];
    t0 = Math.max(t0, u);
    t1 = Math.min(t1, v);
  }
  return t0 < t1;
}

test('a sphere is hidden only when it lies wholly behind a face the camera sees', () => {
  const blok = bina(0, 0, 20, 20, 30);
  const kamera = [0, 2, -60];
  ortuculeriKur(...kamera, [blok]);
  // From the street in front the camera sees the -z face only (the top is above it).
  assert.equal(ortucuSayisi, 1);
  const durumlar = [
    ['right behind the building', [0, 5, 40, 3], true],
    ['behind it and level with the roof', [0, 28, 40, 1], true],
    ['inside the building', [0, 10, 0, 2], true],
    ['in front of the face', [0, 5, -20, 3], false],
    ['touching the face from the front', [0, 5, -12, 3], false],
    ['behind it but poking out of the view of the face', [17, 5, 40, 6], false],
    ['behind it, the view of the face widening with distance', [12, 5, 40, 6], true],
    ['behind it but reaching over the roof line as seen', [0, 58, 40, 2], false],
    ['far behind and wider than the view of the face', [0, 10, 400, 150], false],
    ['beside the building', [40, 5, 0, 3], false],
  ];
  for (const [ad, [x, y, z, r], gizli] of durumlar) assert.equal(kureOrtulu(x, y, z, r), gizli, ad);
});

test('a building too close to the camera, around it or flattened hides nothing', () => {
  const blok = bina(0, 0, 20, 20, 30);
  const durumlar = [
    ['camera inside the building', [0, 10, 0]],
    ['camera against the face, closer than the near limit', [0, 5, -10 - EN_YAKIN / 2]],
    ['camera level with the face plane, looking along it', [0, 5, -10 + 1e-9]],
  ];
  for (const [ad, k] of durumlar) {
    ortuculeriKur(...k, [blok]);
    assert.equal(kureOrtulu(0, 5, 40, 1), false, ad);
  }
  // A building lower than twice the edge margin has nothing left once shrunk.
  ortuculeriKur(0, 0.3, -60, [bina(0, 0, 20, 20, 0.4)]);
  assert.equal(ortucuSayisi, 0);
});

test('a building seen on its corner hides what lies behind the corner, across both faces', () => {
  ortuculeriKur(-60, 2, -60, [bina(0, 0, 20, 20, 30)]);
  assert.equal(kureOrtulu(30, 5, 30, 3), true, 'behind the corner');
  assert.equal(kureOrtulu(0, 10, 0, 4), true, 'inside the building');
  assert.equal(kureOrtulu(40, 5, -40, 3), false, 'off to one side');
  assert.equal(kureOrtulu(30, 50, 30, 3), false, 'above the roof line as seen');
});

test('seen from above the roof hides what lies below and behind it', () => {
  ortuculeriKur(0, 100, 0, [bina(0, 0, 40, 40, 30)]);
  assert.equal(kureOrtulu(0, 5, 0, 3), true, 'under the roof');
  assert.equal(kureOrtulu(2, 1, 5, 1), true, 'at the foot, inside the outline');
  assert.equal(kureOrtulu(60, 1, 0, 1), false, 'on the street beside it');
});

test('every hidden sphere is truly hidden: each of its points is seen through a building', () => {
  // A deterministic generator: the same cases on every run.
  let s = 12345;
  const r01 = () => ((s = (s * 1103515245 + 12345) % 2147483648) / 2147483648);
  let gizliSayisi = 0;
  for (let tur = 0; tur < 60; tur++) {
    const binalar = [];
    for (let i = 0; i < 12; i++) binalar.push(bina(r01() * 300 - 150, r01() * 300 - 150, 8 + r01() * 30, 8 + r01() * 30, 5 + r01() * 80));
    const k = [r01() * 200 - 100, 1 + r01() * 60, r01() * 200 - 100];
    if (binalar.some((b) => Math.abs(k[0] - b.x) < b.w / 2 && Math.abs(k[2] - b.z) < b.d / 2 && k[1] < b.h)) continue;
    ortuculeriKur(...k, binalar);
    assert.ok(ortucuSayisi <= EN_COK);
    for (let j = 0; j < 150; j++) {
      const c = [r01() * 400 - 200, r01() * 60, r01() * 400 - 200];
      const r = 0.2 + r01() * 6;
      if (!kureOrtulu(c[0], c[1], c[2], r)) continue;
      gizliSayisi++;
      // The centre and points all over the sphere's surface: each line of sight meets a building.
      const noktalar = [c];
      for (let a = 0; a < 26; a++) {
        const u = r01() * 2 - 1;
        const f = r01() * 2 * Math.PI;
        const q = Math.sqrt(1 - u * u);
        noktalar.push([c[0] + r * q * Math.cos(f), c[1] + r * u, c[2] + r * q * Math.sin(f)]);
      }
      for (const p of noktalar) assert.ok(binalar.some((b) => kesiyor(k, p, b)), `visible point ${p} from ${k}`);
    }
  }
  // The check above means something only if the cases hide plenty.
  assert.ok(gizliSayisi > 200, `${gizliSayisi} hidden spheres`);
});
