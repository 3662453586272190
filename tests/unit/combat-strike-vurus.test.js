// Strikes with the combo and the dive, the rope pull, the shockwave, the landing stagger, the rings
// and power, against plain gang records beside the hero.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { BANNER, K, DUSMAN, vurusDurum, gorevDurum, uye, sifirla, v3, DT, SOKAK, kameraYap } from './combat-strike-kurulum.js';

const puan = await import('../../game/temel/puan.js');
const { kostumSec } = await import('../../game/characters/kostumler.js');
const { vur, ipCek, sokDalgasi } = await import('../../game/combat/vurus.js');
const { inisYap } = await import('../../game/combat/inis.js');
const { dalga, dalgaGuncelle, DALGALAR } = await import('../../game/combat/dalga.js');
const { aglaBagla } = await import('../../game/combat/ag.js');
const araba = await import('../../game/missions/araba.js');

const { vurusZamanGuncelle, gucAyarla, gucEkle, gucYenile } = vurusDurum;

beforeEach(() => {
  sifirla();
  DALGALAR.length = 0;
});

const yakin = (a, b, e = 1e-9) => Math.abs(a - b) < e;

/** One strike at a member 2 m ahead (+z); returns what it did to the member, velocity reset first. */
function darbe(d) {
  d.v.set(0, 0, 0);
  const can = d.can;
  const p0 = puan.PUAN;
  const g0 = vurusDurum.GUC;
  vur();
  return { hasar: can - d.can, puan: puan.PUAN - p0, guc: vurusDurum.GUC - g0, v: d.v.clone(), adim: vurusDurum.kombo };
}

test('a combo of strikes less than 0.9 s apart: 34, 34, 55 damage, 20, 40, 60 points; the fourth is step 1 again', () => {
  const d = uye(v3(SOKAK.x, 0, SOKAK.z + 2), { tip: 'agir' });
  const satirlar = [
    // step, damage, score, outward, up
    [1, 34, 20, 5, 3],
    [2, 34, 40, 5, 3],
    [3, 55, 60, 14, 7],
    [1, 34, 20, 5, 3],
  ];
  for (const [adim, hasar, p, disari, yukari] of satirlar) {
    const r = darbe(d);
    assert.equal(r.adim, adim);
    assert.equal(r.hasar, hasar, `step ${adim} damage`);
    assert.equal(r.puan, p, `step ${adim} score`);
    assert.ok(yakin(r.v.z, disari) && yakin(r.v.x, 0), `step ${adim} knockback ${r.v.z}`);
    assert.equal(r.v.y, yukari);
    assert.equal(r.guc, 8, 'a hit gives 8 power');
    assert.equal(d.sersem, 0.5);
    assert.ok(yakin(K.yon, 0), 'the hero turns to the member');
    assert.equal(vurusDurum.vurusAnim, 0.22);
    vurusZamanGuncelle(0.85);
  }
});

test('misses advance the combo; a window that lapses starts it again', () => {
  const d = uye(v3(SOKAK.x, 0, SOKAK.z + 10));
  vur();
  vurusZamanGuncelle(0.5);
  vur();
  vurusZamanGuncelle(0.5);
  assert.equal(d.can, 100, 'misses touch nobody');
  d.p.z = SOKAK.z + 2;
  let r = darbe(d);
  assert.deepEqual([r.adim, r.hasar, r.puan], [3, 55, 60]);

  vurusZamanGuncelle(0.95);
  assert.equal(vurusDurum.kombo, 0);
  r = darbe(d);
  assert.deepEqual([r.adim, r.hasar, r.puan], [1, 34, 20]);
});

test('dive strikes: in the air and falling faster than 12 m/s', () => {
  const satirlar = [
    // airborne, vertical speed, strikes before, dive?, damage, score, outward, up
    [true, -13, 0, true, 100, 60, 14, 3],
    [true, -13, 2, true, 100, 60, 14, 7],
    [true, -11, 0, false, 34, 20, 5, 3],
    [false, -13, 0, false, 34, 20, 5, 3],
  ];
  for (const [havada, vy, once, dalis, hasar, p, disari, yukari] of satirlar) {
    sifirla();
    const d = uye(v3(SOKAK.x, 0, SOKAK.z + 2));
    d.p.y = 0;
    K.p.y = 1;
    for (let i = 0; i < once; i++) vur();
    d.can = 100;
    K.yer = !havada;
    K.v.set(0, vy, 0);
    BANNER.baslik = '';
    const r = darbe(d);
    const satir = `airborne ${havada}, v.y ${vy}, step ${once + 1}`;
    assert.equal(r.hasar, hasar, satir);
    assert.equal(r.puan, p, satir);
    assert.ok(yakin(Math.hypot(r.v.x, r.v.z), disari), satir);
    assert.equal(r.v.y, yukari, satir);
    assert.equal(BANNER.baslik, dalis ? 'DALIŞ VURUŞU' : '', satir);
    if (dalis) assert.equal(BANNER.alt, '+60');
  }
});

