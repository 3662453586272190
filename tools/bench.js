// Page benchmark, one run: page size; start-up to the first completed frame beside a bare three.js
// page that builds 2,943 instanced boxes (warm, median, the two pages taking turns) and where the
// game's start-up time goes; draw calls and triangles (shadow pass included, counted by wrapping
// the WebGL draw calls) at the start point, mid-swing and with 0, 5 and 20 gang members in view;
// JavaScript per game frame (all updates plus render submission) at the idle orbit, on the empty
// street and in a fight with 20 members; shader programs after the first frame and after minutes of
// scripted play; heap, geometries and textures after two, five and twenty minutes of it. Beside the
// start-up, the city alone (the page cut after the city) and, in the frames-per-second part, the
// start point with every mesh in plain grey: what this city costs whatever else the game does.
//   npm run bench [-- options]      (after npm run build; ZIRPA_SAYFA is honoured)
//     --tur N        start-up loads of each page after a warm-up load (5)
//     --kare N       frames per JavaScript row (240)
//     --dakika M     minutes of scripted play (20): programs are read at M/2, memory at M/10, M/4 and M
//     --yalniz A,B   only these parts: acilis, cizim, js, fps, kalite, oyun
//     --saniye S     seconds counted per frames-per-second row (10)
//     --ayrinti      name what uses each program added during play
//     --onceki F     also time the start-up of another build F (a page file) in the same rounds
// Every figure is printed with the machine's load average at the time: times on a busy machine
// are on the high side and noisy; counts (draw calls, programs, geometries) are not.
import { tarayiciAc, sayfaAc, SAYFA } from '../tests/e2e/tarayici.js';
import { benchSayfasi } from './bench-sayfa.js';
import { sayfaYap } from './build-page.js';
import { build } from 'esbuild';
import { statSync, writeFileSync, mkdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { loadavg } from 'node:os';
import { parseArgs } from 'node:util';
import { fileURLToPath, pathToFileURL } from 'node:url';

const KOK = join(dirname(fileURLToPath(import.meta.url)), '..');
const CIPLAK = join(dirname(SAYFA), 'bench-bare.html');
// The game's page with its start-up cut after the city (tools/bench-sehir-girisi.js).
const SEHIR = join(dirname(SAYFA), 'bench-city-only.html');
const { values: SEC } = parseArgs({
  options: {
    tur: { type: 'string', default: '5' },
    kare: { type: 'string', default: '240' },
    dakika: { type: 'string', default: '20' },
    yalniz: { type: 'string', default: 'acilis,cizim,js,fps,kalite,oyun' },
    saniye: { type: 'string', default: '10' },
    ayrinti: { type: 'boolean', default: false },
    onceki: { type: 'string' },
  },
});
const TUR = Number(SEC.tur);
const KARE = Number(SEC.kare);
const DAKIKA = Number(SEC.dakika);
const PARCALAR = new Set(SEC.yalniz.split(','));

const yuk = () => `load ${loadavg()[0].toFixed(1)}`;
const ortanca = (a) => {
  const s = [...a].sort((x, y) => x - y);
  return s[Math.floor(s.length / 2)];
};
const yuzdelik = (a, p) => {
  const s = [...a].sort((x, y) => x - y);
  return s[Math.min(s.length - 1, Math.floor(s.length * p))];
};
const ms = (x) => x.toFixed(0).padStart(6) + ' ms';
const satir = (ad, deger) => console.log(`${ad.padEnd(44)} ${deger}`);

// The bare page: the renderer, one Lambert material and 2,943 instanced boxes (one per building
// record), drawn on every animation frame.
async function ciplakSayfa() {
  const kod = `import * as THREE from 'three';
    const c = new THREE.WebGLRenderer({ canvas: document.getElementById('c') });
    c.setSize(innerWidth, innerHeight, false);
    const s = new THREE.Scene(), k = new THREE.PerspectiveCamera(68, innerWidth / innerHeight, 0.3, 3000);
    const n = 2943, m = new THREE.InstancedMesh(new THREE.BoxGeometry(), new THREE.MeshLambertMaterial(), n);
    const o = new THREE.Object3D();
    for (let i = 0; i < n; i++) {
      o.position.set((i % 55) * 48 - 1300, 0, Math.floor(i / 55) * 48 - 1300);
      o.scale.set(30, 20 + (i * 37) % 150, 30);
      o.position.y = o.scale.y / 2;
      o.updateMatrix();
      m.setMatrixAt(i, o.matrix);
    }
    s.add(m, new THREE.HemisphereLight(0xffffff, 0x444444, 1));
    k.position.set(260, 150, 260); k.lookAt(0, 60, 0);
    const d = () => { m.rotation.y += 0.001; c.render(s, k); requestAnimationFrame(d); }; requestAnimationFrame(d);`;
  const r = await build({ stdin: { contents: kod, resolveDir: KOK }, bundle: true, minify: true, format: 'iife', write: false });
  mkdirSync(dirname(CIPLAK), { recursive: true });
  writeFileSync(
    CIPLAK,
    `<!doctype html><canvas id="c" style="position:fixed;inset:0;width:100%;height:100%"></canvas><script>${r.outputFiles[0].text}</script>`,
  );
}

// ---------------------------------------------------------------- start-up

async function acilisBir(tarayici, yol) {
  const b = await tarayici.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    await b.addInitScript(benchSayfasi);
    const s = await b.newPage();
    await s.goto(pathToFileURL(yol).href, { waitUntil: 'commit', timeout: 600000 });
    await s.waitForFunction(() => window.__bench.ilkKare > 0, null, { timeout: 600000, polling: 100 });
    return await s.evaluate(() => {
      // The first paint with content: on the game's page, its start screen over the still empty canvas.
      const boya = performance.getEntriesByName('first-contentful-paint')[0];
      return { ilk: window.__bench.ilkKare, boya: boya ? boya.startTime : NaN, ...window.__bench.asama };
    });
  } finally {
    await b.close();
  }
}

