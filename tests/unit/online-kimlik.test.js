// Identity and friend list: what is kept from storage, how a new identity looks, what a join sends.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { depoAyarla } from '../../game/temel/depo.js';
import { KIMLIK, ALFABE, kimlikGecerli, kimlikYap, kimlikYukle, KIMLIK_ANAHTAR } from '../../game/online/kimlik.js';
import {
  ARKADASLAR,
  arkadasTemizle,
  arkadasYukle,
  arkadasEkleYerel,
  katilKodlari,
  sohbetEkle,
  ARK,
  ARKADAS_ANAHTAR,
} from '../../game/online/arkadaslar.js';

function bellek(baslangic = {}) {
  const m = new Map(Object.entries(baslangic));
  let yazma = 0;
  return {
    getItem: (k) => (m.has(k) ? m.get(k) : null),
    setItem: (k, v) => {
      yazma += 1;
      m.set(k, String(v));
    },
    removeItem: (k) => m.delete(k),
    get yazma() {
      return yazma;
    },
  };
}

const ANAHTAR = 'a'.repeat(48);

test('a stored identity is kept only with a code K+six of 0-9A-Z and a key of 48 lowercase hex', () => {
  const durumlar = [
    [{ kod: 'K7F3QZ2', anahtar: ANAHTAR }, true],
    [{ kod: 'K7f3QZ2', anahtar: ANAHTAR }, false],
    [{ kod: 'K7F3QZ22', anahtar: ANAHTAR }, false],
    [{ kod: 'X7F3QZ2', anahtar: ANAHTAR }, false],
    [{ kod: 'K7F3QZ2', anahtar: 'A'.repeat(48) }, false],
    [{ kod: 'K7F3QZ2', anahtar: 'a'.repeat(47) }, false],
    [{ kod: 'K7F3QZ2', anahtar: 'g'.repeat(48) }, false],
    [{ kod: 'K7F3QZ2' }, false],
    ['K7F3QZ2', false],
    [null, false],
  ];
  for (const [k, b] of durumlar) assert.equal(kimlikGecerli(k), b, JSON.stringify(k));
});

test('a new identity: bytes 0-5 pick the code from the alphabet, bytes 6-29 are the key in hex', () => {
  const baytlar = Array.from({ length: 30 }, (_, i) => (i * 37 + 5) % 256);
  const k = kimlikYap(baytlar);
  assert.equal(k.kod, 'K' + baytlar.slice(0, 6).map((b) => ALFABE[b % 32]).join(''));
  assert.equal(k.anahtar, baytlar.slice(6).map((b) => b.toString(16).padStart(2, '0')).join(''));
  assert.ok(kimlikGecerli(k));
  assert.ok(/^K[A-HJ-NP-Z2-9]{6}$/.test(kimlikYap(new Uint8Array(30).fill(255)).kod));
});

test('at load a sound identity stays, a bad or missing one is replaced and stored', () => {
  const iyi = { kod: 'K7F3QZ2', anahtar: ANAHTAR };
  depoAyarla(bellek({ [KIMLIK_ANAHTAR]: JSON.stringify(iyi) }));
  kimlikYukle();
  assert.deepEqual([KIMLIK.kod, KIMLIK.anahtar], [iyi.kod, iyi.anahtar]);

  for (const kotu of ['{bozuk', JSON.stringify({ kod: 'k7f3qz2', anahtar: ANAHTAR }), JSON.stringify({ kod: 'K7F3QZ2', anahtar: 'x' }), null]) {
    const d = bellek(kotu === null ? {} : { [KIMLIK_ANAHTAR]: kotu });
    depoAyarla(d);
    kimlikYukle();
    assert.ok(kimlikGecerli({ kod: KIMLIK.kod, anahtar: KIMLIK.anahtar }), String(kotu));
    assert.notEqual(KIMLIK.kod, iyi.kod);
    assert.deepEqual(JSON.parse(d.getItem(KIMLIK_ANAHTAR)), { kod: KIMLIK.kod, anahtar: KIMLIK.anahtar });
  }
  // The key never shows in a dump of the record.
  assert.ok(!JSON.stringify(KIMLIK).includes(KIMLIK.anahtar));
  assert.ok(!Object.keys(KIMLIK).includes('anahtar'));
  depoAyarla(null);
});

