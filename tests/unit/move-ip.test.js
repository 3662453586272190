// The rope on the real city: anchors, the cooldown, the swing, automatic releases, push and flip.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { Vector3 } from 'three';
import { KULE, BASLANGIC, kahraman, adimla, saat, saatIleri, yatayHiz } from './move-kurulum.js';
import { BINALAR } from '../../game/city/yerlesim.js';
import { kutuIcinde } from '../../game/city/sorgular.js';
import { K } from '../../game/characters/kahraman.js';
import { kostumSec } from '../../game/characters/kostumler.js';
import { TUS, ipBasili, ipBasiliAyarla } from '../../game/control/girdi.js';
import { hareket, ziplaYap } from '../../game/control/hareket.js';
import { ipTak, ipBirak, ipNoktasiBul, nisanIpNoktasiDen } from '../../game/control/ip.js';
import { icAyarla } from '../../game/interiors/icDurum.js';

const v3 = (x, y, z) => new Vector3(x, y, z);
const yakin = (a, b, e = 1e-6) => Math.abs(a - b) < e;

/** The rope as if hooked `sn` seconds ago at anchor A, slack enough that the rope step leaves him be. */
function ipte(A, sn = 1) {
  const boy = K.p.distanceTo(A) + 5;
  K.ip = { nokta: A.clone(), boy, hedef: boy, bas: saat() - sn * 1000 };
  K.yer = false;
}

// The east edge of the city: a street with nothing ahead but the open plain.
const KENAR = v3(1340, 0, KULE.z);
const DOGU = -Math.PI / 2; // view along +x

describe('the automatic anchor', () => {
  const gokKancasi = [
    ['from the street', 0, 30],
    ['at 50 m', 50, 25],
    ['at 100 m', 100, 22],
    ['at 300 m', 300, 22],
  ];
  for (const [ad, y, yukari] of gokKancasi) {
    test(`with nothing ahead, the sky hook 22 m ahead and ${yukari} m up, ${ad}`, () => {
      kahraman(v3(KENAR.x, y, KENAR.z), { yaw: DOGU });
      const a = ipNoktasiBul();
      assert.ok(yakin(a.x, KENAR.x + 22) && yakin(a.z, KENAR.z) && yakin(a.y, y + yukari), `${a.toArray()}`);
    });
  }

  test('on the tower roof every neighbour is too low: the sky hook, whichever way he looks', () => {
    for (const yaw of [0, Math.PI / 2, Math.PI, -Math.PI / 2]) {
      kahraman(v3(KULE.x, KULE.h, KULE.z), { yaw });
      const a = ipNoktasiBul();
      assert.ok(yakin(a.y, KULE.h + 22), `anchor height ${a.y}`);
      assert.ok(yakin(Math.hypot(a.x - KULE.x, a.z - KULE.z), 22));
    }
  });

  test('across the city, a building anchor is at least 10 m high, 6 m above the feet, ahead and within reach', () => {
    let bina = 0;
    for (let i = -6; i <= 6; i++) {
      for (let j = -6; j <= 6; j++) {
        for (const y of [0, 25, 60]) {
          for (const yaw of [0, 1, 2.5, 4]) {
            const p = v3(BASLANGIC.x + i * 64, y, BASLANGIC.z + j * 64);
            kahraman(p, { yaw });
            const a = ipNoktasiBul();
            const d = v3(-Math.sin(yaw), 0, -Math.cos(yaw));
            const ileri = a.clone().sub(p).dot(d);
            const gok = yakin(ileri, 22) && yakin(a.y, p.y + Math.max(22, 30 - 0.1 * p.y));
            if (gok) continue;
            bina++;
            assert.ok(a.y >= 10 && a.y >= p.y + 6, `anchor ${a.toArray()} from ${p.toArray()}`);
            assert.ok(ileri >= 6 && a.distanceTo(p) <= 70 && a.distanceTo(p) >= 8);
            assert.ok(
              BINALAR.some((b) => kutuIcinde(a, b, 1e-6)),
              `anchor ${a.toArray()} lies on a building`,
            );
          }
        }
      }
    }
    assert.ok(bina > 500, `building anchors found: ${bina}`);
  });
});