async function acilis(tarayici) {
  await ciplakSayfa();
  await sayfaYap({ giris: join(KOK, 'tools', 'bench-sehir-girisi.js'), hedef: SEHIR });
  const ciplak = [];
  const oyun = [];
  const sehir = [];
  const onceki = [];
  const yukler = [];
  for (let i = 0; i <= TUR; i++) {
    // The pages take turns so a change in the machine's load falls on each; the first round warms the caches.
    const c = await acilisBir(tarayici, CIPLAK);
    const o = await acilisBir(tarayici, SAYFA);
    const y = await acilisBir(tarayici, SEHIR);
    const e = SEC.onceki ? await acilisBir(tarayici, SEC.onceki) : null;
    if (i === 0) continue;
    ciplak.push(c);
    oyun.push(o);
    sehir.push(y);
    if (e) onceki.push(e);
    yukler.push(loadavg()[0]);
  }
  if (SEC.onceki) {
    const e = ortanca(onceki.map((x) => x.ilk));
    satir(`first frame, ${SEC.onceki} (median)`, `${ms(e)}   [${onceki.map((x) => x.ilk.toFixed(0)).join(', ')}]`);
    satir('  its ratio to the bare page', (e / ortanca(ciplak.map((x) => x.ilk))).toFixed(2));
    satir('  its first frame drawn, ratio', (ortanca(onceki.map((x) => x.cizildi)) / ortanca(ciplak.map((x) => x.cizildi))).toFixed(2));
    satir('  its programs linked before / in the first frame', `${ortanca(onceki.map((x) => x.programOnce))} / ${ortanca(onceki.map((x) => x.ilkKareProgram))}; link waits in the first frame ${ortanca(onceki.map((x) => x.ilkKareBekle)).toFixed(0)} ms`);
  }
  const c = ortanca(ciplak.map((x) => x.ilk));
  const o = ortanca(oyun.map((x) => x.ilk));
  const yk = `load ${Math.min(...yukler).toFixed(1)}–${Math.max(...yukler).toFixed(1)}`;
  satir('page size', `${statSync(SAYFA).size.toLocaleString('en')} bytes`);
  satir(`first frame, bare page (median of ${TUR})`, `${ms(c)}   [${ciplak.map((x) => x.ilk.toFixed(0)).join(', ')}]`);
  satir(`first frame, game (median of ${TUR})`, `${ms(o)}   [${oyun.map((x) => x.ilk.toFixed(0)).join(', ')}]`);
  satir('first frame ratio, game / bare', `${(o / c).toFixed(2)}   (${yk})`);
  const boya = ortanca(oyun.map((x) => x.boya));
  satir('  start screen painted (first contentful paint)', `${ms(boya)}   ${(boya / c).toFixed(2)} of the bare page's first frame`);
  // The same frames once drawn: a pixel read back right after each page's first frame.
  const cc = ortanca(ciplak.map((x) => x.cizildi));
  const oc = ortanca(oyun.map((x) => x.cizildi));
  satir('  first frame drawn (read back), bare / game', `${ms(cc)} / ${ms(oc)}   ratio ${(oc / cc).toFixed(2)}`);
  // The city alone: the same page with its start-up cut after the city, its chunking and its
  // programs (no hero, HUD, gang, missions, rooms, online play or save).
  const y = ortanca(sehir.map((x) => x.ilk));
  const yc = ortanca(sehir.map((x) => x.cizildi));
  satir('  the city alone: first frame / drawn', `${ms(y)} / ${ms(yc)}   ratios ${(y / c).toFixed(2)} / ${(yc / cc).toFixed(2)}`);
  // Where the game's time went, phase by phase (medians over the loads); beside it the earlier page's.
  const evre = (f) => ms(ortanca(oyun.map(f))) + (SEC.onceki ? `   (${SEC.onceki}: ${ms(ortanca(onceki.map(f)))})` : '');
  satir('  page and script parsed (first WebGL context)', evre((x) => x.baglam));
  satir('  scene, renderer, window textures', evre((x) => x.tohum - x.baglam));
  satir('  seeded city (layout, types, bodies, dressing)', evre((x) => x.tohumBitti - x.tohum));
  satir('  hero … chunking, HUD, save (to the frame request)', evre((x) => x.kareIstendi - x.tohumBitti));
  satir('  wait for the first animation frame', evre((x) => x.kareBasladi - x.kareIstendi));
  satir(
    '  first frame (update and render)',
    `${evre((x) => x.ilk - x.kareBasladi)}   of it waiting on program links ${ortanca(oyun.map((x) => x.ilkKareBekle)).toFixed(0)} ms`,
  );
  satir(
    '  programs linked before / in the first frame',
    `${ortanca(oyun.map((x) => x.programOnce))} / ${ortanca(oyun.map((x) => x.ilkKareProgram))}`,
  );
}

