// The seeded city in the page: the exact draws of the seeded window (three.js identifiers
// included), the batches it builds, the signs and how the facades come out on screen.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { MathUtils } from 'three';
import { tarayiciAc, SAYFA_URL, webglVar } from './tarayici.js';
import { mulberry32, TOHUM, tohumluRastgeleKur, asilRastgeleGeriKoy } from '../../game/city/tohum.js';
import { BINALAR, yerlesimKur } from '../../game/city/yerlesim.js';
import { ICTURLER, turlerVeKapilarKur } from '../../game/city/turler.js';
import { RENKLER } from '../../game/city/izgara.js';

const TUR_CEKISI_SONU = 17953;

let tarayici;
let sayfa;
let kayit;
let beklenenKayitlar;

/**
 * Runs before the page's own script: counts every value drawn while a seeded source is installed
 * as Math.random, notes what is added to the scene and at which draw, and catches the renderer.
 */
function sayacKur() {
  const k = { degerler: [], eklenen: [], kurulum: 0, donus: 0, kurZaman: 0, donusZaman: 0 };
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
        k.donusZaman = performance.now();
      } else {
        ic = f;
        tohumlu = true;
        k.kurulum += 1;
        k.kurZaman = performance.now();
      }
    },
  });
  // The city's batches, in the order the seeded window adds them to the scene: door, awning,
  // one sign batch per type, stone bodies, glass bodies. Whatever comes later is not ours.
  k.parcalar = () => {
    const e = k.eklenen.filter((x) => x.cekis >= 0);
    let n = 2;
    while (e[n].n.userData.tur !== undefined) n++;
    return {
      kapi: e[0].n,
      tente: e[1].n,
      tabelalar: e.slice(2, n).map((x) => x.n),
      tas: e[n].n,
      cam: e[n + 1].n,
      camCekis: e[n + 1].cekis,
    };
  };
  const olay = new EventTarget();
  window.__THREE_DEVTOOLS__ = olay;
  olay.addEventListener('observe', (e) => {
    const o = e.detail;
    if (o.isScene && !k.sahne) {
      k.sahne = o;
      const ekle = o.add;
      o.add = function (...nesneler) {
        for (const n of nesneler) k.eklenen.push({ n, cekis: tohumlu ? k.degerler.length : -1 });
        return ekle.apply(this, nesneler);
      };
    } else if (typeof o.render === 'function' && o.domElement) {
      k.cizer = o;
      const ciz = o.render;
      o.render = function (s, kam) {
        k.kamera = kam;
        return ciz.call(this, s, kam);
      };
    }
  });
}

async function sayilanSayfa(secenek = {}) {
  const baglam = await tarayici.newContext({ viewport: { width: 800, height: 450 } });
  await baglam.addInitScript(sayacKur);
  if (secenek.elleKare) {
    await baglam.addInitScript(() => {
      window.__kareler = [];
      window.requestAnimationFrame = (cb) => window.__kareler.push(cb);
    });
  }
  const s = await baglam.newPage();
  s.hatalar = [];
  s.on('console', (m) => m.type() === 'error' && s.hatalar.push(m.text()));
  s.on('pageerror', (e) => s.hatalar.push(String(e)));
  await s.goto(SAYFA_URL);
  await s.waitForFunction(() => window.__zirpa !== undefined);
  return s;
}

/** The identifier three.js makes from four values of the sequence. */
function kimlik(degerler, n) {
  const onceki = Math.random;
  let k = n;
  Math.random = () => degerler[k++];
  try {
    return MathUtils.generateUUID();
  } finally {
    Math.random = onceki;
  }
}

before(async () => {
  tarayici = await tarayiciAc();
  sayfa = await sayilanSayfa({ elleKare: true });
  await webglVar(sayfa);
  kayit = await sayfa.evaluate(() => {
    const k = window.__sehirSayac;
    return { degerler: k.degerler, kurulum: k.kurulum, donus: k.donus };
  });
  tohumluRastgeleKur();
  yerlesimKur();
  turlerVeKapilarKur();
  asilRastgeleGeriKoy();
  beklenenKayitlar = JSON.stringify(BINALAR);
});
after(async () => {
  await tarayici.close();
});

