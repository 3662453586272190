// Gang benchmark: JavaScript time per frame of the game's steps (everything the frame runs but the
// render) with 0 and 20 gang members fighting around the hero, and draw calls and triangles per
// drawn frame (shadow pass included) with 0, 5 and 20 members in view.
//   node tools/bench-gang.js [frames]
// Needs the built page (npm run build, ZIRPA_SAYFA honoured) and Debian's Chromium. The page clock
// ticks in 0.1 ms, so time figures are over windows of 10 frames, not single readings.
import { tarayiciAc, sayfaAc } from '../tests/e2e/tarayici.js';

const OLCUM = Number(process.argv[2]) || 600;
const ISINMA = 120;
const PARCA = 60;

// Counts the WebGL draw calls and triangles of every draw, the shadow pass included.
function sayac() {
  const o = (window.__cizim = { cagri: 0, ucgen: 0 });
  const ucgenSay = (mod, n, adet) => (mod === 4 ? (n / 3) * adet : mod === 5 || mod === 6 ? Math.max(0, n - 2) * adet : 0);
  for (const P of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
    const dA = P.drawArrays;
    const dE = P.drawElements;
    P.drawArrays = function (m, f, n) {
      o.cagri++;
      o.ucgen += ucgenSay(m, n, 1);
      return dA.apply(this, arguments);
    };
    P.drawElements = function (m, n) {
      o.cagri++;
      o.ucgen += ucgenSay(m, n, 1);
      return dE.apply(this, arguments);
    };
    if (P.drawArraysInstanced) {
      const dAI = P.drawArraysInstanced;
      const dEI = P.drawElementsInstanced;
      P.drawArraysInstanced = function (m, f, n, k) {
        o.cagri++;
        o.ucgen += ucgenSay(m, n, k);
        return dAI.apply(this, arguments);
      };
      P.drawElementsInstanced = function (m, n, t, off, k) {
        o.cagri++;
        o.ucgen += ucgenSay(m, n, k);
        return dEI.apply(this, arguments);
      };
    }
  }
}

const tarayici = await tarayiciAc();
try {
  const sayfa = await sayfaAc(tarayici, { elleKare: true, boyut: { width: 480, height: 270 }, hazirlik: sayac });
  await sayfa.click('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi);
  await sayfa.evaluate(() => {
    const z = window.__zirpa;
    window.__t = performance.now();
    for (const cb of window.__kareler.splice(0)) cb(window.__t);
    const ustunde = (a, b) => Math.abs(a.x - b.x) < b.w / 2 && Math.abs(a.z - b.z) < b.d / 2;
    const cati = z.BINALAR.find(
      (b) =>
        !b.kule &&
        b.h > 12 &&
        b.w > 30 &&
        b.d > 30 &&
        Math.hypot(b.x - z.K.p.x, b.z - z.K.p.z) < 300 &&
        !z.BINALAR.some((o) => o !== b && o.h >= b.h && ustunde(b, o)),
    );
    // The hero stands at the roof's -z side looking along +z; the gang goes down in front of him.
    // His health is out of reach so the fight goes on for the whole measurement.
    window.__kur = (adet) => {
      for (const d of z.DUSMAN) if (d.model.parent) d.model.parent.remove(d.model);
      z.DUSMAN.length = 0;
      for (const b of z.MERMILER.splice(0)) if (b.m.parent) b.m.parent.remove(b.m);
      z.K.p.set(cati.x, cati.h, cati.z - cati.d / 2 + 3);
      z.K.v.set(0, 0, 0);
      z.K.can = 1e9;
      z.kamera(Math.PI, 0.25);
      const uyeler = z.catiyaHaydut(cati, adet, 'serbest');
      // Spread over the roof's half in front of the hero, all within the view.
      uyeler.forEach((d, i) => d.p.set(cati.x + ((i % 5) - 2) * 2.5, cati.h, cati.z - cati.d / 2 + 9 + Math.floor(i / 5) * 3));
    };
  });

  const parca = (n, ciz) =>
    sayfa.evaluate(
      ({ n, ciz }) => {
        const z = window.__zirpa;
        const render = z.cizer.render;
        let cizimde = 0;
        z.cizer.render = function () {
          const b = performance.now();
          if (ciz) render.apply(this, arguments);
          cizimde += performance.now() - b;
        };
        const js = [];
        const cagri = [];
        const ucgen = [];
        try {
          for (let i = 0; i < n; i++) {
            window.__t = Math.max(window.__t + 16.7, performance.now());
            const c0 = window.__cizim.cagri;
            const u0 = window.__cizim.ucgen;
            cizimde = 0;
            const b = performance.now();
            for (const cb of window.__kareler.splice(0)) cb(window.__t);
            js.push(performance.now() - b - cizimde);
            cagri.push(window.__cizim.cagri - c0);
            ucgen.push(window.__cizim.ucgen - u0);
          }
        } finally {
          z.cizer.render = render;
        }
        return { js, cagri, ucgen, aktif: z.DUSMAN.filter((d) => d.durum === 'devriye').length };
      },
      { n, ciz },
    );

  const ortanca = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
  const pencereler = (a) => {
    const p = [];
    for (let i = 0; i + 10 <= a.length; i += 10) p.push(a.slice(i, i + 10).reduce((s, x) => s + x, 0) / 10);
    return p.sort((x, y) => x - y);
  };
  const yuzde = (p, q) => p[Math.min(p.length - 1, Math.floor(q * p.length))];
  const us = (ms) => (ms * 1000).toFixed(0).padStart(5);

  for (const adet of [0, 20]) {
    await sayfa.evaluate((n) => window.__kur(n), adet);
    for (let i = 0; i < ISINMA; i += PARCA) await parca(PARCA, false);
    const js = [];
    let aktif = 0;
    for (let i = 0; i < OLCUM; i += PARCA) {
      const r = await parca(PARCA, false);
      js.push(...r.js);
      aktif = r.aktif;
    }
    const p = pencereler(js);
    console.log(
      `game steps, ${String(adet).padStart(2)} members (${aktif} still up): ` +
        `p50 ${us(yuzde(p, 0.5))} µs, p95 ${us(yuzde(p, 0.95))} µs per frame (${js.length} frames, render left out)`,
    );
  }
  for (const adet of [0, 5, 20]) {
    await sayfa.evaluate((n) => window.__kur(n), adet);
    await parca(10, true);
    const r = await parca(30, true);
    const gorunur = await sayfa.evaluate(() => window.__zirpa.DUSMAN.filter((d) => d.model.visible).length);
    console.log(
      `drawn frame, ${String(adet).padStart(2)} members (${gorunur} visible): draw calls p50 ${ortanca(r.cagri)}, ` +
        `max ${Math.max(...r.cagri)}; triangles p50 ${Math.round(ortanca(r.ucgen)).toLocaleString('en')}`,
    );
  }
  if (sayfa.hatalar.length) console.log('page errors:', sayfa.hatalar);
} finally {
  await tarayici.close();
}
