// Hero step benchmark: JavaScript time per frame of the movement step, the figure update and the
// camera step together, in the page, while the hero swings down a street.
//   node tools/bench-move.js [frames]
// Needs build/zirpa.html (npm run build) and Debian's Chromium. Each frame draws the scene (in a
// small view, to keep software rendering short), but only the three hero steps are timed. The page clock ticks in 0.1 ms, so the
// per-frame figures are means over many frames and windows of 10 frames, not single readings.
import { tarayiciAc, sayfaAc } from '../tests/e2e/tarayici.js';

const OLCUM = Number(process.argv[2]) || 900;
const ISINMA = 240;
const PARCA = 60;

const tarayici = await tarayiciAc();
try {
  const sayfa = await sayfaAc(tarayici, { elleKare: true, boyut: { width: 480, height: 270 } });
  await sayfa.click('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi);
  const BASLA_Z = await sayfa.evaluate(() => window.__zirpa.K.p.z);
  // One real frame so the start has run, then the bench drives the hero steps itself.
  await sayfa.evaluate(() => {
    for (const cb of window.__kareler.splice(0)) cb(performance.now());
    const tus = (tur, key) => window.dispatchEvent(new KeyboardEvent(tur, { key }));
    const z = window.__zirpa;
    window.__bench = {
      z,
      tus,
      basili: false,
      bekle: 0,
      ipte: 0,
      serit: null,
      ornekler: [],
      adim: { hareket: 0, model: 0, kamera: 0 },
      kareSay: 0,
      ipKare: 0,
      enHiz: 0,
      enYuksek: 0,
    };
    tus('keydown', 'w');
  });

  const parca = (n, olc) =>
    sayfa.evaluate(
      ({ n, olc }) => {
        const B = window.__bench;
        const { z } = B;
        const K = z.K;
        const { hareket, modelGuncelle, kameraGuncelle } = z.adimlar;
        const dt = 1 / 60;
        for (let i = 0; i < n; i++) {
          // The player: keep to the middle of the street, hold the rope, let go on the upswing,
          // press again a third of a second later, jump off a wall if one catches him.
          const serit = K.p.x < 60 ? 'a' : K.p.x > 66 ? 'd' : null;
          if (serit !== B.serit) {
            if (B.serit) B.tus('keyup', B.serit);
            if (serit) B.tus('keydown', serit);
            B.serit = serit;
          }
          B.ipte = K.ip ? B.ipte + dt : 0;
          B.bekle += dt;
          if (K.duvar) z.zipla();
          else if (!B.basili && B.bekle > 0.33) {
            z.ipBasili = true;
            B.basili = true;
            B.bekle = 0;
          } else if (B.basili && ((K.ip && B.ipte > 0.5 && K.v.y > 4) || (!K.ip && B.bekle > 0.6))) {
            z.ipBirak();
            B.basili = false;
            B.bekle = 0;
          }

          const t0 = performance.now();
          const ist = hareket(dt);
          const t1 = performance.now();
          modelGuncelle(dt, ist);
          const t2 = performance.now();
          kameraGuncelle(dt);
          const t3 = performance.now();
          z.cizer.render(z.sahne, z.kam);

          if (!olc) continue;
          B.ornekler.push(t3 - t0);
          B.adim.hareket += t1 - t0;
          B.adim.model += t2 - t1;
          B.adim.kamera += t3 - t2;
          B.kareSay++;
          if (K.ip) B.ipKare++;
          B.enHiz = Math.max(B.enHiz, Math.hypot(K.v.x, K.v.z));
          B.enYuksek = Math.max(B.enYuksek, K.p.y);
        }
      },
      { n, olc },
    );

  for (let i = 0; i < ISINMA; i += PARCA) await parca(PARCA, false);
  for (let i = 0; i < OLCUM; i += PARCA) await parca(PARCA, true);

  const son = await sayfa.evaluate(() => window.__zirpa.K.p.toArray());
  const s = await sayfa.evaluate(() => {
    const B = window.__bench;
    return { ...B, z: undefined, tus: undefined };
  });
  const us = (ms) => (ms * 1000).toFixed(1).padStart(6);
  const n = s.kareSay;
  const toplam = s.ornekler.reduce((a, b) => a + b, 0);
  const pencere = [];
  for (let i = 0; i + 10 <= n; i += 10) pencere.push(s.ornekler.slice(i, i + 10).reduce((a, b) => a + b, 0) / 10);
  pencere.sort((a, b) => a - b);
  const yuzde = (q) => pencere[Math.min(pencere.length - 1, Math.floor(q * pencere.length))];
  console.log(
    `swinging: ${n} frames, ${((100 * s.ipKare) / n).toFixed(0)} % on the rope, top speed ${s.enHiz.toFixed(1)} m/s, ` +
      `highest ${s.enYuksek.toFixed(1)} m, ${Math.round(son[2] - BASLA_Z)} m down the street`,
  );
  console.log(`hareket + modelGuncelle + kameraGuncelle: mean ${us(toplam / n)} µs/frame`);
  console.log(`  over windows of 10 frames: p50 ${us(yuzde(0.5))} µs, p95 ${us(yuzde(0.95))} µs, max ${us(pencere.at(-1))} µs`);
  console.log(
    `  by step (mean): hareket ${us(s.adim.hareket / n)} µs, modelGuncelle ${us(s.adim.model / n)} µs, ` +
      `kameraGuncelle ${us(s.adim.kamera / n)} µs`,
  );
  if (sayfa.hatalar.length) console.log('page errors:', sayfa.hatalar);
} finally {
  await tarayici.close();
}
