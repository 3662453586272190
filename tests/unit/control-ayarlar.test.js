// Player settings: reading a stored record field by field, binding keys with swaps, and the pad's sticks.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ayarCoz, varsayilanAyar, tusAta, koddanEylem, eylemKodu, tusAdi } from '../../game/control/ayarlar.js';
import { cubuk, OLU_BOLGE } from '../../game/control/oyunKolu.js';

test('stored settings: good fields are taken, odd ones fall back to their defaults', () => {
  const v = varsayilanAyar();
  const durumlar = [
    ['nothing', undefined, v],
    ['not JSON-like', 'abc', v],
    ['a list', [1, 2], v],
    ['all good', { hassasiyet: 2.5, tersY: true, gorus: 80, kalite: 'dusuk', azHareket: true, tuslar: { zipla: 'KeyJ' } },
      { hassasiyet: 2.5, tersY: true, gorus: 80, kalite: 'dusuk', azHareket: true, tuslar: { zipla: 'KeyJ' } }],
    ['out of range', { hassasiyet: 99, gorus: 10 }, { ...v, hassasiyet: 4, gorus: 60 }],
    ['wrong types', { hassasiyet: '2', tersY: 1, gorus: null, kalite: 'ultra', azHareket: 'evet' }, v],
    ['not finite', { hassasiyet: Infinity, gorus: NaN }, v],
    ['foreign keys', { tuslar: { zipla: 42, ucus: 'KeyK', vur: '<b>', agAt: 'Escape' } }, v],
    ['one key for two actions', { tuslar: { zipla: 'KeyJ', vur: 'KeyJ' } }, { ...v, tuslar: { zipla: 'KeyJ' } }],
    ['a bound key still another action\'s default', { tuslar: { zipla: 'KeyW' } }, v],
  ];
  for (const [ad, deger, beklenen] of durumlar) assert.deepEqual(ayarCoz(deger), beklenen, ad);
});

test('binding a key: free keys bind, taken keys swap, reserved keys are refused', () => {
  let s = tusAta({}, 'zipla', 'KeyJ');
  assert.deepEqual(s, { tuslar: { zipla: 'KeyJ' }, cakisan: null });
  assert.equal(koddanEylem('KeyJ', s.tuslar), 'zipla');
  assert.equal(koddanEylem('Space', s.tuslar), null, 'the old key does nothing');

  // E is the web's key: the web takes jump's old key.
  s = tusAta(s.tuslar, 'zipla', 'KeyE');
  assert.deepEqual(s, { tuslar: { zipla: 'KeyE', agAt: 'KeyJ' }, cakisan: 'agAt' });

  // Swapping back to the defaults leaves no entries.
  s = tusAta(s.tuslar, 'agAt', 'KeyE');
  assert.equal(s.cakisan, 'zipla');
  assert.deepEqual(s.tuslar, { zipla: 'KeyJ' });
  s = tusAta(s.tuslar, 'zipla', 'Space');
  assert.deepEqual(s.tuslar, {});

  for (const kod of ['Escape', 'KeyP', 'KeyM', 'Tab', 'Digit5']) assert.ok(tusAta({}, 'vur', kod).hata, kod);
  assert.ok(tusAta({}, 'ucus', 'KeyK').hata);
  assert.deepEqual(tusAta({}, 'vur', 'KeyR'), { tuslar: {}, cakisan: null }, 'its own key again');
  assert.equal(eylemKodu('sallan', {}), 'ShiftLeft');
  assert.deepEqual(['KeyW', 'Digit3', 'Space', 'ShiftLeft', 'ArrowUp', 'F5'].map(tusAdi), ['W', '3', 'Boşluk', 'Sol Shift', '↑', 'F5']);
});

test('sticks: a radial dead zone, a gentle curve, full length at the rim, the direction kept', () => {
  const yakin = (a, b) => Math.abs(a - b) < 1e-9;
  for (const [x, y, boy] of [
    [0, 0, 0],
    [0.1, 0.1, 0],
    [OLU_BOLGE, 0, 0],
    [0, -1, 1],
    [Math.SQRT1_2, Math.SQRT1_2, 1],
    [1, 1, 1],
    [(1 + OLU_BOLGE) / 2, 0, 0.25],
  ]) {
    const c = cubuk(x, y);
    const l = Math.hypot(c.x, c.y);
    assert.ok(yakin(l, boy), `length at (${x}, ${y}) is ${l}, not ${boy}`);
    if (boy) assert.ok(yakin(Math.atan2(c.y, c.x), Math.atan2(y, x)), 'direction');
  }
});
