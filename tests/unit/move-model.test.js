// The hero's figure following the hero record: heading, rope lean, the flip, the landing kneel.
// Movement owns the heading and the flip and landing timers; the figure only shows them, so the
// timed cases step both, in the frame's order.
import { test, describe, before } from 'node:test';
import assert from 'node:assert/strict';
import { Vector3 } from 'three';
import { BASLANGIC, kahraman } from './move-kurulum.js';
import { K, kahramanYap } from '../../game/characters/kahraman.js';
import { modelGuncelle } from '../../game/control/model.js';
import { hareket, yonGuncelle } from '../../game/control/hareket.js';

const v3 = (x, y, z) => new Vector3(x, y, z);
const yakin = (a, b, e = 1e-9) => Math.abs(a - b) < e;
const DT = 1 / 60;
const SIFIR = v3(0, 0, 0);

/** One frame's hero steps: movement, then the figure. */
function kare() {
  modelGuncelle(DT, hareket(DT));
}

before(() => {
  K.model = kahramanYap();
});

function havada(v = [0, 0, 0]) {
  kahraman(v3(BASLANGIC.x, 30, BASLANGIC.z), { v, yer: false });
}

describe('heading', () => {
  test('standing still with no input keeps the heading; moving turns toward the travel', () => {
    kahraman();
    K.yon = 1;
    for (let i = 0; i < 30; i++) kare();
    assert.equal(K.yon, 1);
    K.v.set(5, 0, 0);
    for (let i = 0; i < 120; i++) yonGuncelle(DT, 0);
    modelGuncelle(DT, SIFIR);
    assert.ok(yakin(K.yon, Math.PI / 2, 1e-6), `heading ${K.yon}`);
    assert.ok(yakin(K.model.rotation.y, K.yon));
    assert.ok(K.model.position.equals(K.p));
  });

  test('on a wall the heading stays as the contact set it', () => {
    kahraman();
    K.duvar = { b: null, n: v3(1, 0, 0) };
    K.yon = -Math.PI / 2;
    K.v.set(0, 14, 0);
    for (let i = 0; i < 30; i++) yonGuncelle(DT, 1);
    assert.equal(K.yon, -Math.PI / 2);
  });
});

test('on the rope the body leans forward with speed, 0.55 rad at 45 m/s', () => {
  for (const [hiz, egim] of [[0, 0], [22.5, 0.275], [45, 0.55], [60, 0.55]]) {
    havada([hiz, 0, 0]);
    K.ip = { nokta: v3(0, 80, 0), boy: 50, hedef: 50, bas: 0 };
    modelGuncelle(DT, SIFIR);
    assert.ok(yakin(K.model.rotation.x, egim), `lean ${K.model.rotation.x} at ${hiz}`);
  }
});

test('a flip is one forward somersault in 0.6 s about a point 1 m above the feet', () => {
  havada();
  K.yon = Math.PI; // facing -z
  K.takla = 0.6;
  const g = K.model;
  let onceki = -1;
  // The timer runs down in movement before the figure shows it: 35 frames of turning, the 36th upright.
  for (let i = 1; i <= 35; i++) {
    kare();
    const a = (i / 36) * 2 * Math.PI;
    assert.ok(yakin(g.rotation.x, a, 1e-6), `angle ${g.rotation.x} at step ${i}`);
    assert.ok(g.rotation.x > onceki);
    onceki = g.rotation.x;
    // The feet circle the pivot: behind him (+z) and up, then over, then back down.
    assert.ok(yakin(g.position.y - K.p.y, 1 - Math.cos(a), 1e-6));
    assert.ok(yakin(g.position.z - K.p.z, Math.sin(a), 1e-6));
  }
  // Done: back to an upright figure.
  kare();
  assert.ok(K.takla <= 1e-9);
  assert.equal(g.rotation.x, 0);
  assert.ok(g.position.equals(K.p));
});

test('the flip waits on the ground and the crouch waits in the air', () => {
  kahraman();
  K.takla = 0.4;
  kare();
  assert.equal(K.takla, 0.4);
  havada();
  K.inis = 0.3;
  kare();
  assert.equal(K.inis, 0.3);
});

test('a hard landing kneels 0.62 m down and rises back over the last third of a second', () => {
  kahraman();
  K.inis = 0.65;
  const g = K.model;
  const derinlik = [];
  for (let i = 0; i < 45; i++) {
    kare();
    derinlik.push(K.p.y - g.position.y);
  }
  assert.ok(yakin(derinlik[0], 0.62));
  // Still fully down with 0.34 s left, half way up with 1/6 s left, up once the crouch is over.
  assert.ok(yakin(derinlik[18], 0.62), `${derinlik[18]}`);
  assert.ok(yakin(derinlik[28], 0.62 * 3 * (0.65 - 29 * DT), 1e-6), `${derinlik[28]}`);
  assert.equal(derinlik[40], 0);
  assert.ok(derinlik.every((d) => d >= 0), 'never lifted above the feet');
});
