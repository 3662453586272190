// Robberies: when they come, where, how many robbers hold the room, and how they end.
import { test, describe, beforeEach, afterEach, mock } from 'node:test';
import assert from 'node:assert/strict';
import { SAYFA, sayfaYenile, afis } from './interiors-sayfa.js';
import { cekilisler } from './cekilis.js';

const THREE = await import('three');
const { BINALAR } = await import('../../game/city/yerlesim.js');
const { ICTURLER } = await import('../../game/city/turler.js');
const { K, baslangicNoktasi } = await import('../../game/characters/kahraman.js');
const puan = await import('../../game/temel/puan.js');
const { DUSMAN, aktif, dusmanTemizle } = await import('../../game/combat/dusman.js');
const { BAYILMA } = await import('../../game/combat/bayilma.js');
const durum = await import('../../game/interiors/icDurum.js');
const S = await import('../../game/interiors/soygun.js');
const { ICO, icAyarla } = durum;

const BASLANGIC = baslangicNoktasi();
const yatay = (a, b) => Math.hypot(a.x - b.x, a.z - b.z);

beforeEach(() => {
  mock.timers.enable({ apis: ['setTimeout'] });
  sayfaYenile();
  if (S.SOYGUN) S.soygunBitir();
  icAyarla(null);
  dusmanTemizle();
  BAYILMA.oda = false;
  K.p.copy(BASLANGIC);
});
afterEach(() => mock.timers.reset());

const bekleme = () => assert.ok(S.soygunBekle >= 80 && S.soygunBekle <= 140, `next attempt in ${S.soygunBekle} s`);

/** A robbery at building b, started by a tip from 100 m away with the draw landing on b. */
function soyBunu(b) {
  icAyarla(null);
  const merkez = { x: b.x + 100, y: 0, z: b.z };
  K.p.set(merkez.x, 0, merkez.z);
  const adaylar = S.soygunAdaylari(merkez, true);
  const i = adaylar.indexOf(b);
  assert.ok(i >= 0, `${b.ad} is a candidate`);
  const gercek = Math.random;
  cekilisler([(i + 0.5) / adaylar.length]);
  assert.equal(S.soygunBaslat(true), true);
  // The rest of the test draws from the real source again.
  Math.random = gercek;
  assert.equal(S.SOYGUN.b, b);
}

/** The hero inside building b's room (a stand-in room record with three standing civilians). */
function iceride(b) {
  const t = ICTURLER[b.tur];
  const sivil = [0, 1, 2].map(() => {
    const g = new THREE.Group();
    g.rotation.y = 1;
    return g;
  });
  const disari = new THREE.Vector3(b.kapi.x + b.kapi.nx * 2.2, 0, b.kapi.z + b.kapi.nz * 2.2);
  icAyarla({ b, t, W: t.W, D: t.D, grup: new THREE.Group(), E: [], N: [], sivil, disari, soygun: false });
  K.p.set(ICO.x, 0, ICO.z + t.D / 2 - 4.5);
  return durum.IC;
}

const soyguncular = () => DUSMAN.filter((d) => d.grup === 'soygun');
const binaBul = (k) => BINALAR.find((b) => b.kapi && ICTURLER[b.tur].k === k);

