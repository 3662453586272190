// Dressing and chunking benchmark: draw calls and triangles per frame (shadow pass included) at
// the hero's start point, from a rooftop and from the idle orbit, with the static batches cut
// into chunks as the game runs and with the whole uncut batches put back; the city build time
// (the seeded window from the layout to the street furniture, then the chunking); and the cost
// of the city update `sehirGuncelle` per frame.
//   node tools/bench-dressing.js [loads]
// Needs build/zirpa.html (npm run build) and Debian's Chromium.
import { tarayiciAc, SAYFA_URL } from '../tests/e2e/tarayici.js';

const orta = (l) => [...l].sort((a, b) => a - b)[l.length >> 1];

/** Before the page's script: GL draw counting, the seeded window's clock, the city's sources, manual frames. */
function olcer() {
  const o = (window.__olcum = { cagri: 0, ucgen: 0, kur: 0, donus: 0, kaynaklar: [] });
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
  const asil = Math.random;
  let ic = asil;
  Object.defineProperty(Math, 'random', {
    configurable: true,
    get: () => () => ic(),
    set: (f) => {
      if (f === asil || o.kur) {
        ic = asil;
        o.donus = performance.now();
      } else {
        ic = f;
        o.kur = performance.now();
      }
    },
  });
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

async function sayfaAc(tarayici) {
  const b = await tarayici.newContext({ viewport: { width: 1280, height: 720 } });
  b.setDefaultTimeout(600000);
  await b.addInitScript(olcer);
  const s = await b.newPage();
  await s.goto(SAYFA_URL, { timeout: 600000 });
  await s.waitForFunction(() => window.__zirpa !== undefined && window.__zirpa.sehir);
  return s;
}

async function kurulumSureleri(tarayici, yukleme) {
  const pencere = [];
  const parca = [];
  for (let i = 0; i < yukleme; i++) {
    const s = await sayfaAc(tarayici);
    const r = await s.evaluate(() => ({ p: window.__olcum.donus - window.__olcum.kur, c: window.__zirpa.sehir.parcalamaSuresi }));
    pencere.push(r.p);
    parca.push(r.c);
    await s.context().close();
  }
  return { pencere, parca };
}

/** In the page: the views, measured with the chunks and with the uncut batches. */
function gorunumler() {
  const z = window.__zirpa;
  const o = window.__olcum;
  const kam = z.kam;
  let t = performance.now();
  const kare = (n) => {
    for (let i = 0; i < n; i++) {
      t = Math.max(t, performance.now()) + 33;
      for (const cb of window.__kareler.splice(0)) cb(t);
    }
  };
  kare(3);
  // The hero's start: start the game and let the camera settle behind him.
  document.getElementById('basla').click();
  kare(90);
  const baslangic = { p: kam.position.toArray(), q: kam.quaternion.toArray() };

  // A rooftop: the highest open roof within 250 m of the start, looking toward the tower.
  const k = z.K.p;
  const cati = z.BINALAR.filter((b) => b.tepe && !b.kule && Math.hypot(b.x - k.x, b.z - k.z) < 250).sort((a, b) => b.h - a.h)[0];
  const poz = (p, hedef) => {
    kam.position.set(...p);
    kam.lookAt(...hedef);
    return { p: kam.position.toArray(), q: kam.quaternion.toArray() };
  };
  const gorunum = {
    'hero start': baslangic,
    rooftop: poz([cati.x, cati.h + 3, cati.z], [32, cati.h - 40, 32]),
  };
  // The idle orbit at four points of its circle.
  for (let i = 0; i < 4; i++) {
    const u = (i * Math.PI) / 2;
    gorunum[`orbit ${i * 90}°`] = poz([260 * Math.sin(u), 150, 260 * Math.cos(u)], [0, 60, 0]);
  }

  const olc = () => {
    const sonuc = {};
    for (const [ad, v] of Object.entries(gorunum)) {
      kam.position.fromArray(v.p);
      kam.quaternion.fromArray(v.q);
      kam.updateMatrixWorld();
      z.gokKure.position.copy(kam.position);
      z.sehir.parcaGorunurluk(1);
      z.cizer.render(z.sahne, kam);
      const sure = [];
      const c0 = o.cagri;
      const u0 = o.ucgen;
      for (let i = 0; i < 3; i++) {
        const b = performance.now();
        z.cizer.render(z.sahne, kam);
        sure.push(performance.now() - b);
      }
      // The renderer's own count leaves the shadow pass out.
      const ana = z.cizer.info.render.calls;
      const chunks = z.PARCALAR.filter((p) => p.visible && p.parent).length;
      sonuc[ad] = { cagri: (o.cagri - c0) / 3, ana, ucgen: (o.ucgen - u0) / 3, ms: sure.sort((a, b) => a - b)[1], chunks };
    }
    return sonuc;
  };
  const sonra = olc();
  // Before chunking: the whole batches as they were built, the chunks out.
  const kaynaklar = o.kaynaklar.filter((m) => !m.userData.dinamik && m.count > 0);
  for (const p of z.PARCALAR) z.sahne.remove(p);
  z.sahne.add(...kaynaklar);
  const once = olc();
  for (const m of kaynaklar) z.sahne.remove(m);
  for (const p of z.PARCALAR) z.sahne.add(p);

  // The city update alone, per frame.
  const guncelle = z.sehir.sehirGuncelle;
  for (let i = 0; i < 200; i++) guncelle(1 / 60);
  const adim = [];
  for (let n = 0; n < 7; n++) {
    const b = performance.now();
    for (let i = 0; i < 1000; i++) guncelle(1 / 60);
    adim.push((performance.now() - b) / 1000);
  }
  return {
    once,
    sonra,
    cati: { x: cati.x, z: cati.z, h: cati.h },
    parca: z.PARCALAR.length,
    kaynak: kaynaklar.length,
    guncelle: adim.sort((a, b) => a - b)[3],
    programlar: z.cizer.info.programs.length,
  };
}

const yukleme = Number(process.argv[2]) || 3;
const tarayici = await tarayiciAc();
try {
  const k = await kurulumSureleri(tarayici, yukleme);
  const s = await sayfaAc(tarayici);
  const r = await s.evaluate(gorunumler);
  const f = (v) => Math.round(v).toLocaleString('en');
  console.log(`city build (seeded window: layout, types, doors, signs, bodies, roofs, streets, parks, billboards, trees, traffic, furniture):`);
  console.log(`  median ${orta(k.pencere).toFixed(0)} ms over ${yukleme} loads [${k.pencere.map((v) => v.toFixed(0)).join(', ')}]`);
  console.log(`chunking: median ${orta(k.parca).toFixed(0)} ms [${k.parca.map((v) => v.toFixed(0)).join(', ')}]; ${r.kaynak} static batches -> ${r.parca} chunks`);
  console.log(`draw calls and triangles per frame, shadow pass included (1280x720; rooftop at ${r.cati.x.toFixed(0)}, ${r.cati.z.toFixed(0)}, ${r.cati.h.toFixed(0)} m):`);
  console.log(`  view           | uncut calls (main) | chunked calls (main) | ratio | uncut triangles | chunked triangles | ratio | chunks in range`);
  for (const ad of Object.keys(r.sonra)) {
    const a = r.once[ad];
    const b = r.sonra[ad];
    console.log(
      `  ${ad.padEnd(14)} | ${`${f(a.cagri)} (${a.ana})`.padStart(18)} | ${`${f(b.cagri)} (${b.ana})`.padStart(20)} | ${(b.cagri / a.cagri).toFixed(2).padStart(5)} | ` +
        `${f(a.ucgen).padStart(15)} | ${f(b.ucgen).padStart(17)} | ${(b.ucgen / a.ucgen).toFixed(2).padStart(5)} | ${b.chunks} of ${r.parca}`,
    );
  }
  console.log(`sehirGuncelle: ${(r.guncelle * 1000).toFixed(1)} µs per frame (140 cars, 220 walkers)`);
  console.log(`shader programs: ${r.programlar}`);
} finally {
  await tarayici.close();
}
