// The city as the player sees it where it used to look wrong: glass roofs, the lane beside a row
// of parked cars, billboard lettering.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc, webglVar } from './tarayici.js';
import { REKLAM_YAZILARI } from '../../game/city/sokakPlani.js';

let tarayici;
let sayfa;

before(async () => {
  tarayici = await tarayiciAc();
  sayfa = await sayfaAc(tarayici, { elleKare: true });
  await webglVar(sayfa);
  // A few frames so everything is compiled; then the tests render by hand.
  await sayfa.evaluate(() => {
    window.__t = performance.now();
    for (let i = 0; i < 3; i++) for (const cb of window.__kareler.splice(0)) cb((window.__t += 33));
    /**
     * Renders with only `goster` (and the sky) drawn, the camera at `konum` looking at `hedef`
     * with a `fov`° view; returns the RGB of every pixel.
     */
    window.__ciz = (goster, konum, hedef, fov = 20) => {
      const zr = window.__zirpa;
      const kam = zr.kam;
      const gizli = [];
      zr.sahne.traverse((o) => {
        if ((o.isMesh || o.isLine || o.isSprite || o.isPoints) && o.visible && !goster.includes(o) && o !== zr.gokKure) {
          o.visible = false;
          gizli.push(o);
        }
      });
      const eskiFov = kam.fov;
      kam.fov = fov;
      kam.updateProjectionMatrix();
      kam.position.set(...konum);
      kam.lookAt(...hedef);
      kam.updateMatrixWorld();
      zr.gokKure.position.copy(kam.position);
      zr.cizer.render(zr.sahne, kam);
      const gl = zr.cizer.getContext();
      const W = gl.drawingBufferWidth;
      const H = gl.drawingBufferHeight;
      const p = new Uint8Array(W * H * 4);
      gl.readPixels(0, 0, W, H, gl.RGBA, gl.UNSIGNED_BYTE, p);
      kam.fov = eskiFov;
      kam.updateProjectionMatrix();
      for (const o of gizli) o.visible = true;
      return { W, H, p };
    };
  });
});
after(async () => {
  await tarayici.close();
});

test('a glass roof shows its tint in one plain colour, not a dark mullion bar', async () => {
  const r = await sayfa.evaluate(() => {
    const zr = window.__zirpa;
    const s = zr.sehir;
    const cam = s.cam;
    // Glass records in batch order; the tint goes by that order.
    const camlar = zr.BINALAR.filter((b) => b.cam);
    const govdeler = zr.PARCALAR.filter((p) => p.material === cam.material || p.material === s.tas.material);
    // For each tint, the top glass roof nearest the tower.
    const secilen = [0, 1, 2].map((renk) =>
      camlar
        .map((b, n) => ({ b, n }))
        .filter(({ b, n }) => b.tepe && n % 3 === renk)
        .sort((a, b) => Math.hypot(a.b.x, a.b.z) - Math.hypot(b.b.x, b.b.z))[0],
    );
    return secilen.map(({ b, n }) => {
      // From 40 m above and aside, so the sun overhead does not glare straight back.
      const konum = [b.x + 20, b.h + 40, b.z + 20];
      zr.kam.position.set(...konum);
      s.parcaGorunurluk(1);
      const { W, H, p } = window.__ciz(govdeler, konum, [b.x, b.h, b.z]);
      // The middle of the roof: a square well inside its edges.
      const renkler = [];
      for (let y = H / 2 - 10; y < H / 2 + 10; y += 2) {
        for (let x = W / 2 - 10; x < W / 2 + 10; x += 2) {
          const i = 4 * (y * W + x);
          renkler.push([p[i], p[i + 1], p[i + 2]]);
        }
      }
      const ort = [0, 1, 2].map((k) => renkler.reduce((a, c) => a + c[k], 0) / renkler.length);
      const sapma = Math.max(...renkler.map((c) => Math.max(...c.map((v, k) => Math.abs(v - ort[k])))));
      const ic = cam.instanceColor.array.slice(3 * n, 3 * n + 3);
      return { ort, sapma, renk: Array.from(ic), h: b.h, w: b.w, d: b.d };
    });
  });
  for (const { ort, sapma, renk } of r) {
    const parlak = 0.299 * ort[0] + 0.587 * ort[1] + 0.114 * ort[2];
    assert.ok(parlak > 110, `the roof reads light, not dark (${ort.map((v) => v.toFixed(0))} for tint ${renk})`);
    assert.ok(sapma < 8, `and plain: no bar or reflection across it (spread ${sapma})`);
  }
  // The three tints (white, pale blue, pale green) show in the roofs' colours.
  const [beyaz, mavi, yesil] = r.map((x) => x.ort);
  const oran = (a, b, k) => a[k] / b[k];
  assert.ok(Math.abs(oran(mavi, beyaz, 0) - 0xd8 / 0xff) < 0.06, `pale blue loses red: ${oran(mavi, beyaz, 0).toFixed(3)}`);
  assert.ok(Math.abs(oran(yesil, beyaz, 2) - 0xe8 / 0xff) < 0.06, `pale green loses blue: ${oran(yesil, beyaz, 2).toFixed(3)}`);
  assert.ok(Math.abs(oran(yesil, beyaz, 1) - 1) < 0.03 && Math.abs(oran(mavi, beyaz, 2) - 1) < 0.03);
});

