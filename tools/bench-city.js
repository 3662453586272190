// City benchmark: the seeded city build in the page (median of several loads) and the cost of
// the neighbourhood query at the radii the game asks for.
//   node tools/bench-city.js [loads]
// Needs build/zirpa.html (npm run build) and Debian's Chromium.
import { tarayiciAc, SAYFA_URL } from '../tests/e2e/tarayici.js';
import { tohumluRastgeleKur, asilRastgeleGeriKoy } from '../game/city/tohum.js';
import { yerlesimKur, BINALAR } from '../game/city/yerlesim.js';
import { turlerVeKapilarKur } from '../game/city/turler.js';
import { yakinBinalar } from '../game/city/sorgular.js';
import { YARI } from '../game/city/izgara.js';

const orta = (l) => [...l].sort((a, b) => a - b)[l.length >> 1];

/** Times the seeded window of one page load: from installing the seeded source to putting the true one back. */
function pencereSaati() {
  const asil = Math.random;
  let ic = asil;
  let tohumlu = false;
  const s = { kur: 0, donus: 0, cekis: 0 };
  window.__sehirSaat = s;
  const sayan = () => {
    if (tohumlu) s.cekis += 1;
    return ic();
  };
  Object.defineProperty(Math, 'random', {
    configurable: true,
    get: () => sayan,
    set: (f) => {
      if (f === sayan || f === asil) {
        ic = asil;
        tohumlu = false;
        s.donus = performance.now();
      } else {
        ic = f;
        tohumlu = true;
        s.cekis = 0;
        s.kur = performance.now();
      }
    },
  });
}

async function sayfadaKurulum(yukleme) {
  const tarayici = await tarayiciAc();
  const sureler = [];
  let cekis = 0;
  try {
    for (let n = 0; n < yukleme; n++) {
      const baglam = await tarayici.newContext({ viewport: { width: 800, height: 450 } });
      await baglam.addInitScript(pencereSaati);
      const sayfa = await baglam.newPage();
      await sayfa.goto(SAYFA_URL, { timeout: 120000 });
      await sayfa.waitForFunction(() => window.__zirpa !== undefined);
      const s = await sayfa.evaluate(() => window.__sehirSaat);
      sureler.push(s.donus - s.kur);
      cekis = s.cekis;
      await baglam.close();
    }
  } finally {
    await tarayici.close();
  }
  return { sureler, cekis };
}

function sorguMaliyeti() {
  const t0 = performance.now();
  tohumluRastgeleKur();
  yerlesimKur();
  turlerVeKapilarKur();
  asilRastgeleGeriKoy();
  const kurulum = performance.now() - t0;

  // Fixed points spread over the whole city, the same on every run.
  let s = 12345;
  const sayi = () => (s = (s * 16807) % 2147483647) / 2147483647;
  const noktalar = Array.from({ length: 4096 }, () => ({ x: (sayi() * 2 - 1) * YARI, y: 10, z: (sayi() * 2 - 1) * YARI }));
  yakinBinalar(noktalar[0], 1); // the grid is built on the first query

  const satirlar = [];
  for (const [r, adet] of [[2, 200000], [45, 100000], [190, 20000], [520, 4000]]) {
    let bulunan = 0;
    for (let i = 0; i < adet / 10; i++) bulunan += yakinBinalar(noktalar[i & 4095], r).length;
    const olcumler = [];
    for (let tur = 0; tur < 5; tur++) {
      bulunan = 0;
      const a = process.hrtime.bigint();
      for (let i = 0; i < adet; i++) bulunan += yakinBinalar(noktalar[i & 4095], r).length;
      olcumler.push(Number(process.hrtime.bigint() - a) / 1000 / adet);
    }
    satirlar.push({ r, us: orta(olcumler), ortalamaSonuc: bulunan / adet });
  }
  return { kurulum, satirlar, kayit: BINALAR.length };
}

const yukleme = Number(process.argv[2]) || 5;
const sayfa = await sayfadaKurulum(yukleme);
console.log(
  `city build in the page (seeded window: layout, types, doors, signs, bodies; ${sayfa.cekis} values): ` +
    `median ${orta(sayfa.sureler).toFixed(1)} ms over ${yukleme} loads [${sayfa.sureler.map((v) => v.toFixed(1)).join(', ')}]`,
);
const q = sorguMaliyeti();
console.log(`layout, types and doors alone in node: ${q.kurulum.toFixed(1)} ms for ${q.kayit} records`);
for (const { r, us, ortalamaSonuc } of q.satirlar) {
  console.log(`yakinBinalar r = ${String(r).padStart(3)} m: ${us.toFixed(2).padStart(7)} µs/query, ${ortalamaSonuc.toFixed(1)} records on average`);
}
