// The HUD refresh against stand-in page elements: what it writes, when, and the crosshair's states.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';

// Minimal elements: the HUD only touches style.width, textContent and classList.
function oge() {
  const siniflar = new Set();
  const e = {
    yazim: 0,
    style: {},
    _metin: '',
    classList: {
      add: (c) => siniflar.add(c),
      remove: (c) => siniflar.delete(c),
      toggle: (c, v) => (v ? siniflar.add(c) : siniflar.delete(c)),
      contains: (c) => siniflar.has(c),
    },
    siniflar,
  };
  Object.defineProperty(e, 'textContent', {
    get: () => e._metin,
    set: (v) => {
      e.yazim++;
      e._metin = v;
    },
  });
  return e;
}

let sayfa;
let saat = 0;
globalThis.document = { getElementById: (id) => sayfa[id] };
performance.now = () => saat;

const { hud, hudKur, nisanSinifi } = await import('../../game/shell/hud.js');
const hudModul = await import('../../game/shell/hud.js');
const { K } = await import('../../game/characters/kahraman.js');
const { gucAyarla } = await import('../../game/combat/vurusDurum.js');

beforeEach(() => {
  sayfa = { 'can-i': oge(), 'guc-i': oge(), hiz: oge(), nisan: oge() };
  hudKur();
  saat += 1000;
  K.can = 100;
  K.v.set(0, 0, 0);
  K.ip = null;
  K.yer = true;
  gucAyarla(0);
});

test('health, speed and power follow the records; nothing is written when nothing changed', () => {
  K.can = 42.5;
  K.v.set(3, 4, 12);
  gucAyarla(37);
  hud();
  assert.equal(sayfa['can-i'].style.width, '42.5%');
  assert.equal(sayfa.hiz.textContent, '47 KM/S', '13 m/s is 46.8 km/h');
  assert.equal(sayfa['guc-i'].style.width, '37%');
  const yazim = sayfa.hiz.yazim;
  hud();
  hud();
  assert.equal(sayfa.hiz.yazim, yazim);
  K.v.set(0, -0.1, 0);
  hud();
  assert.equal(sayfa.hiz.textContent, '0 KM/S');
});

test('the power bar is full (pulsing) exactly from 100', () => {
  for (const [guc, dolu] of [
    [99.9, false],
    [100, true],
    [0, false],
    [100, true],
  ]) {
    gucAyarla(guc);
    hud();
    assert.equal(sayfa['guc-i'].classList.contains('dolu'), dolu, `power ${guc}`);
  }
});

test('crosshair: red over an enemy even on a rope, teal only in the air without a rope', () => {
  const durumlar = [
    // enemy, anchor, rope, on ground → class
    [true, true, true, false, 'dus'],
    [true, false, false, true, 'dus'],
    [false, true, false, false, 'var'],
    [false, true, true, false, ''],
    [false, true, false, true, ''],
    [false, false, false, false, ''],
  ];
  for (const [dus, nokta, ip, yer, beklenen] of durumlar) {
    const k = { ip: ip ? { nokta: {} } : null, yer };
    assert.equal(nisanSinifi(dus, nokta, k), beklenen, JSON.stringify({ dus, nokta, ip, yer }));
  }
});

test('the crosshair is tested at most every 120 ms', () => {
  hud();
  const ilk = hudModul.nisanSon;
  assert.equal(ilk, saat);
  for (let i = 0; i < 7; i++) {
    saat += 16;
    hud();
  }
  assert.equal(hudModul.nisanSon, ilk, '112 ms later: not yet');
  saat += 8;
  hud();
  assert.equal(hudModul.nisanSon, saat);
});
