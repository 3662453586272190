// Rooms: what stands in each kind, keeping the hero inside, and where the elevator goes.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { tohumluRastgeleKur, asilRastgeleGeriKoy } from '../../game/city/tohum.js';
import { BINALAR, yerlesimKur } from '../../game/city/yerlesim.js';
import { ICTURLER, turlerVeKapilarKur } from '../../game/city/turler.js';
import { K } from '../../game/characters/kahraman.js';
import { IC, ICO, icAyarla } from '../../game/interiors/icDurum.js';
import { icPlani, sivilSayisi, NOKTA, ICTUR_ACIKLAMA } from '../../game/interiors/icPlan.js';
import { icCarpisma } from '../../game/interiors/icCarpisma.js';
import { asansorHedefi } from '../../game/interiors/oda.js';

tohumluRastgeleKur();
yerlesimKur();
turlerVeKapilarKur();
asilRastgeleGeriKoy();

const tur = (ad) => ICTURLER.find((t) => t.ad === ad);
const plan = (t) => icPlani(t, t.W, t.D);
// The hero's own half width against furniture.
const GOVDE = 0.4;
const engelde = (p, e) => Math.abs(p.x - e.x) < e.w / 2 + GOVDE && Math.abs(p.z - e.z) < e.d / 2 + GOVDE;

describe('room layouts', () => {
  test('civilians per type: none in the police station, seven at most, in the entrance half', () => {
    const beklenen = {
      'Merkez Bankası': 7,
      'Liman Bankası': 6,
      'Altın Kasa': 6,
      'Dijital Banka': 6,
      'Kooperatif Bankası': 4,
      'Süper Market': 6,
      'Mahalle Bakkalı': 2,
      'Altın Çarşı Kuyumcu': 2,
      'Pırlanta Evi': 2,
      'Martı Kafe': 3,
      'Liman Kahvecisi': 2,
      'Grand Liman Otel': 6,
      'Martı Otel': 4,
      'Şehir Hastanesi': 7,
      'Polis Karakolu': 0,
      'Zirpa Spor Salonu': 5,
      'Brindova Plaza': 6,
      'İş Merkezi': 5,
      Apartman: 2,
      Rezidans: 3,
      'Liman Kulesi': 7,
    };
    assert.equal(Object.keys(beklenen).length, ICTURLER.length);
    for (const t of ICTURLER) {
      assert.equal(sivilSayisi(t), beklenen[t.ad], t.ad);
      const { siviller } = plan(t);
      assert.equal(siviller.length, beklenen[t.ad], t.ad);
      for (const s of siviller) {
        assert.ok(Math.abs(s.x) <= 0.4 * t.W && s.z >= 0.05 * t.D && s.z <= 0.4 * t.D, `${t.ad}: ${s.x}, ${s.z}`);
      }
    }
  });

  test('the rings of each kind, the exit always last, and the tower lobby', () => {
    const halkalar = {
      banka: [NOKTA.kasa],
      market: [],
      kuyumcu: [],
      kafe: [NOKTA.kahve],
      otel: [NOKTA.asansor],
      hastane: [NOKTA.tedavi, NOKTA.asansor],
      karakol: [NOKTA.pano],
      spor: [NOKTA.antrenman],
      ofis: [NOKTA.asansor],
      kule: [NOKTA.asansorKule],
    };
    for (const t of ICTURLER) {
      const ad = plan(t).noktalar.map((n) => n.ad);
      const ara = t.k === 'apartman' ? [NOKTA.asansor] : halkalar[t.k];
      assert.deepEqual(ad, [...ara, NOKTA.cikis], t.ad);
      assert.equal(typeof ICTUR_ACIKLAMA[t.k], 'string', t.k);
    }
    const kule = tur('Liman Kulesi');
    assert.deepEqual([kule.W, kule.D], [30, 28]);
    const { parcalar, noktalar } = plan(kule);
    assert.equal(noktalar[0].ad, 'Asansör: kulenin tepesine');
    assert.equal(noktalar[0].f, 'asansor');
    assert.equal(noktalar[1].f, 'cikis');
    // Reception desk, two sofas, the glowing chandelier under the ceiling.
    assert.ok(parcalar.some((p) => p.tur === 'kutu' && p.w === 7 && p.h === 1.15));
    assert.equal(parcalar.filter((p) => p.renk === 0x6b2a3a).length, 2);
    assert.ok(parcalar.some((p) => p.tur === 'silindir' && p.alt === 5.8 && p.isik === 0xffc070));
  });

  test('every ring, the entry spot and every piece lie inside the walls, and no ring or entry spot is blocked', () => {
    for (const t of ICTURLER) {
      const { parcalar, engeller, noktalar } = plan(t);
      const icinde = (x, z) => Math.abs(x) <= t.W / 2 - 0.5 && Math.abs(z) <= t.D / 2 - 0.5;
      for (const n of noktalar) {
        assert.ok(icinde(n.x, n.z), `${t.ad}: ring ${n.ad}`);
        for (const e of engeller) assert.ok(!engelde(n, e), `${t.ad}: ring ${n.ad} inside furniture`);
      }
      const giris = { x: 0, z: t.D / 2 - 4.5 };
      for (const e of engeller) assert.ok(!engelde(giris, e), `${t.ad}: the entry spot is blocked`);
      for (const p of parcalar) {
        const yx = p.tur === 'kutu' ? p.w / 2 : p.tur === 'silindir' ? p.r : p.w / 2;
        assert.ok(Math.abs(p.x) + yx <= t.W / 2 + 1e-9, `${t.ad}: a piece sticks out through a side wall`);
        assert.ok(Math.abs(p.z) <= t.D / 2, `${t.ad}: a piece stands outside the room`);
      }
    }
  });

  test('the bank hall: columns with the central bank, screens with the digital bank, six money bags', () => {
    const kac = (t, f) => plan(t).parcalar.filter(f).length;
    const merkez = tur('Merkez Bankası');
    const dijital = tur('Dijital Banka');
    const sutun = (p) => p.tur === 'silindir' && p.r === 0.7 && p.h === 7;
    const ekran = (p) => p.tur === 'kutu' && p.renk === 0x111122;
    assert.equal(kac(merkez, sutun), 4);
    assert.equal(kac(dijital, sutun), 0);
    assert.equal(kac(dijital, ekran), 3);
    assert.equal(kac(merkez, ekran), 0);
    assert.equal(kac(merkez, (p) => p.renk === 0x6b5a2a), 6);
    assert.equal(plan(merkez).engeller.length, 1 + 4 + 2);
  });
});