test('strike factor: who falls to a full combo, a shockwave and a strike, a shockwave alone', () => {
  const satirlar = [
    // costume, type, what, knocked out
    [0, 'normal', 'kombo', true],
    [0, 'normal', 'sok+vur', true],
    [0, 'normal', 'sok', false],
    [0, 'agir', 'sok', false],
    [0, 'agir', 'kombo', false],
    [2, 'normal', 'sok', true],
    [1, 'normal', 'kombo', true],
    [1, 'normal', 'sok+vur', false],
  ];
  for (const [kostum, tip, ne, nakavt] of satirlar) {
    sifirla();
    kostumSec(kostum);
    const d = uye(v3(SOKAK.x, 0, SOKAK.z + 2), { tip });
    if (ne.startsWith('sok')) {
      gucAyarla(100);
      sokDalgasi();
      d.p.set(SOKAK.x, 0, SOKAK.z + 2);
    }
    const vuruslar = ne === 'kombo' ? 3 : ne === 'sok+vur' ? 1 : 0;
    for (let i = 0; i < vuruslar; i++) {
      vur();
      vurusZamanGuncelle(0.3);
    }
    assert.equal(d.can <= 0, nakavt, `costume ${kostum}, ${tip}, ${ne}: health ${d.can}`);
  }
});

test('the strike takes the nearest active member within 3 m; webbed, downed and removed ones are passed over', () => {
  const agli = uye(v3(SOKAK.x, 0, SOKAK.z + 0.5));
  agli.agli = true;
  agli.durum = 'agli';
  const yerde = uye(v3(SOKAK.x, 0, SOKAK.z + 0.6));
  yerde.durum = 'yerde';
  const silinen = uye(v3(SOKAK.x, 0, SOKAK.z + 0.7));
  silinen.sil = true;
  const uzak = uye(v3(SOKAK.x + 2.5, 0, SOKAK.z));
  const yakinUye = uye(v3(SOKAK.x - 1.5, 0, SOKAK.z + 1));
  const sinirda = uye(v3(SOKAK.x, 3, SOKAK.z));
  vur();
  assert.equal(yakinUye.can, 66);
  for (const d of [agli, yerde, silinen, uzak, sinirda]) assert.equal(d.can, 100);
  assert.ok(yakin(K.yon, Math.atan2(-1.5, 1)), 'the hero faces the one he struck');
  DUSMAN.length = 0;
  const tam = uye(v3(SOKAK.x, 0, SOKAK.z + 3));
  vur();
  assert.equal(tam.can, 100, '3 m is out of reach');
});

test('the fleeing van: struck within 6 m when no member is in reach, pulled within 30 m, never once stopped', () => {
  const a = araba.arabaBaslat();
  a.p.set(SOKAK.x + 5, 0, SOKAK.z);
  const d = uye(v3(SOKAK.x - 2, 0, SOKAK.z));
  vur();
  assert.equal(a.darbe, 0, 'a member within 3 m takes the strike');
  assert.equal(d.can, 66);
  DUSMAN.length = 0;
  vur();
  assert.equal(a.darbe, 1);
  a.p.set(SOKAK.x + 6.5, 0, SOKAK.z);
  vur();
  assert.equal(a.darbe, 1, '6.5 m is too far for a strike');

  // Pulls with nothing under the crosshair, the van 25 m away: two more hits stop it.
  const kam = kameraYap(v3(SOKAK.x, 2, SOKAK.z - 5), v3(SOKAK.x, 80, SOKAK.z + 30));
  a.p.set(SOKAK.x + 25, 0, SOKAK.z);
  ipCek(kam);
  assert.equal(a.darbe, 2);
  assert.equal(vurusDurum.geciciIpSure, 0.25, 'the rope flashes to the van');
  ipCek(kam);
  assert.equal(a.darbe, 3);
  assert.equal(a.durum, 'durdu');
  const p0 = puan.PUAN;
  vur();
  ipCek(kam);
  assert.equal(a.darbe, 3, 'a stopped van takes no more hits');
  assert.equal(puan.PUAN, p0);
});

