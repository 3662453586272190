// The mission chain on the real city: set-ups, every kind's success and failure, the card's
// suffixes, the delayed actions on the page clock and their guards, fainting, roof choice.
import { test, describe, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { Vector3, Scene } from 'three';
import { SAYFA, BANNER, sonBanner, bannerlar, KULE, BASLANGIC, kahraman, ileri, adimla, K, BINALAR } from './missions-kurulum.js';
import { cekilisler } from './cekilis.js';

const G = await import('../../game/missions/gorev.js');
const D = await import('../../game/missions/gorevDurum.js');
const { gorevBasla, gorevGuncelle, kalanGorev, uygunCati, GOREVLER } = G;
const { DUSMAN, aktif, dusmanGuncelle, dusmanTemizle, catiyaHaydut } = await import('../../game/combat/dusman.js');
const { BAYILMA } = await import('../../game/combat/bayilma.js');
const puan = await import('../../game/temel/puan.js');
const { HALKALAR } = await import('../../game/missions/halkalar.js');
const { BOMBALAR } = await import('../../game/missions/bombalar.js');
const { PILLER } = await import('../../game/missions/piller.js');
const araba = await import('../../game/missions/araba.js');

const kart = () => SAYFA.gorev.textContent;
const kartBaslik = () => SAYFA.gorev.cocuklar[0].textContent;
const adim = (dt = 1 / 60) => gorevGuncelle(dt);
const uzak = new Vector3(KULE.x + 30, 0, KULE.z + 40);

/** A member knocked out the way the gang step does it: health gone, then the gang update. */
function devir(d) {
  d.can = 0;
  dusmanGuncelle(1 / 60);
}
/** A member webbed the way the web records it: cocooned, counted, reported. */
function agla(d, duvar = false) {
  d.agli = true;
  d.durum = 'agli';
  d.agSure = 18;
  D.gorevVeri.agla = (D.gorevVeri.agla || 0) + 1;
  if (duvar) D.gorevVeri.duvar = (D.gorevVeri.duvar || 0) + 1;
  D.gorevOlay('dusman', d);
}
const gorevHaydutlari = () => DUSMAN.filter((d) => d.grup === 'gorev' && aktif(d));

beforeEach(() => {
  dusmanTemizle();
  BAYILMA.gorev = false;
  kahraman(uzak);
});

describe('the chain and its start', () => {
  test('the table holds the nine missions in order with their texts', () => {
    assert.deepEqual(
      GOREVLER.map((g) => [g.tur, g.ad, g.yazi]),
      [
        ['kule', 'Liman Kulesi', 'Şehrin en yüksek binasının tepesine çık. Zirpayla sallan, duvara gelince tırman.'],
        [
          'halka',
          'Halka Yarışı',
          'Sokak boyunca dizilen 8 halkanın içinden 120 saniyede geç. Sallanırken ileri tut: düz gidersin.',
        ],
        ['temizlik', 'Çatı Temizliği', 'Kara Martı çetesi bir çatıda toplandı. Hepsini etkisiz hâle getir.'],
        [
          'agusta',
          'Ağ Ustası',
          'E / Sağ tık / Ağ tuşuyla ağ fırlat: 4 haydudu ağa yakala. Arkasında duvar olanı duvara yapışır.',
        ],
        ['araba', 'Kaçan Hırsız', 'Çalıntı minibüs sokaklarda kaçıyor. Yakına gel, 3 kez vur ya da iple çek.'],
        ['bomba', 'Bomba Avı', 'Çete 5 çatıya saatli bomba koydu. 150 saniyede hepsine ulaş ve etkisiz hâle getir.'],
        ['kusatma', 'Kuşatma', 'Telsiz kulesinin çatısını savun: haydutlar 3 dalga hâlinde geliyor.'],
        ['rehine', 'Rehine', 'Çete bir muhabiri çatıda tutuyor. Haydutları temizle, sonra rehinenin yanına git.'],
        ['serbest', 'Serbest Dolaşım', 'Çatılardaki turuncu pilleri topla, çetenin yeni toplandığı çatıları temizle.'],
      ],
    );
  });

  test('a start shows the title with the first sentence as banner, and the card with title and whole text', () => {
    gorevBasla(0);
    assert.deepEqual(sonBanner(), { baslik: 'Liman Kulesi', alt: 'Şehrin en yüksek binasının tepesine çık' });
    assert.equal(kartBaslik(), 'Liman Kulesi');
    assert.equal(kart(), 'Liman Kulesi' + GOREVLER[0].yazi);
    assert.equal(D.GOREV_NO, 0);
    assert.equal(G.gorevSure, 0);
    assert.equal(D.gorevBitiyor, false);
  });

  test('out-of-range numbers are clamped into the chain', () => {
    gorevBasla(12);
    assert.equal(D.GOREV_NO, 8);
    gorevBasla(-3);
    assert.equal(D.GOREV_NO, 0);
  });

  test('the card suffix of every kind', () => {
    const durumlar = [
      [0, 'Liman Kulesi'],
      [1, 'Halka Yarışı · 120 sn · 8 halka'],
      [2, 'Çatı Temizliği · kalan 5'],
      [3, 'Ağ Ustası · ağa yakalanan 0 / 4'],
      [5, 'Bomba Avı · 150 sn · kalan 5'],
      [6, 'Kuşatma · 1. dalga · kalan 3'],
      [7, 'Rehine · kalan 4'],
      [8, 'Serbest Dolaşım · pil ' + (30 - PILLER.length) + ' / 30'],
    ];
    for (const [n, beklenen] of durumlar) {
      dusmanTemizle();
      gorevBasla(n);
      adim(0.001);
      assert.equal(kartBaslik(), beklenen, `mission ${n}`);
    }
    gorevBasla(4);
    kahraman(new Vector3(-128, 0, -192 + 40));
    adim(0.001);
    assert.match(kartBaslik(), /^Kaçan Hırsız · 120 sn · (39|40) m$/);
  });
});

describe('mission 0: the tower', () => {
  const durumlar = [
    ['on the roof at its centre', [0, 0], true, true],
    ['on the roof 17 m from the centre', [12, 12], true, true],
    ['in a roof corner, 21 m from the centre', [14.9, 14.9], true, false],
    ['in the air above the roof', [0, 0], false, false],
  ];
  for (const [ad, [dx, dz], yer, tamam] of durumlar) {
    test(`${ad}: ${tamam ? 'done' : 'not done'}`, () => {
      gorevBasla(0);
      kahraman(new Vector3(KULE.x + dx, KULE.h, KULE.z + dz), yer);
      const once = puan.PUAN;
      const h = adim();
      assert.deepEqual([h.x, h.y, h.z], [KULE.x, KULE.h, KULE.z], 'the target is the top of the tower');
      assert.equal(D.gorevBitiyor, tamam);
      assert.equal(puan.PUAN - once, tamam ? 500 : 0);
    });
  }

  test('success: reward, banner, and 3.2 s later the ring race; nothing else counts meanwhile', () => {
    gorevBasla(0);
    kahraman(new Vector3(KULE.x, KULE.h, KULE.z));
    adim();
    assert.deepEqual(sonBanner(), { baslik: 'GÖREV TAMAM', alt: 'Liman Kulesi · +500' });
    const once = puan.PUAN;
    G.gorevTamam(999);
    G.gorevBasarisiz('SÜRE DOLDU');
    assert.equal(puan.PUAN, once, 'success and failure are ignored while completing');
    assert.equal(D.GOREV_NO, 0);
    ileri(3199);
    assert.equal(D.GOREV_NO, 0);
    ileri(1);
    assert.equal(D.GOREV_NO, 1);
    assert.equal(HALKALAR.length, 8);
    assert.equal(G.gorevSure, 120);
    assert.equal(sonBanner().baslik, 'Halka Yarışı');
  });
});

describe('the ring race', () => {
  const halkaya = (i) => kahraman(HALKALAR[i].position.clone(), false);

  test('completion is noticed a frame after the last ring, paying 800 + 20 per second left', () => {
    gorevBasla(1);
    for (let i = 0; i < 8; i++) {
      halkaya(0);
      adim(0.5);
    }
    assert.equal(HALKALAR.length, 0);
    assert.equal(D.gorevBitiyor, false, 'not yet in the frame of the last ring');
    const once = puan.PUAN;
    adim(0.25);
    assert.equal(D.gorevBitiyor, true);
    // 120 - 8 * 0.5 - 0.25 = 115.75 s left: 800 + 2315.
    assert.equal(puan.PUAN - once, 3115);
    assert.equal(adim(), null, 'no target while completing');
    assert.equal(kartBaslik(), 'Halka Yarışı');
  });

  test('a clock run out in the frame of the last ring fails and lays the course again', () => {
    gorevBasla(1);
    for (let i = 0; i < 7; i++) {
      halkaya(0);
      adim(1);
    }
    halkaya(0);
    adim(G.gorevSure);
    // The failure's banner stays up: the restart does not cover it with the title.
    assert.deepEqual(sonBanner(), { baslik: 'SÜRE DOLDU', alt: 'Tekrar deneniyor' });
    assert.equal(HALKALAR.length, 8);
    assert.equal(G.gorevSure, 120);
    assert.equal(D.gorevBitiyor, false);
  });
});

describe('the roof fights', () => {
  test('"Çatı Temizliği": five on a fitting roof; done when the last is knocked out', () => {
    gorevBasla(2);
    const b = D.gorevVeri.bina;
    assert.ok(b.tepe && !b.kule && b.w > 24 && b.d > 24 && b.h > 40 && b.h < 90);
    const gang = gorevHaydutlari();
    assert.equal(gang.length, 5);
    assert.ok(gang.every((d) => d.b === b && d.p.y === b.h));
    const h = adim();
    assert.deepEqual([h.x, h.y, h.z], [b.x, b.h, b.z]);
    for (const d of gang.slice(0, 4)) devir(d);
    adim();
    assert.equal(D.gorevBitiyor, false);
    assert.equal(kartBaslik(), 'Çatı Temizliği · kalan 1');
    const once = puan.PUAN;
    devir(gang[4]);
    adim();
    assert.equal(puan.PUAN - once, 150 + 1000);
    assert.equal(D.gorevBitiyor, true);
  });

  test('"Ağ Ustası": four webbed succeed; three webbed and one struck show "AĞ KULLAN" and restart 2.3 s later', () => {
    gorevBasla(3);
    let gang = gorevHaydutlari();
    assert.equal(gang.length, 4);
    for (const d of gang) agla(d, d === gang[0]);
    const once = puan.PUAN;
    adim();
    assert.equal(puan.PUAN - once, 1200);
    assert.deepEqual(sonBanner(), { baslik: 'GÖREV TAMAM', alt: 'Ağ Ustası · +1200' });

    gorevBasla(3);
    gang = gorevHaydutlari();
    for (const d of gang.slice(0, 3)) agla(d);
    adim();
    assert.equal(kartBaslik(), 'Ağ Ustası · ağa yakalanan 3 / 4');
    devir(gang[3]);
    adim();
    assert.deepEqual(sonBanner(), { baslik: 'AĞ KULLAN', alt: 'Haydutları ağla yakalaman gerekiyordu' });
    const eskiCati = D.gorevVeri;
    ileri(2299);
    assert.equal(D.gorevVeri, eskiCati, 'not restarted yet');
    ileri(1);
    assert.notEqual(D.gorevVeri, eskiCati);
    assert.equal(D.GOREV_NO, 3, 'the first success\'s next mission was dropped by the restart');
    assert.equal(D.gorevVeri.agla, 0);
    assert.equal(gorevHaydutlari().length, 4);
    assert.equal(sonBanner().baslik, 'Ağ Ustası');
  });

  test('a pending web restart is dropped when the mission started anew meanwhile (a faint)', () => {
    gorevBasla(3);
    const gang = gorevHaydutlari();
    for (const d of gang) devir(d);
    adim();
    assert.equal(sonBanner().baslik, 'AĞ KULLAN');
    ileri(1000);
    BAYILMA.gorev = true;
    dusmanTemizle();
    adim();
    assert.equal(BAYILMA.gorev, false, 'the faint was taken');
    const yeni = D.gorevVeri;
    const yeniGang = gorevHaydutlari();
    ileri(2000);
    assert.equal(D.gorevVeri, yeni, 'the old timer did not restart the fresh mission');
    assert.deepEqual(gorevHaydutlari(), yeniGang);
  });

  test('"Kuşatma": waves of 3, 4 and 5 on the same roof, 1.5 s after each clear; the third clear succeeds', () => {
    gorevBasla(6);
    const b = D.gorevVeri.bina;
    assert.equal(gorevHaydutlari().length, 3);
    for (const dalga of [2, 3]) {
      for (const d of gorevHaydutlari()) devir(d);
      adim();
      assert.equal(D.gorevVeri.dalga, dalga);
      ileri(1499);
      assert.equal(gorevHaydutlari().length, 0);
      ileri(1);
      const yeni = gorevHaydutlari();
      assert.equal(yeni.length, dalga + 2);
      assert.ok(yeni.every((d) => d.b === b));
      assert.deepEqual(sonBanner(), { baslik: dalga + '. DALGA', alt: 'Haydutlar geliyor' });
      adim();
      assert.equal(kartBaslik(), `Kuşatma · ${dalga}. dalga · kalan ${dalga + 2}`);
    }
    const once = puan.PUAN;
    for (const d of gorevHaydutlari()) devir(d);
    adim();
    assert.equal(puan.PUAN - once, 5 * 150 + 1800);
    assert.equal(D.gorevBitiyor, true);
  });

  test('"Kuşatma": a second clear inside the 1.5 s advances twice and both timers add the larger wave', () => {
    gorevBasla(6);
    for (const d of gorevHaydutlari()) devir(d);
    adim();
    ileri(500);
    D.gorevOlay('dusman', null); // a robber knocked out meanwhile
    adim();
    assert.equal(D.gorevVeri.dalga, 3);
    ileri(1000);
    assert.equal(gorevHaydutlari().length, 5);
    ileri(500);
    assert.equal(gorevHaydutlari().length, 10);
  });

  test('"Kuşatma": a wave dropped together in one frame advances one wave, whatever the events', () => {
    gorevBasla(6);
    for (const [dalga, uye] of [
      [1, 3],
      [2, 4],
      [3, 5],
    ]) {
      const gang = gorevHaydutlari();
      assert.equal(gang.length, uye);
      const once = puan.PUAN;
      for (const d of gang) d.can = 0; // one shockwave
      dusmanGuncelle(1 / 60);
      adim();
      assert.equal(puan.PUAN - once, uye * 150 + (dalga === 3 ? 1800 : 0));
      assert.equal(D.gorevBitiyor, dalga === 3);
      if (dalga < 3) {
        assert.equal(D.gorevVeri.dalga, dalga + 1);
        ileri(1500);
      }
    }
  });

  test('"Kuşatma": a wave due after a restart does not land on the fresh mission', () => {
    gorevBasla(6);
    for (const d of gorevHaydutlari()) devir(d);
    adim();
    gorevBasla(6);
    ileri(1500);
    assert.equal(gorevHaydutlari().length, 3);
    assert.equal(D.gorevVeri.dalga, 1);
  });

  test('"Rehine": the seated hostage; "ÇATI TEMİZ" on every event once clear; reaching him completes', () => {
    gorevBasla(7);
    const b = D.gorevVeri.bina;
    assert.ok(Math.hypot(b.x - K.p.x, b.z - K.p.z) > 80 && b.h > 40 && b.h < 85);
    const r = D.gorevVeri.rehine;
    new Scene().add(r);
    assert.deepEqual([r.position.x, r.position.y, r.position.z], [b.x + b.w / 4, b.h - 0.45, b.z + b.d / 4]);
    assert.equal(r.userData.solDiz.rotation.x, 1.5, 'seated at once');
    for (const d of gorevHaydutlari()) devir(d);
    const i = BANNER.length;
    adim();
    D.gorevOlay('dusman', null);
    adim();
    assert.deepEqual(bannerlar(i), ['ÇATI TEMİZ', 'ÇATI TEMİZ']);
    assert.equal(adim(), r.position, 'the target is the hostage');
    assert.equal(kartBaslik(), 'Rehine · rehineye git');
    kahraman(r.position.clone().add(new Vector3(3.4, 0.45, 0)));
    const once = puan.PUAN;
    adim();
    assert.equal(puan.PUAN - once, 1600);
    assert.deepEqual(BANNER.at(-2), { baslik: 'REHİNE KURTARILDI', alt: 'Muhabir: "Sana borçluyum, Zirpa!"' });
    adim();
    assert.deepEqual(sonBanner().baslik, 'REHİNE KURTARILDI', 'shown again every frame while near');
    ileri(3200);
    assert.equal(D.GOREV_NO, 8);
    assert.deepEqual(sonBanner(), {
      baslik: 'Serbest Dolaşım',
      alt: 'Çatılardaki turuncu pilleri topla, çetenin yeni toplandığı çatıları temizle',
    });
    assert.equal(r.parent, null);
  });
});

describe('the van mission', () => {
  test('three hits stop the van: +800 for the stop, +1500 for the mission', () => {
    gorevBasla(4);
    const a = araba.araba;
    const once = puan.PUAN;
    araba.arabaVur();
    araba.arabaVur();
    araba.arabaVur();
    adim();
    assert.equal(puan.PUAN - once, 800 + 1500);
    assert.equal(D.gorevBitiyor, true);
    assert.equal(a.durum, 'durdu');
    ileri(3200);
    assert.equal(D.GOREV_NO, 5);
    assert.equal(araba.araba, null, 'the van is cleared with the next start');
  });

  test('the clock runs while the van flees; run out, "HIRSIZ KAÇTI" and a new van at the start', () => {
    gorevBasla(4);
    const eski = araba.araba;
    adim(60);
    assert.equal(G.gorevSure, 60);
    adim(60);
    assert.deepEqual(sonBanner(), { baslik: 'HIRSIZ KAÇTI', alt: 'Tekrar deneniyor' });
    assert.notEqual(araba.araba, eski);
    assert.deepEqual([araba.araba.p.x, araba.araba.p.z], [-128, -192]);
    assert.equal(G.gorevSure, 120);
  });
});

describe('the bomb hunt', () => {
  test('five bombs 1.3 above roof centres at least 60 m off; two on one roof go together, +200 and a banner each', () => {
    // Every roof draw takes the same candidate: all five on one roof.
    cekilisler([0.5]);
    gorevBasla(5);
    assert.equal(BOMBALAR.length, 5);
    const p = BOMBALAR[0].position;
    const b = BINALAR.find((x) => x.x === p.x && x.z === p.z && x.tepe && Math.abs(x.h + 1.3 - p.y) < 1e-9);
    assert.ok(b && Math.hypot(b.x - K.p.x, b.z - K.p.z) > 60 && b.h > 25 && b.h < 120);
    kahraman(new Vector3(p.x, b.h, p.z));
    const once = puan.PUAN;
    adim();
    assert.equal(puan.PUAN - once, 5 * 200 + Math.round(1500 + 10 * (150 - 1 / 60)));
    assert.deepEqual(
      BANNER.filter((x) => x.baslik === 'BOMBA SÖKÜLDÜ').map((x) => x.alt),
      ['1 / 5', '2 / 5', '3 / 5', '4 / 5', '5 / 5'],
    );
  });

  test('the last bomb in the frame the clock runs out succeeds; a clock out with bombs left fails', () => {
    gorevBasla(5);
    // Bombs on one roof go together: visit the roofs one by one, the first bomb's roof last.
    const son = BOMBALAR[0].position.clone();
    const ayniCati = (a, b) => a.x === b.x && a.z === b.z;
    for (const p of BOMBALAR.map((m) => m.position.clone())) {
      if (ayniCati(p, son) || !BOMBALAR.some((m) => ayniCati(m.position, p))) continue;
      kahraman(p);
      adim(1);
    }
    kahraman(son);
    adim(G.gorevSure);
    assert.equal(D.gorevBitiyor, true);
    assert.ok(!bannerlar().includes('BOMBA PATLADI'));

    gorevBasla(5);
    kahraman(uzak);
    const h = adim(1);
    assert.ok(BOMBALAR.includes(h) === false && BOMBALAR.some((m) => m.position === h), 'target: a bomb');
    adim(149);
    assert.deepEqual(sonBanner(), { baslik: 'BOMBA PATLADI', alt: 'Tekrar deneniyor' });
    assert.equal(BOMBALAR.length, 5);
    assert.equal(G.gorevSure, 150);
  });

  test('all bombs pulse together with the page clock', () => {
    gorevBasla(5);
    adim();
    const s = BOMBALAR.map((m) => m.scale.x);
    assert.ok(s.every((x) => x === s[0] && x >= 0.85 && x <= 1.15));
  });
});

describe('free roam', () => {
  const sahte = (n) => {
    for (let i = 0; i < n; i++) DUSMAN.push({ grup: 'soygun', durum: 'yerde', can: 0, p: new Vector3(), b: BINALAR[0] });
  };

  test('the first gang 20 s after the start, then one every 45 s', () => {
    gorevBasla(8);
    adimla(adim, 19, 1);
    assert.equal(DUSMAN.length, 0);
    adim(1);
    const n1 = DUSMAN.length;
    assert.ok(n1 >= 3 && n1 <= 5 && DUSMAN.every((d) => d.grup === 'serbest'));
    assert.deepEqual(sonBanner(), { baslik: 'ÇETE TOPLANDI', alt: 'Haritadaki işarete git' });
    const b = D.gorevVeri.bina;
    const h = adim(0.001);
    assert.deepEqual([h.x, h.y, h.z], [b.x, b.h, b.z], 'target: the roof while an active member stands on it');
    for (const d of DUSMAN) d.durum = 'yerde';
    assert.equal(adim(0.001), null);
    adimla(adim, 44, 1);
    assert.equal(DUSMAN.length, n1);
    adim(1);
    assert.ok(DUSMAN.length > n1);
  });

  test('with 12 records in the list a due gang waits, and comes as soon as the list drops below 12', () => {
    gorevBasla(8);
    sahte(12);
    adimla(adim, 30, 1);
    assert.equal(DUSMAN.length, 12);
    DUSMAN.pop();
    adim(0.01);
    assert.ok(DUSMAN.length >= 14 && DUSMAN.length <= 16);
    assert.equal(D.gorevVeri.sonraki, 45);
  });

  test('free-roam gangs survive mission starts; mission gangs do not', () => {
    gorevBasla(8);
    catiyaHaydut(BINALAR[3], 2, 'serbest');
    gorevBasla(2);
    assert.equal(DUSMAN.filter((d) => !d.sil).length, 2 + 5);
    gorevBasla(2);
    dusmanGuncelle(1 / 60);
    assert.equal(DUSMAN.filter((d) => d.grup === 'serbest').length, 2);
    assert.equal(DUSMAN.filter((d) => d.grup === 'gorev').length, 5);
  });

  test('mission 8 never completes', () => {
    gorevBasla(8);
    adimla(adim, 300, 1);
    assert.equal(D.gorevBitiyor, false);
    assert.ok(!bannerlar().includes('GÖREV TAMAM'));
  });
});

describe('fainting and clean-up', () => {
  test('a faint restarts the current mission; events before it in the frame are judged as they stood', () => {
    gorevBasla(2);
    const gang = gorevHaydutlari();
    const veri = D.gorevVeri;
    for (const d of gang.slice(0, 4)) devir(d);
    // The hero faints in the same frame: the gang is gone, and the mission starts again.
    BAYILMA.gorev = true;
    dusmanTemizle();
    const n = BANNER.length;
    adim();
    assert.equal(BANNER.length, n, 'the faint\'s banner is left up');
    assert.equal(D.gorevBitiyor, false, 'no success from the emptied list');
    assert.notEqual(D.gorevVeri, veri);
    assert.equal(gorevHaydutlari().length, 5);
    assert.equal(BAYILMA.gorev, false);
  });

  test('a faint after the roof was cleared in the same frame leaves the success standing', () => {
    gorevBasla(2);
    for (const d of gorevHaydutlari()) devir(d);
    BAYILMA.gorev = true;
    dusmanTemizle();
    adim();
    assert.equal(D.gorevBitiyor, true);
    assert.equal(BAYILMA.gorev, false);
    assert.equal(gorevHaydutlari().length, 0);
  });

  test('success is decided at the event: a blow later in the same gang step does no damage', () => {
    for (const [n, bitir] of [
      [2, (gang) => gang.forEach((d) => (d.can = 0))],
      [3, (gang) => gang.forEach((d) => agla(d))],
      [4, () => {
        for (let i = 0; i < 3; i++) araba.arabaVur();
      }],
    ]) {
      dusmanTemizle();
      gorevBasla(n);
      const [vuran] = catiyaHaydut(BINALAR[0], 1, 'serbest');
      vuran.tip = 'normal';
      vuran.p.set(K.p.x + 0.5, K.p.y, K.p.z);
      vuran.saldiri = 0.001;
      K.can = 5;
      const i = BANNER.length;
      bitir(gorevHaydutlari());
      dusmanGuncelle(1 / 60);
      adim();
      assert.equal(K.can, 5, `mission ${n}: no damage`);
      assert.deepEqual(bannerlar(i).filter((b) => b === 'BAYILDIN' || b === 'GÖREV TAMAM'), ['GÖREV TAMAM']);
      ileri(3200);
    }
    K.can = 100;
  });

  test('a restart takes rings, bombs, van, hostage and the mission gang out of the scene', () => {
    gorevBasla(7);
    const r = D.gorevVeri.rehine;
    new Scene().add(r);
    // The hostage's own skin and bones are let go with him (a bone texture once drawn stays otherwise).
    const deri = r.getObjectByName('deri');
    const atilan = [];
    deri.geometry.addEventListener('dispose', () => atilan.push('geometri'));
    const skeletonDispose = deri.skeleton.dispose.bind(deri.skeleton);
    deri.skeleton.dispose = () => (atilan.push('kemikler'), skeletonDispose());
    gorevBasla(1);
    assert.equal(r.parent, null);
    assert.deepEqual(atilan.sort(), ['geometri', 'kemikler']);
    assert.equal(kalanGorev(), 0);
    gorevBasla(5);
    assert.equal(HALKALAR.length, 0);
    gorevBasla(4);
    assert.equal(BOMBALAR.length, 0);
    gorevBasla(0);
    assert.equal(araba.araba, null);
  });
});

describe('uygunCati', () => {
  test('every pick fits the limits; nothing near the hero falls back to the first record', () => {
    kahraman(BASLANGIC);
    for (const r of [0, 0.25, 0.5, 0.75, 0.999]) {
      cekilisler([r]);
      const b = uygunCati(40, 90, 80);
      assert.ok(b.tepe && !b.kule && b.w > 24 && b.d > 24 && b.h > 40 && b.h < 90);
      assert.ok(Math.hypot(b.x - K.p.x, b.z - K.p.z) > 80);
      assert.ok(Math.abs(b.x - K.p.x) < b.w / 2 + 380 && Math.abs(b.z - K.p.z) < b.d / 2 + 380, 'from the grid query');
    }
    kahraman(new Vector3(5000, 0, 5000));
    assert.equal(uygunCati(), BINALAR[0]);
    kahraman(BASLANGIC);
    assert.equal(uygunCati(500, 600), BINALAR[0]);
  });
});
