// Page benchmark: size, start-up to the first completed frame (beside a bare three.js page),
// JavaScript time per idle frame, draw calls and triangles per frame (shadow pass included),
// shader programs, heap. Run with `npm run bench` after `npm run build`.
import { tarayiciAc } from '../tests/e2e/tarayici.js';
import { build } from 'esbuild';
import { statSync, writeFileSync, mkdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const KOK = join(dirname(fileURLToPath(import.meta.url)), '..');
const SAYFA = join(KOK, 'build', 'zirpa.html');
const CIPLAK = join(KOK, 'build', 'bench-bare.html');
const TUR = Number(process.env.TUR || 5);
const KARE = Number(process.env.KARE || 240);

// Counts every draw call and triangle; times every animation-frame callback. The waits below poll
// on a timer: Playwright's default polling runs on animation frames and would be timed as frames.
function olcer() {
  const o = (window.__olcum = { kareler: [], cagri: 0, ucgen: 0, ilkKare: 0, programlar: 0 });
  const ucgenSay = (mod, n, adet) => (mod === 4 ? (n / 3) * adet : mod === 5 || mod === 6 ? Math.max(0, n - 2) * adet : 0);
  for (const P of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
    const dA = P.drawArrays, dE = P.drawElements, cP = P.createProgram;
    P.drawArrays = function (m, f, n) { o.cagri++; o.ucgen += ucgenSay(m, n, 1); return dA.apply(this, arguments); };
    P.drawElements = function (m, n) { o.cagri++; o.ucgen += ucgenSay(m, n, 1); return dE.apply(this, arguments); };
    P.createProgram = function () { o.programlar++; return cP.apply(this, arguments); };
    if (P.drawArraysInstanced) {
      const dAI = P.drawArraysInstanced, dEI = P.drawElementsInstanced;
      P.drawArraysInstanced = function (m, f, n, k) { o.cagri++; o.ucgen += ucgenSay(m, n, k); return dAI.apply(this, arguments); };
      P.drawElementsInstanced = function (m, n, t, off, k) { o.cagri++; o.ucgen += ucgenSay(m, n, k); return dEI.apply(this, arguments); };
    }
  }
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) =>
    raf((t) => {
      const c0 = o.cagri, u0 = o.ucgen, b = performance.now();
      cb(t);
      const s = performance.now();
      if (!o.ilkKare) o.ilkKare = s;
      o.kareler.push({ js: s - b, cagri: o.cagri - c0, ucgen: o.ucgen - u0 });
    });
}

async function ciplakSayfa() {
  const kod = `import * as THREE from 'three';
    const c = new THREE.WebGLRenderer({ canvas: document.getElementById('c') });
    c.setSize(innerWidth, innerHeight, false);
    const s = new THREE.Scene(), k = new THREE.PerspectiveCamera(68, innerWidth / innerHeight, 0.3, 1000);
    const m = new THREE.Mesh(new THREE.BoxGeometry(), new THREE.MeshLambertMaterial());
    s.add(m, new THREE.HemisphereLight()); k.position.z = 3;
    const d = () => { m.rotation.y += 0.01; c.render(s, k); requestAnimationFrame(d); }; requestAnimationFrame(d);`;
  const r = await build({ stdin: { contents: kod, resolveDir: KOK }, bundle: true, minify: true, format: 'iife', write: false });
  mkdirSync(dirname(CIPLAK), { recursive: true });
  writeFileSync(CIPLAK, `<!doctype html><canvas id="c" style="position:fixed;inset:0;width:100%;height:100%"></canvas><script>${r.outputFiles[0].text}</script>`);
}

const ortanca = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const yuzdelik = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

async function acilis(tarayici, yol) {
  const sureler = [];
  for (let i = 0; i < TUR + 1; i++) {
    const b = await tarayici.newContext({ viewport: { width: 1280, height: 720 } });
    await b.addInitScript(olcer);
    const s = await b.newPage();
    await s.goto(pathToFileURL(yol).href);
    await s.waitForFunction(() => window.__olcum.ilkKare > 0, null, { timeout: 120000, polling: 100 });
    if (i > 0) sureler.push(await s.evaluate(() => window.__olcum.ilkKare)); // first run warms the cache
    await b.close();
  }
  return ortanca(sureler);
}

async function main() {
  await ciplakSayfa();
  const tarayici = await tarayiciAc(['--enable-precise-memory-info']);
  const boy = statSync(SAYFA).size;
  const ilk = await acilis(tarayici, SAYFA);
  const ciplak = await acilis(tarayici, CIPLAK);

  const b = await tarayici.newContext({ viewport: { width: 1280, height: 720 } });
  await b.addInitScript(olcer);
  const s = await b.newPage();
  await s.goto(pathToFileURL(SAYFA).href);
  await s.waitForFunction((n) => window.__olcum.kareler.length > n, KARE + 10, { timeout: 600000, polling: 250 });
  const r = await s.evaluate(() => ({
    kareler: window.__olcum.kareler.slice(10),
    programlar: window.__olcum.programlar,
    yigin: performance.memory ? performance.memory.usedJSHeapSize : 0,
  }));
  await b.close();
  await tarayici.close();

  const js = r.kareler.map((k) => k.js);
  const f = (x) => x.toFixed(2);
  console.log(`page size                 ${boy.toLocaleString('en')} bytes`);
  console.log(`first frame (median of ${TUR}) ${ilk.toFixed(0)} ms   (bare three.js page: ${ciplak.toFixed(0)} ms)`);
  console.log(`idle frame JS             p50 ${f(ortanca(js))} ms   p95 ${f(yuzdelik(js, 0.95))} ms   (${js.length} frames, software WebGL)`);
  console.log(`draw calls per frame      p50 ${ortanca(r.kareler.map((k) => k.cagri))}   max ${Math.max(...r.kareler.map((k) => k.cagri))}`);
  console.log(`triangles per frame       p50 ${ortanca(r.kareler.map((k) => k.ucgen)).toLocaleString('en')}`);
  console.log(`shader programs           ${r.programlar}`);
  console.log(`JS heap                   ${(r.yigin / 1048576).toFixed(1)} MiB`);
}

await main();