describe('the aimed anchor', () => {
  // The hero in the street beside the tower's +x face; the camera behind him looks at the face.
  const yuz = KULE.x + KULE.w / 2;
  const durumlar = [
    ['a wall hit 0.2 m out along its normal', v3(yuz + 20, 0, KULE.z), v3(yuz + 24, 3, KULE.z), v3(-1, 0.5, 0), [yuz + 0.2, 15, KULE.z]],
    ['a hit less than 3 m above the feet', v3(yuz + 20, 10, KULE.z), v3(yuz + 24, 12, KULE.z), v3(-1, 0, 0), null],
    ['a ground hit', v3(yuz + 20, 0, KULE.z), v3(yuz + 24, 3, KULE.z), v3(-1, -0.4, 0), null],
    ['a hit more than 80 m away', v3(yuz + 90, 0, KULE.z), v3(yuz + 24, 3, KULE.z), v3(-1, 0.5, 0), null],
    ['a hit less than 6 m away', v3(yuz + 1, 0, KULE.z), v3(yuz + 8, 3, KULE.z), v3(-1, 0.3, 0), null],
    ['open sky', v3(yuz + 20, 0, KULE.z), v3(yuz + 24, 3, KULE.z), v3(0, 1, 0), null],
  ];
  for (const [ad, p, o, y, beklenen] of durumlar) {
    test(ad, () => {
      kahraman(p);
      const a = nisanIpNoktasiDen(o, y.clone().normalize());
      if (!beklenen) return assert.equal(a, null);
      assert.ok(a, 'an anchor');
      assert.ok(yakin(a.x, beklenen[0]) && yakin(a.z, beklenen[2]), `${a.toArray()}`);
      assert.ok(Math.abs(a.y - beklenen[1]) < 0.5, `height ${a.y}`);
    });
  }
});

describe('attaching', () => {
  test('the rope: length and target, the lift, no longer standing or clinging', () => {
    kahraman(v3(KENAR.x, 10, KENAR.z), { yaw: DOGU, v: [5, -3, 0], yer: false });
    assert.equal(ipTak(), true);
    const N = K.ip.nokta;
    const boy = Math.hypot(22, 29); // the sky hook from 10 m up: 29 m above him
    assert.ok(yakin(K.ip.boy, boy));
    assert.ok(yakin(K.ip.hedef, Math.min(boy, N.y - 4)));
    assert.equal(K.ip.bas, saat());
    assert.equal(K.v.y, 6, 'a slow vertical speed becomes 6');
    K.ip = null;
    K.v.y = 9;
    saatIleri(1000);
    ipTak();
    assert.equal(K.v.y, 9, 'a faster one stays');
  });

  test('a re-press within 300 ms of a release hooks exactly when the cooldown ends', () => {
    kahraman(v3(KENAR.x, 40, KENAR.z), { yaw: DOGU, yer: false });
    assert.equal(ipTak(), true);
    saatIleri(100);
    ipBirak();
    const birakis = saat();
    assert.equal(ipBasili, false, 'the release lets go of the button');
    saatIleri(50);
    ipBasiliAyarla(true); // pressed again, held
    while (saat() < birakis + 299) {
      hareket(0.004);
      assert.equal(K.ip, null, `no rope ${saat() - birakis} ms after the release`);
      saatIleri(4);
    }
    saatIleri(birakis + 300 - saat());
    hareket(0.004);
    assert.ok(K.ip, 'hooked at 300 ms');
    assert.equal(K.ip.bas, birakis + 300);
  });

  test('indoors no rope hooks, and the held button hops the running hero again and again', () => {
    icAyarla({ W: 1000, D: 1000, E: [], N: [] });
    try {
      kahraman();
      assert.equal(ipTak(), false);
      TUS.add('w');
      ipBasiliAyarla(true);
      let hop = 0;
      adimla(180, 1 / 60, () => {
        assert.equal(K.ip, null);
        if (K.v.y > 11) hop++;
      });
      assert.ok(hop >= 3, `hops: ${hop}`);
    } finally {
      icAyarla(null);
    }
  });
});

