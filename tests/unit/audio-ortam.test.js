// Ambience targets and footsteps, and the sound calls before any context exists.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ortamHedefleri, adimIndeksi, sesOrtamGuncelle, kornaZaman, martiZaman, CIGLIK } from '../../game/audio/ortam.js';
import { ses, sesCikis, sesAc, SES, SES_SAYAC } from '../../game/audio/ses.js';
import { alarmBaslat, alarmDurdur, ALARM } from '../../game/audio/alarm.js';
import { gurultuDoldur } from '../../game/audio/kurulum.js';
import { mulberry32 } from '../../game/city/tohum.js';

const v3 = (x = 0, y = 0, z = 0) => ({ x, y, z });
const kahraman = (o = {}) => ({ p: v3(0, 0, 0), v: v3(), yer: true, duvar: null, inis: 0, faz: 0, ...o });
const yakin = (a, b, ad) => assert.ok(Math.abs(a - b) < 1e-9, `${ad}: ${a} vs ${b}`);

test('ambience targets outside, by speed and height', () => {
  const durumlar = [
    // [what, hero, wind, high wind, rumble, wind filter]
    ['standing on the street', kahraman(), 0, 0, 0.12, 350],
    ['running at 10 m/s: still no wind', kahraman({ v: v3(6, 0, 8) }), 0, 0, 0.12, 510],
    ['20 m/s', kahraman({ v: v3(0, -20, 0) }), 0.05, 0, 0.12, 670],
    ['swinging at 35 m/s', kahraman({ v: v3(21, 0, 28), p: v3(0, 50, 0) }), 0.125, 0.015, 0.08, 910],
    ['falling at 60 m/s: both winds capped', kahraman({ v: v3(0, -60, 0), p: v3(0, 100, 0) }), 0.16, 0.04, 0.04, 1310],
    ['on a 100 m roof', kahraman({ p: v3(5, 100, 5) }), 0, 0, 0.04, 350],
    ['on the 210 m tower: rumble floor', kahraman({ p: v3(0, 210, 0) }), 0, 0, 0.02, 350],
    ['far above', kahraman({ p: v3(0, 900, 0) }), 0, 0, 0.02, 350],
  ];
  for (const [ad, k, ruzgar, ust, sehir, frekans] of durumlar) {
    const h = ortamHedefleri(k, null);
    yakin(h.ruzgar, ruzgar, `${ad}: wind`);
    yakin(h.ust, ust, `${ad}: high wind`);
    yakin(h.sehir, sehir, `${ad}: rumble`);
    yakin(h.ruzgarFrekans, frekans, `${ad}: wind filter`);
    assert.equal(h.ic, 0, `${ad}: no room tone outside`);
    assert.equal(h.ugul, 0, `${ad}: no hum outside`);
    assert.equal(h.alarm, 0.11, `${ad}: siren at full level outside`);
  }
});

test('ambience targets inside, and the siren of the robbed building', () => {
  for (const [ad, ic, alarm] of [
    ['a quiet room', { soygun: null }, 0.11],
    ['the building being robbed', { soygun: { tur: 'banka' } }, 0.06],
  ]) {
    const h = ortamHedefleri(kahraman({ v: v3(40, 0, 0), p: v3(0, 120, 0) }), ic);
    assert.deepEqual(
      { ruzgar: h.ruzgar, ust: h.ust, sehir: h.sehir, ic: h.ic, ugul: h.ugul, alarm: h.alarm },
      { ruzgar: 0, ust: 0, sehir: 0.015, ic: 0.04, ugul: 0.012, alarm },
      ad,
    );
  }
});

test('a footstep index only while running on the ground', () => {
  const kosan = { v: v3(3, 0, 4), faz: 7.5 };
  const durumlar = [
    ['running', kahraman(kosan), 2],
    ['running fast, vertical speed ignored', kahraman({ ...kosan, v: v3(1.2, 9, 1.2) }), 2],
    ['in the air', kahraman({ ...kosan, yer: false }), null],
    ['on a wall', kahraman({ ...kosan, duvar: { n: v3(1, 0, 0) } }), null],
    ['in the landing crouch', kahraman({ ...kosan, inis: 0.2 }), null],
    ['walking at 1.5 m/s', kahraman({ ...kosan, v: v3(0.9, 0, 1.2) }), null],
    ['standing', kahraman({ faz: 7.5 }), null],
  ];
  for (const [ad, k, beklenen] of durumlar) assert.equal(adimIndeksi(k), beklenen, ad);
});

