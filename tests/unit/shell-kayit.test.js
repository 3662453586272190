// The save record: what counts as a record, what a resume puts back, and the resume button's wording.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { depoAyarla } from '../../game/temel/depo.js';
import { kayitOku, kayitGuncelle, kaydet } from '../../game/shell/kayit.js';
import { basladiAyarla } from '../../game/temel/oyunDurumu.js';
import { yasYazi, devamAltSatiri, devamDegerleri, kayitYap } from '../../game/shell/kayitKurali.js';

function depo(deger, hata = false) {
  return {
    getItem: (k) => {
      if (hata) throw new DOMException('denied', 'SecurityError');
      return k === 'zirpa-kayit' ? deger : null;
    },
    setItem() {},
    removeItem() {},
  };
}

afterEach(() => depoAyarla(null));

const GECERLI = { v: 1, p: [10.5, 3, -20], puan: 1200, gorev: 3, kostum: 2, can: 80, guc: 40, yaw: 1.25, t: 5 };

test('reading: only version 1 with three finite position numbers is a record', () => {
  const durumlar = [
    ['nothing stored', null, null],
    ['unparsable', '{"v":1,"p":[1,2', null],
    ['version 2', JSON.stringify({ ...GECERLI, v: 2 }), null],
    ['no position', JSON.stringify({ v: 1, puan: 3 }), null],
    ['a string in the position', JSON.stringify({ v: 1, p: [1, '2', 3] }), null],
    ['NaN in the position', '{"v":1,"p":[1,NaN,3]}', null],
    ['1e309 in the position', '{"v":1,"p":[1,1e309,3]}', null],
    ['two numbers', JSON.stringify({ v: 1, p: [1, 2] }), null],
    ['a list', JSON.stringify([1, 2, 3]), null],
    ['valid', JSON.stringify(GECERLI), GECERLI],
  ];
  for (const [ad, metin, beklenen] of durumlar) {
    depoAyarla(depo(metin));
    assert.deepEqual(kayitOku(), beklenen, ad);
  }
  depoAyarla(depo(JSON.stringify(GECERLI), true));
  assert.equal(kayitOku(), null, 'a storage that throws');
});

test('reading: odd fields count as missing, the position stays in the city and above the ground', () => {
  depoAyarla(depo('{"v":1,"p":[5000,-3,-12],"puan":"9999","can":1e309,"guc":null,"yaw":0.5,"gorev":[2]}'));
  assert.deepEqual(kayitOku(), { v: 1, p: [1384, 0, -12], yaw: 0.5 });
});

test('restore rules: health, power, yaw and the mission index', () => {
  const durumlar = [
    // record fields, missions in the chain → expected values
    [{ can: 10 }, 9, { can: 30 }],
    [{ can: 0 }, 9, { can: 100 }],
    [{}, 9, { can: 100, guc: 0, yaw: null, gorev: 0, puan: 0 }],
    [{ guc: 55, yaw: -2.5 }, 9, { guc: 55, yaw: -2.5 }],
    [{ gorev: 42 }, 9, { gorev: 8 }],
    [{ gorev: -3 }, 9, { gorev: 0 }],
    [{ gorev: 4.9 }, 9, { gorev: 4 }],
    [{ puan: 2 ** 33 + 7.8 }, 9, { puan: 7 }],
  ];
  for (const [alanlar, n, beklenen] of durumlar) {
    const d = devamDegerleri({ v: 1, p: [1, 2, 3], ...alanlar }, n);
    for (const [ad, deger] of Object.entries(beklenen)) assert.equal(d[ad], deger, `${ad} from ${JSON.stringify(alanlar)}`);
    assert.deepEqual(d.p, { x: 1, y: 2.5, z: 3 }, 'half a metre up');
  }
});

