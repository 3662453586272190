// The city's dressing in the page, against the seeded sequence: which value every construction
// and every explicit draw takes, from the roof props to the parked cars, where the true random
// source comes back, and that two loads dress the city identically.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { MathUtils } from 'three';
import { tarayiciAc, SAYFA_URL, webglVar } from './tarayici.js';
import { mulberry32, TOHUM } from '../../game/city/tohum.js';
import { BINALAR, PARKLAR, PARK_SET, yerlesimKur } from '../../game/city/yerlesim.js';
import { turlerVeKapilarKur } from '../../game/city/turler.js';
import { catiPlani, reklamAdaylari, sokakAgaclariPlani, parkArabalariPlani } from '../../game/city/sokakPlani.js';
import { birlesmeSirala } from '../../game/city/siralama.js';
import { arabalariCek, TRAFIK } from '../../game/city/trafik.js';
import { yayalariCek, YAYA } from '../../game/city/yayalar.js';

const TUR_CEKISI_SONU = 17953;

let tarayici;
let sayfa;
let d;

/** Before the page's script: records every value drawn while a seeded source is installed. */
function sayacKur() {
  const k = { degerler: [], kurulum: 0, donus: 0 };
  window.__sehirSayac = k;
  const asil = Math.random;
  let ic = asil;
  let tohumlu = false;
  const sayan = function () {
    const v = ic();
    if (tohumlu) k.degerler.push(v);
    return v;
  };
  Object.defineProperty(Math, 'random', {
    configurable: true,
    get: () => sayan,
    set: (f) => {
      if (f === sayan || f === asil) {
        ic = asil;
        tohumlu = false;
        k.donus += 1;
      } else {
        ic = f;
        tohumlu = true;
        k.kurulum += 1;
      }
    },
  });
  // No frames: the street life stays as built.
  window.requestAnimationFrame = () => 0;
}

async function sayilanSayfa() {
  const baglam = await tarayici.newContext({ viewport: { width: 640, height: 360 } });
  baglam.setDefaultTimeout(240000);
  await baglam.addInitScript(sayacKur);
  const s = await baglam.newPage();
  s.hatalar = [];
  s.on('console', (m) => m.type() === 'error' && s.hatalar.push(m.text()));
  s.on('pageerror', (e) => s.hatalar.push(String(e)));
  await s.goto(SAYFA_URL, { timeout: 240000 });
  await s.waitForFunction(() => window.__zirpa !== undefined, null, { timeout: 240000 });
  return s;
}

/** The identifier three.js makes from the four values starting at index n. */
function kimlik(n) {
  const onceki = Math.random;
  let k = n;
  Math.random = () => d[k++];
  try {
    return MathUtils.generateUUID();
  } finally {
    Math.random = onceki;
  }
}

/** Runs `f` with Math.random replaying the recorded values from index n; returns [result, next index]. */
function yeniden(n, f) {
  const onceki = Math.random;
  let k = n;
  Math.random = () => {
    assert.ok(k < d.length, 'ran past the seeded window');
    return d[k++];
  };
  try {
    return [f(), k];
  } finally {
    Math.random = onceki;
  }
}

before(async () => {
  tarayici = await tarayiciAc();
  sayfa = await sayilanSayfa();
  await webglVar(sayfa);
  const kayit = await sayfa.evaluate(() => window.__sehirSayac);
  d = kayit.degerler;
  assert.equal(kayit.kurulum, 1);
  assert.equal(kayit.donus, 1, 'the true source comes back once');
  const g = mulberry32(TOHUM);
  for (let n = 0; n < d.length; n++) if (d[n] !== g()) assert.fail(`value ${n + 1} is off the sequence`);
  // The records and their top marks, as the layout rules make them.
  const asil = Math.random;
  Math.random = mulberry32(TOHUM);
  try {
    yerlesimKur();
    turlerVeKapilarKur();
  } finally {
    Math.random = asil;
  }
});
after(async () => {
  await tarayici.close();
});

