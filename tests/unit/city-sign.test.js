// Sign lettering: locale-free upper-casing and the font size that fits.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { tabelaMetni, puntoSec, yaziFontu, YAZI_GENISLIGI } from '../../game/city/tabelaYazisi.js';

test('type names are upper-cased without the Turkish dotted capital I', () => {
  const durumlar = [
    ['Liman Kahvecisi', 'LIMAN KAHVECISI'],
    ['Altın Çarşı Kuyumcu', 'ALTIN ÇARŞI KUYUMCU'],
    ['İş Merkezi', 'İŞ MERKEZI'],
    ['Pırlanta Evi', 'PIRLANTA EVI'],
    ['Şehir Hastanesi', 'ŞEHIR HASTANESI'],
  ];
  for (const [ad, beklenen] of durumlar) assert.equal(tabelaMetni(ad), beklenen);
  assert.ok(!tabelaMetni('Liman Kahvecisi').includes('İ'));
});

test('the font starts at 64 px and shrinks in 4 px steps until the text fits 470 px', () => {
  const genislik = (pxBasina) => (punto) => punto * pxBasina;
  assert.equal(YAZI_GENISLIGI, 470);
  assert.equal(puntoSec(genislik(470 / 64)), 64, 'exactly 470 px fits');
  assert.equal(puntoSec(genislik(471 / 64)), 60);
  assert.equal(puntoSec(genislik(657 / 64)), 44, 'the jeweller sign at its measured width');
  const denenen = [];
  puntoSec((punto) => (denenen.push(punto), punto * 10));
  assert.deepEqual(denenen, [64, 60, 56, 52, 48, 44]);
});

test('a text that can never fit stops at the smallest step instead of looping', () => {
  assert.equal(puntoSec(() => 1e9), 4);
});

test('the sign font is bold Barlow with its fall-backs', () => {
  assert.equal(yaziFontu(44), '700 44px Barlow, "Arial Narrow", sans-serif');
});