test('the age of a save in words', () => {
  const s = 1000;
  const dk = 60 * s;
  for (const [ms, yazi] of [
    [20 * s, 'az önce'],
    [45 * s, '1 dk önce'],
    [59 * dk + 40 * s, '1 saat önce'],
    [90 * dk, '2 saat önce'],
    [23 * 60 * dk + 40 * dk, '24 saat önce'],
    [36 * 60 * dk, '2 gün önce'],
  ]) {
    assert.equal(yasYazi(ms), yazi, `${ms} ms`);
  }
});

test('the resume sub-line: Turkish grouping, the mission name or nothing', () => {
  const gorevler = [{ ad: 'Liman Kulesi' }, { ad: 'Çatı Temizliği' }];
  for (const [kayit, simdi, satir] of [
    [{ puan: 25000, gorev: 1, t: 0 }, 1000, '25.000 puan · Çatı Temizliği · az önce'],
    [{ puan: 7, gorev: 12, t: 0 }, 3 * 60000, '7 puan ·  · 3 dk önce'],
    [{ puan: 7, gorev: -1, t: 0 }, 0, '7 puan ·  · az önce'],
    [{ puan: 7, t: 0 }, 0, '7 puan ·  · az önce'],
  ]) {
    assert.equal(devamAltSatiri(kayit, gorevler, simdi), satir, JSON.stringify(kayit));
  }
});

test('a written record rounds as stored and puts a hero inside a building on the ground outside', () => {
  const k = kayitYap({
    p: { x: 1.23456, y: 4.5678, z: -9.999 },
    iceride: false,
    puan: 10,
    gorev: 2,
    kostum: 1,
    can: 77.6,
    guc: 12.4,
    yaw: 3.14159,
    t: 99,
  });
  assert.deepEqual(k, { v: 1, p: [1.23, 4.57, -10], puan: 10, gorev: 2, kostum: 1, can: 78, guc: 12, yaw: 3.142, t: 99 });
  assert.deepEqual(Object.keys(k), ['v', 'p', 'puan', 'gorev', 'kostum', 'can', 'guc', 'yaw', 't']);
  assert.equal(kayitYap({ ...k, p: { x: 0, y: 2.2, z: 0 }, iceride: true, yaw: 0 }).p[1], 0);
});

test('autosave: nothing before the start, then one quiet write every 15 s of play; P and page events leave the countdown alone', () => {
  const yazilan = [];
  depoAyarla({ getItem: () => null, setItem: (k, v) => yazilan.push([k, JSON.parse(v)]), removeItem() {} });
  // The feed's stand-in: lines are only counted.
  const akis = [];
  globalThis.document = {
    getElementById: () => ({ append: (d) => akis.push(d.textContent), children: [] }),
    createElement: () => ({ remove() {} }),
  };
  try {
    assert.equal(kaydet(true), false);
    assert.equal(kaydet(false), false);
    assert.deepEqual([yazilan.length, akis.length], [0, 0], 'nothing before the start');
    basladiAyarla();
    const adim = (n) => {
      for (let i = 0; i < n; i++) kayitGuncelle(0.125);
    };
    adim(100); // 12.5 s
    assert.equal(yazilan.length, 0);
    assert.equal(kaydet(true), true, 'the page hidden or left');
    assert.equal(kaydet(false), true, 'P');
    assert.deepEqual(akis, ['Oyun kaydedildi']);
    adim(19); // 14.875 s
    assert.equal(yazilan.length, 2, 'the countdown was not reset');
    adim(1); // 15 s
    assert.equal(yazilan.length, 3);
    assert.equal(yazilan[2][0], 'zirpa-kayit');
    assert.equal(yazilan[2][1].v, 1);
    adim(119);
    assert.equal(yazilan.length, 3);
    adim(1); // 30 s
    assert.equal(yazilan.length, 4);
    assert.deepEqual(akis, ['Oyun kaydedildi'], 'autosaves are quiet');
  } finally {
    delete globalThis.document;
  }
});