describe('the swing', () => {
  test('from the start down the street: fast, off the ground, and the rope never stretches', () => {
    kahraman();
    TUS.add('w');
    ipBasiliAyarla(true);
    let enHiz = 0;
    adimla(100, 1 / 60, () => {
      if (!K.ip) return;
      enHiz = Math.max(enHiz, yatayHiz(K.v));
      assert.ok(K.p.distanceTo(K.ip.nokta) <= K.ip.boy + 1e-6);
      assert.ok(K.p.y > 0, 'the arc stays off the street');
    });
    assert.ok(enHiz > 25, `top speed ${enHiz}`);
  });

  test('a rope shorter than 8 m is let out to 8 m at once and hangs slack', () => {
    kahraman(v3(KENAR.x, 40, KENAR.z), { yer: false });
    K.ip = { nokta: v3(KENAR.x, 45, KENAR.z), boy: 5, hedef: 5, bas: saat() };
    hareket(1 / 60);
    assert.equal(K.ip.boy, 8);
  });

  const birakmalar = [
    ['the anchor more than 2 m below the feet', [3, -2.5, 0], true],
    ['the anchor 1.5 m below the feet', [6, -1.5, 0], false],
    ['within 4 m of the anchor', [2.5, 2.5, 0], true],
    ['4.5 m from the anchor', [0, 4.5, 0], false],
  ];
  for (const [ad, fark, birakir] of birakmalar) {
    test(`${ad}: ${birakir ? 'released, with the push' : 'still hanging'}`, () => {
      kahraman(v3(KENAR.x, 60, KENAR.z), { v: [20, 0, 0], yer: false });
      ipte(K.p.clone().add(v3(...fark)), 1);
      hareket(0.001);
      if (!birakir) return assert.ok(K.ip);
      assert.equal(K.ip, null);
      assert.ok(K.v.y > 4.9, 'pushed up after a long swing');
      assert.equal(K.takla, 0.6);
    });
  }
});

describe('releasing', () => {
  const durumlar = [
    ['after 0.3 s at 15 m/s: neither push nor flip', 0, 0.3, 15, 15, 0, 0],
    ['after 0.5 s at 15 m/s: +4 forward, +5 up, a flip', 0, 0.5, 15, 19, 5, 0.6],
    ['after 0.5 s at 10 m/s: the push without the flip', 0, 0.5, 10, 14, 5, 0],
    ['after 0.5 s at 3 m/s: only up', 0, 0.5, 3, 3, 5, 0],
    ['the fast costume after 0.5 s at 15 m/s: +5.2 forward', 1, 0.5, 15, 20.2, 5, 0.6],
  ];
  for (const [ad, kostum, sn, hiz, sonra, yukari, takla] of durumlar) {
    test(ad, () => {
      kahraman(v3(KENAR.x, 60, KENAR.z), { v: [hiz * 0.6, 0, hiz * 0.8], yer: false });
      kostumSec(kostum);
      ipte(v3(KENAR.x, 80, KENAR.z), sn);
      ipBasiliAyarla(true);
      ipBirak();
      assert.equal(K.ip, null);
      assert.equal(ipBasili, false);
      assert.ok(yakin(yatayHiz(K.v), sonra), `horizontal ${yatayHiz(K.v)}`);
      assert.ok(yakin(K.v.x / K.v.z, 0.75), 'the push goes along the travel');
      assert.equal(K.v.y, yukari);
      assert.equal(K.takla, takla);
    });
  }

  test('jumping off the rope releases with the push, then 9 more up', () => {
    kahraman(v3(KENAR.x, 60, KENAR.z), { v: [15, 2, 0], yer: false });
    ipte(v3(KENAR.x, 80, KENAR.z), 1);
    ziplaYap();
    assert.equal(K.ip, null);
    assert.equal(K.v.y, 2 + 5 + 9);
    assert.equal(K.v.x, 19);
  });
});
