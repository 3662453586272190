// Webs against the real city: the segment cast, the crosshair target, the throw and its cooldown,
// the flight, the splats and their cap, and cocoons pinned to a wall or laid flat.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { BANNER, BINALAR, K, DUSMAN, vurusDurum, gorevDurum, uye, sifirla, v3, DT, SOKAK, kameraYap } from './combat-strike-kurulum.js';

const puan = await import('../../game/temel/puan.js');
const { binaCarpma } = await import('../../game/combat/carpma.js');
const ag = await import('../../game/combat/ag.js');
const { yakinBinalar, kutuIcinde } = await import('../../game/city/sorgular.js');
const { agAt, agGuncelle, aglaBagla, agIzi, nisanHedef, AGLAR, IZLER } = ag;

beforeEach(() => {
  sifirla();
  // No throw pending, no cooldown.
  while (AGLAR.length) agGuncelle(1);
  agGuncelle(1);
  IZLER.length = 0;
});

const yakin = (a, b, e = 1e-9) => Math.abs(a - b) < e;
const bosMu = (p) => yakinBinalar(p, 1).every((b) => !kutuIcinde(p, b, 0.5));

/**
 * A tall building whose +x face looks onto 14 m of open ground, with the street point `uzak` metres in
 * front of the face's middle: the face is what a cast toward -x from there meets first.
 */
function duvarOnu(uzak) {
  for (const b of BINALAR) {
    if (b.h < 12 || b.kule) continue;
    const yuz = b.x + b.w / 2;
    const p = v3(yuz + uzak, 0, b.z);
    let acik = true;
    for (let x = yuz + 0.6; x <= yuz + 14; x += 0.5) if (!bosMu(v3(x, 1.2, b.z))) acik = false;
    if (acik) return { b, yuz, p };
  }
  throw new Error('no open wall found');
}

test('the segment cast: the ground, a roof, a wall on the side of least depth, or nothing', () => {
  const { b, yuz } = duvarOnu(4);
  const satirlar = [
    // from, to, point, normal
    [v3(SOKAK.x, 5, SOKAK.z), v3(SOKAK.x, -5, SOKAK.z), [SOKAK.x, 0.02, SOKAK.z], [0, 1, 0]],
    [v3(b.x, b.h + 5, b.z), v3(b.x, b.h - 5, b.z), [b.x, b.h + 0.02, b.z], [0, 1, 0]],
    [v3(yuz + 3, 4, b.z), v3(yuz - 3, 4, b.z), [yuz, 4, b.z], [1, 0, 0]],
    [v3(SOKAK.x, 5, SOKAK.z), v3(SOKAK.x, 95, SOKAK.z), null, null],
  ];
  for (const [a, bb, nokta, normal] of satirlar) {
    const c = binaCarpma(a, bb);
    if (!nokta) {
      assert.equal(c, null);
      continue;
    }
    assert.ok(c, `a hit from ${a.toArray()}`);
    c.nokta.toArray().forEach((v, i) => assert.ok(yakin(v, nokta[i], 1e-6), `point ${c.nokta.toArray()} vs ${nokta}`));
    assert.deepEqual(c.normal.toArray(), normal);
  }
});

test('the crosshair target: the nearest member in the widening cone, unless a wall stands first', () => {
  const goz = v3(SOKAK.x, 1.2, SOKAK.z);
  const kam = kameraYap(goz, v3(SOKAK.x, 1.2, SOKAK.z + 100));
  const satirlar = [
    // members (offset along +z, sideways, state), range, index of the one named or -1
    [[[20, 0]], 90, 0],
    [[[20, 2.1]], 90, 0],
    [[[20, 2.3]], 90, -1],
    [[[60, 3.3]], 90, 0],
    [[[60, 3.5]], 90, -1],
    [[[1.5, 0]], 90, -1],
    [[[50, 0]], 40, -1],
    [[[30, 0], [12, 1], [20, 0]], 90, 1],
    [[[12, 0, 'agli'], [20, 0]], 90, 1],
    [[[12, 0, 'yerde'], [25, 0, 'sil']], 90, -1],
  ];
  for (const [uyeler, menzil, beklenen] of satirlar) {
    DUSMAN.length = 0;
    const kayitlar = uyeler.map(([z, x, durum]) => {
      const d = uye(v3(SOKAK.x + x, 0, SOKAK.z + z));
      if (durum === 'agli') d.agli = true;
      if (durum === 'yerde') d.durum = 'yerde';
      if (durum === 'sil') d.sil = true;
      return d;
    });
    const h = nisanHedef(menzil, kam);
    const satir = JSON.stringify(uyeler);
    if (beklenen < 0) {
      assert.equal(h.dus, null, satir);
      continue;
    }
    const d = kayitlar[beklenen];
    assert.equal(h.dus, d, satir);
    assert.deepEqual(h.nokta.toArray(), [d.p.x, 1.2, d.p.z]);
  }

  // Nothing named: the building hit, or the end of the range in the open.
  DUSMAN.length = 0;
  const { b, yuz } = duvarOnu(4);
  const duvaraKam = kameraYap(v3(yuz + 10, 3, b.z), v3(yuz - 10, 3, b.z));
  const arkada = uye(v3(yuz - 2, 1.8, b.z));
  let h = nisanHedef(90, duvaraKam);
  assert.equal(h.dus, null, 'a member behind the wall is not picked');
  assert.ok(yakin(h.nokta.x, yuz, 1e-6));
  arkada.p.set(yuz + 3, 1.8, b.z);
  assert.equal(nisanHedef(90, duvaraKam).dus, arkada, 'in front of the wall it is');
  h = nisanHedef(60, kameraYap(v3(SOKAK.x, 2, SOKAK.z), v3(SOKAK.x, 100, SOKAK.z)));
  assert.deepEqual(h.nokta.toArray().map(Math.round), [SOKAK.x, 62, SOKAK.z].map(Math.round));
  assert.equal(nisanHedef(60, null), null, 'no camera, no target');
});

