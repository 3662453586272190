// The use key's reach: doors at street level, rings in rooms, the hint and the touch button.
import { test, describe, beforeEach, afterEach, mock } from 'node:test';
import assert from 'node:assert/strict';
import { SAYFA, sayfaYenile, dokunmatikYap } from './interiors-sayfa.js';
import { cekilisler } from './cekilis.js';

const { BINALAR, PARKLAR } = await import('../../game/city/yerlesim.js');
const { blokMerkezi } = await import('../../game/city/izgara.js');
const { K } = await import('../../game/characters/kahraman.js');
const { basladiAyarla } = await import('../../game/temel/oyunDurumu.js');
const { ICO, icAyarla } = await import('../../game/interiors/icDurum.js');
const etk = await import('../../game/interiors/etkilesim.js');
const soygun = await import('../../game/interiors/soygun.js');
const { kapiBul, noktaBul, etkilesimGuncelle, etkiles } = etk;

// Two small shops in a park, their doors 3 m apart, both facing +z: put in before the first query
// builds the building grid. Nowhere in the city do two doors stand that close.
const [pi, pj] = PARKLAR[0];
const px = blokMerkezi(pi);
const pz = blokMerkezi(pj);
const dukkan = (x, ad) => ({ x, z: pz, w: 3, d: 6, h: 8, ad, tur: 5, kapi: { x, z: pz + 3, nx: 0, nz: 1 } });
const SOL = dukkan(px - 1.5, 'Sol Dükkan');
const SAG = dukkan(px + 1.5, 'Sağ Dükkan');
BINALAR.push(SOL, SAG);

beforeEach(() => {
  mock.timers.enable({ apis: ['setTimeout'] });
  sayfaYenile();
  icAyarla(null);
  K.v.set(0, 0, 0);
});
afterEach(() => mock.timers.reset());

/** The hero at (x, y, z), the next check due at once. */
function burada(x, y, z) {
  K.p.set(x, y, z);
  etkilesimGuncelle(1);
}

const ipucu = () => (SAYFA['kapi-ipucu'].hidden ? null : SAYFA['kapi-ipucu'].textContent);
const tus = () => (SAYFA['t-gir'].hidden ? null : SAYFA['t-gir'].textContent);

test('before the start F uses nothing, even at a door', () => {
  const b = BINALAR.find((o) => o.kapi);
  burada(b.kapi.x + b.kapi.nx, 0, b.kapi.z + b.kapi.nz);
  assert.ok(ipucu().startsWith('F · Gir: '));
  assert.equal(etkiles(), false);
});

describe('doors', () => {
  const b = BINALAR.find((o) => o.kapi && o.ad === 'Apartman No: 1');
  const { x, z, nx, nz } = b.kapi;
  const durumlar = [
    // [case, metres out from the door, height, found]
    ['at the door', 0.5, 0, true],
    ['3.3 m out', 3.3, 0, true],
    ['just past 3.4 m', 3.45, 0, false],
    ['at 2.4 m up', 1, 2.4, true],
    ['at 2.5 m up', 1, 2.5, false],
    ['on the roof above it', 0, b.h, false],
  ];
  for (const [ad, u, y, var_] of durumlar) {
    test(ad, () => {
      assert.equal(kapiBul({ x: x + nx * u, y, z: z + nz * u }), var_ ? b : null);
      burada(x + nx * u, y, z + nz * u);
      assert.equal(ipucu(), var_ ? 'F · Gir: Apartman No: 1' : null);
      assert.equal(tus(), var_ ? 'Gir' : null);
    });
  }

  test('of two doors within reach, the nearer one', () => {
    assert.equal(kapiBul({ x: px - 0.2, y: 0, z: pz + 4 }), SOL);
    assert.equal(kapiBul({ x: px + 0.2, y: 0, z: pz + 4 }), SAG);
    assert.equal(kapiBul({ x: SAG.kapi.x + 3.3, y: 0, z: pz + 3 }), SAG, 'the other door is 6.3 m away');
  });

  test('the robbed building says so, on a desktop with the key and on a touch device without', async () => {
    const b2 = BINALAR.find((o) => o.kapi && o.ad === 'Süper Market · Şube 1');
    // A tip asked 100 m away, the draw landing on this market among the candidates.
    const uzak = { x: b2.x + 100, y: 0, z: b2.z };
    const adaylar = soygun.soygunAdaylari(uzak, true);
    const i = adaylar.indexOf(b2);
    assert.ok(i >= 0);
    K.p.set(uzak.x, 0, uzak.z);
    cekilisler([(i + 0.5) / adaylar.length]);
    assert.equal(soygun.soygunBaslat(true), true);
    assert.equal(soygun.SOYGUN.b, b2);

    burada(b2.kapi.x + b2.kapi.nx, 0, b2.kapi.z + b2.kapi.nz);
    assert.equal(ipucu(), 'F · Gir: Süper Market · Şube 1 (SOYGUN!)');
    await dokunmatikYap(true);
    etkilesimGuncelle(1);
    assert.equal(ipucu(), 'Gir: Süper Market · Şube 1 (SOYGUN!)');
    assert.equal(tus(), 'Gir');
    await dokunmatikYap(false);
    soygun.soygunBitir();
  });
});

