// Online rules: our state letter and report, the back-off, remote records, poses, outside text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Vector3 } from 'three';
import {
  benimHal,
  beklemeSuresi,
  durumKaydi,
  uzakKayitYap,
  uzakGirdiUygula,
  uzakHareket,
  uzakPozu,
  UZAK_POZ,
  girdiGecerli,
  gosterimMetni,
  sohbetMetni,
  cevrimYazisi,
} from '../../game/online/kurallar.js';

const MESAJLAR = ['', 'Selam!', 'Buraya gel!', 'İyi iş!', 'Yardım et!'];

function kahraman(ek = {}) {
  return { p: new Vector3(1, 2, 3), v: new Vector3(), yer: true, ip: null, duvar: null, takla: 0, inis: 0, yon: 0.5, ...ek };
}

test('the state letter follows the priority wall, rope, flip, landing, air, run, stand', () => {
  const ip = { nokta: new Vector3(0, 50, 0) };
  const durumlar = [
    [{ duvar: {}, ip, takla: 1, inis: 1, yer: false }, 'd'],
    [{ ip, takla: 1, inis: 1, yer: false }, 'i'],
    [{ takla: 0.1, inis: 1, yer: false }, 't'],
    [{ inis: 0.1, yer: false }, 'n'],
    [{ yer: false }, 'h'],
    [{ v: new Vector3(0.5, 0, 0.5) }, 'k'],
    // Only the horizontal speed counts, and it must exceed 0.6 m/s.
    [{ v: new Vector3(0.6, 0, 0) }, 's'],
    [{ v: new Vector3(0, -9, 0) }, 's'],
    [{}, 's'],
  ];
  for (const [ek, harf] of durumlar) assert.equal(benimHal(kahraman(ek)), harf, JSON.stringify(ek));
});

test('the wait after a step: 0.125 s after success, 0.5 s more per failure, never above 5 s', () => {
  const bekle = [0, 1, 2, 3, 4, 9, 10, 11, 50].map(beklemeSuresi);
  assert.deepEqual(bekle, [0.125, 0.5, 1, 1.5, 2, 4.5, 5, 5, 5]);
});

test('the report: hero position and rope outside; the door-front point at height 0, standing, inside', () => {
  const K = kahraman({ ip: { nokta: new Vector3(10, 80, 20) }, yer: false });
  const disarida = durumKaydi({ K, ic: null, efekt: 2, puan: 1500, mesaj: 3, mc: 7 });
  assert.deepEqual(disarida, { p: [1, 2, 3], y: 0.5, h: 'i', ip: [10, 80, 20], e: 2, pu: 1500, m: 3, mc: 7 });
  const icerde = durumKaydi({ K, ic: { disari: { x: 40, y: 0, z: -12 } }, efekt: 0, puan: 0, mesaj: 0, mc: 0 });
  assert.deepEqual(icerde.p, [40, 0, -12]);
  assert.equal(icerde.h, 's');
  assert.equal(icerde.ip, null);
  // A broken number never reaches the server, which would refuse every report after it.
  const bozuk = durumKaydi({ K: kahraman({ p: new Vector3(NaN, 1, 1), yon: Infinity }), ic: null, efekt: 0, puan: 1.6, mesaj: 0, mc: 0 });
  assert.deepEqual([bozuk.p, bozuk.y, bozuk.pu], [[0, 1, 1], 0, 2]);
});

const girdi = (ek = {}) => ({ id: 'a1', ad: 'Ayşe', k: 1, kod: 'KABCDEF', p: [0, 0, 0], y: 0, h: 's', ip: null, e: 0, pu: 0, m: 0, mc: 0, ...ek });

test('entries without a string id or a usable position are skipped', () => {
  const durumlar = [
    [girdi(), true],
    [girdi({ id: 5 }), false],
    [girdi({ p: null }), false],
    [girdi({ p: [1, 2] }), false],
    [girdi({ p: [1, 'x', 3] }), false],
    [null, false],
  ];
  for (const [o, beklenen] of durumlar) assert.equal(girdiGecerli(o), beklenen, JSON.stringify(o));
});

test('a reported point 41 m away is jumped to, one 39 m away is glided to', () => {
  for (const [uzak, atlar] of [
    [39, false],
    [41, true],
  ]) {
    const r = uzakKayitYap(girdi());
    const olay = uzakGirdiUygula(r, girdi({ p: [uzak, 0, 0] }), MESAJLAR);
    assert.equal(olay.atladi, atlar);
    assert.equal(r.p.x, atlar ? uzak : 0);
    assert.equal(r.hedef.x, uzak);
    uzakHareket(r, 0.05);
    assert.ok(Math.abs(r.p.x - (atlar ? uzak : uzak / 2)) < 1e-9, 'glides half the way at dt 0.05');
  }
});