test('throws less than 0.35 s apart make one web; each leaves the hand at 75 m/s and turns the hero', () => {
  const kam = kameraYap(v3(SOKAK.x, 3, SOKAK.z - 6), v3(SOKAK.x + 60, 80, SOKAK.z));
  agAt(kam);
  agGuncelle(0.2);
  agAt(kam);
  assert.equal(AGLAR.length, 1, 'the second press is inside the cooldown');
  const w = AGLAR[0];
  assert.ok(yakin(w.v.length(), 75, 1e-6));
  assert.ok(yakin(K.yon, Math.atan2(w.v.x, w.v.z)), 'the hero faces the throw');
  agGuncelle(0.16);
  agAt(kam);
  assert.equal(AGLAR.length, 2, 'after 0.35 s the next throw goes');
});

test('a web at open sky flies 90 m in 1.2 s and vanishes without a splat', () => {
  const kam = kameraYap(v3(SOKAK.x, 2, SOKAK.z), v3(SOKAK.x, 200, SOKAK.z + 0.001));
  agAt(kam);
  const w = AGLAR[0];
  const bas = w.p.clone();
  let adim = 0;
  let yol = 0;
  while (AGLAR.length) {
    agGuncelle(DT);
    yol = Math.max(yol, w.p.distanceTo(bas));
    adim++;
  }
  assert.ok(Math.abs(adim - 72) <= 1, `gone after ${adim} frames`);
  assert.ok(yol > 89 && yol < 91, `flew ${yol} m`);
  assert.equal(IZLER.length, 0);
  assert.equal(w.m.parent, null);
});

test('a web that meets the ground or a roof leaves a 3.2 m splat, a wall 2.6 m', () => {
  const { b, yuz } = duvarOnu(4);
  const satirlar = [
    [kameraYap(v3(SOKAK.x, 6, SOKAK.z), v3(SOKAK.x + 10, 0, SOKAK.z + 10)), 3.2, [0, 1, 0]],
    [kameraYap(v3(b.x - 4, b.h + 8, b.z), v3(b.x, b.h, b.z)), 3.2, [0, 1, 0]],
    [kameraYap(v3(yuz + 12, 6, b.z), v3(yuz, 6, b.z)), 2.6, [1, 0, 0]],
  ];
  for (const [kam, boy, normal] of satirlar) {
    IZLER.length = 0;
    agGuncelle(1);
    K.p.copy(kam.position).y -= 3;
    agAt(kam);
    for (let i = 0; i < 80 && AGLAR.length; i++) agGuncelle(DT);
    assert.equal(IZLER.length, 1, `a splat for ${normal}`);
    const iz = IZLER[0];
    assert.equal(iz.geometry.parameters.width, boy);
    const yuzey = v3(0, 0, 1).applyQuaternion(iz.quaternion);
    yuzey.toArray().forEach((v, i) => assert.ok(yakin(v, normal[i], 1e-3), `faces ${yuzey.toArray()}`));
  }
});

test('the 41st splat removes the first; all share one material', () => {
  const ilk = agIzi(v3(0, 0.02, 0), v3(0, 1, 0));
  for (let i = 1; i < 40; i++) agIzi(v3(i, 0.02, 0), v3(0, 1, 0));
  assert.equal(IZLER.length, 40);
  assert.equal(IZLER[0], ilk);
  assert.equal(ilk.geometry.parameters.width, 3, 'side 3 when not given');
  const son = agIzi(v3(50, 0.02, 0), v3(0, 1, 0), 2.6);
  assert.equal(IZLER.length, 40);
  assert.ok(!IZLER.includes(ilk));
  assert.equal(IZLER.at(-1), son);
  assert.equal(new Set(IZLER.map((m) => m.material)).size, 1);
});

