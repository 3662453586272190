// The storage module: every read and write reports how it went and none of them throws.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { depoAyarla, metinOku, jsonOku, yaz, sil } from '../../game/temel/depo.js';

/** A Web Storage stand-in; `hata` makes the named operations throw, `sigar` caps the stored characters. */
function depo({ hata = [], sigar = Infinity, veri = {} } = {}) {
  const m = new Map(Object.entries(veri));
  const at = (ad) => {
    if (hata.includes(ad)) throw new DOMException('refused', 'SecurityError');
  };
  return {
    m,
    getItem: (k) => (at('oku'), m.has(k) ? m.get(k) : null),
    setItem: (k, v) => {
      at('yaz');
      const boy = [...m].reduce((t, [a, b]) => t + (a === k ? 0 : b.length), 0) + String(v).length;
      if (boy > sigar) throw new DOMException('full', 'QuotaExceededError');
      m.set(k, String(v));
    },
    removeItem: (k) => (at('sil'), m.delete(k)),
  };
}

afterEach(() => depoAyarla(null));

test('reading: missing, text, JSON, unparsable, and a store that throws', () => {
  const durumlar = [
    // stored value, store options → text read, JSON read
    [undefined, {}, { tamam: true, deger: null }, { tamam: true, deger: undefined }],
    ['{"a":1}', {}, { tamam: true, deger: '{"a":1}' }, { tamam: true, deger: { a: 1 } }],
    ['{a:1', {}, { tamam: true, deger: '{a:1' }, { tamam: false, deger: undefined }],
    ['', {}, { tamam: true, deger: '' }, { tamam: false, deger: undefined }],
    ['1', { hata: ['oku'] }, { tamam: false, deger: null }, { tamam: false, deger: undefined }],
  ];
  for (const [deger, secenek, metin, json] of durumlar) {
    const veri = deger === undefined ? {} : { k: deger };
    depoAyarla(depo({ ...secenek, veri }));
    assert.deepEqual(metinOku('k'), metin, `text of ${deger}`);
    assert.deepEqual(jsonOku('k'), json, `JSON of ${deger}`);
  }
});

test('writing: text as it is, records as JSON; a refusing or full store reports false and keeps the old value', () => {
  const d = depo({ sigar: 20 });
  depoAyarla(d);
  assert.equal(yaz('ad', 'Ayşe'), true);
  assert.equal(yaz('ayar', { hacim: 0.5 }), true);
  assert.equal(d.m.get('ayar'), '{"hacim":0.5}');
  assert.equal(yaz('ad', 'x'.repeat(30)), false, 'over the quota');
  assert.equal(metinOku('ad').deger, 'Ayşe');
  assert.equal(yaz('f', () => 1), false, 'nothing JSON can hold');

  depoAyarla(depo({ hata: ['yaz', 'sil'], veri: { k: 'v' } }));
  assert.equal(yaz('k', 'w'), false);
  assert.equal(sil('k'), false);
  assert.equal(metinOku('k').deger, 'v');
});

test('no store at all (storage switched off) reads as missing and refuses writes', () => {
  const asil = Object.getOwnPropertyDescriptor(globalThis, 'localStorage');
  Object.defineProperty(globalThis, 'localStorage', {
    configurable: true,
    get() {
      throw new DOMException('denied', 'SecurityError');
    },
  });
  try {
    assert.deepEqual(metinOku('k'), { tamam: false, deger: null });
    assert.deepEqual(jsonOku('k'), { tamam: false, deger: undefined });
    assert.equal(yaz('k', 'v'), false);
    assert.equal(sil('k'), false);
  } finally {
    if (asil) Object.defineProperty(globalThis, 'localStorage', asil);
    else delete globalThis.localStorage;
  }
});