test('without an audio context every sound call is a no-op', () => {
  assert.equal(SES, null);
  for (const tur of ['ip', 'sok', 'yok-boyle-ses']) ses(tur, v3(1, 2, 3));
  ses('adim');
  assert.deepEqual(SES_SAYAC, {});
  assert.equal(sesCikis(v3(), 0.3, 1), null);
  alarmDurdur();
  alarmBaslat(v3(0, 1, 0));
  assert.equal(ALARM, null);
  alarmDurdur();
  assert.equal(CIGLIK.hazir(), false, 'no scream before the sound opens');
  // The ambience leaves its timers alone too.
  sesOrtamGuncelle(0.5);
  assert.equal(kornaZaman, 6);
  assert.equal(martiZaman, 10);
});

test('a refused context leaves the sound absent for good', () => {
  const eski = globalThis.window;
  let denemeler = 0;
  globalThis.window = {
    AudioContext: function () {
      denemeler += 1;
      throw new Error('refused');
    },
  };
  try {
    sesAc();
    sesAc();
    assert.equal(SES, null);
    assert.equal(denemeler, 1);
    ses('ip');
    assert.deepEqual(SES_SAYAC, {});
  } finally {
    globalThis.window = eski;
  }
});

test('noise kinds: white spans the range, pink and brown are smoother and keep a usable level', () => {
  const n = 88200;
  const olc = (d) => {
    let tepe = 0;
    let fark = 0;
    let kare = 0;
    for (let i = 0; i < d.length; i++) {
      tepe = Math.max(tepe, Math.abs(d[i]));
      kare += d[i] * d[i];
      if (i) fark += Math.abs(d[i] - d[i - 1]);
    }
    return { tepe, rms: Math.sqrt(kare / d.length), puruz: fark / (d.length - 1) };
  };
  // A fixed random source: the comparison of pink and brown is close on some draws.
  const asil = Math.random;
  Math.random = mulberry32(7);
  let beyaz, pembe, kahve;
  try {
    beyaz = olc(gurultuDoldur('beyaz', n));
    pembe = olc(gurultuDoldur('pembe', n));
    kahve = olc(gurultuDoldur('kahve', n));
  } finally {
    Math.random = asil;
  }
  assert.ok(beyaz.tepe <= 1 && beyaz.tepe > 0.99);
  for (const [ad, o] of [['pink', pembe], ['brown', kahve]]) {
    assert.ok(o.rms > 0.05 && o.rms < 2 && Number.isFinite(o.tepe), `${ad} level ${o.tepe} ${o.rms}`);
    // Smoother than white relative to its level.
    assert.ok(o.puruz / o.rms < beyaz.puruz / beyaz.rms / 1.5, `${ad} is not smoother than white`);
  }
  assert.ok(kahve.puruz / kahve.rms < pembe.puruz / pembe.rms, 'brown is not smoother than pink');
});

test('a graph that fails half way is closed and leaves the sound absent', async () => {
  // A fresh copy of the module: the opening is only ever tried once per page.
  const taze = await import('../../game/audio/ses.js?yari-yolda');
  const eski = globalThis.window;
  let kapandi = false;
  globalThis.window = {
    AudioContext: function () {
      return {
        sampleRate: 44100,
        destination: {},
        createGain() {
          throw new Error('no more nodes');
        },
        close() {
          kapandi = true;
          return Promise.resolve();
        },
      };
    },
  };
  try {
    taze.sesAc();
    assert.equal(taze.SES, null);
    assert.equal(taze.SES_ANA, null);
    assert.equal(kapandi, true);
    taze.ses('ip');
    assert.deepEqual(taze.SES_SAYAC, {});
  } finally {
    globalThis.window = eski;
  }
});