// ---------------------------------------------------------------- pages stepped by hand

async function elleSayfa(tarayici, boyut) {
  const s = await sayfaAc(tarayici, { elleKare: true, boyut, hazirlik: benchSayfasi });
  return s;
}

/** The roof of bench-gang: the hero on its -z side looking along +z, `adet` members in front of him. */
function catiKur(sayfa, adet) {
  return sayfa.evaluate((adet) => {
    const z = window.__zirpa;
    if (!window.__cati) {
      const ustunde = (a, b) => Math.abs(a.x - b.x) < b.w / 2 && Math.abs(a.z - b.z) < b.d / 2;
      window.__cati = z.BINALAR.find(
        (b) =>
          !b.kule &&
          b.h > 12 &&
          b.w > 30 &&
          b.d > 30 &&
          Math.hypot(b.x - z.K.p.x, b.z - z.K.p.z) < 300 &&
          !z.BINALAR.some((o) => o !== b && o.h >= b.h && ustunde(b, o)),
      );
    }
    const cati = window.__cati;
    z.dusmanTemizle();
    for (const b of z.MERMILER.splice(0)) if (b.m.parent) b.m.parent.remove(b.m);
    z.K.p.set(cati.x, cati.h, cati.z - cati.d / 2 + 3);
    z.K.v.set(0, 0, 0);
    z.K.can = 1e9;
    z.kamera(Math.PI, 0.25);
    const uyeler = z.catiyaHaydut(cati, adet, 'serbest');
    uyeler.forEach((d, i) => d.p.set(cati.x + ((i % 5) - 2) * 2.5, cati.h, cati.z - cati.d / 2 + 9 + Math.floor(i / 5) * 3));
  }, adet);
}

const kareler = (sayfa, n, sec = {}) =>
  sayfa.evaluate(({ n, sec }) => window.__bench.kare(n, sec), { n, sec });

async function cizim(tarayici) {
  const sayfa = await elleSayfa(tarayici, { width: 1280, height: 720 });
  try {
    await kareler(sayfa, 1);
    await sayfa.evaluate(() => document.getElementById('basla').click());
    await sayfa.waitForFunction(() => window.__zirpa.basladi);
    await kareler(sayfa, 30);
    const bas = await kareler(sayfa, 20);
    const say = (r) =>
      `${ortanca(r.cagri)} (max ${Math.max(...r.cagri)}) / ${Math.round(ortanca(r.ucgen)).toLocaleString('en')}`;
    satir('start point: draw calls (max) / triangles', `${say(bas)}   (${yuk()})`);
    const sal = await sayfa.evaluate(() => window.__bench.sallan(420));
    satir('mid-swing: draw calls (max) / triangles', `${say(sal)}   (${sal.cagri.length} frames on the rope)`);
    for (const adet of [0, 5, 20]) {
      await catiKur(sayfa, adet);
      await kareler(sayfa, 10);
      const r = await kareler(sayfa, 20);
      const gorunur = await sayfa.evaluate(() => window.__zirpa.DUSMAN.filter((d) => d.model.visible).length);
      satir(`${String(adet).padStart(2)} gang members in view: draw calls / triangles`, `${say(r)}   (${gorunur} visible)`);
    }
  } finally {
    await sayfa.context().close();
  }
}

// ---------------------------------------------------------------- JavaScript per frame

/**
 * n frames with the main thread's CPU time of each, from the browser's trace: the frame's stamps
 * carry the thread clock, which stands still while the page waits on the GPU process (software
 * rendering on a busy machine makes those waits most of the wall time).
 */