describe('when and where', () => {
  test('the first attempt after 50 s of play, the next 80 to 140 s after the previous one', () => {
    assert.equal(S.soygunBekle, 50, 'the wait at load');
    S.soygunGuncelle(49.9);
    assert.equal(S.SOYGUN, null);
    S.soygunGuncelle(0.2);
    assert.ok(S.SOYGUN, 'an attempt near the tower finds a building');
    bekleme();
    const b = S.SOYGUN.b;
    const [baslik, alt] = afis();
    assert.equal(baslik, ICTURLER[b.tur].k === 'banka' ? 'BANKA SOYGUNU!' : 'SOYGUN!');
    assert.equal(alt, `${b.ad} · turuncu ışığa git, kapıdan gir`);
    assert.equal(
      SAYFA.akis.children[0].textContent,
      `Soygun ihbarı: ${b.ad} (${Math.round(yatay(b, BASLANGIC))} m)`,
    );
    assert.equal(S.SOYGUN.sure, 150);
    assert.equal(S.SOYGUN.icerde, false);

    // The wait stands still while a robbery is on; its end sets a fresh one.
    const bekle = S.soygunBekle;
    S.soygunGuncelle(10);
    assert.equal(S.soygunBekle, bekle);
    assert.equal(S.SOYGUN.sure, 140);
    S.soygunGuncelle(140);
    assert.equal(S.SOYGUN, null);
    assert.deepEqual(afis(), ['SOYGUNCULAR KAÇTI', b.ad]);
    bekleme();
  });

  test('an attempt with nothing in range shows nothing and waits again', () => {
    K.p.set(5000, 0, 5000);
    S.soygunBekleAyarla(0.01);
    S.soygunGuncelle(0.02);
    assert.equal(S.SOYGUN, null);
    assert.deepEqual(afis(), ['', '']);
    assert.equal(SAYFA.akis.children.length, 0);
    bekleme();
    assert.equal(S.soygunBaslat(true), false, 'nor does a tip');
    assert.deepEqual(afis(), ['', '']);
  });

  test('candidates: banks, markets and jewellers with a door, farther than 140 m, or 60 m for a tip', () => {
    const yerler = [BASLANGIC, { x: -900, y: 0, z: 640 }, { x: 1200, y: 0, z: -1250 }];
    for (const m of yerler) {
      for (const ihbar of [false, true]) {
        const en = ihbar ? 60 : 140;
        const beklenen = BINALAR.filter(
          (b) =>
            b.kapi &&
            ['banka', 'market', 'kuyumcu'].includes(ICTURLER[b.tur].k) &&
            Math.abs(m.x - b.x) < b.w / 2 + 520 &&
            Math.abs(m.z - b.z) < b.d / 2 + 520 &&
            yatay(b, m) > en,
        );
        const adaylar = S.soygunAdaylari(m, ihbar);
        assert.deepEqual(new Set(adaylar), new Set(beklenen), `around ${m.x}, ${m.z}`);
        assert.ok(adaylar.length > 0);
      }
      const yakinlar = S.soygunAdaylari(m, true).filter((b) => yatay(b, m) <= 140);
      assert.ok(yakinlar.length > 0, 'a tip can come closer than an automatic robbery');
    }
    // Whatever the draw, the pick is one of them and never within 140 m of the hero.
    for (const r of [0, 0.37, 0.999999]) {
      if (S.SOYGUN) S.soygunBitir();
      cekilisler([r]);
      assert.equal(S.soygunBaslat(false), true);
      assert.ok(yatay(S.SOYGUN.b, BASLANGIC) > 140);
    }
  });

  test('from inside a room the robbery is placed around the door-front point', () => {
    const b = binaBul('kafe');
    iceride(b);
    S.soygunBaslat(true);
    assert.ok(yatay(S.SOYGUN.b, durum.IC.disari) > 60);
    assert.match(SAYFA.akis.children[0].textContent, new RegExp(`\\(${Math.round(yatay(S.SOYGUN.b, durum.IC.disari))} m\\)$`));
  });

  test('a tip while a robbery is on only says so; the robbery stays as it was', () => {
    S.soygunBaslat(false);
    const s = S.SOYGUN;
    S.soygunGuncelle(5);
    S.soygunBaslat(true);
    assert.deepEqual(afis(), ['ZATEN BİR SOYGUN VAR', s.b.ad]);
    assert.equal(S.SOYGUN, s);
    assert.equal(s.sure, 145);
  });
});

