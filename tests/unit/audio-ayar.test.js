// The player's volume and mute: reading what storage holds, and storage that fails.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  ayarCoz,
  ayarYukle,
  ayarKazanci,
  hacimAyarla,
  sessizDegistir,
  SES_AYAR,
  SES_AYAR_ANAHTAR,
} from '../../game/audio/ayar.js';

function depo(baslangic = {}) {
  const m = new Map(Object.entries(baslangic));
  return {
    getItem: (k) => (m.has(k) ? m.get(k) : null),
    setItem: (k, v) => m.set(k, String(v)),
    m,
  };
}

beforeEach(() => {
  Object.assign(SES_AYAR, { hacim: 1, sessiz: false });
  globalThis.localStorage = depo();
});

test('stored settings are read back, anything odd falls back to full volume', () => {
  const durumlar = [
    [null, { hacim: 1, sessiz: false }],
    ['', { hacim: 1, sessiz: false }],
    ['{bozuk', { hacim: 1, sessiz: false }],
    ['"metin"', { hacim: 1, sessiz: false }],
    ['null', { hacim: 1, sessiz: false }],
    ['{"hacim":0.35,"sessiz":true}', { hacim: 0.35, sessiz: true }],
    ['{"hacim":7}', { hacim: 1, sessiz: false }],
    ['{"hacim":-2,"sessiz":"evet"}', { hacim: 0, sessiz: false }],
    ['{"hacim":"0.5"}', { hacim: 1, sessiz: false }],
    ['{"hacim":1e999}', { hacim: 1, sessiz: false }],
  ];
  for (const [metin, beklenen] of durumlar) assert.deepEqual(ayarCoz(metin), beklenen, String(metin));
});

test('volume and mute persist under zirpa-ses and survive a reload', () => {
  hacimAyarla(0.4);
  sessizDegistir();
  assert.equal(ayarKazanci(), 0);
  const kayit = globalThis.localStorage.m.get(SES_AYAR_ANAHTAR);
  assert.deepEqual(JSON.parse(kayit), { hacim: 0.4, sessiz: true });

  Object.assign(SES_AYAR, { hacim: 1, sessiz: false });
  ayarYukle();
  assert.deepEqual({ ...SES_AYAR }, { hacim: 0.4, sessiz: true });

  // Raising the volume from mute unmutes; setting it to zero does not count as mute.
  hacimAyarla(0.6);
  assert.equal(SES_AYAR.sessiz, false);
  assert.equal(ayarKazanci(), 0.6);
  hacimAyarla(0);
  assert.equal(SES_AYAR.sessiz, false);
  assert.equal(ayarKazanci(), 0);
  hacimAyarla(5);
  assert.equal(SES_AYAR.hacim, 1);
});

test('storage that throws is ignored and the setting holds for the page', () => {
  globalThis.localStorage = {
    getItem() {
      throw new Error('denied');
    },
    setItem() {
      throw new Error('quota');
    },
  };
  ayarYukle();
  assert.deepEqual({ ...SES_AYAR }, { hacim: 1, sessiz: false });
  hacimAyarla(0.25);
  sessizDegistir();
  assert.deepEqual({ ...SES_AYAR }, { hacim: 0.25, sessiz: true });
  delete globalThis.localStorage;
  ayarYukle();
  assert.deepEqual({ ...SES_AYAR }, { hacim: 1, sessiz: false });
});
