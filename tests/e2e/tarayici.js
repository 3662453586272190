// Shared Playwright harness: Debian's Chromium with software WebGL, a fresh profile per browser.
import { chromium } from 'playwright-core';
import { existsSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import assert from 'node:assert/strict';
import { beforeEach, afterEach } from 'node:test';

export const KOK = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const SAYFA = process.env.ZIRPA_SAYFA || join(KOK, 'build', 'zirpa.html');
export const SAYFA_URL = pathToFileURL(SAYFA).href;

const ARGUMANLAR = [
  '--no-sandbox',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--no-first-run',
  '--disable-quic',
  '--disable-sync',
];

// Pages a test opens are closed after it even when it fails half-way: a started game left running
// would eat the machine under every later test of the file. Pages opened in a file's `before` hook
// (shared by its tests) are left to the file.
let testinSayfalari = null;
beforeEach(() => {
  testinSayfalari = [];
});
afterEach(async () => {
  const acik = testinSayfalari || [];
  testinSayfalari = null;
  await Promise.all(acik.map((b) => b.close().catch(() => {})));
});

/** Has a browser context that a test made itself closed after the test, as `sayfaAc` does. */
export function testSonundaKapat(baglam) {
  if (testinSayfalari) testinSayfalari.push(baglam);
  return baglam;
}

/** Debian's Chromium with software WebGL; `ek` adds switches (the benchmarks want a few more). */
export async function tarayiciAc(ek = []) {
  if (!existsSync(SAYFA)) throw new Error('build/zirpa.html is missing: run `npm run build` first');
  const tarayici = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: [...ARGUMANLAR, ...ek],
  });
  // Files run side by side, so a page may load on a busy machine: every context a test makes
  // waits as patiently as `sayfaAc`'s own (a test may still set its own).
  const yeniBaglam = tarayici.newContext.bind(tarayici);
  tarayici.newContext = async (...a) => {
    const baglam = await yeniBaglam(...a);
    baglam.setDefaultTimeout(120000);
    return baglam;
  };
  return tarayici;
}

/**
 * Opens the game page. Options:
 *  - boyut: viewport {width, height} (default 800x450)
 *  - dokun: emulate a touch phone
 *  - elleKare: take over requestAnimationFrame so the test steps frames itself with `kare(page, t)`
 *  - url: another page address (default the built page)
 *  - hazirlik: a function run in the page before its own script (e.g. to wrap WebGL calls)
 * Console errors and page errors are collected in `page.hatalar`.
 */
export async function sayfaAc(tarayici, secenek = {}) {
  const baglam = await tarayici.newContext({
    viewport: secenek.boyut || { width: 800, height: 450 },
    hasTouch: !!secenek.dokun,
    isMobile: !!secenek.dokun,
    deviceScaleFactor: secenek.oran || 1,
  });
  testSonundaKapat(baglam);
  if (secenek.elleKare) {
    await baglam.addInitScript(() => {
      window.__kareler = [];
      window.requestAnimationFrame = (cb) => window.__kareler.push(cb);
    });
  }
  if (secenek.hazirlik) await baglam.addInitScript(secenek.hazirlik);
  // The whole city compiles its shaders on software WebGL: be patient on a busy machine.
  baglam.setDefaultTimeout(120000);
  const sayfa = await baglam.newPage();
  sayfa.hatalar = [];
  sayfa.on('console', (m) => {
    if (m.type() === 'error') sayfa.hatalar.push(m.text());
  });
  sayfa.on('pageerror', (e) => sayfa.hatalar.push(String(e)));
  await sayfa.goto(secenek.url || SAYFA_URL);
  // Polled on a timer: a page whose frames the test holds has no animation frames to poll on.
  await sayfa.waitForFunction(() => window.__zirpa !== undefined, null, { timeout: 120000, polling: 50 });
  return sayfa;
}

/** Runs the pending animation frames with timestamp t (ms); needs `elleKare`. */
export async function kare(sayfa, t) {
  await sayfa.evaluate((t) => {
    const bekleyen = window.__kareler.splice(0);
    for (const cb of bekleyen) cb(t);
  }, t);
}

/** Runs n frames spaced `aralik` ms apart starting after `t0`; returns the last timestamp. */
export async function kareler(sayfa, t0, n, aralik) {
  return sayfa.evaluate(
    ({ t0, n, aralik }) => {
      let t = t0;
      for (let i = 0; i < n; i++) {
        t += aralik;
        const bekleyen = window.__kareler.splice(0);
        for (const cb of bekleyen) cb(t);
      }
      return t;
    },
    { t0, n, aralik },
  );
}

export async function webglVar(sayfa) {
  const ad = await sayfa.evaluate(() => {
    const gl = document.getElementById('sahne').getContext('webgl2') || document.getElementById('sahne').getContext('webgl');
    const e = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return gl ? gl.getParameter(e ? e.UNMASKED_RENDERER_WEBGL : gl.RENDERER) : null;
  });
  assert.ok(ad, 'the page has no WebGL context');
  return ad;
}

/** Records every action the input calls in `window.__cagri` (the actions still run afterwards). */
export function cagrilariKaydet(sayfa) {
  return sayfa.evaluate(() => {
    window.__cagri = [];
    const E = window.__zirpa.girdi.EYLEM;
    for (const ad of Object.keys(E)) {
      if (ad === 'birinciKisiMi') continue;
      const asil = E[ad];
      E[ad] = (...a) => {
        window.__cagri.push(ad);
        return asil(...a);
      };
    }
  });
}

/** Hides or shows the page the way a minimised window does (which also lets go of the mouse). */
export async function gorunurluk(sayfa, gizli) {
  await sayfa.evaluate((gizli) => {
    if (gizli && document.pointerLockElement) document.exitPointerLock();
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => gizli });
    Object.defineProperty(document, 'visibilityState', {
      configurable: true,
      get: () => (gizli ? 'hidden' : 'visible'),
    });
    document.dispatchEvent(new Event('visibilitychange'));
  }, gizli);
}
