// The minimap drawn on a recording 2D context that follows the canvas transform, so every mark is
// checked where it lands on the 280 px canvas: rim, turn with the camera, arrow, gang, batteries.
import { test, describe, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { Vector3 } from 'three';
import { SAYFA, kahraman, BASLANGIC, K } from './missions-kurulum.js';

const M = await import('../../game/missions/mini.js');
const { kamYawAyarla } = await import('../../game/control/kamera.js');
const { DUSMAN, dusmanTemizle } = await import('../../game/combat/dusman.js');
const { PILLER, pilYap } = await import('../../game/missions/piller.js');
const { yakinBinalar } = await import('../../game/city/sorgular.js');

/** A 2D context that records fills in canvas pixels, through save/restore/translate/rotate. */
function kayitTuvali() {
  let m = [1, 0, 0, 1, 0, 0];
  const yigin = [];
  let yol = [];
  const k = { temiz: 0, kare: [], daire: [], yol: [] };
  const uygula = (x, y) => [m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]];
  const c = {
    fillStyle: '',
    strokeStyle: '',
    lineWidth: 1,
    clearRect: () => k.temiz++,
    save: () => yigin.push(m.slice()),
    restore: () => (m = yigin.pop()),
    translate: (x, y) => (m = [m[0], m[1], m[2], m[3], m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]]),
    rotate: (t) => {
      const cs = Math.cos(t);
      const sn = Math.sin(t);
      m = [m[0] * cs + m[2] * sn, m[1] * cs + m[3] * sn, -m[0] * sn + m[2] * cs, -m[1] * sn + m[3] * cs, m[4], m[5]];
    },
    fillRect: (x, y, w, h) => k.kare.push({ renk: c.fillStyle, merkez: uygula(x + w / 2, y + h / 2), w, h }),
    beginPath: () => (yol = []),
    moveTo: (x, y) => yol.push(uygula(x, y)),
    lineTo: (x, y) => yol.push(uygula(x, y)),
    closePath: () => {},
    arc: (x, y, r) => k.daire.push({ renk: c.fillStyle, merkez: uygula(x, y), r }),
    stroke: () => {},
    fill: () => {
      if (yol.length) k.yol.push({ renk: c.fillStyle, noktalar: yol });
    },
  };
  return { c, k };
}

let T;
beforeEach(() => {
  T = kayitTuvali();
  dusmanTemizle();
  PILLER.length = 0;
  kahraman(BASLANGIC);
});

const yakin = (a, b, e = 1e-6) => Math.abs(a[0] - b[0]) < e && Math.abs(a[1] - b[1]) < e;
/** The camera's looking direction and its right hand on the ground for yaw y. */
const ileriYon = (y) => [-Math.sin(y), -Math.cos(y)];
const sagYon = (y) => [Math.cos(y), -Math.sin(y)];
const nokta = ([x, z], u) => new Vector3(K.p.x + x * u, 0, K.p.z + z * u);
const hedefDaire = () => T.k.daire.filter((d) => d.renk === '#1fd1c1');

describe('the target', () => {
  for (const yaw of [0, Math.PI / 2, Math.PI, 2]) {
    test(`camera yaw ${yaw.toFixed(2)}: ahead is up, right is right, far targets sit on the 130 px rim`, () => {
      kamYawAyarla(yaw);
      const durumlar = [
        [nokta(ileriYon(yaw), 500), [140, 10]],
        [nokta(ileriYon(yaw), 100), [140, 140 - (100 * 280) / 300]],
        [nokta(sagYon(yaw), 100), [140 + (100 * 280) / 300, 140]],
        [nokta(sagYon(yaw), -1000), [10, 140]],
      ];
      for (const [h, beklenen] of durumlar) {
        T = kayitTuvali();
        M.miniTuvaleCiz(T.c, h);
        const d = hedefDaire();
        assert.equal(d.length, 1);
        assert.equal(d[0].r, 7);
        assert.ok(yakin(d[0].merkez, beklenen), `${d[0].merkez} for ${beklenen}`);
      }
    });
  }

  test('a target 500 m off along a diagonal keeps its true direction on the rim', () => {
    kamYawAyarla(Math.PI);
    M.miniTuvaleCiz(T.c, new Vector3(K.p.x + 300, 0, K.p.z + 400));
    const [x, y] = hedefDaire()[0].merkez;
    assert.ok(Math.abs(Math.hypot(x - 140, y - 140) - 130) < 1e-6);
    // Looking +z: +z is up, and +x is to the left.
    assert.ok(Math.abs(Math.atan2(-(x - 140), -(y - 140)) - Math.atan2(300, 400)) < 1e-9);
  });

  test('no target, no disc', () => {
    M.miniTuvaleCiz(T.c, null);
    assert.equal(hedefDaire().length, 0);
    assert.equal(T.k.temiz, 1);
  });
});

