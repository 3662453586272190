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

const { hud, hudKur, hudBagla } = await import('../../game/shell/hud.js');

function kahraman(ek = {}) {
  return { can: 100, v: { x: 0, y: 0, z: 0 }, ip: null, yer: true, ...ek };
}

beforeEach(() => {
  sayfa = { 'can-i': oge(), 'guc-i': oge(), hiz: oge(), nisan: oge() };
  hudKur();
  saat += 1000;
});

test('health, speed and power follow the records; nothing is written when nothing changed', () => {
  const K = kahraman({ can: 42.5, v: { x: 3, y: 4, z: 12 } });
  let guc = 37;
  hudBagla({ K, guc: () => guc, nisanHedef: null, nisanIpNoktasi: null });
  hud();
  assert.equal(sayfa['can-i'].style.width, '42.5%');
  assert.equal(sayfa.hiz.textContent, '47 KM/S', '13 m/s is 46.8 km/h');
  assert.equal(sayfa['guc-i'].style.width, '37%');
  const yazim = sayfa.hiz.yazim;
  hud();
  hud();
  assert.equal(sayfa.hiz.yazim, yazim);
  K.v = { x: 0, y: -0.1, z: 0 };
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
    hudBagla({ K: kahraman(), guc: () => guc });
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
    const K = kahraman({ ip: ip ? { nokta: {} } : null, yer });
    hudBagla({
      K,
      nisanHedef: (menzil) => (menzil === 60 && dus ? { nokta: {}, dus: {} } : { nokta: {} }),
      nisanIpNoktasi: () => (nokta ? { x: 1, y: 2, z: 3 } : undefined),
    });
    saat += 200;
    hud();
    const sinif = [...sayfa.nisan.siniflar].join(' ');
    assert.equal(sinif, beklenen, JSON.stringify({ dus, nokta, ip, yer }));
  }
});

test('the crosshair is tested at most every 120 ms', () => {
  let sorgu = 0;
  hudBagla({
    K: kahraman(),
    nisanHedef: () => {
      sorgu++;
      return null;
    },
    nisanIpNoktasi: () => null,
  });
  hud();
  assert.equal(sorgu, 1);
  for (let i = 0; i < 7; i++) {
    saat += 16;
    hud();
  }
  assert.equal(sorgu, 1, '112 ms later: not yet');
  saat += 8;
  hud();
  assert.equal(sorgu, 2);
});

test('without a hero or power the HUD keeps its load state and throws nothing', () => {
  hudBagla({ K: null, guc: null, nisanHedef: null, nisanIpNoktasi: null });
  hud();
  assert.equal(sayfa['can-i'].style.width, undefined);
  assert.equal(sayfa.hiz.yazim, 0);
  assert.equal(sayfa['guc-i'].style.width, undefined);
});
