// The change made to three.js while bundling: it applies to the installed version, and a text
// that differs (another version) stops the build instead of slipping through unchanged.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { YAMA, yamala } from '../../tools/three-yamasi.js';

const require = createRequire(import.meta.url);
const kaynak = readFileSync(require.resolve('three').replace(/three\.cjs$|three\.js$/, 'three.module.js'), 'utf8');

test('the installed three.js takes the change once, and the instanced set-up no longer runs on every draw', () => {
  const yeni = yamala(kaynak);
  assert.equal(yeni.length, kaynak.length - YAMA.eski.length + YAMA.yeni.length);
  assert.ok(!yeni.includes(YAMA.eski));
  assert.ok(yeni.includes('currentState.instanceMatrixBuffer !== matrixBuffer'));
});

test('a module without the text, or with it twice, stops the build', () => {
  for (const metin of ['', kaynak.replace(YAMA.eski, ''), kaynak + YAMA.eski]) {
    assert.throws(() => yamala(metin), /not found exactly once/);
  }
});
