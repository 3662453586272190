// Missions benchmark, in the page: the mission step and the minimap redraw on their own, and the
// JavaScript of the whole game frame (render left out) during a siege wave with free-roam gangs
// around the hero.
//   node tools/bench-missions.js [frames]
// Needs the built page (npm run build, ZIRPA_SAYFA honoured) and Debian's Chromium. The page clock
// ticks in 0.1 ms, so time figures are over windows of 10 calls, not single readings.
import { tarayiciAc, sayfaAc } from '../tests/e2e/tarayici.js';

const OLCUM = Number(process.argv[2]) || 600;
const ISINMA = 120;
const PARCA = 60;

const tarayici = await tarayiciAc();
try {
  const sayfa = await sayfaAc(tarayici, { elleKare: true, boyut: { width: 480, height: 270 } });
  await sayfa.click('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi);
  const kurulum = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    window.__t = performance.now();
    for (const cb of window.__kareler.splice(0)) cb(window.__t);
    // Free roam first: three gangs of four on roofs around the start; they stay for the siege.
    z.gorevBasla(8);
    const catilar = z.BINALAR.filter(
      (b) => b.tepe && !b.kule && b.h > 20 && b.h < 90 && Math.hypot(b.x - z.K.p.x, b.z - z.K.p.z) < 250,
    ).slice(0, 3);
    for (const b of catilar) z.catiyaHaydut(b, 4, 'serbest');
    // The siege: the hero on its roof among the first wave, out of reach of fainting.
    z.gorevBasla(6);
    const b = z.gorevVeri().bina;
    z.K.p.set(b.x, b.h, b.z);
    z.K.v.set(0, 0, 0);
    z.K.can = 1e9;
    return { dusman: z.DUSMAN.length, pil: z.PILLER.length };
  });

  const parca = (n, tur) =>
    sayfa.evaluate(
      ({ n, tur }) => {
        const z = window.__zirpa;
        const { gorevGuncelle, miniCiz } = z.gorevAdimlari;
        const render = z.cizer.render;
        let cizimde = 0;
        z.cizer.render = function () {
          const b = performance.now();
          cizimde += performance.now() - b;
        };
        const olc = [];
        try {
          for (let i = 0; i < n; i++) {
            z.K.can = 1e9;
            window.__t = Math.max(window.__t + 16.7, performance.now());
            if (tur === 'kare') {
              cizimde = 0;
              const b = performance.now();
              for (const cb of window.__kareler.splice(0)) cb(window.__t);
              olc.push(performance.now() - b - cizimde);
            } else if (tur === 'gorev') {
              const b = performance.now();
              gorevGuncelle(1 / 60);
              olc.push(performance.now() - b);
            } else {
              const h = z.HALKALAR[0] ? z.HALKALAR[0].position : z.K.p.clone().setX(z.K.p.x + 400);
              const b = performance.now();
              miniCiz(h);
              olc.push(performance.now() - b);
            }
          }
        } finally {
          z.cizer.render = render;
        }
        return { olc, aktif: z.DUSMAN.filter((d) => d.durum === 'devriye').length, dusman: z.DUSMAN.length };
      },
      { n, tur },
    );

  const pencereler = (a) => {
    const p = [];
    for (let i = 0; i + 10 <= a.length; i += 10) p.push(a.slice(i, i + 10).reduce((s, x) => s + x, 0) / 10);
    return p.sort((x, y) => x - y);
  };
  const yuzde = (p, q) => p[Math.min(p.length - 1, Math.floor(q * p.length))];
  const us = (ms) => (ms * 1000).toFixed(0).padStart(5);

  console.log(`siege wave 1 and ${kurulum.dusman - 3} free-roam members, ${kurulum.pil} batteries`);
  for (const [tur, ad] of [
    ['gorev', 'mission step (gorevGuncelle)'],
    ['mini', 'minimap redraw (miniCiz)    '],
    ['kare', 'whole game frame, no render '],
  ]) {
    for (let i = 0; i < ISINMA; i += PARCA) await parca(PARCA, tur);
    const olc = [];
    let son = null;
    for (let i = 0; i < OLCUM; i += PARCA) {
      son = await parca(PARCA, tur);
      olc.push(...son.olc);
    }
    const p = pencereler(olc);
    console.log(
      `${ad}: p50 ${us(yuzde(p, 0.5))} µs, p95 ${us(yuzde(p, 0.95))} µs per call ` +
        `(${olc.length} calls; ${son.dusman} gang records, ${son.aktif} up)`,
    );
  }
  if (sayfa.hatalar.length) console.log('page errors:', sayfa.hatalar);
} finally {
  await tarayici.close();
}