test('a car driving the lane beside a parked car passes it without touching', async () => {
  const r = await sayfa.evaluate(() => {
    const zr = window.__zirpa;
    const s = zr.sehir;
    const k = zr.K.p;
    // A car parked along x near the hero's start, from the parked batch as built.
    const a = s.parkAraba.instanceMatrix.array;
    let px = 0;
    let pz = 0;
    let en = Infinity;
    for (let n = 0; n < s.parkAraba.count; n++) {
      const x = a[16 * n + 12];
      const z = a[16 * n + 14];
      const d = Math.hypot(x - k.x, z - k.z);
      if (Math.abs(a[16 * n]) < 1e-6 && d < en) [px, pz, en] = [x, z, d];
    }
    // The nearer lane: its street line lies 32 m from the block centre, on the car's side.
    const cz = -1344 + Math.floor((pz + 1344) / 64) * 64 + 32;
    const yan = Math.sign(pz - cz);
    const hat = cz + yan * (32 - 3.5);
    Object.assign(zr.TRAFIK[0], { xEks: true, yon: -yan, hat, s: px, hiz: 0 });
    s.sehirGuncelle(0);
    const sayi = s.araba.count;
    s.araba.count = s.kabin.count = 1;
    const konum = [px, 40, (pz + hat) / 2 + 1e-3];
    const hedef = [px, 0, (pz + hat) / 2];
    zr.kam.position.set(...konum);
    s.parcaGorunurluk(1);
    const park = zr.PARCALAR.filter((p) => p.material === s.parkAraba.material || p.material === s.parkKabin.material);
    const bos = window.__ciz([], konum, hedef);
    const maske = (g) => {
      const { p } = window.__ciz(g, konum, hedef);
      const m = new Uint8Array(p.length / 4);
      for (let i = 0; i < m.length; i++) {
        const f = Math.abs(p[4 * i] - bos.p[4 * i]) + Math.abs(p[4 * i + 1] - bos.p[4 * i + 1]) + Math.abs(p[4 * i + 2] - bos.p[4 * i + 2]);
        m[i] = f > 30 ? 1 : 0;
      }
      return m;
    };
    const mp = maske(park);
    const mt = maske([s.araba, s.kabin]);
    s.araba.count = s.kabin.count = sayi;
    let ortak = 0;
    let parkta = 0;
    let yolda = 0;
    for (let i = 0; i < mp.length; i++) {
      parkta += mp[i];
      yolda += mt[i];
      ortak += mp[i] & mt[i];
    }
    return { ortak, parkta, yolda, ara: Math.abs(pz - hat), en };
  });
  assert.ok(r.en < 200, `a parked car ${r.en.toFixed(0)} m from the start`);
  assert.ok(r.parkta > 500 && r.yolda > 500, `both cars on screen (${r.parkta}, ${r.yolda} px)`);
  assert.equal(r.ortak, 0, `the lane car covers ${r.ortak} px of the parked one (centres ${r.ara.toFixed(2)} m apart)`);
});

test('billboard faces keep their lettering inside the frame, the long texts shrunk to fit', async () => {
  const metinler = REKLAM_YAZILARI.map((y) => y[0]);
  const r = await sayfa.evaluate(async (metinler) => {
    await document.fonts.ready;
    await new Promise((t) => setTimeout(t, 100));
    const zr = window.__zirpa;
    const olc = document.createElement('canvas').getContext('2d');
    olc.font = '700 64px Barlow, "Arial Narrow", sans-serif';
    const sonuc = [];
    for (let satir = 0; satir < metinler.length; satir++) {
      const rek = zr.sehir.REKLAMLAR.find((x) => x.satir === satir);
      const tuval = rek.yuz.material.map.image;
      const v = tuval.getContext('2d').getImageData(0, 0, 512, 128).data;
      // Columns where the foreground (the frame's colour) shows between the frame's sides.
      const renk = (x, y) => Array.from(v.slice(4 * (y * 512 + x), 4 * (y * 512 + x) + 3));
      const on = renk(256, 6);
      const arka = renk(256, 0);
      let x0 = 512;
      let x1 = -1;
      for (let y = 16; y < 112; y++) {
        for (let x = 0; x < 512; x++) {
          if (x >= 2 && x < 14) continue;
          if (x >= 498 && x < 510) continue;
          const i = 4 * (y * 512 + x);
          const uzak = (c) => Math.abs(v[i] - c[0]) + Math.abs(v[i + 1] - c[1]) + Math.abs(v[i + 2] - c[2]);
          if (uzak(on) < uzak(arka) && uzak(on) < 120) {
            x0 = Math.min(x0, x);
            x1 = Math.max(x1, x);
          }
        }
      }
      sonuc.push({ satir, x0, x1, genis64: olc.measureText(metinler[satir]).width });
    }
    return sonuc;
  }, metinler);
  for (const { satir, x0, x1, genis64 } of r) {
    assert.ok(x0 > 14 && x1 < 498, `row ${satir}: lettering spans ${x0}..${x1}, inside the frame`);
    assert.ok(Math.abs((x0 + x1) / 2 - 256) < 8, `row ${satir}: centred`);
    assert.ok(x1 - x0 > 250, `row ${satir}: lettering found (${x0}..${x1})`);
    if (genis64 > 512) assert.ok(x1 - x0 <= 470, `row ${satir}: ${genis64.toFixed(0)} px at 64 px, shrunk to ${x1 - x0}`);
  }
  assert.equal(r.filter((x) => x.genis64 > 512).length, 2, 'two texts are wider than the canvas at 64 px');
  assert.deepEqual(sayfa.hatalar, []);
});