/** Identifiers of the dressing's objects, read from the page in construction order. */
async function kimlikler() {
  return sayfa.evaluate(() => {
    const s = window.__zirpa.sehir;
    const u = (o) => o.uuid;
    const gmm = (m) => [u(m.geometry), u(m.material), u(m)];
    return {
      cati: [u(s.korkuluk.material), u(s.korkuluk), u(s.klima.material), u(s.klima), ...gmm(s.tank), ...gmm(s.ayak)],
      kutuOrtak: s.korkuluk.geometry === s.klima.geometry,
      anten: [...gmm(s.anten), ...gmm(s.antenIsik)],
      cizgiMalz: u(s.CIZGILER[0].material),
      parkAgac: [u(s.PARK_AGACLARI[0].geometry), u(s.PARK_AGACLARI[0].material)],
      cizgiler: s.CIZGILER.flatMap((m) => [u(m.geometry), u(m)]),
      cim: [u(s.CIMLER[0].geometry), u(s.CIMLER[0].material)],
      cimler: s.CIMLER.map(u),
      parkAgaclari: s.PARK_AGACLARI.map((a) => ({ u: a.uuid, x: a.position.x, z: a.position.z, o: a.scale.x, y: a.position.y })),
      reklamlar: s.REKLAMLAR.map((r) => ({
        i: window.__zirpa.BINALAR.indexOf(r.b),
        satir: r.satir,
        u: [u(r.yuz.geometry), u(r.yuz.material.map), u(r.yuz.material), u(r.yuz), ...gmm(r.arka), ...r.direkler.flatMap(gmm)],
        yuz: r.yuz.position.toArray(),
        direk: r.direkler.map((m) => m.position.toArray()),
      })),
      agac: [u(s.agacGovde.geometry), u(s.agacTac.geometry), u(s.agacGovde.material), u(s.agacGovde), u(s.agacTac.material), u(s.agacTac)],
      trafik: [u(s.araba.geometry), u(s.kabin.geometry), u(s.araba.material), u(s.araba), u(s.kabin.material), u(s.kabin)],
      yaya: [u(s.yaya.geometry), u(s.bas.geometry), u(s.yaya.material), u(s.yaya), u(s.bas.material), u(s.bas)],
      esya: [
        u(s.kaldirim.material), u(s.kaldirim), ...gmm(s.direk), ...gmm(s.lamba),
        u(s.parkAraba.geometry), u(s.parkKabin.geometry), u(s.parkAraba.material), u(s.parkAraba), u(s.parkKabin.material), u(s.parkKabin),
      ],
      TRAFIK: window.__zirpa.TRAFIK,
      YAYA: window.__zirpa.YAYA,
    };
  });
}

/** Reads the instance translations (x, y, z) of a source batch from the page. */
async function konumlar(ad) {
  return sayfa.evaluate((ad) => {
    const m = window.__zirpa.sehir[ad];
    const a = m.instanceMatrix.array;
    const l = [];
    for (let i = 0; i < m.count; i++) l.push([a[16 * i + 12], a[16 * i + 13], a[16 * i + 14], a[16 * i], a[16 * i + 5], a[16 * i + 10]]);
    return l;
  }, ad);
}

const yakin = (a, b, e = 1e-3) => Math.abs(a - b) < e;

