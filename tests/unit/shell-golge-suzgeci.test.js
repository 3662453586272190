import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as THREE from 'three';
import { dokuzTekselliParca } from '../../game/temel/golgeSuzgeci.js';

const ASIL = THREE.ShaderChunk.shadowmap_pars_fragment;
const say = (metin, parca) => metin.split(parca).length - 1;

test("the nine-texel filter goes in front of the renderer's taps, which stay for WebGL 1 and comparisons", () => {
  const yeni = dokuzTekselliParca(ASIL);
  assert.ok(yeni);
  // Defined before the shadow function that calls it, called once, and the 17 taps kept whole.
  assert.ok(yeni.indexOf('float dokuzTekselGolge(') < yeni.indexOf('float getShadow('));
  assert.equal(say(yeni, 'shadow = dokuzTekselGolge('), 1);
  assert.equal(say(yeni, '#if __VERSION__ >= 300 && !defined( GOLGE_17_DOKUNUS )'), 1);
  assert.equal(say(yeni, 'texture2DCompare( shadowMap, shadowCoord.xy + vec2('), say(ASIL, 'texture2DCompare( shadowMap, shadowCoord.xy + vec2('));
  // Every conditional opened is closed, and the soft filter follows as before.
  assert.equal(say(yeni, '#if'), say(yeni, '#endif'));
  assert.ok(yeni.indexOf('#endif\n#elif defined( SHADOWMAP_TYPE_PCF_SOFT )') > 0);
  // Nothing outside the hard filter's block changes.
  const bas = ASIL.indexOf('#if defined( SHADOWMAP_TYPE_PCF )\n');
  assert.ok(yeni.endsWith(ASIL.slice(ASIL.indexOf('#elif defined( SHADOWMAP_TYPE_PCF_SOFT )'))));
  assert.ok(yeni.includes(ASIL.slice(ASIL.indexOf('float getShadow('), bas)));
});

test('a shadow chunk of another shape is left alone', () => {
  for (const parca of ['', ASIL.replace('float getShadow(', 'float golge('), ASIL.replace('#if defined( SHADOWMAP_TYPE_PCF )\n', ''), ASIL + ASIL]) {
    assert.equal(dokuzTekselliParca(parca), null);
  }
});