test('the pull yanks the member under the crosshair toward the hero, within 30 m', () => {
  const satirlar = [
    // distance ahead, pulled
    [20, true],
    [29.5, true],
    [31, false],
    [45, false],
  ];
  for (const [u, cekildi] of satirlar) {
    sifirla();
    vurusZamanGuncelle(1);
    const d = uye(v3(SOKAK.x, 0, SOKAK.z + u));
    const kam = kameraYap(v3(SOKAK.x, 1.2, SOKAK.z - 4), v3(SOKAK.x, 1.2, SOKAK.z + u));
    const p0 = puan.PUAN;
    ipCek(kam);
    const satir = `member ${u} m ahead`;
    if (cekildi) {
      assert.ok(yakin(d.v.z, -1.6 * u) && yakin(d.v.x, 0), satir);
      assert.equal(d.v.y, 6, satir);
      assert.equal(d.sersem, 1.6, satir);
      assert.equal(puan.PUAN - p0, 15, satir);
      assert.equal(vurusDurum.geciciIpSure, 0.25, satir);
    } else {
      assert.equal(d.v.length(), 0, satir);
      assert.equal(puan.PUAN, p0, satir);
      assert.ok(!(vurusDurum.geciciIpSure > 0), satir);
    }
  }
});

test('the shockwave is refused below full power, and leaves power as it was', () => {
  const d = uye(v3(SOKAK.x, 0, SOKAK.z + 5));
  gucAyarla(99.9);
  sokDalgasi();
  assert.equal(vurusDurum.GUC, 99.9);
  assert.equal(BANNER.baslik, 'GÜÇ DOLMADI');
  assert.equal(BANNER.alt, 'Vur ve ağla, güç dolsun');
  assert.equal(d.can, 100);
  assert.equal(DALGALAR.length, 0);
});

test('the shockwave at full power: every active member within 15 m is hurt, stunned and thrown out', () => {
  const satirlar = [
    // offset from the hero, hit
    [[0, 0, 14.9], true],
    [[9, 12, 0], true],
    [[0, 0, 15.1], false],
    [[0, 15.2, 0], false],
    [[-3, 0, -4], true],
  ];
  const uyeler = satirlar.map(([o]) => uye(v3(SOKAK.x + o[0], o[1], SOKAK.z + o[2])));
  const agli = uye(v3(SOKAK.x + 2, 0, SOKAK.z));
  agli.agli = true;
  const efekt = vurusDurum.efekt;
  gucAyarla(100);
  const p0 = puan.PUAN;
  sokDalgasi();
  assert.equal(vurusDurum.GUC, 0);
  assert.equal(vurusDurum.efekt, efekt + 1, 'other players are told');
  assert.equal(BANNER.baslik, 'ŞOK DALGASI');
  assert.deepEqual(
    DALGALAR.map((w) => [w.m.material.color.getHex(), w.boy, w.sure]),
    [
      [0xff7a1a, 26, 0.7],
      [0xffffff, 16, 0.45],
    ],
  );
  satirlar.forEach(([o, vurdu], i) => {
    const d = uyeler[i];
    if (!vurdu) {
      assert.equal(d.can, 100, `member at ${o}`);
      return;
    }
    assert.equal(d.can, 30, `member at ${o}`);
    assert.equal(d.sersem, 2);
    const u = Math.hypot(o[0], o[2]);
    assert.ok(yakin(d.v.x, (o[0] / u) * 18) && yakin(d.v.z, (o[2] / u) * 18), `thrown out from ${o}`);
    assert.equal(d.v.y, 9);
  });
  assert.equal(agli.can, 100);
  assert.equal(puan.PUAN - p0, 40 * 3);
});