test('the seeded window draws the layout, the types, then four values per construction in construction order', async () => {
  assert.deepEqual(sayfa.hatalar, []);
  assert.equal(kayit.kurulum, 1, 'the seeded source is installed once');
  assert.equal(kayit.donus, 1, 'and the true source comes back once');

  // Every value is the next one of the seeded sequence.
  const g = mulberry32(TOHUM);
  const d = kayit.degerler;
  assert.deepEqual(d.slice(0, 3), [0.4829531970899552, 0.6374676111154258, 0.3480414592195302]);
  for (let n = 0; n < d.length; n++) if (d[n] !== g()) assert.fail(`value ${n + 1} is off the sequence`);

  // The constructions, read back from the objects in the scene.
  const roller = await sayfa.evaluate(() => {
    const k = window.__sehirSayac;
    const liste = [];
    const not = (rol, o) => liste.push({ rol, uuid: o.uuid });
    const { kapi, tente, tabelalar, tas, cam, camCekis } = k.parcalar();
    for (const [ad, m] of [['door', kapi], ['awning', tente]]) {
      not(`${ad} geometry`, m.geometry);
      not(`${ad} material`, m.material);
      not(`${ad} mesh`, m);
    }
    for (const m of tabelalar) {
      not(`sign ${m.userData.tur} plane`, m.geometry);
      not(`sign ${m.userData.tur} texture`, m.material.map);
      not(`sign ${m.userData.tur} material`, m.material);
      not(`sign ${m.userData.tur} mesh`, m);
    }
    not('glass texture', cam.material.map);
    not('glass material', cam.material);
    not('stone mesh', tas);
    not('glass mesh', cam);
    return {
      liste,
      camCekis,
      tabelaTurleri: tabelalar.map((m) => m.userData.tur),
      tasOnce: [tas.geometry.uuid, tas.material.uuid, tas.material.map.uuid],
    };
  });

  assert.deepEqual(roller.tabelaTurleri, ICTURLER.map((_, i) => i), 'one sign batch per type, in table order');
  assert.equal(roller.liste.length, 94);
  roller.liste.forEach(({ rol, uuid }, n) => {
    assert.equal(uuid, kimlik(d, TUR_CEKISI_SONU + 4 * n), `${rol} is construction ${n + 1} after the type draws`);
  });
  // Nothing else draws in between: the last body is added right after its own four values.
  assert.equal(roller.camCekis, TUR_CEKISI_SONU + 4 * 94);
  assert.ok(d.length >= roller.camCekis);
  // The shared box, the stone material and the window texture were made before the window.
  const tohumlu = new Set(Array.from({ length: d.length - 3 }, (_, n) => kimlik(d, n)));
  for (const u of roller.tasOnce) assert.ok(!tohumlu.has(u));
});

test('the page builds the same records as the layout rules, and the lit windows change from start to start', async () => {
  // The window pattern, read from the stone batch's colour map.
  const pencere = (s) => s.evaluate(() => window.__sehirSayac.parcalar().tas.material.map.image.toDataURL());
  assert.equal(await sayfa.evaluate(() => JSON.stringify(window.__zirpa.BINALAR)), beklenenKayitlar);
  const ilk = await pencere(sayfa);

  const ikinci = await sayilanSayfa();
  const ikinciKayitlar = await ikinci.evaluate(() => JSON.stringify(window.__zirpa.BINALAR));
  const ikinciPencere = await pencere(ikinci);
  await ikinci.context().close();
  assert.equal(ikinciKayitlar, beklenenKayitlar);
  assert.notEqual(ikinciPencere, ilk);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.ICTURLER.length), 21);
});