test('message and effect counters: seen at first sight, shown once per change, only texts', () => {
  const r = uzakKayitYap(girdi({ m: 2, mc: 5, e: 3 }));
  let olay = uzakGirdiUygula(r, girdi({ m: 2, mc: 5, e: 3 }), MESAJLAR);
  assert.deepEqual([olay.mesaj, olay.dalga], [0, false], 'a message set before we saw the player is not shown');
  olay = uzakGirdiUygula(r, girdi({ m: 4, mc: 7, e: 4 }), MESAJLAR);
  assert.deepEqual([olay.mesaj, olay.dalga], [4, true], 'two sends between replies show the later one');
  olay = uzakGirdiUygula(r, girdi({ m: 4, mc: 7, e: 4 }), MESAJLAR);
  assert.deepEqual([olay.mesaj, olay.dalga], [0, false]);
  for (const m of [0, 5, -1, 1.5, '1', 'constructor']) {
    olay = uzakGirdiUygula(r, girdi({ m, mc: r.mc + 1 }), MESAJLAR);
    assert.equal(olay.mesaj, 0, String(m));
  }
});

test('a ring wave at most once a second per player, however often the effect counter moves', () => {
  const r = uzakKayitYap(girdi({ e: 0 }));
  const halkalar = [];
  // A report every 125 ms for 3 s, each with a new count.
  for (let i = 1; i <= 24; i++) {
    if (uzakGirdiUygula(r, girdi({ e: i }), MESAJLAR, 5000 + i * 125).dalga) halkalar.push(i * 125);
  }
  assert.deepEqual(halkalar, [125, 1125, 2125]);
  assert.equal(r.e, 24, 'the count is still taken');
  assert.equal(uzakGirdiUygula(r, girdi({ e: 24 }), MESAJLAR, 9000).dalga, false, 'no change, no ring');
});

test('the rope cue plays once when a player takes to the rope', () => {
  const r = uzakKayitYap(girdi({ h: 'k' }));
  const sesler = ['k', 'i', 'i', 'h', 'i'].map((h) => uzakGirdiUygula(r, girdi({ h, ip: [0, 60, 0] }), MESAJLAR).ipSesi);
  assert.deepEqual(sesler, [false, true, false, false, true]);
  assert.deepEqual(r.ip.toArray(), [0, 60, 0]);
});

test('remote poses by state letter: rates, the rope pitch and the kneel', () => {
  const durumlar = [
    ['k', 18, 0, 0],
    ['i', 14, 0.4, 0],
    ['d', 14, 0, 0],
    ['h', 10, 0, 0],
    ['t', 10, 0, 0],
    ['n', 28, 0, 0.6],
    ['s', 8, 0, 0],
    ['x', 8, 0, 0],
  ];
  for (const [h, hiz, egim, alcal] of durumlar) {
    const d = uzakPozu(h, 1);
    assert.deepEqual([d.hiz, d.egim, d.alcal], [hiz, egim, alcal], h);
  }
  assert.equal(uzakPozu('i', 0).poz, UZAK_POZ.i);
  assert.equal(uzakPozu('t', 0).poz, UZAK_POZ.h);
  const a = Math.sin(2.2);
  assert.ok(Math.abs(uzakPozu('d', 1).poz.solOmuz.x - (-2.6 + 0.5 * a)) < 1e-12);
});

test('outside text loses control and reordering marks; chat lines are trimmed and cut to 200 characters', () => {
  const goster = [
    ['<b>Ali</b>', '<b>Ali</b>'],
    ['Ay\u202eşe', 'Ayşe'],
    ['a\u0000b\u0007c', 'abc'],
    ['  Çağrı  ', 'Çağrı'],
    [42, ''],
  ];
  for (const [g, b] of goster) assert.equal(gosterimMetni(g), b, JSON.stringify(g));
  assert.equal(gosterimMetni('x'.repeat(30), 16), 'x'.repeat(16));

  assert.equal(sohbetMetni('   '), '');
  assert.equal(sohbetMetni('  merhaba  '), 'merhaba');
  assert.equal(sohbetMetni('ş'.repeat(250)), 'ş'.repeat(200));
  // Characters outside the basic plane count once and are never cut in half.
  const uzun = sohbetMetni('😀'.repeat(201));
  assert.equal(Array.from(uzun).length, 200);
  assert.equal(uzun, '😀'.repeat(200));
});

test('the HUD status: online with the count, else offline', () => {
  assert.deepEqual(cevrimYazisi(3), { metin: '● çevrimiçi · 3 oyuncu', acik: true });
  assert.deepEqual(cevrimYazisi(0), { metin: 'çevrimdışı (tek kişilik)', acik: false });
});