test('rings grow to 1.1 × (1 + growth) and fade over their time, then leave', () => {
  for (const [boy, sure, dis] of [
    [26, 0.7, 29.7],
    [16, 0.45, 18.7],
    [9, 0.5, 11],
  ]) {
    DALGALAR.length = 0;
    const w = dalga(v3(1, 2, 3), 0x123456, boy, sure);
    assert.deepEqual(w.m.position.toArray(), [1, 2.15, 3]);
    assert.ok(yakin(w.m.rotation.x, -Math.PI / 2));
    let silindi = false;
    w.m.geometry.addEventListener('dispose', () => (silindi = true));
    let enBuyuk = 0;
    let adim = 0;
    while (DALGALAR.length) {
      dalgaGuncelle(DT);
      enBuyuk = Math.max(enBuyuk, 1.1 * w.m.scale.x);
      adim++;
    }
    assert.ok(enBuyuk > dis - 1.1 * boy * DT / sure - 1e-9 && enBuyuk <= dis + 1e-9, `growth ${boy}: ${enBuyuk}`);
    assert.ok(Math.abs(adim - sure / DT) <= 1, `lasts ${sure} s`);
    assert.ok(silindi, 'the geometry is freed');
  }
  const w = dalga(v3(0, 0, 0), 0xffffff, 10, 1);
  dalgaGuncelle(0.25);
  assert.ok(yakin(w.m.material.opacity, 0.85 * 0.75));
});

test('a hard landing staggers active members within 6 m, without damage, and raises dust at the feet', () => {
  const satirlar = [
    [[0, 0, 5.9], true],
    [[4, 0, -4], true],
    [[0, 0, 6], false],
    [[0, 5, 3.5], false],
  ];
  const uyeler = satirlar.map(([o]) => uye(v3(SOKAK.x + o[0], o[1], SOKAK.z + o[2])));
  const agli = uye(v3(SOKAK.x + 1, 0, SOKAK.z));
  agli.agli = true;
  for (const d of uyeler) d.v.set(1, 0, 0);
  // The fall's last step sank 0.5 m into the street; the movement step then sets the feet on it.
  K.p.y = -0.5;
  K.v.set(10, -30, 0);
  const p0 = puan.PUAN;
  inisYap();
  K.p.y = 0;
  assert.equal(K.inis, 0.65);
  assert.deepEqual([K.v.x, K.v.z], [2, 0]);
  satirlar.forEach(([o, carpti], i) => {
    const d = uyeler[i];
    assert.equal(d.can, 100);
    if (!carpti) {
      assert.deepEqual(d.v.toArray(), [1, 0, 0], `member at ${o}`);
      return;
    }
    const u = Math.hypot(o[0], o[2]);
    assert.equal(d.sersem, 1.2);
    assert.ok(yakin(d.v.x, 1 + (o[0] / u) * 8) && yakin(d.v.z, (o[2] / u) * 8), `member at ${o}`);
    assert.equal(d.v.y, 4);
  });
  assert.equal(agli.sersem, 0);
  assert.equal(puan.PUAN, p0);
  const w = DALGALAR.at(-1);
  assert.deepEqual([w.m.material.color.getHex(), w.boy, w.sure], [0xd8cfc4, 9, 0.5]);
  dalgaGuncelle(DT);
  assert.ok(yakin(w.m.position.y, 0.15), 'the dust lies on the street, not under it');
});

test('power: +8 a hit, +12 a web, +2.5 a second, never above 100; empty to full in 40 s', () => {
  gucAyarla(0);
  for (let i = 0; i < 20 * 60; i++) gucYenile(DT);
  assert.ok(yakin(vurusDurum.GUC, 50, 1e-6));
  for (let i = 0; i < 20 * 60; i++) gucYenile(DT);
  assert.ok(vurusDurum.GUC > 99.99 && vurusDurum.GUC <= 100);
  gucYenile(DT);
  assert.equal(vurusDurum.GUC, 100);
  gucAyarla(95);
  gucEkle(8);
  assert.equal(vurusDurum.GUC, 100);

  gucAyarla(10);
  uye(v3(SOKAK.x, 0, SOKAK.z + 1));
  vur();
  assert.equal(vurusDurum.GUC, 18);
  vur();
  const d = uye(v3(SOKAK.x + 30, 0, SOKAK.z));
  aglaBagla(d, v3(0, -1, 0));
  assert.equal(vurusDurum.GUC, 38);
  assert.equal(gorevDurum.olaylariAl().filter((o) => o.tur === 'dusman').length, 1);
});