test('doors, awnings and signs stand at every door facing the street; bodies carry their tints', async () => {
  const kapilar = JSON.parse(beklenenKayitlar).filter((b) => b.kapi);
  const sonuc = await sayfa.evaluate(
    ({ kapilar, vurgular, renkler }) => {
      const k = window.__sehirSayac;
      const { kapi, tente, tabelalar, tas, cam } = k.parcalar();
      const hata = [];
      const m = new Float32Array(16);
      const yer = (mesh, n, ileri, y, kp) => {
        for (let i = 0; i < 16; i++) m[i] = mesh.instanceMatrix.array[16 * n + i];
        const ok =
          Math.abs(m[12] - (kp.x + kp.nx * ileri)) < 1e-3 &&
          Math.abs(m[13] - y) < 1e-6 &&
          Math.abs(m[14] - (kp.z + kp.nz * ileri)) < 1e-3 &&
          // local +z points out of the building
          Math.abs(m[8] - kp.nx) < 1e-6 &&
          Math.abs(m[10] - kp.nz) < 1e-6 &&
          Math.abs(m[5] - 1) < 1e-6;
        if (!ok) hata.push(`${mesh === kapi ? 'door' : mesh === tente ? 'awning' : 'sign'} ${n}`);
      };
      const c = tente.instanceColor.array;
      kapilar.forEach((b, n) => {
        yer(kapi, n, 0.1, 1.8, b.kapi);
        yer(tente, n, 0.8, 3.9, b.kapi);
        const v = vurgular[b.tur];
        const beklenen = [(v >> 16) & 255, (v >> 8) & 255, v & 255].map((x) => x / 255);
        for (let i = 0; i < 3; i++) if (Math.abs(c[3 * n + i] - beklenen[i]) > 1e-6) hata.push(`awning colour ${n}`);
      });
      for (const t of tabelalar) {
        const bu = kapilar.filter((b) => b.tur === t.userData.tur);
        if (t.count !== bu.length) hata.push(`sign count ${t.userData.tur}`);
        bu.forEach((b, n) => yer(t, n, 0.12, 5.2, b.kapi));
      }
      const renk = (mesh, n) => {
        const a = mesh.instanceColor.array;
        return (Math.round(a[3 * n] * 255) << 16) | (Math.round(a[3 * n + 1] * 255) << 8) | Math.round(a[3 * n + 2] * 255);
      };
      const tasRenk = Array.from({ length: tas.count }, (_, n) => renk(tas, n));
      const camRenk = Array.from({ length: cam.count }, (_, n) => renk(cam, n));
      return {
        hata: hata.slice(0, 10),
        sayilar: [kapi.count, tente.count, tabelalar.reduce((s, t) => s + t.count, 0), tas.count, cam.count],
        menzil: [kapi, tente, ...tabelalar, tas, cam].map((x) => x.userData.menzil),
        golge: [tas.castShadow, tas.receiveShadow, cam.castShadow, cam.receiveShadow],
        tasRenk,
        camRenk,
        tabelaDokusuPaylasilir: tabelalar.every((t) => t.material.map.image.width === 512),
        tasKutu: tas.geometry === cam.geometry,
        renkler,
      };
    },
    { kapilar, vurgular: ICTURLER.map((t) => t.vurgu), renkler: RENKLER },
  );
  assert.deepEqual(sonuc.hata, []);
  assert.deepEqual(sonuc.sayilar, [2527, 2527, 2527, 2943 - 384, 384]);
  assert.deepEqual(sonuc.menzil, [230, 230, ...Array(21).fill(170), undefined, undefined]);
  assert.deepEqual(sonuc.golge, [true, true, true, true]);
  assert.ok(sonuc.tasKutu, 'both bodies share the unit box');
  assert.ok(sonuc.tabelaDokusuPaylasilir);

  const kayitlar = JSON.parse(beklenenKayitlar);
  const taslar = kayitlar.filter((b) => !b.cam);
  assert.deepEqual(
    sonuc.tasRenk,
    taslar.map((b, n) => (b.kule ? 0x9fb7c9 : RENKLER[n % 9])),
  );
  assert.deepEqual(sonuc.camRenk, sonuc.camRenk.map((_, n) => [0xffffff, 0xd8f0ff, 0xe8ffe8][n % 3]));
});