describe('rings in a room', () => {
  const halka = () => ({ material: { opacity: 0.8 } });
  let cagri;
  const nokta = (x, ad) => ({ x: ICO.x + x, z: ICO.z, ad, f: () => cagri.push(ad), h: halka() });
  let N;
  beforeEach(() => {
    cagri = [];
    N = [nokta(0, 'Kahve iç (güç dolar)'), nokta(1.5, 'Çıkış'), nokta(10, 'Asansör: çatıya çık')];
    icAyarla({ b: null, t: null, W: 30, D: 20, E: [], N, sivil: [], disari: null, soygun: false });
  });

  test('the nearer ring is lit and named; equal distance keeps the earlier; 2.2 m is out of reach', () => {
    const durumlar = [
      // [x from the room centre, lit ring, hint, button]
      [0.8, 1, 'F · Çıkış', 'Çık'],
      [0.75, 0, 'F · Kahve iç (güç dolar)', 'Kullan'],
      [0.7, 0, 'F · Kahve iç (güç dolar)', 'Kullan'],
      [3.65, 1, 'F · Çıkış', 'Çık'],
      [3.75, null, null, null],
      [7.75, null, null, null],
      [7.85, 2, 'F · Asansör: çatıya çık', 'Kullan'],
    ];
    for (const [x, yanan, metin, dugme] of durumlar) {
      burada(ICO.x + x, 0, ICO.z);
      assert.equal(etk.yakinNokta, yanan === null ? null : N[yanan], `at ${x}`);
      assert.deepEqual(
        N.map((n) => n.h.material.opacity),
        N.map((_, i) => (i === yanan ? 1 : 0.55)),
        `opacities at ${x}`,
      );
      assert.equal(ipucu(), metin, `hint at ${x}`);
      assert.equal(tus(), dugme, `button at ${x}`);
    }
    const ilk = { x: 0, z: 0 };
    assert.equal(noktaBul({ x: 0, z: 2.2 }, [ilk]), null, '2.2 m is out of reach');
    assert.equal(noktaBul({ x: 0, z: 2.19 }, [ilk]), ilk);
  });

  test('the check runs every 0.12 s of play, not in between', () => {
    burada(ICO.x, 0, ICO.z);
    assert.equal(ipucu(), 'F · Kahve iç (güç dolar)');
    K.p.set(ICO.x + 10, 0, ICO.z);
    etkilesimGuncelle(0.1);
    assert.equal(ipucu(), 'F · Kahve iç (güç dolar)', 'not yet');
    etkilesimGuncelle(0.03);
    assert.equal(ipucu(), 'F · Asansör: çatıya çık');
  });

  test('F uses the lit ring, again and again, and checks again on the next frame; nothing near is no use', () => {
    basladiAyarla();
    burada(ICO.x + 0.2, 0, ICO.z);
    assert.equal(etkiles(), true);
    assert.equal(etk.etkilesimZaman, 0, 'the next frame checks again');
    etkilesimGuncelle(0.016);
    assert.equal(etkiles(), true);
    assert.deepEqual(cagri, ['Kahve iç (güç dolar)', 'Kahve iç (güç dolar)']);
    burada(ICO.x + 5, 0, ICO.z);
    assert.equal(etkiles(), false);
    assert.equal(cagri.length, 2);
  });
});

