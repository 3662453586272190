import { test } from 'node:test';
import assert from 'node:assert/strict';
import { adimSuresi, ADIM_SINIRI } from '../../game/temel/adim.js';

test('a frame step is clamped to [0, 33 ms], never negative or NaN', () => {
  const durumlar = [
    // [now, previous, expected seconds]
    [1016, 1000, 0.016],
    [1033, 1000, 0.033],
    [2000, 1000, ADIM_SINIRI], // a stalled second
    [1000, 1000, 0],
    [995, 1000, 0], // stamped before the unpause moment
    [NaN, 1000, 0],
  ];
  for (const [simdi, onceki, beklenen] of durumlar) {
    assert.ok(Math.abs(adimSuresi(simdi, onceki) - beklenen) < 1e-12, `${simdi} - ${onceki}`);
  }
});