test('sign lettering: dotless I in LIMAN KAHVECISI, the jeweller sign shrunk to fit', async () => {
  const sonuc = await sayfa.evaluate(async () => {
    const k = window.__sehirSayac;
    const tabela = (tur) => k.parcalar().tabelalar.find((m) => m.userData.tur === tur).material.map.image;
    await document.fonts.load('700 64px Barlow', 'LIMAN KAHVECISI ALTIN ÇARŞI KUYUMCU');
    await new Promise((r) => setTimeout(r, 50));

    /** Columns and rows where the text colour shows, inside the frame. */
    const murekkep = (tuval, on) => {
      const c = tuval.getContext('2d');
      const v = c.getImageData(0, 0, 512, 128).data;
      const hedef = [1, 3, 5].map((i) => parseInt(on.slice(i, i + 2), 16));
      let x0 = 512, x1 = -1, y0 = 128;
      for (let y = 14; y < 114; y++) {
        for (let x = 14; x < 498; x++) {
          const i = 4 * (128 * 0 + y * 512 + x);
          if (hedef.every((h, j) => Math.abs(v[i + j] - h) < 40)) {
            x0 = Math.min(x0, x);
            x1 = Math.max(x1, x);
            y0 = Math.min(y0, y);
          }
        }
      }
      return { x0, x1, y0 };
    };
    const farkli = (a, b) => {
      const va = a.getContext('2d').getImageData(0, 0, 512, 128).data;
      const vb = b.getContext('2d').getImageData(0, 0, 512, 128).data;
      let n = 0;
      for (let i = 0; i < va.length; i += 4) if (Math.abs(va[i] - vb[i]) + Math.abs(va[i + 1] - vb[i + 1]) > 60) n++;
      return n;
    };
    const yaz = (metin, t, punto) => {
      const tuval = document.createElement('canvas');
      tuval.width = 512;
      tuval.height = 128;
      const c = tuval.getContext('2d');
      c.fillStyle = t.arka;
      c.fillRect(0, 0, 512, 128);
      c.strokeStyle = t.on;
      c.lineWidth = 6;
      c.strokeRect(8, 8, 496, 112);
      c.font = `700 ${punto}px Barlow, "Arial Narrow", sans-serif`;
      c.fillStyle = t.on;
      c.textAlign = 'center';
      c.textBaseline = 'middle';
      c.fillText(metin, 256, 68);
      return tuval;
    };
    const T = window.__zirpa.ICTURLER;
    const kahve = tabela(10);
    const kuyumcu = tabela(7);
    const olc = document.createElement('canvas').getContext('2d');
    const genislik = (metin, punto) => {
      olc.font = `700 ${punto}px Barlow, "Arial Narrow", sans-serif`;
      return olc.measureText(metin).width;
    };
    const sigan = (metin) => {
      let punto = 64;
      while (genislik(metin, punto) > 470) punto -= 4;
      return punto;
    };
    return {
      noktasiz: farkli(kahve, yaz('LIMAN KAHVECISI', T[10], sigan('LIMAN KAHVECISI'))),
      noktali: farkli(kahve, yaz('LİMAN KAHVECİSİ', T[10], sigan('LIMAN KAHVECISI'))),
      kuyumcu: murekkep(kuyumcu, T[7].on),
      kuyumcu64: genislik('ALTIN ÇARŞI KUYUMCU', 64),
      kuyumcuPunto: sigan('ALTIN ÇARŞI KUYUMCU'),
      ayniKuyumcu: farkli(kuyumcu, yaz('ALTIN ÇARŞI KUYUMCU', T[7], 44)),
    };
  });
  assert.equal(sonuc.noktasiz, 0, 'the sign reads LIMAN KAHVECISI');
  assert.ok(sonuc.noktali > 0);
  assert.ok(sonuc.kuyumcu64 > 470, 'at 64 px the jeweller name would not fit');
  const { x0, x1 } = sonuc.kuyumcu;
  assert.ok(x1 - x0 <= 470 && x1 - x0 > 400, `text spans ${x0}..${x1}`);
  assert.ok(Math.abs((x0 + x1) / 2 - 256) < 6, 'centred');
  assert.equal(sonuc.kuyumcuPunto, 44);
  assert.equal(sonuc.ayniKuyumcu, 0, 'drawn at 44 px, the first step that fits');
});

/** Centres of the dark runs along a line of luminances, between indices a and b. */
function koyuOrtalar(s, a = 0, b = s.length) {
  const esik = 0.3 * Math.max(...s.slice(a, b));
  const orta = [];
  let bas = -1;
  for (let i = a; i <= b; i++) {
    const koyu = i < b && s[i] < esik;
    if (koyu && bas < 0) bas = i;
    if (!koyu && bas >= 0) {
      orta.push((bas + i - 1) / 2);
      bas = -1;
    }
  }
  return orta;
}