async function izliKareler(sayfa, n) {
  const cdp = await sayfa.context().newCDPSession(sayfa);
  const olaylar = [];
  cdp.on('Tracing.dataCollected', (e) => {
    for (const o of e.value) if (o.name === 'TimeStamp' && o.args && o.args.data && /^z[kr][01]$/.test(o.args.data.message)) olaylar.push(o);
  });
  const bitti = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
  await cdp.send('Tracing.start', { categories: 'devtools.timeline', transferMode: 'ReportEvents' });
  const r = await sayfa.evaluate((n) => {
    const B = window.__bench;
    B.damga = true;
    try {
      return B.kare(n);
    } finally {
      B.damga = false;
    }
  }, n);
  await cdp.send('Tracing.end');
  await bitti;
  await cdp.detach();
  olaylar.sort((a, b) => a.ts - b.ts);
  const cpu = [];
  const render = [];
  let k0 = null;
  let r0 = null;
  let rt = 0;
  for (const o of olaylar) {
    const m = o.args.data.message;
    const t = o.tts !== undefined ? o.tts : o.ts;
    if (m === 'zk0') {
      k0 = t;
      rt = 0;
    } else if (m === 'zr0') r0 = t;
    else if (m === 'zr1' && r0 !== null) rt += t - r0;
    else if (m === 'zk1' && k0 !== null) {
      cpu.push((t - k0) / 1000);
      render.push(rt / 1000);
      k0 = null;
    }
  }
  return { ...r, cpu, renderCpu: render, izli: olaylar.some((o) => o.tts !== undefined) };
}

function jsSatiri(ad, r) {
  const js = r.cpu.length ? r.cpu : r.js;
  const ren = r.cpu.length ? r.renderCpu : r.render;
  const g = js.map((x, i) => x - ren[i]);
  satir(
    ad,
    `p50 ${ortanca(js).toFixed(2)} ms  p95 ${yuzdelik(js, 0.95).toFixed(2)} ms  ` +
      `(updates p50 ${ortanca(g).toFixed(2)}, render ${ortanca(ren).toFixed(2)}; wall p50 ${ortanca(r.js).toFixed(1)}; ` +
      `${js.length} frames, ${yuk()})`,
  );
}

async function jsKareleri(tarayici) {
  // A small view: the JavaScript does not depend on the pixel count, and every frame is waited for.
  const sayfa = await elleSayfa(tarayici, { width: 640, height: 360 });
  try {
    await kareler(sayfa, 30);
    jsSatiri('frame JS (CPU), idle orbit', await izliKareler(sayfa, KARE));
    await sayfa.evaluate(() => document.getElementById('basla').click());
    await sayfa.waitForFunction(() => window.__zirpa.basladi);
    await kareler(sayfa, 60);
    jsSatiri('frame JS (CPU), empty street (start point)', await izliKareler(sayfa, KARE));
    await catiKur(sayfa, 0);
    await kareler(sayfa, 30);
    jsSatiri('frame JS (CPU), roof, no gang', await izliKareler(sayfa, KARE));
    await catiKur(sayfa, 20);
    await kareler(sayfa, 60);
    const r = await izliKareler(sayfa, KARE);
    const ayakta = await sayfa.evaluate(() => window.__zirpa.DUSMAN.filter((d) => d.durum === 'devriye').length);
    jsSatiri(`frame JS (CPU), 20 gang members (${ayakta} up)`, r);
    if (!r.izli) console.log('  (the trace carried no thread clock: wall times)');
    if (sayfa.hatalar.length) console.log('page errors:', sayfa.hatalar);
  } finally {
    await sayfa.context().close();
  }
}

// ---------------------------------------------------------------- frames per second, software rendering

/**
 * Frames the page completes in `saniye` s of real animation frames (after a short settle). The
 * game holds a slow renderer's frame while the picture before is drawn: only frames its loop ran
 * count (the bare page runs every one).
 */
function saniyedeKare(sayfa, saniye) {
  return sayfa.evaluate(
    (saniye) =>
      new Promise((bitti) => {
        const no = () => (window.__zirpa ? window.__zirpa.kareNo : NaN);
        let n = -1;
        let t0 = 0;
        let son = no();
        const f = (t) => {
          const k = no();
          if (k === son) {
            requestAnimationFrame(f);
            return;
          }
          son = k;
          if (n < 0) t0 = t;
          n++;
          if (t - t0 < saniye * 1000) requestAnimationFrame(f);
          else bitti((n / (t - t0)) * 1000);
        };
        requestAnimationFrame(f);
      }),
    saniye,
  );
}

/** The game started at its start point, quality pinned to Yüksek, after 3 s of settling. */
async function baslamisSayfa(tarayici, boyut) {
  const sayfa = await sayfaAc(tarayici, { boyut });
  await sayfa.evaluate(() => document.getElementById('basla').click());
  await sayfa.waitForFunction(() => window.__zirpa.basladi);
  await sayfa.evaluate(() => {
    window.__zirpa.AYAR.kalite = 'yuksek';
  });
  await saniyedeKare(sayfa, 3);
  return sayfa;
}

