// Player name cleaning and the costume lookup.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { adTemizle } from '../../game/online/oyuncu-adi.js';
import { KOSTUMLER, kostum, kostumSec, kostumNo } from '../../game/characters/kostumler.js';
import { puanYazi } from '../../game/temel/puan.js';

test('names keep digits, ASCII and Turkish letters, space, _ and -, trimmed, at most 16', () => {
  const durumlar = [
    ['Kahraman123', 'Kahraman123'],
    ['  ayşe_öz-1  ', 'ayşe_öz-1'],
    ['ÇĞİÖŞÜ çğıöşü', 'ÇĞİÖŞÜ çğıöşü'],
    ['Ali\tVeli\u00a0Can', 'AliVeliCan'],
    ['José Müller ß', 'Jos Müller'],
    ['<b>x</b>', 'bxb'],
    ['😀😀', ''],
    ['', ''],
    [null, ''],
    ['abcdefghijklmnopqrstuvwxyz', 'abcdefghijklmnop'],
    // The cut can leave a space at the end; it goes too.
    ['abcdefghijklmno pq', 'abcdefghijklmno'],
    ['!a!b!c!d!e!f!g!h!i!j!k!l!m!n!o!p!q', 'abcdefghijklmnop'],
  ];
  for (const [girdi, beklenen] of durumlar) assert.equal(adTemizle(girdi), beklenen, JSON.stringify(girdi));
});

test('a costume index outside the table gives the first costume', () => {
  for (const [i, ad] of [
    [0, 'Klasik'],
    [3, 'Titan Zırhı'],
    [4, 'Klasik'],
    [-1, 'Klasik'],
    [1.5, 'Klasik'],
    ['2', 'Klasik'],
    [undefined, 'Klasik'],
  ]) {
    assert.equal(kostum(i).ad, ad, String(i));
  }
  kostumSec(2);
  assert.equal(kostumNo(), 2);
  kostumSec(9);
  assert.equal(kostumNo(), 0);
  assert.equal(KOSTUMLER.length, 4);
});

test('scores are grouped in thousands the Turkish way', () => {
  for (const [n, s] of [
    [0, '0'],
    [999, '999'],
    [1000, '1.000'],
    [1234567, '1.234.567'],
    [25000.9, '25.000'],
  ]) {
    assert.equal(puanYazi(n), s);
  }
});