test('on screen a facade tile spans 12 m by 13 m and roofs show no windows', async () => {
  const goruntu = await sayfa.evaluate(() => {
    const k = window.__sehirSayac;
    for (const cb of window.__kareler.splice(0)) cb(performance.now());
    const kam = k.kamera;
    const { tas, cam } = k.parcalar();
    // Only the building bodies, so later street and roof furniture cannot get in the way.
    const gizli = [];
    k.sahne.traverse((o) => {
      if ((o.isMesh || o.isSprite || o.isLine || o.isPoints) && o.visible && o.material !== tas.material && o.material !== cam.material) {
        o.visible = false;
        gizli.push(o);
      }
    });
    const gl = k.cizer.getContext();
    const W = gl.drawingBufferWidth;
    const H = gl.drawingBufferHeight;
    const cek = (konum, hedef) => {
      kam.position.set(...konum);
      kam.lookAt(...hedef);
      kam.updateMatrixWorld();
      k.cizer.render(k.sahne, kam);
      const p = new Uint8Array(W * H * 4);
      gl.readPixels(0, 0, W, H, gl.RGBA, gl.UNSIGNED_BYTE, p);
      return (x, y) => {
        const i = 4 * ((H - 1 - y) * W + x);
        return 0.299 * p[i] + 0.587 * p[i + 1] + 0.114 * p[i + 2];
      };
    };
    // Straight down onto the tower's roof from 50 m above it, with the real window pattern.
    let px = cek([32, 260, 32.001], [32, 0, 32]);
    const cati = [];
    for (let y = H / 2 - 50; y < H / 2 + 50; y += 2) for (let x = W / 2 - 50; x < W / 2 + 50; x += 2) cati.push(px(x, y));

    // A marker pattern in place of the windows: one dark bar across and one up each tile.
    const harita = tas.material.map;
    const asil = harita.image;
    const isik = tas.material.emissiveIntensity;
    const isaret = document.createElement('canvas');
    isaret.width = 128;
    isaret.height = 256;
    const c = isaret.getContext('2d');
    c.fillStyle = '#fff';
    c.fillRect(0, 0, 128, 256);
    c.fillStyle = '#000';
    c.fillRect(60, 0, 8, 256);
    c.fillRect(0, 120, 128, 16);
    harita.image = isaret;
    harita.needsUpdate = true;
    tas.material.emissiveIntensity = 0;
    // Square on to the tower's +x face (x = 47, z 17..47) from 40 m, eye at 33 m.
    px = cek([87, 33, 32], [47, 33, 32]);
    const satir = Array.from({ length: W }, (_, x) => px(x, H / 2));
    const sutun = Array.from({ length: H }, (_, y) => px(W / 2, y));
    harita.image = asil;
    harita.needsUpdate = true;
    tas.material.emissiveIntensity = isik;
    for (const o of gizli) o.visible = true;
    return { satir, sutun, cati, fov: kam.fov, H };
  });
  const pxM = goruntu.H / 2 / (40 * Math.tan(((goruntu.fov / 2) * Math.PI) / 180));
  const araliklar = (l) => l.slice(1).map((v, i) => v - l[i]);
  // Only the bars on the face itself: the face spans 15 m either side of the screen centre.
  const yuz = koyuOrtalar(goruntu.satir, Math.ceil(400 - 15 * pxM) + 4, Math.floor(400 + 15 * pxM) - 4);
  const yatay = araliklar(yuz);
  const dikey = araliklar(koyuOrtalar(goruntu.sutun));
  assert.ok(yatay.length >= 1 && dikey.length >= 3, `bars across ${yuz}, up ${koyuOrtalar(goruntu.sutun)}`);
  for (const a of yatay) assert.ok(Math.abs(a / pxM - 12) < 0.4, `tiles ${(a / pxM).toFixed(2)} m wide`);
  for (const a of dikey) assert.ok(Math.abs(a / pxM - 13) < 0.4, `tiles ${(a / pxM).toFixed(2)} m high`);

  const ort = goruntu.cati.reduce((a, b) => a + b, 0) / goruntu.cati.length;
  const sapma = Math.sqrt(goruntu.cati.reduce((a, b) => a + (b - ort) ** 2, 0) / goruntu.cati.length);
  assert.ok(sapma < 2, `the roof is one plain colour (spread ${sapma.toFixed(2)})`);
  assert.ok(ort > 40, 'and it is lit, not a dark window');
});
