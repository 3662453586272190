// The page shell in Chromium: sky, frame step clamp, quality ladder, pause and the lost context.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc, kareler, webglVar, gorunurluk } from './tarayici.js';

let tarayici;
before(async () => {
  tarayici = await tarayiciAc();
});
after(async () => {
  await tarayici.close();
});

async function basla(sayfa) {
  await sayfa.click('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi);
}

/** Hundreds of stepped frames only test timing: skip drawing the city in software WebGL. */
async function cizimsiz(sayfa) {
  await sayfa.evaluate(() => {
    window.__zirpa.sahne.visible = false;
  });
}

test('loads with a real WebGL context and no console errors', async () => {
  const sayfa = await sayfaAc(tarayici);
  assert.match(await webglVar(sayfa), /SwiftShader|ANGLE/);
  await sayfa.waitForTimeout(500);
  assert.deepEqual(sayfa.hatalar, []);
  assert.equal(await sayfa.title(), 'Zirpa 1.5.3');
  await sayfa.context().close();
});

test('the sky is deep blue overhead, orange at the horizon band and pale gold below', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  const renkler = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const gl = z.cizer.getContext();
    const oku = (pitch, x, y, zz) => {
      z.kam.position.set(x, y, zz);
      z.kam.rotation.set(pitch, 0.7, 0, 'YXZ');
      z.kam.updateMatrixWorld();
      z.gokKure.position.copy(z.kam.position);
      z.cizer.render(z.sahne, z.kam);
      const p = new Uint8Array(4);
      gl.readPixels(gl.drawingBufferWidth >> 1, gl.drawingBufferHeight >> 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, p);
      return Array.from(p.slice(0, 3));
    };
    const ufuk = Math.asin(0.08);
    return {
      ust: oku(Math.PI / 2 - 0.01, 0, 420, 0),
      orta: oku(ufuk, 0, 420, 0),
      alt: oku(-0.08, 0, 420, 0),
      // Far from the origin the dome follows the camera and keeps its gradient.
      uzakUst: oku(Math.PI / 2 - 0.01, 2600, 420, -2600),
      uzakOrta: oku(ufuk, 2600, 420, -2600),
    };
  });
  const yakin = (gercek, beklenen, ad) => {
    const b = [(beklenen >> 16) & 255, (beklenen >> 8) & 255, beklenen & 255];
    for (let i = 0; i < 3; i++) assert.ok(Math.abs(gercek[i] - b[i]) <= 3, `${ad}: ${gercek} vs ${b}`);
  };
  yakin(renkler.ust, 0x2b3d6b, 'overhead');
  yakin(renkler.orta, 0xf08a5d, 'horizon band');
  yakin(renkler.alt, 0xffd29a, 'below the horizon');
  yakin(renkler.uzakUst, 0x2b3d6b, 'overhead far away');
  yakin(renkler.uzakOrta, 0xf08a5d, 'horizon far away');
  await sayfa.context().close();
});

test('a frame that comes a second late counts as 33 ms', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  await cizimsiz(sayfa);
  await basla(sayfa);
  // Frames 1 s apart: unclamped, three of them would close the 2.5 s measuring window.
  const t0 = await sayfa.evaluate(() => performance.now());
  let t = await kareler(sayfa, t0, 75, 1000);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.kalite), 2, '75 × 33 ms is under 2.5 s');
  t = await kareler(sayfa, t, 1, 1000);
  // The 76th closes the window at 1 / 0.033 ≈ 30.3 fps: one step down the ladder.
  assert.equal(await sayfa.evaluate(() => window.__zirpa.kalite), 1);
  await sayfa.context().close();
});

test('at 35 fps the ladder steps 2 → 1 → 0 and shadows stay on; below 32 fps they go off', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  await cizimsiz(sayfa);
  const durum = () => sayfa.evaluate(() => [window.__zirpa.kalite, window.__zirpa.golge, window.__zirpa.cizer.getPixelRatio()]);
  let t = await sayfa.evaluate(() => performance.now());
  // Before the start the window is measured but nothing changes.
  t = await kareler(sayfa, t, 100, 1000 / 35);
  assert.deepEqual(await durum(), [2, true, 1]);
  await basla(sayfa);
  const pencere = async (fps) => {
    t = await kareler(sayfa, t, Math.ceil(2.5 * fps) + 1, 1000 / fps);
    return durum();
  };
  assert.deepEqual(await pencere(35), [1, true, 1]);
  assert.deepEqual(await pencere(35), [0, true, 0.8]);
  assert.deepEqual(await pencere(35), [0, true, 0.8], '35 fps never switches the shadows off');
  assert.deepEqual(await pencere(31), [0, false, 0.8]);
  assert.deepEqual(await pencere(60), [0, false, 0.8], 'nothing steps back up');
  await sayfa.context().close();
});

test('before the start a hidden page or lost focus neither pauses nor simulates', async () => {
  const sayfa = await sayfaAc(tarayici);
  await gorunurluk(sayfa, true);
  await sayfa.evaluate(() => window.dispatchEvent(new Event('blur')));
  await gorunurluk(sayfa, false);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), false);
  assert.equal(await sayfa.isHidden('#durdu'), true);
  await sayfa.context().close();
});

test('after the start a hidden page pauses with the overlay and only a click resumes', async () => {
  const sayfa = await sayfaAc(tarayici);
  await basla(sayfa);
  await gorunurluk(sayfa, true);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), true);
  await gorunurluk(sayfa, false);
  assert.equal(await sayfa.isVisible('#durdu'), true, 'showing the page again does not resume');
  await sayfa.keyboard.press('Escape');
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), true, 'no pause key');
  await sayfa.click('#durdu');
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), false);
  assert.equal(await sayfa.isHidden('#durdu'), true);
  // Losing focus pauses on a desktop.
  await sayfa.evaluate(() => window.dispatchEvent(new Event('blur')));
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), true);
  await sayfa.context().close();
});

test('on a touch device losing focus does not pause, hiding the page does', async () => {
  const sayfa = await sayfaAc(tarayici, { dokun: true, boyut: { width: 390, height: 844 } });
  assert.equal(await sayfa.evaluate(() => document.body.classList.contains('dokunmatik')), true);
  await sayfa.tap('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi);
  await sayfa.evaluate(() => window.dispatchEvent(new Event('blur')));
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), false);
  await gorunurluk(sayfa, true);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), true);
  await sayfa.context().close();
});

test('a restored graphics context shows the banner only after the start', async () => {
  const sayfa = await sayfaAc(tarayici);
  const kaybetGeriAl = () =>
    sayfa.evaluate(async () => {
      const ext = window.__zirpa.cizer.getContext().getExtension('WEBGL_lose_context');
      const tuval = document.getElementById('sahne');
      const geldi = new Promise((r) => tuval.addEventListener('webglcontextrestored', r, { once: true }));
      ext.loseContext();
      await new Promise((r) => setTimeout(r, 50));
      ext.restoreContext();
      await geldi;
      await new Promise((r) => setTimeout(r, 50));
      const b = document.getElementById('bildirim');
      return { goster: b.classList.contains('goster'), metin: b.textContent };
    });
  assert.equal((await kaybetGeriAl()).goster, false);
  await basla(sayfa);
  const sonra = await kaybetGeriAl();
  assert.equal(sonra.goster, true);
  assert.match(sonra.metin, /EKRAN KARTI YENİLENDİ/);
  assert.match(sonra.metin, /Görüntü geri yüklendi/);
  // The scene keeps drawing afterwards.
  await sayfa.waitForTimeout(300);
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});
