// Damage to the hero: the armour factor, regeneration, the quiet after a mission, the marksmen's
// bullets (aim, hits, the whiz, misses) and fainting at the tower's foot.
import { test, describe, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { cekilisler } from './cekilis.js';
import { KULE, DT, v3, catida, uye, sifirla, adimla, BANNER } from './combat-gang-kurulum.js';
import { hasar, canYenile, mermiAt, mermiGuncelle, MERMILER, MERMI_HIZ } from '../../game/combat/hasar.js';
import * as hasarModul from '../../game/combat/hasar.js';
import { DUSMAN } from '../../game/combat/dusman.js';
import { BAYILMA } from '../../game/combat/bayilma.js';
import { K } from '../../game/characters/kahraman.js';
import { kostumSec } from '../../game/characters/kostumler.js';
import * as puan from '../../game/temel/puan.js';
import * as kamera from '../../game/control/kamera.js';
import { gucAyarla } from '../../game/combat/vurusDurum.js';
import * as guc from '../../game/combat/vurusDurum.js';
import { gorevBitiyorAyarla, GOREV_NO } from '../../game/missions/gorevDurum.js';

const yakin = (a, b, e = 1e-9) => Math.abs(a - b) < e;

beforeEach(() => sifirla());

describe('damage', () => {
  test("the costume's armour factor scales every hit and each hit holds regeneration for 3 s", () => {
    for (const [kostum, agir, normal, mermi] of [
      [0, 15, 7, 6],
      [1, 15, 7, 6],
      [2, 12, 5.6, 4.8],
      [3, 6, 2.8, 2.4],
    ]) {
      kostumSec(kostum);
      for (const [m, beklenen] of [
        [15, agir],
        [7, normal],
        [6, mermi],
      ]) {
        K.can = 50;
        hasarModul.canBekleAyarla(-1);
        hasar(m);
        assert.ok(yakin(50 - K.can, beklenen), `costume ${kostum}, ${m} took ${50 - K.can}`);
        assert.equal(hasarModul.canBekle, 3);
      }
    }
  });

  test('at full health 14 normal blows are survived and the 15th faints', () => {
    for (let i = 0; i < 14; i++) hasar(7);
    assert.ok(yakin(K.can, 2));
    assert.equal(BAYILMA.gorev, false);
    hasar(7);
    assert.equal(K.can, 100);
    assert.ok(BAYILMA.oda && BAYILMA.gorev, 'room and mission handed on');
  });

  test('health comes back at 6 a second from 3 s after the last hit; a hit restarts the wait', () => {
    K.can = 16;
    hasar(6);
    assert.equal(K.can, 10);
    adimla(canYenile, 179);
    assert.equal(K.can, 10, 'nothing within 3 s');
    adimla(canYenile, 60);
    assert.ok(K.can > 14 && K.can < 16.1, `${K.can} after the first second`);
    hasar(1);
    const c = K.can;
    adimla(canYenile, 170);
    assert.equal(K.can, c, 'the hit started the wait again');
    const n = adimla(canYenile, 20 * 60, () => K.can >= 100);
    assert.ok(Math.abs((170 + n) * DT - (3 + (100 - c) / 6)) < 3 * DT, `full ${(170 + n) * DT} s after the hit`);
    assert.equal(K.can, 100, 'never above 100');
    adimla(canYenile, 60);
    assert.equal(K.can, 100);
  });

  test('while a mission is completing no damage is taken', () => {
    gorevBitiyorAyarla(true);
    hasarModul.canBekleAyarla(-5);
    hasar(15);
    assert.equal(K.can, 100);
    assert.equal(hasarModul.canBekle, -5);
    K.can = 1;
    for (let i = 0; i < 20; i++) hasar(15);
    assert.equal(K.can, 1);
    assert.equal(BAYILMA.gorev, false);
  });
});

describe('bullets', () => {
  test('a shot leaves 1.4 m above the marksman at 38 m/s toward the hero\'s chest, raises its arm, lives 1.6 s', () => {
    const d = uye('nisanci', catida(0, 0));
    K.p.copy(catida(0, 20));
    // Aim offsets x, y, z: 0, 1 + 0.1, 0.
    cekilisler([0.5, 0.5, 0.5]);
    const b = mermiAt(d);
    assert.deepEqual(b.p.toArray(), [d.p.x, d.p.y + 1.4, d.p.z]);
    assert.ok(yakin(b.v.length(), MERMI_HIZ, 1e-9));
    const hedef = v3(K.p.x, K.p.y + 1.1, K.p.z).sub(b.p).normalize().multiplyScalar(38);
    assert.ok(b.v.distanceTo(hedef) < 1e-9);
    assert.equal(b.omur, 1.6);
    assert.equal(b.viz, false);
    assert.equal(d.yumruk, 0.3);
    assert.deepEqual(b.m.position.toArray(), b.p.toArray());
    const ikinci = mermiAt(d);
    assert.equal(ikinci.m.geometry, b.m.geometry, 'one geometry for all');
    assert.equal(ikinci.m.material, b.m.material, 'one material for all');
    assert.equal(b.m.geometry.parameters.radius, 0.16);
    assert.deepEqual([b.m.geometry.parameters.widthSegments, b.m.geometry.parameters.heightSegments], [6, 4]);
    assert.equal(b.m.material.color.getHex(), 0xff5a3c);
    assert.equal(b.m.material.type, 'MeshBasicMaterial');
  });

  test('a bullet that reaches the hero hurts 6 and is gone; one he stepped away from flies on for 1.6 s', () => {
    const d = uye('nisanci', catida(0, 0));
    K.p.copy(catida(0, 20));
    cekilisler([0.5]);
    const b = mermiAt(d);
    const n = adimla(mermiGuncelle, 60, () => !MERMILER.includes(b));
    assert.ok(n < 40, `hit after ${n} frames`);
    assert.equal(K.can, 94);
    assert.ok(b.viz, 'it whizzed on the way');

    K.can = 100;
    const k = mermiAt(d);
    K.p.x += 3; // the hero moves after the shot
    const m = adimla(mermiGuncelle, 200, () => !MERMILER.includes(k));
    assert.equal(K.can, 100, 'missed');
    assert.ok(Math.abs(m * DT - 1.6) <= DT + 1e-9, `flew ${m} frames`);
    assert.ok(k.viz, 'it passed within 4 m');
  });

  test('the whiz comes only within 4 m of the chest, hit or not', () => {
    const d = uye('nisanci', catida(0, 0));
    for (const [yan, viz] of [
      [3.5, true],
      [4.5, false],
    ]) {
      sifirla();
      d.p.copy(catida(0, 0));
      K.p.copy(catida(yan, 20));
      cekilisler([0.5]);
      const b = mermiAt(d);
      // Straight along +z, passing the hero's chest `yan` m to the side.
      b.v.set(0, 0, 38);
      b.p.set(K.p.x - yan, K.p.y + 1, b.p.z);
      adimla(mermiGuncelle, 100, () => !MERMILER.includes(b));
      assert.equal(b.viz, viz, `${yan} m off`);
      assert.equal(K.can, 100);
    }
  });

  test('while a mission is completing a bullet that reaches the hero still vanishes', () => {
    const d = uye('nisanci', catida(0, 0));
    K.p.copy(catida(0, 10));
    gorevBitiyorAyarla(true);
    cekilisler([0.5]);
    const b = mermiAt(d);
    const n = adimla(mermiGuncelle, 100, () => !MERMILER.includes(b));
    assert.ok(n < 30);
    assert.equal(K.can, 100);
  });
});

describe('fainting', () => {
  test('the hero wakes at the tower\'s foot with full health, the gang gone, the rest untouched', () => {
    const gang = [uye('normal', catida(0, 0), { grup: 'gorev' }), uye('agir', catida(1, 0), { grup: 'serbest' })];
    const soyguncu = uye('normal', catida(0, 1), { grup: 'soygun' });
    K.p.copy(catida(3, 3));
    K.v.set(4, -10, 2);
    K.ip = { nokta: v3(0, 0, 0) };
    K.duvar = { n: v3(1, 0, 0) };
    gucAyarla(55);
    const skor = puan.PUAN;
    const gorevNo = GOREV_NO;
    const b = mermiAt(gang[0]);
    kamera.kamAtlaAyarla(false);
    K.can = 3;
    hasar(7);
    assert.deepEqual(K.p.toArray(), [KULE.x + 30, 0, KULE.z + 40]);
    assert.deepEqual(K.v.toArray(), [0, 0, 0]);
    assert.equal(K.ip, null);
    assert.equal(K.duvar, null);
    assert.equal(K.can, 100);
    assert.equal(kamera.kamAtla, true, 'the camera jumps to him');
    assert.deepEqual([BANNER.metin, BANNER.alt], ['BAYILDIN', "Liman Kulesi'nin dibinde uyandın"]);
    assert.equal(DUSMAN.length, 0, 'all groups alike');
    for (const d of [...gang, soyguncu]) assert.equal(d.model.parent, null);
    assert.ok(MERMILER.includes(b), 'bullets in flight stay');
    assert.equal(puan.PUAN, skor);
    assert.equal(guc.GUC, 55);
    assert.equal(GOREV_NO, gorevNo);
    assert.ok(BAYILMA.oda && BAYILMA.gorev);
  });
});