test('a wall up to 4.5 m behind pins the member upright 0.45 m out; farther behind, it lies flat', () => {
  const satirlar = [
    // metres in front of the wall, stuck
    [3.9, true],
    [4, true],
    [4.3, true],
    [4.45, true],
    [4.6, false],
    [5, false],
  ];
  for (const [uzak, duvarda] of satirlar) {
    sifirla();
    IZLER.length = 0;
    const { yuz, p } = duvarOnu(uzak);
    const d = uye(p, { b: { x: p.x + 100, z: p.z, w: 4, d: 4, h: 0 } });
    const p0 = puan.PUAN;
    const yeni = aglaBagla(d, v3(-1, -0.1, 0).normalize());
    const satir = `${uzak} m from the wall`;
    assert.equal(yeni, duvarda, satir);
    assert.equal(d.agli, true);
    assert.equal(d.durum, 'agli');
    assert.equal(d.agSure, 18);
    assert.equal(d.v.length(), 0);
    assert.equal(d.model.children.length, 1, 'a cocoon on the model');
    const koza = d.model.children[0];
    assert.deepEqual([koza.position.y, ...koza.scale.toArray()], [1.15, 1, 1.9, 0.9]);
    assert.equal(gorevDurum.gorevVeri.agla, 1);
    const olay = gorevDurum.olaylariAl();
    assert.deepEqual(olay.map((o) => [o.tur, o.d]), [['dusman', d]]);
    assert.equal(vurusDurum.GUC, 12);
    if (duvarda) {
      assert.ok(yakin(d.p.x, yuz + 0.45), satir);
      assert.equal(d.p.y, 0.4, 'on the street it hangs 0.4 m up');
      assert.ok(yakin(d.yon, Math.PI / 2), 'facing out of the wall');
      assert.deepEqual(d.model.rotation.toArray().slice(0, 3), [0, d.yon, 0]);
      assert.deepEqual(d.model.position.toArray(), d.p.toArray());
      assert.equal(puan.PUAN - p0, 180);
      assert.deepEqual([BANNER.baslik, BANNER.alt], ['DUVARA YAPIŞTI', '+180']);
      assert.equal(gorevDurum.gorevVeri.duvar, 1);
      assert.equal(IZLER.length, 1);
      assert.equal(IZLER[0].geometry.parameters.width, 3.4);
      assert.deepEqual(IZLER[0].position.toArray().map((v) => +v.toFixed(6)), [yuz + 0.05, 1.6, p.z].map((v) => +v.toFixed(6)));
    } else {
      assert.deepEqual(d.p.toArray(), p.toArray(), 'it stays where it was hit');
      assert.ok(yakin(d.model.rotation.x, -Math.PI / 2 + 0.05));
      assert.ok(yakin(d.model.position.y, 0.45), 'raised 0.45 m');
      assert.equal(puan.PUAN - p0, 120);
      assert.deepEqual([BANNER.baslik, BANNER.alt], ['AĞA YAKALANDI', '+120']);
      assert.equal(gorevDurum.gorevVeri.duvar, undefined);
      assert.equal(IZLER[0].geometry.parameters.width, 3);
      assert.ok(yakin(IZLER[0].position.y, 0.08), 'the splat lies under it');
    }
  }
});

test('pinned above its own floor, a member hangs at least 0.4 m over it; a web from straight above lays it flat', () => {
  const { yuz, p } = duvarOnu(3);
  // The member's floor record reaches the wall: a 2 m floor under the new place.
  const d = uye(p, { b: { x: yuz + 5, z: p.z, w: 10, d: 10, h: 2 } });
  assert.equal(aglaBagla(d, v3(-1, 0, 0)), true);
  assert.equal(d.p.y, 2.4);
  const ustten = uye(v3(p.x, 0, p.z + 3));
  assert.equal(aglaBagla(ustten, v3(0, -1, 0)), false);
});

test('a web in flight wraps the first active member it passes; a member behind the wall is never reached', () => {
  const { b, yuz, p } = duvarOnu(3.9);
  const kam = kameraYap(v3(yuz + 13, 2.6, b.z), v3(yuz, 1.2, b.z));
  K.p.set(yuz + 12, 0, b.z);
  const agli = uye(v3(yuz + 8, 0, b.z));
  agli.agli = true;
  const d = uye(p.clone());
  const arkada = uye(v3(yuz - 2, 0, b.z));
  agAt(kam);
  for (let i = 0; i < 60 && AGLAR.length; i++) agGuncelle(DT);
  assert.equal(AGLAR.length, 0);
  assert.equal(d.agli, true);
  assert.ok(yakin(d.p.x, yuz + 0.45), 'the wall behind it along the throw takes it');
  assert.equal(arkada.agli, undefined);
});