test('every construction and draw of the dressing takes its place in the seeded sequence, and the true source returns after the furniture', async () => {
  assert.deepEqual(sayfa.hatalar, []);
  const k = await kimlikler();
  let n = TUR_CEKISI_SONU + 4 * 94; // after the doors, signs and bodies
  const sirayla = (liste, ad) => {
    liste.forEach((u, i) => assert.equal(u, kimlik(n + 4 * i), `${ad}: construction ${i + 1}`));
    n += 4 * liste.length;
  };

  // Step 1: ten constructions, the 95th to the 104th after the type draws; the railings and units
  // use the shared box. Then the roof draws, record by record, up to the 67,235th value.
  sirayla(k.cati, 'roof batches');
  assert.ok(k.kutuOrtak);
  assert.equal(n, TUR_CEKISI_SONU + 416);
  const [plan, catiSonu] = yeniden(n, () => catiPlani(BINALAR));
  assert.equal(catiSonu, 67235);
  n = catiSonu;
  for (const [ad, liste] of [['korkuluk', plan.korkuluk], ['klima', plan.klima], ['ayak', plan.ayak]]) {
    const sayfada = await konumlar(ad);
    assert.equal(sayfada.length, liste.length, ad);
    sayfada.forEach((p, i) => {
      const b = liste[i].length === 3 ? [...liste[i], 1, 1, 1] : liste[i];
      assert.ok(yakin(p[0], b[0]) && yakin(p[1], b[1]) && yakin(p[2], b[2]) && yakin(p[3], b[3]) && yakin(p[4], b[4]) && yakin(p[5], b[5]), `${ad} ${i}`);
    });
  }
  const tanklar = await konumlar('tank');
  assert.equal(tanklar.length, plan.tank.length);
  tanklar.forEach((p, i) => assert.ok(plan.tank[i].every((v, j) => yakin(p[j], v)), `tank ${i}`));

  // Step 2, step 3 with the park trees' shape, step 4.
  sirayla(k.anten, 'antenna and light');
  sirayla([k.cizgiMalz, ...k.parkAgac, ...k.cizgiler], 'street lines');
  assert.equal(k.cizgiler.length, 4 * 43);
  sirayla(k.cim, 'lawn');
  assert.equal(k.cimler.length, PARKLAR.length);
  let agac = 0;
  PARKLAR.forEach(([i, j], p) => {
    assert.equal(k.cimler[p], kimlik(n), `lawn ${p}`);
    n += 4;
    for (let t = 0; t < 6; t++, agac++) {
      const a = k.parkAgaclari[agac];
      assert.equal(a.u, kimlik(n), `park ${p} tree ${t}`);
      n += 4;
      const cx = -1344 + i * 64 + 32;
      const cz = -1344 + j * 64 + 32;
      assert.ok(yakin(a.o, 0.8 + d[n] * 0.5, 1e-9) && yakin(a.x, cx - 18 + d[n + 1] * 36, 1e-9) && yakin(a.z, cz - 18 + d[n + 2] * 36, 1e-9));
      assert.equal(a.y, 4);
      n += 3;
    }
  });
  assert.equal(n, 71509, 'the park trees end with the 71,509th value');

  // Step 5: the shuffle from the 71,510th value, then 13 constructions per billboard.
  const adaylar = reklamAdaylari(BINALAR);
  assert.equal(adaylar.length, 436);
  const [karisik, karistirmaSonu] = yeniden(n, () => birlesmeSirala(adaylar, () => Math.random() - 0.5));
  n = karistirmaSonu;
  assert.equal(k.reklamlar.length, 70);
  k.reklamlar.forEach((r, i) => {
    const b = karisik[i];
    assert.equal(r.i, BINALAR.indexOf(b), `billboard ${i} stands on the ${i + 1}th shuffled candidate`);
    assert.equal(r.satir, i % 5);
    sirayla(r.u, `billboard ${i}`);
    const ayni = (p, q) => p.every((v, j) => yakin(v, q[j], 1e-9));
    assert.ok(ayni(r.yuz, [b.x, b.h + 5.5, b.z + b.d / 2 - 2]), `billboard ${i} face`);
    [-6, 6].forEach((dx, j) => assert.ok(ayni(r.direk[j], [b.x + dx, b.h + 2.75, b.z + b.d / 2 - 2.2]), `billboard ${i} post ${j}`));
  });

  // Step 6: six constructions, then the trees' draws.
  sirayla(k.agac, 'sidewalk trees');
  const [agaclar, agacSonu] = yeniden(n, sokakAgaclariPlani);
  n = agacSonu;
  const tac = await konumlar('agacTac');
  assert.equal(tac.length, agaclar.length);
  tac.forEach((p, i) => assert.ok(yakin(p[0], agaclar[i][0]) && yakin(p[2], agaclar[i][1]) && yakin(p[3], agaclar[i][2], 1e-5), `tree ${i}`));

  // Step 7: cars, then walkers, each batch's constructions before its draws.
  sirayla(k.trafik, 'traffic');
  [, n] = yeniden(n, arabalariCek);
  assert.deepEqual(k.TRAFIK, JSON.parse(JSON.stringify(TRAFIK)));
  sirayla(k.yaya, 'walkers');
  [, n] = yeniden(n, yayalariCek);
  assert.deepEqual(k.YAYA, JSON.parse(JSON.stringify(YAYA)));

  // Step 8: fourteen constructions, then the parking tries; the seeded window ends right there.
  sirayla(k.esya, 'street furniture');
  const [parktakiler, son] = yeniden(n, () => parkArabalariPlani(PARK_SET));
  assert.equal(son, d.length, 'nothing draws from the seeded source after the parked cars');
  const park = await konumlar('parkAraba');
  assert.equal(park.length, parktakiler.length);
  park.forEach((p, i) => assert.ok(yakin(p[0], parktakiler[i][0]) && yakin(p[2], parktakiler[i][1]), `parked car ${i}`));
});

test('two loads dress the city identically, billboards and street life included', async () => {
  const ozet = (s) =>
    s.evaluate(async () => {
      await document.fonts.ready;
      await new Promise((r) => setTimeout(r, 100));
      const z = window.__zirpa;
      const s = z.sehir;
      let h = 2166136261;
      const kat = (dizi) => {
        const b = new Uint8Array(dizi.buffer, dizi.byteOffset, dizi.byteLength);
        for (let i = 0; i < b.length; i++) h = Math.imul(h ^ b[i], 16777619);
      };
      for (const ad of ['korkuluk', 'klima', 'tank', 'ayak', 'agacGovde', 'agacTac', 'kaldirim', 'direk', 'lamba', 'parkAraba']) {
        const m = s[ad];
        kat(m.instanceMatrix.array.subarray(0, 16 * m.count));
        if (m.instanceColor) kat(m.instanceColor.array.subarray(0, 3 * m.count));
      }
      kat(new Float64Array(s.PARK_AGACLARI.flatMap((a) => [a.position.x, a.position.z, a.scale.x])));
      return {
        h,
        reklam: s.REKLAMLAR.map((r) => [z.BINALAR.indexOf(r.b), r.satir, r.yuz.material.map.image.toDataURL()]),
        hayat: JSON.stringify([z.TRAFIK, z.YAYA]),
        parca: z.PARCALAR.length,
      };
    });
  const ilk = await ozet(sayfa);
  const ikinciSayfa = await sayilanSayfa();
  const ikinci = await ozet(ikinciSayfa);
  await ikinciSayfa.context().close();
  assert.equal(ikinci.h, ilk.h);
  assert.deepEqual(ikinci.reklam, ilk.reklam);
  assert.equal(ikinci.hayat, ilk.hayat);
  assert.equal(ikinci.parca, ilk.parca);
  assert.equal(new Set(ilk.reklam.map((r) => r[2])).size, 5, 'five different faces');
});