test('friend lists: bad codes and repeats dropped, names cleaned; a join sends the newest 200', () => {
  const temiz = arkadasTemizle([
    { kod: 'KAAAAAA', ad: 'Ali' },
    { kod: 'kaaaaab', ad: 'küçük' },
    { kod: 'KAAAAAA', ad: 'tekrar' },
    { kod: 'KBBBBBB', ad: 'Ay\u202eşe' },
    { kod: 'KCCCCCC' },
    null,
    'KDDDDDD',
  ]);
  assert.deepEqual(temiz, [
    { kod: 'KAAAAAA', ad: 'Ali' },
    { kod: 'KBBBBBB', ad: 'Ayşe' },
    { kod: 'KCCCCCC', ad: '' },
  ]);
  assert.deepEqual(arkadasTemizle({ kod: 'KAAAAAA' }), []);

  const kodlar = Array.from({ length: 250 }, (_, i) => ({ kod: 'K' + String(i).padStart(6, '0'), ad: 'o' + i }));
  assert.deepEqual(katilKodlari(kodlar), kodlar.slice(50).map((a) => a.kod));
  assert.equal(katilKodlari([]).length, 0);
});

test('the stored list is loaded, renamed in place and written only when it changes', () => {
  const d = bellek({ [ARKADAS_ANAHTAR]: JSON.stringify([{ kod: 'KAAAAAA', ad: 'Ali' }, { kod: 'bad' }]) });
  depoAyarla(d);
  arkadasYukle();
  assert.deepEqual(ARKADASLAR, [{ kod: 'KAAAAAA', ad: 'Ali' }]);
  const once = d.yazma;
  arkadasEkleYerel('KAAAAAA', 'Ali');
  assert.equal(d.yazma, once, 'the same name again is not written');
  arkadasEkleYerel('KAAAAAA', 'Ali Veli');
  arkadasEkleYerel('KBBBBBB', 'Can');
  arkadasEkleYerel('yanlis', 'X');
  assert.deepEqual(JSON.parse(d.getItem(ARKADAS_ANAHTAR)), [
    { kod: 'KAAAAAA', ad: 'Ali Veli' },
    { kod: 'KBBBBBB', ad: 'Can' },
  ]);
  depoAyarla(null);
});

test('never more than 200 friends: a full list takes no one new, a longer stored one keeps its newest 200', () => {
  const kod = (i) => 'K' + String(i).padStart(6, '0');
  const uzun = Array.from({ length: 260 }, (_, i) => ({ kod: kod(i), ad: 'o' + i }));
  const d = bellek({ [ARKADAS_ANAHTAR]: JSON.stringify(uzun) });
  depoAyarla(d);
  arkadasYukle();
  assert.deepEqual(ARKADASLAR, uzun.slice(60));
  arkadasEkleYerel(kod(999), 'yeni');
  assert.equal(ARKADASLAR.length, 200);
  assert.ok(!ARKADASLAR.some((a) => a.kod === kod(999)));
  arkadasEkleYerel(kod(100), 'yeni ad');
  assert.equal(ARKADASLAR.find((a) => a.kod === kod(100)).ad, 'yeni ad', 'renaming still works');
  ARKADASLAR.length = 0;
  for (let i = 0; i < 3000; i++) arkadasEkleYerel(kod(i), 'o' + i);
  assert.equal(ARKADASLAR.length, 200);
  assert.equal(JSON.parse(d.getItem(ARKADAS_ANAHTAR)).length, 200);
  ARKADASLAR.length = 0;
  depoAyarla(null);
});

test('a chat keeps its last 80 lines', () => {
  for (let i = 0; i < 85; i++) sohbetEkle('KAAAAAA', { ben: i % 2 === 0, metin: 'm' + i });
  const s = ARK.sohbet.get('KAAAAAA');
  assert.equal(s.length, 80);
  assert.equal(s[0].metin, 'm5');
  assert.equal(s[79].metin, 'm84');
});
