// City rows of the page benchmark: draw calls (shadow pass included) and triangles at the hero's
// start point and mid-swing down a street, chunked as the game runs and with the city as built
// (whole batches, separate meshes); frames per second in software rendering at the start point
// beside bare three.js pages. `npm run bench` prints them after its own rows; alone:
//   node tools/bench-sehir.js
import { build } from 'esbuild';
import { writeFileSync, mkdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { tarayiciAc, SAYFA_URL } from '../tests/e2e/tarayici.js';

const KOK = join(dirname(fileURLToPath(import.meta.url)), '..');
const FPS_SURE = Number(process.env.FPS_SURE || 15000);

/** Before the page's script: GL draw counting, the city's instanced sources as built, manual frames. */
function sayac() {
  const o = (window.__sehirOlcum = { cagri: 0, ucgen: 0, kaynaklar: [] });
  const ucgenSay = (mod, n, adet) => (mod === 4 ? (n / 3) * adet : mod === 5 || mod === 6 ? Math.max(0, n - 2) * adet : 0);
  for (const P of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
    for (const [ad, n, k] of [['drawArrays', 2, -1], ['drawElements', 1, -1], ['drawArraysInstanced', 2, 3], ['drawElementsInstanced', 1, 4]]) {
      const asil = P[ad];
      if (!asil) continue;
      P[ad] = function () {
        o.cagri++;
        o.ucgen += ucgenSay(arguments[0], arguments[n], k < 0 ? 1 : arguments[k]);
        return asil.apply(this, arguments);
      };
    }
  }
  const olay = new EventTarget();
  window.__THREE_DEVTOOLS__ = olay;
  olay.addEventListener('observe', (e) => {
    const s = e.detail;
    if (!s.isScene || o.sahne) return;
    o.sahne = s;
    const ekle = s.add;
    s.add = function (...l) {
      if (l.some((n) => n.isInstancedMesh && n.frustumCulled)) o.kesildi = true;
      if (!o.kesildi) for (const n of l) if (n.isInstancedMesh) o.kaynaklar.push(n);
      return ekle.apply(this, l);
    };
  });
  window.__kareler = [];
  window.requestAnimationFrame = (cb) => window.__kareler.push(cb);
}

/** In the page: calls and triangles of one render per view, chunked, then with the city as built. */
function gorunumler() {
  const z = window.__zirpa;
  const o = window.__sehirOlcum;
  const kam = z.kam;
  let t = performance.now();
  const kare = (n) => {
    for (let i = 0; i < n; i++) {
      t = Math.max(t, performance.now()) + 33;
      for (const cb of window.__kareler.splice(0)) cb(t);
    }
  };
  kare(3);
  document.getElementById('basla').click();
  kare(90);
  const yer = () => ({ p: kam.position.toArray(), q: kam.quaternion.toArray(), k: z.K.p.toArray() });
  const gorunum = { 'start point': yer() };
  // Mid-swing: the hero 30 m up over the street line x = 0, the camera behind and above him
  // looking 400 m down the street.
  z.K.p.set(0, 30, 260);
  z.adimlar.kameraGuncelle(0.033);
  kam.position.set(0.5, 34, 275);
  kam.lookAt(0.5, 20, -140);
  gorunum['mid-swing street'] = yer();

  const olc = () => {
    const sonuc = {};
    for (const [ad, v] of Object.entries(gorunum)) {
      z.K.p.fromArray(v.k);
      z.adimlar.kameraGuncelle(0.033);
      kam.position.fromArray(v.p);
      kam.quaternion.fromArray(v.q);
      kam.updateMatrixWorld();
      z.gokKure.position.copy(kam.position);
      z.sehir.parcaGorunurluk(1);
      z.cizer.render(z.sahne, kam);
      const c0 = o.cagri;
      const u0 = o.ucgen;
      z.cizer.render(z.sahne, kam);
      sonuc[ad] = { cagri: o.cagri - c0, ucgen: o.ucgen - u0 };
    }
    return sonuc;
  };
  const parcali = olc();
  // The city as built: whole batches and separate meshes back, chunks and merged meshes out.
  const s = z.sehir;
  const kaynaklar = o.kaynaklar.filter((m) => !m.userData.dinamik && m.count > 0);
  const ayri = [...s.CIZGILER, ...s.CIMLER, ...s.PARK_AGACLARI, ...s.REKLAMLAR.flatMap((r) => [r.yuz, r.arka, ...r.direkler])];
  const yeni = z.sahne.children.filter((m) => z.PARCALAR.includes(m) || m.userData.birlesik || m.userData.golgeParcasi);
  for (const m of yeni) z.sahne.remove(m);
  z.sahne.add(...kaynaklar, ...ayri);
  const butun = olc();
  for (const m of [...kaynaklar, ...ayri]) z.sahne.remove(m);
  z.sahne.add(...yeni);
  return { parcali, butun };
}

/** The bare pages: one lit cube; 2,943 instanced boxes on the city's grid seen from the orbit. */
async function ciplakSayfalar() {
  const bas = `import * as THREE from 'three';
    const c = new THREE.WebGLRenderer({ canvas: document.getElementById('c') });
    c.setSize(innerWidth, innerHeight, false);
    const s = new THREE.Scene(), k = new THREE.PerspectiveCamera(68, innerWidth / innerHeight, 0.3, 1000);
    s.add(new THREE.HemisphereLight());`;
  const kup = `${bas}
    const m = new THREE.Mesh(new THREE.BoxGeometry(), new THREE.MeshLambertMaterial());
    s.add(m); k.position.z = 3;
    const d = () => { m.rotation.y += 0.01; c.render(s, k); requestAnimationFrame(d); }; requestAnimationFrame(d);`;
  const kutular = `${bas}
    const m = new THREE.InstancedMesh(new THREE.BoxGeometry().translate(0, 0.5, 0), new THREE.MeshLambertMaterial(), 2943);
    const a = new THREE.Matrix4();
    for (let i = 0; i < 2943; i++) {
      const x = -1312 + (i % 42) * 64, z = -1312 + Math.floor(i / 42) % 42 * 64, h = 20 + (i * 37) % 120;
      m.setMatrixAt(i, a.makeScale(30, h, 30).setPosition(x + (i >= 1764 ? 10 : 0), 0, z));
    }
    s.add(m); s.background = new THREE.Color(0xf4a46a);
    let u = 0;
    const d = () => { u += 0.002; k.position.set(260 * Math.sin(u), 150, 260 * Math.cos(u)); k.lookAt(0, 60, 0); c.render(s, k); requestAnimationFrame(d); };
    requestAnimationFrame(d);`;
  mkdirSync(join(KOK, 'build'), { recursive: true });
  const yollar = {};
  for (const [ad, kod] of [['cube', kup], ['2,943 boxes', kutular]]) {
    const r = await build({ stdin: { contents: kod, resolveDir: KOK }, bundle: true, minify: true, format: 'iife', write: false });
    const yol = join(KOK, 'build', `bench-bare-${ad === 'cube' ? 'kup' : 'kutular'}.html`);
    writeFileSync(yol, `<!doctype html><canvas id="c" style="position:fixed;inset:0;width:100%;height:100%"></canvas><script>${r.outputFiles[0].text}</script>`);
    yollar[ad] = pathToFileURL(yol).href;
  }
  return yollar;
}

/**
 * Frames per second with real frames at 800x450. The page sees frame times 1/60 s apart, so the
 * game's quality ladder keeps the default quality while the frames are counted on the wall clock.
 */
async function fps(tarayici, url, oyun) {
  const b = await tarayici.newContext({ viewport: { width: 800, height: 450 } });
  b.setDefaultTimeout(600000);
  await b.addInitScript(() => {
    const raf = window.requestAnimationFrame.bind(window);
    const o = (window.__fps = { n: 0, t: 0 });
    window.requestAnimationFrame = (cb) =>
      raf(() => {
        o.n++;
        o.t += 1000 / 60;
        cb(o.t);
      });
  });
  const s = await b.newPage();
  await s.goto(url, { timeout: 600000 });
  if (oyun) {
    await s.waitForFunction(() => window.__zirpa !== undefined, null, { polling: 250, timeout: 600000 });
    await s.evaluate(() => document.getElementById('basla').click());
  }
  await s.waitForTimeout(4000);
  const a = await s.evaluate(() => [window.__fps.n, performance.now()]);
  await s.waitForTimeout(FPS_SURE);
  const z = await s.evaluate(() => [window.__fps.n, performance.now(), window.__zirpa ? window.__zirpa.kalite : null]);
  await b.close();
  return { fps: ((z[0] - a[0]) * 1000) / (z[1] - a[1]), kalite: z[2] };
}

/** Prints the city rows; opens its own pages in `tarayici`. */
export async function sehirSatirlari(tarayici) {
  const b = await tarayici.newContext({ viewport: { width: 1280, height: 720 } });
  b.setDefaultTimeout(600000);
  await b.addInitScript(sayac);
  const s = await b.newPage();
  await s.goto(SAYFA_URL, { timeout: 600000 });
  await s.waitForFunction(() => window.__zirpa !== undefined && window.__zirpa.sehir, null, { polling: 250, timeout: 600000 });
  const r = await s.evaluate(gorunumler);
  await b.close();
  const f = (v) => Math.round(v).toLocaleString('en');
  console.log('city draw calls and triangles per frame, shadow pass included (1280x720), chunked | as built:');
  for (const ad of Object.keys(r.parcali)) {
    const [p, t] = [r.parcali[ad], r.butun[ad]];
    console.log(
      `  ${ad.padEnd(17)} calls ${String(p.cagri).padStart(4)} | ${String(t.cagri).padStart(4)}   ` +
        `triangles ${f(p.ucgen).padStart(9)} | ${f(t.ucgen).padStart(9)}  (${(p.ucgen / t.ucgen).toFixed(2)} of as built)`,
    );
  }

  const ciplak = await ciplakSayfalar();
  const oyun = await fps(tarayici, SAYFA_URL, true);
  const satir = [`game ${oyun.fps.toFixed(2)} (quality ${oyun.kalite})`];
  for (const [ad, url] of Object.entries(ciplak)) {
    const c = await fps(tarayici, url, false);
    satir.push(`bare ${ad} ${c.fps.toFixed(2)} (game at ${(oyun.fps / c.fps).toFixed(2)} of it)`);
  }
  console.log(`software-rendered fps at the start point (800x450): ${satir.join('; ')}`);
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const tarayici = await tarayiciAc();
  try {
    await sehirSatirlari(tarayici);
  } finally {
    await tarayici.close();
  }
}