async function fps(tarayici) {
  // 800x450, real frames: the bare page against the game's start point at the default look (the
  // quality ladder pinned to its top step, as a machine that keeps up would stay), then the game
  // as it runs by itself ("Otomatik": the ladder may step down on this renderer).
  await ciplakSayfa();
  const saniye = Number(SEC.saniye);
  const boyut = { width: 800, height: 450 };
  const b = await tarayici.newContext({ viewport: boyut });
  let c;
  try {
    const ciplak = await b.newPage();
    await ciplak.goto(pathToFileURL(CIPLAK).href);
    await saniyedeKare(ciplak, 2);
    c = await saniyedeKare(ciplak, saniye);
  } finally {
    await b.close();
  }
  const sayfa = await baslamisSayfa(tarayici, boyut);
  try {
    const o = await saniyedeKare(sayfa, saniye);
    satir('fps 800x450, bare page / game start point', `${c.toFixed(2)} / ${o.toFixed(2)}   ratio ${(o / c).toFixed(2)}   (${yuk()})`);
    await sayfa.evaluate(() => {
      window.__zirpa.AYAR.kalite = 'otomatik';
    });
    await saniyedeKare(sayfa, 5);
    const a = await saniyedeKare(sayfa, saniye);
    satir('  game with quality "Otomatik"', `${a.toFixed(2)}`);
  } finally {
    await sayfa.context().close();
  }
  // What the start point's pictures cost apart from the look: the same view with every mesh but the
  // figures and the sky in one plain grey material, lit (Lambert, the bare page's material) and then
  // unlit. The geometry, the sun's shadows, the fog and the multisampling stay; a lower bound for
  // any look of this city on this renderer.
  const gri = await baslamisSayfa(tarayici, boyut);
  try {
    // One grey material of each kind, made before any mesh is changed.
    await gri.evaluate(() => {
      const z = window.__zirpa;
      const tek = {};
      z.sahne.traverse((o) => {
        const m = o.material;
        if (m && (m.type === 'MeshLambertMaterial' || m.type === 'MeshBasicMaterial') && !tek[m.type]) {
          tek[m.type] = new m.constructor({ color: 0x808080 });
        }
      });
      window.__griler = tek;
    });
    const sonuc = [];
    for (const tur of ['MeshLambertMaterial', 'MeshBasicMaterial']) {
      await gri.evaluate((tur) => {
        const z = window.__zirpa;
        const tek = window.__griler[tur];
        z.sahne.traverse((o) => {
          if (o.isMesh && !o.isSkinnedMesh && o !== z.gokKure && o.material && !Array.isArray(o.material)) o.material = tek;
        });
      }, tur);
      await saniyedeKare(gri, 3);
      sonuc.push(await saniyedeKare(gri, saniye));
    }
    satir('  every mesh plain grey, lit / unlit', sonuc.map((x) => `${x.toFixed(2)} (${(x / c).toFixed(2)})`).join(' / '));
  } finally {
    await gri.context().close();
  }
}

// ---------------------------------------------------------------- quality steps in real frames

/** The bare page's frames per second at this size, after 2 s of settling. */
async function ciplakFps(tarayici, boyut, saniye) {
  await ciplakSayfa();
  const b = await tarayici.newContext({ viewport: boyut });
  try {
    const ciplak = await b.newPage();
    await ciplak.goto(pathToFileURL(CIPLAK).href);
    await saniyedeKare(ciplak, 2);
    return await saniyedeKare(ciplak, saniye);
  } finally {
    await b.close();
  }
}

/**
 * Each change of a frame log: where the state first differs, the programs before and after, and the
 * longest frame that starts within a second of it beside the median frame of the four seconds before
 * and after. `arada`: the change comes between two frames (a preset switch), so the frame it falls
 * in counts as well. The page's frames overlap the graphics process's work on the frame before, so
 * the first frame after a change from a slower level still takes about as long as that level's.
 */
function degisimler(kayit, anahtar, arada) {
  const sonuc = [];
  for (let j = 1; j < kayit.length; j++) {
    if (anahtar(kayit[j]) === anahtar(kayit[j - 1])) continue;
    sonuc.push({
      ne: anahtar(kayit[j]),
      onceki: anahtar(kayit[j - 1]),
      t: kayit[j].t,
      programlar: `${kayit[j - 1].p} → ${kayit[j].p}`,
      ...degisimKareleri(kayit, j, arada),
    });
  }
  return sonuc;
}

