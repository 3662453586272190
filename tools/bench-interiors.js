// Rooms benchmark: time to build a room on entering and to free it on leaving (p50 over every
// building type, the eleven kinds among them), draw calls and triangles of a frame inside each kind
// (shadow pass included), and the JavaScript heap and live geometry count before and after
// entering and leaving rooms many times (they must not grow).
//   node tools/bench-interiors.js [cycles]
// Needs the built page (npm run build, ZIRPA_SAYFA honoured) and Debian's Chromium. The page clock
// ticks in 0.1 ms.
import { tarayiciAc, sayfaAc } from '../tests/e2e/tarayici.js';

const DONGU = Number(process.argv[2]) || 50;
const TUR = 5;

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

const ortanca = (a) => {
  const s = [...a].sort((x, y) => x - y);
  return s[Math.floor(s.length / 2)];
};

const tarayici = await tarayiciAc(['--enable-precise-memory-info', '--js-flags=--expose-gc']);
try {
  const sayfa = await sayfaAc(tarayici, { elleKare: true, boyut: { width: 480, height: 270 }, hazirlik: sayac });
  await sayfa.click('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi);
  await sayfa.evaluate(() => {
    window.__t = performance.now();
    window.__zirpa.ic.soygunBekle = 1e9;
    window.__kare = (n = 1) => {
      for (let i = 0; i < n; i++) {
        window.__t = Math.max(window.__t + 33, performance.now());
        for (const cb of window.__kareler.splice(0)) cb(window.__t);
      }
    };
    window.__kare(3);
  });

  // Build and free times, and a drawn frame inside, for every type.
  const olcum = await sayfa.evaluate((TUR) => {
    const z = window.__zirpa;
    const sonuc = [];
    for (let tur = 0; tur < z.ICTURLER.length; tur++) {
      const b = z.BINALAR.find((o) => o.kapi && o.tur === tur);
      const gir = [];
      const cik = [];
      let cagri = 0;
      let ucgen = 0;
      for (let i = 0; i < TUR; i++) {
        let t = performance.now();
        z.iceGir(b);
        gir.push(performance.now() - t);
        window.__kare(2);
        const c0 = window.__cizim.cagri;
        const u0 = window.__cizim.ucgen;
        window.__kare(1);
        cagri = window.__cizim.cagri - c0;
        ucgen = window.__cizim.ucgen - u0;
        t = performance.now();
        z.iceridenCik();
        cik.push(performance.now() - t);
        window.__kare(1);
      }
      sonuc.push({ tur: z.ICTURLER[tur].k, ad: z.ICTURLER[tur].ad, gir, cik, cagri, ucgen });
    }
    return sonuc;
  }, TUR);

  // Many visits: heap and live geometries before and after.
  const bellek = await sayfa.evaluate((DONGU) => {
    const z = window.__zirpa;
    const olc = () => {
      if (window.gc) window.gc();
      return { yigin: performance.memory ? performance.memory.usedJSHeapSize : 0, geometri: z.cizer.info.memory.geometries };
    };
    const turler = z.ICTURLER.map((_, tur) => z.BINALAR.find((o) => o.kapi && o.tur === tur));
    // One visit of each first, so that what is made once (materials, sign textures) is in.
    for (const b of turler) {
      z.iceGir(b);
      window.__kare(1);
      z.iceridenCik();
    }
    window.__kare(2);
    const once = olc();
    for (let i = 0; i < DONGU; i++) {
      z.iceGir(turler[i % turler.length]);
      window.__kare(1);
      z.iceridenCik();
    }
    window.__kare(2);
    return { once, sonra: olc() };
  }, DONGU);

  const f = (x) => x.toFixed(2);
  const tumGir = olcum.flatMap((o) => o.gir);
  const tumCik = olcum.flatMap((o) => o.cik);
  console.log(`rooms: ${olcum.length} types, ${TUR} visits each, software WebGL, 480 x 270`);
  console.log(`enter (build)   p50 ${f(ortanca(tumGir))} ms   max ${f(Math.max(...tumGir))} ms`);
  console.log(`leave (free)    p50 ${f(ortanca(tumCik))} ms   max ${f(Math.max(...tumCik))} ms`);
  console.log('type                      kind      enter p50   leave p50   draw calls   triangles');
  for (const o of olcum) {
    console.log(
      `${o.ad.padEnd(26)}${o.tur.padEnd(10)}${f(ortanca(o.gir)).padStart(9)}   ${f(ortanca(o.cik)).padStart(9)}   ${String(o.cagri).padStart(10)}   ${String(o.ucgen).padStart(9)}`,
    );
  }
  const mb = (x) => (x / 1048576).toFixed(1);
  console.log(
    `${DONGU} visits: JS heap ${mb(bellek.once.yigin)} -> ${mb(bellek.sonra.yigin)} MiB, live geometries ${bellek.once.geometri} -> ${bellek.sonra.geometri}`,
  );
} finally {
  await tarayici.close();
}