describe('keeping the hero inside', () => {
  const t = tur('Martı Kafe'); // 22 x 16
  const E = [{ x: ICO.x + 5, z: ICO.z, w: 2, d: 4 }];
  const oda = () => icAyarla({ b: null, t, W: t.W, D: t.D, E, N: [], sivil: [], soygun: false });

  const durumlar = [
    // [case, from (room coordinates), velocity, expected position, expected velocity]
    ['past the +x wall', [30, 0, 0], [5, 0, 0], [10.5, 0, 0], [5, 0, 0]],
    ['past the -z wall', [0, 0, -20], [0, 0, 0], [0, 0, -7.5], [0, 0, 0]],
    ['in a corner outside', [-40, 1, 40], [0, 0, 0], [-10.5, 1, 7.5], [0, 0, 0]],
    ['under the ceiling, rising', [0, 6.2, 0], [0, 8, 0], [0, 5, 0], [0, 0, 0]],
    ['under the ceiling, falling', [0, 5.5, 0], [0, -3, 0], [0, 5, 0], [0, -3, 0]],
    // Obstacle at x 5 (w 2, d 4): overlaps 1.4 - |dx| across and 2.4 - |dz| along.
    ['into the furniture from -x', [4, 0, 0.5], [0, 0, 0], [3.6, 0, 0.5], [0, 0, 0]],
    ['into the furniture from +z', [5.3, 0, 2.2], [0, 0, 0], [5.3, 0, 2.4], [0, 0, 0]],
    ['over the furniture at 1.3 m', [5, 1.3, 0.5], [0, 0, 0], [5, 1.3, 0.5], [0, 0, 0]],
    ['on the furniture edge at 1.2 m', [5.9, 1.2, 0], [0, 0, 0], [6.4, 1.2, 0], [0, 0, 0]],
    ['dead centre across: no push that way', [5, 0, 0], [0, 0, 0], [5, 0, 0], [0, 0, 0]],
  ];
  for (const [ad, p, v, beklenenP, beklenenV] of durumlar) {
    test(ad, () => {
      oda();
      K.p.set(ICO.x + p[0], p[1], ICO.z + p[2]);
      K.v.set(...v);
      icCarpisma();
      const sonuc = [K.p.x - ICO.x, K.p.y, K.p.z - ICO.z];
      for (let i = 0; i < 3; i++) assert.ok(Math.abs(sonuc[i] - beklenenP[i]) < 1e-9, `${sonuc} instead of ${beklenenP}`);
      assert.deepEqual(K.v.toArray(), beklenenV);
      icAyarla(null);
    });
  }

  test('outside, nothing is touched', () => {
    icAyarla(null);
    K.p.set(1, 2, 3);
    icCarpisma();
    assert.deepEqual(K.p.toArray(), [1, 2, 3]);
    assert.equal(IC, null);
  });
});

describe('the elevator', () => {
  test('goes to the topmost tier of a stack, to the building itself without tiers, and to the tower roof', () => {
    const ustlu = BINALAR.find((b) => b.kapi && BINALAR.some((o) => o.ust && o.x === b.x && o.z === b.z));
    const ustler = BINALAR.filter((o) => o.x === ustlu.x && o.z === ustlu.z);
    assert.ok(ustler.length >= 2);
    const en = ustler.reduce((a, o) => (o.h > a.h ? o : a));
    assert.ok(en.h > ustlu.h);
    assert.equal(asansorHedefi(ustlu), en);
    assert.equal(en.tepe, true);

    const tek = BINALAR.find((b) => b.kapi && BINALAR.filter((o) => o.x === b.x && o.z === b.z).length === 1);
    assert.equal(asansorHedefi(tek), tek);

    const kule = BINALAR.find((b) => b.kule);
    assert.equal(asansorHedefi(kule).h, 210);
  });
});
