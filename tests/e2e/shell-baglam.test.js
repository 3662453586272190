// The frame loop outlives a lost graphics context: lost while a shader program links (in the first
// frames and after the start), and lost before the renderer could use it at all.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc, webglVar } from './tarayici.js';

let tarayici;
before(async () => {
  tarayici = await tarayiciAc();
});
after(async () => {
  await tarayici.close();
});

/** Counts frames, and loses the context right after link number `window.__kayipLink`, restoring it 400 ms later. */
function linkteKayip() {
  window.__kare = 0;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) =>
    raf((t) => {
      window.__kare++;
      cb(t);
    });
  window.__link = 0;
  window.__kayipLink = 3;
  window.__kayiplar = 0;
  for (const P of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!P) continue;
    const asil = P.prototype.linkProgram;
    P.prototype.linkProgram = function (program) {
      asil.call(this, program);
      window.__link++;
      if (window.__link !== window.__kayipLink) return;
      const ext = this.getExtension('WEBGL_lose_context');
      ext.loseContext();
      window.__kayiplar++;
      setTimeout(() => ext.restoreContext(), 400);
    };
  }
}

async function kareler(sayfa, n) {
  const once = await sayfa.evaluate(() => window.__kare);
  await sayfa.waitForFunction((k) => window.__kare >= k, once + n, { polling: 50 });
}

async function yuruyor(sayfa) {
  const once = await sayfa.evaluate(() => ({ x: window.__zirpa.K.p.x, z: window.__zirpa.K.p.z }));
  await sayfa.keyboard.down('KeyW');
  await kareler(sayfa, 20);
  await sayfa.keyboard.up('KeyW');
  const sonra = await sayfa.evaluate(() => ({ x: window.__zirpa.K.p.x, z: window.__zirpa.K.p.z }));
  return Math.hypot(sonra.x - once.x, sonra.z - once.z);
}

test('a context lost at a program link, in the first frames and after the start: frames go on and the hero moves', async () => {
  const sayfa = await sayfaAc(tarayici, { hazirlik: linkteKayip });
  // The page may be ready before the restore, 400 ms after the loss: a lost context reads nothing.
  await sayfa.waitForFunction(
    () => {
      const c = document.getElementById('sahne');
      const gl = c.getContext('webgl2') || c.getContext('webgl');
      return window.__kayiplar === 1 && !gl.isContextLost();
    },
    null,
    { polling: 50 },
  );
  await webglVar(sayfa);
  // Restored, the orbit keeps running.
  await kareler(sayfa, 10);
  await sayfa.click('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi);
  await kareler(sayfa, 5);

  // A material the frame has not drawn yet: its program links in the next render and the context goes.
  await sayfa.evaluate(() => {
    const z = window.__zirpa;
    window.__kayipLink = window.__link + 1;
    const o = z.K.model.getObjectByProperty('isMesh', true);
    const yeni = o.clone();
    yeni.material = o.material.clone();
    yeni.material.defines = { ...(yeni.material.defines || {}), YENI_MALZEME: 1 };
    yeni.frustumCulled = false;
    yeni.position.copy(z.K.p);
    z.sahne.add(yeni);
  });
  await sayfa.waitForFunction(() => window.__kayiplar === 2, null, { polling: 50 });
  await kareler(sayfa, 10);
  const yol = await yuruyor(sayfa);
  assert.ok(yol > 1, `the hero moved ${yol} m on W after the restore`);
  assert.equal(await sayfa.$('#webgl-yok'), null);
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});

test('a context already lost when the renderer is made: the page waits for its restore, then starts', async () => {
  const sayfa = await sayfaAc(tarayici, {
    hazirlik: () => {
      const asil = HTMLCanvasElement.prototype.getContext;
      let kaybedildi = false;
      HTMLCanvasElement.prototype.getContext = function (tur, ...a) {
        const c = asil.call(this, tur, ...a);
        if (!kaybedildi && c && this.id === 'sahne' && /webgl/.test(tur)) {
          kaybedildi = true;
          const ext = c.getExtension('WEBGL_lose_context');
          ext.loseContext();
          setTimeout(() => ext.restoreContext(), 800);
        }
        return c;
      };
    },
  });
  await webglVar(sayfa);
  assert.equal(await sayfa.$('#webgl-yok'), null, 'no permanent "no WebGL" screen');
  await sayfa.click('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi);
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});
