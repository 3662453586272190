// The gang on a real roof of the seeded city: placement and looks, the fatal fall, the knock-out,
// marksmen, melee, stun, keeping to the roof, drawing distance, the pose table and the list
// changing under the step.
import { test, describe, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { cekilisler } from './cekilis.js';
import { SAHNE, CATI, DT, v3, catida, uye, sifirla, adimla } from './combat-gang-kurulum.js';
import {
  DUSMAN,
  aktif,
  catiyaHaydut,
  haydutSecenek,
  haydutYap,
  dusmanGuncelle,
  dusmanTemizle,
  grupKaldir,
  grupTemizle,
  CIZIM_MESAFE2,
} from '../../game/combat/dusman.js';
import { MERMILER } from '../../game/combat/hasar.js';
import { K } from '../../game/characters/kahraman.js';
import * as puan from '../../game/temel/puan.js';
import { olaylariAl } from '../../game/missions/gorevDurum.js';
import { BAYILMA } from '../../game/combat/bayilma.js';

const yakin = (a, b, e = 1e-6) => Math.abs(a - b) < e;
const kenarX = CATI.x + CATI.w / 2;

beforeEach(() => sifirla());

describe('placing a gang', () => {
  test('the type draw splits 20 / 22 / 58 and sets health; the record starts as the table gives it', () => {
    for (const [r, tip, can] of [
      [0, 'agir', 240],
      [0.1999, 'agir', 240],
      [0.2, 'nisanci', 100],
      [0.4199, 'nisanci', 100],
      [0.42, 'normal', 100],
      [0.9999, 'normal', 100],
    ]) {
      // x, z, type, melee timer, heading, phase; then the looks and the figure's identifiers.
      cekilisler([0, 0.999, r, 0.25, 0.5, 0.25, 0.5]);
      const [d] = catiyaHaydut(CATI, 1, 'serbest');
      assert.equal(d.tip, tip, `r ${r}`);
      assert.equal(d.can, can);
      assert.ok(yakin(d.p.x, CATI.x - CATI.w / 3));
      assert.ok(yakin(d.p.z, CATI.z + (CATI.d / 3) * 0.998));
      assert.equal(d.p.y, CATI.h);
      assert.deepEqual(d.v.toArray(), [0, 0, 0]);
      assert.equal(d.durum, 'devriye');
      assert.equal(d.sersem, 0);
      assert.equal(d.saldiri, 0.25);
      assert.equal(d.yon, 3);
      assert.equal(d.faz, 1.5);
      assert.equal(d.b, CATI);
      assert.equal(d.grup, 'serbest');
      assert.ok(!('atis' in d) && !('yumruk' in d), 'shot and blow timers come when first needed');
      assert.ok(aktif(d));
      assert.deepEqual(d.model.position.toArray(), d.p.toArray());
      assert.equal(DUSMAN.at(-1), d);
    }
    assert.equal(DUSMAN.length, 6);
  });

  test('the normal look picks its colours and extras from its draws; the others are fixed', () => {
    cekilisler([0, 0.5, 0.999, 0.39, 0.6, 0.29, 0.49, 0.7]);
    const a = haydutSecenek('normal');
    assert.deepEqual(
      [a.kostum, a.ceket, a.pantolon, a.sopa, a.kapusonlu, a.canta, a.sapka],
      [0x3a2a2e, 0x4a3a2c, 0x4b5320, true, undefined, 0x4a3a2c, 0x8a2b2b],
    );
    const s = cekilisler([0.99, 0, 0.4, 0.4, 0.59, 0.3, 0.5]);
    const b = haydutSecenek('normal');
    assert.deepEqual(
      [b.kostum, b.ceket, b.pantolon, b.sopa, b.kapusonlu, b.canta, b.sapka],
      [0x40342a, 0x2c2f36, 0x2b2b2b, undefined, true, undefined, undefined],
    );
    assert.equal(s.n, 7, 'no cap, no colour drawn for it');
    assert.deepEqual([b.ikinci, b.ten, b.el, b.bandana], [0x22252c, 0xc9946e, 0xc9946e, 0xc23b4a]);

    const n = cekilisler([0.5]);
    const agir = haydutSecenek('agir');
    const nis = haydutSecenek('nisanci');
    assert.equal(n.n, 0);
    assert.deepEqual([agir.zirh, agir.yelek, agir.agir, agir.sopa, agir.kapusonlu], [0x5c6068, 0x3b4250, true, true, undefined]);
    assert.deepEqual([nis.maske, nis.bandana, nis.canta, nis.tabanca, nis.kapusonlu], [0x15181c, 0x2f7dd1, 0x3a4a3a, true, true]);
    assert.equal(haydutYap('agir').scale.x, 1.3);
    assert.equal(haydutYap('nisanci').scale.x, 1);
  });
});

describe('falling', () => {
  test('a drop of more than about 5.9 m onto the roof knocks out; less does not', () => {
    for (const [yukseklik, nakavt] of [
      [5.5, false],
      [5.9, false],
      [6.1, true],
      [9, true],
    ]) {
      sifirla(catida(0, 0, 0));
      K.p.set(CATI.x + 150, CATI.h, CATI.z); // out of every range: the member idles
      const d = uye('normal', catida(3, 0, yukseklik));
      const once = puan.PUAN;
      adimla(dusmanGuncelle, 120);
      assert.equal(d.durum === 'yerde', nakavt, `drop ${yukseklik}`);
      assert.equal(puan.PUAN - once, nakavt ? 150 : 0);
      if (!nakavt) assert.equal(d.p.y, CATI.h);
    }
  });

  test('flung off a real roof it falls to the street and is knocked out there: score and mission event', () => {
    K.p.set(CATI.x + 150, CATI.h, CATI.z);
    // A pull across the street: fast enough to pass the edge within one frame.
    const d = uye('normal', v3(kenarX - 0.6, CATI.h, CATI.z));
    d.v.set(40, 6, 0);
    const once = puan.PUAN;
    const n = adimla(dusmanGuncelle, 300, () => d.durum === 'yerde');
    assert.ok(n < 300);
    assert.ok(d.p.x > kenarX, 'carried past the edge, not held back');
    assert.equal(d.p.y, 0);
    assert.equal(d.can, 0);
    assert.equal(puan.PUAN - once, 150);
    const olaylar = olaylariAl();
    assert.deepEqual(
      olaylar.map((o) => [o.tur, o.d]),
      [['dusman', d]],
    );
    assert.equal(aktif(d), false);
  });

  test('a stunned member neither walks nor strikes, yet flies from knockback and falls', () => {
    const d = uye('normal', catida(0, 0, 3));
    K.p.copy(catida(-1, 0, 3)); // within reach once it lands
    d.sersem = 1;
    d.saldiri = 0;
    d.v.set(3, 0, 0);
    adimla(dusmanGuncelle, 50);
    assert.equal(d.p.y, CATI.h, 'fell onto the roof');
    assert.ok(d.p.x > CATI.x + 0.5, `flew along +x to ${d.p.x - CATI.x}`);
    assert.equal(K.can, 100, 'no blow while stunned');
    assert.notEqual(d.model.rotation.z, 0, 'wobbling');
    adimla(dusmanGuncelle, 12);
    assert.equal(d.model.rotation.z, 0, 'the wobble stops with the stun');
  });
});

describe('the knock-out', () => {
  test('a member knocked out while flying topples where it last stood and leaves 2.5 s later', () => {
    K.p.set(CATI.x + 150, CATI.h, CATI.z);
    const d = uye('agir', catida(2, 2));
    dusmanGuncelle(DT);
    const durdugu = d.model.position.toArray();
    d.can = -5;
    d.v.set(20, 8, 0);
    dusmanGuncelle(DT);
    assert.equal(d.durum, 'yerde');
    assert.deepEqual(d.model.position.toArray(), durdugu, 'the model stays where it was drawn');
    assert.ok(d.p.x > durdugu[0], 'while the record flew on this frame');
    adimla(dusmanGuncelle, 9);
    assert.ok(yakin(d.model.rotation.x, 9 * DT * 6), 'toppling at 6 rad/s');
    adimla(dusmanGuncelle, 20);
    assert.equal(d.model.rotation.x, Math.PI / 2, 'flat at most');
    assert.deepEqual(d.model.position.toArray(), durdugu);
    const x = d.p.x;
    adimla(dusmanGuncelle, 115); // 2.4 s down in all
    assert.equal(d.p.x, x, 'no more physics once down');
    assert.ok(DUSMAN.includes(d));
    adimla(dusmanGuncelle, 8);
    assert.ok(!DUSMAN.includes(d), 'gone after 2.5 s');
    assert.equal(d.model.parent, null, 'its model left the scene');
  });

  test('a webbed member only runs its cocoon timer and leaves after it', () => {
    const d = uye('normal', catida(0, 0, 4));
    d.agli = true;
    d.durum = 'agli';
    d.agSure = 18;
    d.v.set(5, 0, 0);
    adimla(dusmanGuncelle, 60);
    assert.deepEqual(d.p.toArray(), catida(0, 0, 4).toArray(), 'no physics');
    assert.ok(yakin(d.agSure, 17, 1e-9));
    assert.equal(aktif(d), false);
    adimla(dusmanGuncelle, 17 * 60 + 1);
    assert.ok(!DUSMAN.includes(d));
    assert.equal(d.model.parent, null);
  });
});

describe('marksmen', () => {
  test('with the hero 5 m away it backs off at 4 m/s, stops 0.5 m short of the edge and shoots every 2.3 s', () => {
    const d = uye('nisanci', v3(kenarX - 3, CATI.h, CATI.z));
    K.p.set(kenarX - 8, CATI.h, CATI.z);
    dusmanGuncelle(DT);
    assert.ok(d.atis >= 0.6 - DT && d.atis < 2, `first shot timer ${d.atis}`);
    assert.ok(yakin(d.yon, -Math.PI / 2), 'facing the hero');
    adimla(dusmanGuncelle, 14);
    assert.ok(yakin(d.p.x, kenarX - 3 + 1, 1e-6), `backed off 1 m in 0.25 s: ${d.p.x - kenarX}`);
    const atislar = [];
    let onceki = MERMILER.length;
    adimla(dusmanGuncelle, 60 * 8, (i) => {
      if (MERMILER.length > onceki) atislar.push(i);
      onceki = MERMILER.length;
    });
    assert.ok(yakin(d.p.x, kenarX - 0.5, 1e-9), `stopped at ${d.p.x - kenarX}`);
    assert.ok(atislar.length >= 3, `shots ${atislar}`);
    for (let i = 1; i < atislar.length; i++) {
      assert.ok(Math.abs((atislar[i] - atislar[i - 1]) * DT - 2.3) <= DT + 1e-9, `interval ${atislar[i] - atislar[i - 1]}`);
    }
  });

  test('it shoots a hero up to 30 m above or below within 34 m, and idles beyond', () => {
    for (const [dx, dy, ates] of [
      [10, 25, true],
      [10, -29, true],
      [10, 30, false],
      [33, 0, true],
      [34.5, 0, false],
    ]) {
      sifirla();
      const d = uye('nisanci', catida(-CATI.w / 2 + 1, 0));
      K.p.set(d.p.x + dx, d.p.y + dy, d.p.z);
      d.atis = 0.1;
      adimla(dusmanGuncelle, 30);
      assert.equal(MERMILER.length > 0, ates, `hero ${dx} m across, ${dy} m up`);
    }
  });
});

describe('melee', () => {
  test('no chase of a hero 4 m or more above or below, even 2 m away; a chase just under that', () => {
    for (const [dy, kovalar] of [
      [4, false],
      [-4, false],
      [3.9, true],
      [-3.9, true],
    ]) {
      sifirla();
      const d = uye('normal', catida(0, 0));
      K.p.copy(catida(-2, 0, dy));
      adimla(dusmanGuncelle, 6);
      assert.equal(d.p.x < CATI.x - 0.2, kovalar, `hero ${dy} m up`);
    }
  });

  test('beyond reach it walks at the hero: 5.5 m/s, or 3.8 m/s for the heavy type', () => {
    for (const [tip, hiz] of [
      ['normal', 5.5],
      ['agir', 3.8],
    ]) {
      sifirla();
      const d = uye(tip, catida(0, 0));
      K.p.copy(catida(-12, 0));
      adimla(dusmanGuncelle, 30);
      assert.ok(yakin(CATI.x - d.p.x, hiz / 2, 1e-9), `${tip} walked ${CATI.x - d.p.x} m in 0.5 s`);
      assert.ok(yakin(d.yon, -Math.PI / 2));
    }
  });

  test('within reach the blows land when the timer runs out, then every 1.1 s (7) or 1.5 s (15)', () => {
    for (const [tip, uzak, aralik, darbe] of [
      ['normal', 1.6, 1.1, 7],
      ['agir', 2.1, 1.5, 15],
    ]) {
      sifirla();
      const d = uye(tip, catida(0, 0));
      K.p.copy(catida(-uzak, 0));
      const darbeler = [];
      let can = K.can;
      adimla(dusmanGuncelle, 200, (i) => {
        if (K.can < can) darbeler.push([i + 1, can - K.can]);
        can = K.can;
      });
      assert.equal(d.p.x, CATI.x, 'within reach it stands');
      assert.ok(Math.abs(darbeler[0][0] * DT - 0.5) <= DT + 1e-9, `first blow at frame ${darbeler[0][0]}`);
      assert.ok(Math.abs((darbeler[1][0] - darbeler[0][0]) * DT - aralik) <= DT + 1e-9);
      for (const [, n] of darbeler) assert.equal(n, darbe);
      assert.ok(d.yumruk > 0 || darbeler.at(-1)[0] < 185, 'the raised arm follows a blow');
    }
  });

  test('the melee timer carries over: leaving reach and coming back does not reset it', () => {
    const d = uye('normal', catida(0, 0));
    K.p.copy(catida(-1, 0));
    adimla(dusmanGuncelle, 18); // 0.3 s of the 0.5 s spent
    assert.equal(K.can, 100);
    K.p.copy(catida(0, 0, 50)); // out of every range
    adimla(dusmanGuncelle, 120);
    assert.ok(yakin(d.saldiri, 0.2, 1e-9), `timer ${d.saldiri}`);
    K.p.copy(d.p).add(v3(-1, 0, 0));
    const n = adimla(dusmanGuncelle, 60, () => K.can < 100);
    assert.ok(Math.abs(n - 12) <= 1, `the blow came after ${n} frames`);
  });

  test('walking at a hero beside the roof it stops 0.5 m short of the edge', () => {
    const d = uye('normal', v3(kenarX - 5, CATI.h, CATI.z));
    K.p.set(kenarX + 3, CATI.h, CATI.z);
    adimla(dusmanGuncelle, 120);
    assert.ok(yakin(d.p.x, kenarX - 0.5, 1e-9), `at ${d.p.x - kenarX}`);
    assert.equal(d.p.y, CATI.h);
  });

  test('with no one near it stands and slowly turns', () => {
    const d = uye('normal', catida(0, 0));
    K.p.copy(catida(0, 0, 50));
    const yon = d.yon;
    adimla(dusmanGuncelle, 60);
    assert.deepEqual(d.p.toArray(), catida(0, 0).toArray());
    assert.notEqual(d.yon, yon);
    assert.ok(yakin(d.faz, 3 + 3, 1e-9));
  });
});

describe('drawing and posing', () => {
  test('drawn within about 219 m of the hero; one farther is not drawn but still falls', () => {
    for (const [uzak, gorunur] of [
      [200, true],
      [218.9, true],
      [219.2, false],
      [230, false],
    ]) {
      sifirla();
      const d = uye('normal', catida(0, 0, 3));
      K.p.copy(catida(0, uzak));
      adimla(dusmanGuncelle, 60);
      assert.equal(d.model.visible, gorunur, `${uzak} m`);
      assert.equal(d.p.y, CATI.h, 'it fell to its roof all the same');
      assert.equal(d.model.visible, d.p.distanceToSquared(K.p) < CIZIM_MESAFE2);
    }
  });

  test('the pose follows the table: blow, stun, running, guard', () => {
    const eklem = (d, ad) => d.model.userData[ad].rotation;
    // Blow: the right arm straight forward.
    let d = uye('normal', catida(0, 0));
    K.p.copy(catida(-1, 0));
    d.saldiri = 0;
    adimla(dusmanGuncelle, 8);
    assert.ok(yakin(eklem(d, 'sagOmuz').x, -1.55, 0.02), `blow ${eklem(d, 'sagOmuz').x}`);
    // Stun: arms out.
    sifirla();
    d = uye('normal', catida(0, 0));
    K.p.copy(catida(-1, 0));
    d.sersem = 2;
    adimla(dusmanGuncelle, 40);
    assert.ok(yakin(eklem(d, 'solOmuz').z, 0.6, 0.01) && yakin(eklem(d, 'boyun').x, 0.4, 0.01));
    // Running: legs swing.
    sifirla();
    d = uye('normal', catida(0, 0));
    K.p.copy(catida(-14, 0));
    const kalcalar = new Set();
    adimla(dusmanGuncelle, 30, () => {
      kalcalar.add(eklem(d, 'solKalca').x.toFixed(2));
    });
    assert.ok(kalcalar.size > 10, 'the legs move while running');
    // Guard: forearms raised.
    sifirla();
    d = uye('normal', catida(0, 0));
    K.p.copy(catida(0, 0, 50));
    adimla(dusmanGuncelle, 90);
    assert.ok(yakin(eklem(d, 'solDirsek').x, -1.6, 0.01) && yakin(eklem(d, 'sagOmuz').z, -0.2, 0.01));
  });
});

describe('the list changing under the step', () => {
  test('a blow that faints the hero empties the list mid-walk: no error, the rest skipped', () => {
    const vuran = [uye('normal', catida(0, 0)), uye('normal', catida(0.5, 0)), uye('agir', catida(0, 0.5))];
    const uzaktaki = uye('nisanci', catida(-10, -10));
    K.p.copy(catida(0.2, 0.2));
    K.can = 5;
    for (const d of vuran) d.saldiri = 0.001;
    uzaktaki.atis = 0.001;
    const once = uzaktaki.p.clone();
    assert.doesNotThrow(() => dusmanGuncelle(DT));
    assert.equal(DUSMAN.length, 0);
    assert.equal(K.can, 100);
    assert.ok(BAYILMA.oda && BAYILMA.gorev);
    assert.equal(MERMILER.length, 0, 'the marksman later in the list never got its turn');
    assert.deepEqual(uzaktaki.p.toArray(), once.toArray());
    for (const d of [uzaktaki, ...vuran]) assert.equal(d.model.parent, null);
    // A new gang placed afterwards plays on.
    const yeni = uye('normal', catida(0, 0));
    assert.doesNotThrow(() => adimla(dusmanGuncelle, 10));
    assert.deepEqual(DUSMAN, [yeni]);
  });

  test('the walk runs in list order: one out of health before the fainting blow still gets its knock-out', () => {
    const yorgun = uye('normal', catida(-3, -3, 0));
    yorgun.can = 0;
    const vuran = uye('agir', catida(0, 0));
    K.p.copy(catida(0.2, 0.2));
    K.can = 5;
    vuran.saldiri = 0.001;
    const once = puan.PUAN;
    dusmanGuncelle(DT);
    assert.ok(BAYILMA.gorev, 'the blow fainted the hero');
    assert.equal(yorgun.durum, 'yerde');
    assert.equal(puan.PUAN - once, 150);
    assert.deepEqual(
      olaylariAl().map((o) => [o.tur, o.d]),
      [['dusman', yorgun]],
    );
  });

  test('emptied and refilled in the middle of the walk: the fresh records wait for the next frame', () => {
    K.p.copy(catida(0, 0, 80));
    const tetik = uye('normal', catida(0, 5));
    const eski = [uye('normal', catida(-5, 0)), uye('normal', catida(5, 0))];
    let yeni = [];
    let bir = false;
    Object.defineProperty(tetik, 'tip', {
      get() {
        if (!bir) {
          bir = true;
          dusmanTemizle();
          yeni = [uye('agir', catida(1, 1)), uye('normal', catida(2, 2)), uye('normal', catida(3, 3)), uye('nisanci', catida(4, 4))];
        }
        return 'normal';
      },
    });
    assert.doesNotThrow(() => dusmanGuncelle(DT));
    assert.deepEqual(DUSMAN, yeni);
    for (const d of yeni) assert.equal(d.faz, 3, 'not stepped in the frame they came in');
    for (const d of eski) assert.equal(d.faz, 3, 'the ones emptied out were not stepped');
    dusmanGuncelle(DT);
    for (const d of yeni) assert.ok(d.faz > 3);
  });

  test('group removals: a mission start marks its members, a room clears its robbers at once', () => {
    const gorev = uye('nisanci', catida(-3, 0), { grup: 'gorev' });
    const serbest = uye('normal', catida(3, 0), { grup: 'serbest' });
    const soygun = uye('normal', catida(0, 3), { grup: 'soygun' });
    K.p.copy(catida(-6, 0));
    gorev.atis = 0.001;
    grupKaldir('gorev');
    assert.equal(gorev.model.parent, null);
    assert.equal(aktif(gorev), false, 'no longer aimed at or counted');
    assert.ok(DUSMAN.includes(gorev), 'still listed until the next step');
    grupTemizle('soygun');
    assert.ok(!DUSMAN.includes(soygun));
    assert.equal(soygun.model.parent, null);
    dusmanGuncelle(DT);
    assert.equal(MERMILER.length, 0, 'a member already taken out does not shoot');
    assert.deepEqual(DUSMAN, [serbest]);
    assert.equal(serbest.model.parent, SAHNE);
  });
});