/** For a change at frame j of the log: its longest frame within 1 s, and the median frames before and after. */
function degisimKareleri(kayit, j, arada) {
  const aralik = (i) => kayit[i + 1].t - kayit[i].t;
  const tc = kayit[j].t;
  const suren = [];
  const once = [];
  const sonra = [];
  for (let i = arada ? j - 1 : j; i + 1 < kayit.length && kayit[i].t <= tc + 4000; i++) {
    if (kayit[i].t <= tc + 1000) suren.push(aralik(i));
    if (i >= j) sonra.push(aralik(i));
  }
  for (let i = j - 2; i >= 0 && kayit[i].t >= tc - 4000; i--) once.push(aralik(i));
  return {
    enUzun: suren.length ? Math.max(...suren) : NaN,
    once: once.length ? ortanca(once) : NaN,
    sonra: sonra.length ? ortanca(sonra) : NaN,
  };
}

/** The same figure taken at every frame at least 4 s from both ends of a log with no change. */
function sabitOlcu(kayit) {
  const t = kayit.map((x) => x.t);
  const oranlar = [];
  for (let j = 1; j < t.length; j++) {
    if (t[j] - t[0] < 4000 || t.at(-1) - t[j] < 4000) continue;
    const d = degisimKareleri(kayit, j, true);
    oranlar.push(d.enUzun / Math.max(d.once, d.sonra));
  }
  const aralik = t.slice(1).map((x, i) => x - t[i]);
  return {
    n: oranlar.length,
    p50: yuzdelik(oranlar, 0.5),
    p90: yuzdelik(oranlar, 0.9),
    max: Math.max(...oranlar),
    ortanca: ortanca(aralik),
  };
}

const degisimSatiri = (d) =>
  `programs ${d.programlar}; longest frame within 1 s ${d.enUzun.toFixed(0)} ms; median frame before / after ` +
  `${d.once.toFixed(0)} / ${d.sonra.toFixed(0)} ms (longest ${(d.enUzun / Math.max(d.once || 0, d.sonra || 0)).toFixed(2)} × the larger)`;

async function kaliteBasamaklari(tarayici) {
  // 800x450, real animation frames: the game started on "Otomatik" as a player meets it, every
  // frame logged with the ladder's state and the program count; then every preset switched to every
  // other through the settings panel's own control.
  const saniye = Number(SEC.saniye);
  const boyut = { width: 800, height: 450 };
  const c = await ciplakFps(tarayici, boyut, saniye);
  const sayfa = await sayfaAc(tarayici, { boyut });
  try {
    await sayfa.evaluate(() => {
      const z = window.__zirpa;
      window.__kayit = [];
      // Every frame the game's loop ran (a held frame is no frame).
      let son = z.kareNo;
      const f = (t) => {
        if (z.kareNo !== son) {
          son = z.kareNo;
          window.__kayit.push({ t, k: z.kalite, g: z.golge, o: z.cizer.getPixelRatio(), p: z.cizer.info.programs.length, a: z.AYAR.kalite });
        }
        requestAnimationFrame(f);
      };
      requestAnimationFrame(f);
    });
    await saniyedeKare(sayfa, 2);
    const bas = await sayfa.evaluate(() => {
      document.getElementById('basla').click();
      return performance.now();
    });
    // Until the ladder's lowest step, or 40 s.
    await sayfa.waitForFunction(() => window.__zirpa.kalite === -1, null, { timeout: 40000, polling: 250 }).catch(() => {});
    await saniyedeKare(sayfa, 4);
    const ladder = degisimler(await sayfa.evaluate(() => window.__kayit), (x) => `${x.k} ${x.g ? 'gölge' : 'gölgesiz'} ${x.o}`, false);
    const son = ladder.length ? ladder[ladder.length - 1].t - bas : NaN;
    satir(
      '"Otomatik" from the start: steps at',
      ladder.map((d) => `${((d.t - bas) / 1000).toFixed(1)} s (${d.ne})`).join(', ') + `   (${yuk()})`,
    );
    const f = await saniyedeKare(sayfa, saniye);
    satir('  settled after / its fps / bare page', `${(son / 1000).toFixed(1)} s / ${f.toFixed(2)} / ${c.toFixed(2)}   ratio ${(f / c).toFixed(2)}`);
    for (const d of ladder) satir(`  step to ${d.ne}`, degisimSatiri(d));
    // Every preset to every other: twelve switches, 4 s each.
    const sira = ['yuksek', 'orta', 'dusuk', 'yuksek', 'dusuk', 'otomatik', 'orta', 'yuksek', 'otomatik', 'dusuk', 'orta', 'otomatik'];
    await sayfa.evaluate(() => {
      window.__kayit.length = 0;
    });
    await saniyedeKare(sayfa, 4);
    for (const k of sira) {
      await sayfa.evaluate((k) => {
        const secim = document.getElementById('ayar-kalite');
        secim.value = k;
        secim.dispatchEvent(new Event('change'));
      }, k);
      await saniyedeKare(sayfa, 4);
    }
    const ayar = degisimler(await sayfa.evaluate(() => window.__kayit), (x) => x.a, true);
    for (const d of ayar) satir(`  preset ${d.onceki} → ${d.ne}`, degisimSatiri(d));
    // The control: the same measure taken at every frame of a steady stretch with no change at all,
    // what a change's figure is to be read against (unpaced software frames came in pairs, a short
    // one and one about twice the median, and read about 2 here).
    await sayfa.evaluate(() => {
      const secim = document.getElementById('ayar-kalite');
      secim.value = 'yuksek';
      secim.dispatchEvent(new Event('change'));
    });
    await saniyedeKare(sayfa, 2);
    await sayfa.evaluate(() => {
      window.__kayit.length = 0;
    });
    await saniyedeKare(sayfa, 20);
    const sabit = sabitOlcu(await sayfa.evaluate(() => window.__kayit));
    satir(
      '  no change (Yüksek held), at every frame',
      `longest frame within 1 s against the larger median: p50 ${sabit.p50.toFixed(2)}, p90 ${sabit.p90.toFixed(2)}, max ${sabit.max.toFixed(2)} (${sabit.n} frames, median ${sabit.ortanca.toFixed(0)} ms)`,
    );
    if (sayfa.hatalar.length) console.log('page errors:', sayfa.hatalar.slice(0, 5));
  } finally {
    await sayfa.context().close();
  }
}