describe('the hero arrow', () => {
  const ucu = () => T.k.yol.find((y) => y.renk === '#fff').noktalar[0];
  const durumlar = [
    ['facing where the camera looks', Math.PI, [140, 129]],
    ['facing the camera', 0, [140, 151]],
    ['facing the camera\'s right', Math.PI / 2, [151, 140]],
  ];
  for (const yaw of [Math.PI, 0.7]) {
    for (const [ad, fark, beklenen] of durumlar) {
      test(`${ad} (yaw ${yaw}): the tip at ${beklenen}`, () => {
        kamYawAyarla(yaw);
        K.yon = yaw + fark;
        M.miniTuvaleCiz(T.c, null);
        assert.ok(yakin(ucu(), beklenen), `${ucu()}`);
        assert.equal(T.k.yol.find((y) => y.renk === '#fff').noktalar.length, 4);
      });
    }
  }
});

describe('what else is drawn', () => {
  test('buildings from the grid within 190 m, skipped when their offset passes the canvas, at scale', () => {
    kamYawAyarla(Math.PI);
    M.miniTuvaleCiz(T.c, null);
    const binalar = T.k.kare.filter((r) => r.renk === 'rgba(160,176,191,.35)');
    const s = 280 / 300;
    const beklenen = yakinBinalar(K.p, 190).filter(
      (b) => Math.abs((b.x - K.p.x) * s) <= 280 && Math.abs((b.z - K.p.z) * s) <= 280,
    );
    assert.ok(beklenen.length > 10);
    assert.equal(binalar.length, beklenen.length);
    assert.ok(yakin([binalar[0].w, binalar[0].h], [beklenen[0].w * s, beklenen[0].d * s]));
  });

  test('active gang members only, as 5 px squares; one 400 m off lands outside the canvas', () => {
    kamYawAyarla(Math.PI);
    const uye = (dz, ek = {}) => ({ p: new Vector3(K.p.x, 50, K.p.z + dz), durum: 'devriye', can: 100, ...ek });
    DUSMAN.push(uye(30), uye(40, { durum: 'yerde' }), uye(50, { agli: true }), uye(60, { can: 0 }), uye(400));
    M.miniTuvaleCiz(T.c, null);
    const kirmizi = T.k.kare.filter((r) => r.renk === '#ff4d5e');
    assert.equal(kirmizi.length, 2);
    assert.ok(yakin(kirmizi[0].merkez, [140, 140 - 28]) && kirmizi[0].w === 5);
    const [x, y] = kirmizi[1].merkez;
    assert.ok(x < 0 || x > 280 || y < 0 || y > 280, 'clipped by the canvas');
  });

  test('batteries within the square as 4 px squares; others and players when handed in', () => {
    kamYawAyarla(Math.PI);
    PILLER.push(pilYap(new Vector3(K.p.x, 60, K.p.z + 15)), pilYap(new Vector3(K.p.x + 900, 60, K.p.z)));
    M.miniTuvaleCiz(T.c, null, [{ p: new Vector3(K.p.x, 0, K.p.z + 45) }]);
    const pil = T.k.kare.filter((r) => r.renk === '#ff7a1a');
    assert.equal(pil.length, 1);
    assert.ok(yakin(pil[0].merkez, [140, 126]) && pil[0].w === 4);
    const oyuncu = T.k.daire.filter((d) => d.renk === '#8af7ff');
    assert.equal(oyuncu.length, 1);
    assert.ok(yakin(oyuncu[0].merkez, [140, 98]) && oyuncu[0].r === 4);
  });
});

describe('cadence', () => {
  test('about ten redraws a second on the page canvas', () => {
    SAYFA.mini = { getContext: () => T.c };
    for (let i = 0; i < 60; i++) M.miniGuncelle(1 / 60, null);
    assert.ok(T.k.temiz >= 9 && T.k.temiz <= 11, `${T.k.temiz} redraws`);
  });
});
