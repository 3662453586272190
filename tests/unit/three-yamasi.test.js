// The changes made to three.js while bundling: they apply to the installed version, and a text
// that differs (another version) stops the build instead of slipping through unchanged.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { YAMALAR, yamala } from '../../tools/three-yamasi.js';

const require = createRequire(import.meta.url);
const kaynak = readFileSync(require.resolve('three').replace(/three\.cjs$|three\.js$/, 'three.module.js'), 'utf8');

test('the installed three.js takes every change once', () => {
  const yeni = yamala(kaynak);
  const fark = YAMALAR.reduce((a, y) => a + y.yeni.length - y.eski.length, 0);
  assert.equal(yeni.length, kaynak.length + fark);
  for (const y of YAMALAR) assert.ok(yeni.includes(y.yeni), y.ad);
  assert.ok(yeni.includes('currentState.instanceMatrixBuffer !== matrixBuffer'));
  assert.ok(yeni.includes('textureProperties.__dataKey === dataKey'));
});

test('a module without a text to change, or with it twice, stops the build and names the change', () => {
  for (const y of YAMALAR) {
    for (const metin of [kaynak.replace(y.eski, ''), kaynak + y.eski]) {
      assert.throws(() => yamala(metin), new RegExp(`${y.ad} to change was not found exactly once`));
    }
  }
  assert.throws(() => yamala(''), /not found exactly once/);
});