describe('inside the robbed building', () => {
  test('six robbers in a bank, four in a market or a jeweller, in the back half; civilians lie down', () => {
    for (const [k, adet] of [
      ['banka', 6],
      ['market', 4],
      ['kuyumcu', 4],
    ]) {
      dusmanTemizle();
      if (S.SOYGUN) S.soygunBitir();
      const b = binaBul(k);
      soyBunu(b);
      const ic = iceride(b);
      S.soygunIcerde();
      assert.equal(S.SOYGUN.icerde, true);
      assert.equal(ic.soygun, true);
      const r = soyguncular();
      assert.equal(r.length, adet, k);
      for (const d of r) {
        assert.ok(aktif(d));
        assert.ok(d.p.z <= ICO.z, 'in the back half');
        assert.ok(Math.abs(d.p.x - ICO.x) <= (ic.W - 1.5) / 3 + 1e-9);
        assert.ok(d.p.z >= ICO.z - (ic.D - 1.5) / 3 - 1e-9);
        assert.equal(d.p.y, 0);
        assert.equal(d.b.h, 0);
      }
      for (const s of ic.sivil) {
        assert.equal(s.position.y, 0.3);
        const yukari = new THREE.Vector3(0, 1, 0).applyQuaternion(s.quaternion);
        assert.ok(Math.abs(yukari.y) < 1e-9, 'lying flat');
      }
      assert.deepEqual(afis(), ['SOYGUNU DURDUR', 'Soyguncuları etkisiz hâle getir']);
    }
  });

  test('the last robber down ends it in the same frame with +600; until then it goes on', () => {
    const b = binaBul('banka');
    soygunIceride(b);
    const r = soyguncular();
    r.slice(0, -1).forEach((d, i) => {
      if (i % 2) d.durum = 'yerde';
      else d.agli = true;
    });
    const once = puan.PUAN;
    S.soygunGuncelle(0.016);
    assert.ok(S.SOYGUN, 'one robber still stands');
    r[r.length - 1].can = 0;
    S.soygunGuncelle(0.016);
    assert.equal(S.SOYGUN, null);
    assert.equal(puan.PUAN - once, 600);
    assert.deepEqual(afis(), ['SOYGUN DURDURULDU', '+600']);
    assert.equal(durum.IC.soygun, false);
    bekleme();
  });

  test('out of the room with no robbers left the robbery goes on; the clock running out inside leaves the robbers', () => {
    const b = binaBul('market');
    soygunIceride(b);
    // He left: no room, no robbers (the room took them down).
    icAyarla(null);
    dusmanTemizle();
    S.soygunGuncelle(1);
    assert.ok(S.SOYGUN, 'nobody stopped it from outside');

    iceride(b);
    S.soygunIcerde();
    assert.equal(soyguncular().length, 4, 'a full set again on coming back');
    const once = puan.PUAN;
    S.soygunGuncelle(S.SOYGUN.sure);
    assert.equal(S.SOYGUN, null);
    assert.deepEqual(afis(), ['SOYGUNCULAR KAÇTI', b.ad]);
    assert.equal(soyguncular().length, 4, 'the robbers stay until he leaves');
    assert.equal(durum.IC.soygun, true, 'the vault still says they are there');
    for (const d of soyguncular()) d.can = 0;
    S.soygunGuncelle(0.016);
    assert.equal(puan.PUAN, once, 'no reward after they got away');
  });

  test('a faint inside takes the room down first: no reward, the hero at the tower foot, the robbery goes on', () => {
    const b = binaBul('banka');
    soygunIceride(b);
    // The gang step made him faint: the whole gang is gone and the room is to go down.
    dusmanTemizle();
    BAYILMA.oda = true;
    K.p.set(ICO.x, 0, ICO.z);
    const once = puan.PUAN;
    const sure = S.SOYGUN.sure;
    S.soygunGuncelle(0.5);
    assert.equal(durum.IC, null);
    assert.equal(BAYILMA.oda, false);
    assert.deepEqual(K.p.toArray(), BASLANGIC.toArray());
    assert.equal(puan.PUAN, once);
    assert.equal(S.SOYGUN.sure, sure - 0.5);
  });
});

/** A robbery at b with the hero inside and the robbers placed. */
function soygunIceride(b) {
  soyBunu(b);
  iceride(b);
  S.soygunIcerde();
  assert.ok(soyguncular().length > 0);
}