// ---------------------------------------------------------------- scripted play

/** Each kind whose count differs between two readings (`--ayrinti`). */
function sayiFarki(once, sonra, ek) {
  for (const t of new Set([...Object.keys(once), ...Object.keys(sonra)])) {
    const a = once[t] || 0;
    const b = sonra[t] || 0;
    if (a !== b) console.log(`    ${String(a).padStart(4)} → ${String(b).padStart(4)}  ${t}${ek}`);
  }
}

async function oyun(tarayici) {
  const sayfa = await elleSayfa(tarayici, { width: 480, height: 270 });
  const cdp = await sayfa.context().newCDPSession(sayfa);
  const durum = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    const { usedSize } = await cdp.send('Runtime.getHeapUsage');
    return {
      yigin: usedSize,
      ...(await sayfa.evaluate(() => ({ ...window.__bench.durum(), geoTur: window.__bench.geometriler() }))),
    };
  };
  // The heap split by kind from a snapshot: compiled code grows as more of the game's code runs and
  // is optimised, which is warm-up rather than data kept.
  const yiginTurleri = async () => {
    const parca = [];
    const al = (e) => parca.push(e.chunk);
    cdp.on('HeapProfiler.addHeapSnapshotChunk', al);
    await cdp.send('HeapProfiler.takeHeapSnapshot', { reportProgress: false });
    cdp.off('HeapProfiler.addHeapSnapshotChunk', al);
    const j = JSON.parse(parca.join(''));
    const m = j.snapshot.meta;
    const f = m.node_fields.length;
    const ti = m.node_fields.indexOf('type');
    const si = m.node_fields.indexOf('self_size');
    const r = { kod: 0, veri: 0 };
    for (let i = 0; i < j.nodes.length; i += f) {
      const tur = m.node_types[0][j.nodes[i + ti]];
      // Native objects (array buffers' contents, the page's own objects) are not the script's heap.
      if (tur === 'code') r.kod += j.nodes[i + si];
      else if (tur !== 'native' && tur !== 'synthetic') r.veri += j.nodes[i + si];
    }
    return r;
  };
  const oyna = async (saniye) => {
    // In pieces of 20 s of game time, so one evaluation never runs for long.
    for (let k = 0; k < saniye; k += 20) await sayfa.evaluate((s) => window.__bench.oyna(s), Math.min(20, saniye - k));
  };
  try {
    await kareler(sayfa, 1);
    const ilk = await durum();
    await sayfa.evaluate(() => document.getElementById('basla').click());
    await sayfa.waitForFunction(() => window.__zirpa.basladi);
    const dk = (m) => m * 60;
    // The heap after each tenth of the play as well, to tell a warm-up from a steady climb.
    const egri = [];
    const yiginAdimi = async () => {
      await cdp.send('HeapProfiler.collectGarbage');
      egri.push((await cdp.send('Runtime.getHeapUsage')).usedSize);
    };
    // In twentieths: a tenth for the first reading, a quarter for the one that the end is held to,
    // a half for the programs, and the heap at every tenth.
    let bir = null;
    let birTur = null;
    let ceyrek = null;
    let yari = null;
    let son = null;
    for (let j = 1; j <= 20; j++) {
      await oyna(dk(DAKIKA / 20));
      const d = j === 2 || j === 5 || j === 10 || j === 20 ? await durum() : null;
      if (j === 2) {
        bir = d;
        birTur = await yiginTurleri();
      }
      if (j === 5) ceyrek = d;
      if (j === 10) yari = d;
      if (j === 20) son = d;
      if (j % 2 === 0) {
        if (d) egri.push(d.yigin);
        else await yiginAdimi();
      }
    }
    const sonTur = await yiginTurleri();
    const sayac = await sayfa.evaluate(() => window.__bench.oyun.sayac);
    const fmt = (m) => `${m} min`;
    satir(
      `shader programs: first frame / after ${fmt(DAKIKA / 2)}`,
      `${ilk.programlar} / ${yari.programlar}   (programs created: ${ilk.olusturulan} / ${yari.olusturulan}; ` +
        `after ${fmt(DAKIKA)}: ${son.programlar} live, ${son.olusturulan} created)`,
    );
    const ilkler = new Set(ilk.programlarListe.map((p) => p.id));
    const yeni = yari.programlarListe.filter((p) => !ilkler.has(p.id));
    if (yeni.length) {
      satir('  programs added during play', yeni.map((p) => p.ad).join(', '));
      if (SEC.ayrinti) {
        const k = await sayfa.evaluate(() => window.__bench.programTarihi);
        for (const p of yeni) console.log(`    ${p.id} ${p.ad}: ${(k[p.id] ? k[p.id].kullanicilar : ['?']).join(' | ')}`);
      }
    }
    const mb = (b) => (b / 1048576).toFixed(1);
    const fark = (a, b) => `${b >= a ? '+' : ''}${(((b - a) / a) * 100).toFixed(1)} %`;
    satir(`JS heap after ${fmt(DAKIKA / 10)} / ${fmt(DAKIKA)}`, `${mb(bir.yigin)} / ${mb(son.yigin)} MiB (${fark(bir.yigin, son.yigin)})`);
    satir(`  JS heap after each ${fmt(DAKIKA / 10)}`, `${egri.map(mb).join(', ')} MiB`);
    satir(
      '  of it, from heap snapshots: compiled code',
      `${mb(birTur.kod)} / ${mb(sonTur.kod)} MiB (${fark(birTur.kod, sonTur.kod)}); the rest ${mb(birTur.veri)} / ${mb(sonTur.veri)} MiB (${fark(birTur.veri, sonTur.veri)})`,
    );
    satir(`geometries after ${fmt(DAKIKA / 10)} / ${fmt(DAKIKA)}`, `${bir.geometri} / ${son.geometri} (${fark(bir.geometri, son.geometri)})`);
    if (SEC.ayrinti) {
      sayiFarki(bir.geoTur, son.geoTur, '');
    }
    satir(`textures after ${fmt(DAKIKA / 10)} / ${fmt(DAKIKA)}`, `${bir.doku} / ${son.doku} (${fark(bir.doku, son.doku)})`);
    satir(`scene objects after ${fmt(DAKIKA / 10)} / ${fmt(DAKIKA)}`, `${bir.nesne} / ${son.nesne}   (${yuk()})`);
    if (SEC.ayrinti) {
      sayiFarki(ceyrek.nesneTur, son.nesneTur, ` (after ${fmt(DAKIKA / 4)} / ${fmt(DAKIKA)})`);
    }
    // Whether memory levels off: the end against the figures after a quarter of the play.
    satir(
      `levelling off, after ${fmt(DAKIKA / 4)} / ${fmt(DAKIKA)}`,
      `JS heap ${mb(ceyrek.yigin)} / ${mb(son.yigin)} MiB (${fark(ceyrek.yigin, son.yigin)}), ` +
        `geometries ${ceyrek.geometri} / ${son.geometri} (${fark(ceyrek.geometri, son.geometri)}), ` +
        `textures ${ceyrek.doku} / ${son.doku} (${fark(ceyrek.doku, son.doku)})`,
    );
    satir(
      '  the play',
      Object.entries(sayac)
        .map(([k, v]) => `${k} ${v}`)
        .join(', '),
    );
    if (sayfa.hatalar.length) console.log('page errors:', sayfa.hatalar.slice(0, 5));
  } finally {
    const h = await sayfa.evaluate(() => window.__bench.oyun.hata).catch(() => null);
    if (h) console.log('scripted play stopped:', h);
    await sayfa.context().close();
  }
}

async function main() {
  const tarayici = await tarayiciAc(['--enable-precise-memory-info']);
  try {
    if (PARCALAR.has('acilis')) await acilis(tarayici);
    if (PARCALAR.has('cizim')) await cizim(tarayici);
    if (PARCALAR.has('js')) await jsKareleri(tarayici);
    if (PARCALAR.has('fps')) await fps(tarayici);
    if (PARCALAR.has('kalite')) await kaliteBasamaklari(tarayici);
    if (PARCALAR.has('oyun')) await oyun(tarayici);
  } finally {
    await tarayici.close();
  }
}

await main();
