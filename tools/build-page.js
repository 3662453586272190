// Bundles the game with three.js and inlines script, style, fonts and icon into build/zirpa.html.
// The page fetches nothing at run time.
import { build } from 'esbuild';
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ikonCiz } from './icon.js';
import { threeYamasi } from './three-yamasi.js';

const KOK = join(dirname(fileURLToPath(import.meta.url)), '..');
const yol = (...p) => join(KOK, ...p);
const oku = (...p) => readFileSync(yol(...p), 'utf8');

// Turkish needs both the latin and the latin-ext subsets.
const YAZI_TIPLERI = [
  { paket: 'bebas-neue', agirliklar: [400] },
  { paket: 'barlow', agirliklar: [500, 700, 800] },
];
const ALT_KUMELER = ['latin-ext', 'latin'];

export function yaziTipiCss() {
  let css = '';
  for (const { paket, agirliklar } of YAZI_TIPLERI) {
    const kok = yol('node_modules', '@fontsource', paket);
    for (const a of agirliklar) {
      const kaynak = readFileSync(join(kok, `${a}.css`), 'utf8');
      for (const blok of kaynak.split('/*').slice(1)) {
        const ad = blok.slice(0, blok.indexOf('*/')).trim();
        if (!ALT_KUMELER.some((k) => ad === `${paket}-${k}-${a}-normal`)) continue;
        const dosya = /url\(\.\/files\/([^)]+\.woff2)\)/.exec(blok)[1];
        const veri = readFileSync(join(kok, 'files', dosya)).toString('base64');
        const aralik = /unicode-range:([^;]+);/.exec(blok)[1].trim();
        const aile = /font-family:\s*'([^']+)'/.exec(blok)[1];
        css +=
          `@font-face{font-family:'${aile}';font-style:normal;font-display:swap;font-weight:${a};` +
          `src:url(data:font/woff2;base64,${veri}) format('woff2');unicode-range:${aralik}}\n`;
      }
    }
  }
  return css;
}

function lisanslar() {
  const metin = YAZI_TIPLERI.map(({ paket }) => oku('node_modules', '@fontsource', paket, 'LICENSE')).join(
    '\n\n',
  );
  return metin.replace(/--/g, '- -');
}

/** The page; `giris` and `hedef` build another entry (a benchmark's) into another file. */
export async function sayfaYap({ giris = yol('game', 'main.js'), hedef: hedefYol } = {}) {
  const paket = await build({
    entryPoints: [giris],
    bundle: true,
    format: 'iife',
    minify: !process.env.ZIRPA_ACIK,
    target: 'es2019',
    legalComments: 'none',
    write: false,
    charset: 'utf8',
    plugins: [threeYamasi()],
  });
  const betik = paket.outputFiles[0].text.replace(/<\/script/gi, '<\\/script');
  const ikon = ikonCiz();
  const degerler = {
    FAVICON: 'data:image/png;base64,' + ikon.pngler[32].toString('base64'),
    FONTS: yaziTipiCss(),
    STYLE: oku('page', 'style.css'),
    SCRIPT: betik,
    ILK_BOYA: oku('page', 'ilk-boya.js'),
  };
  let html = oku('page', 'index.html').replace(/\{\{(\w+)\}\}/g, (_, ad) => {
    if (!(ad in degerler)) throw new Error(`unknown page slot ${ad}`);
    return degerler[ad];
  });
  html = html.replace('</html>', `<!-- Fonts: Bebas Neue and Barlow\n${lisanslar()}\n-->\n</html>`);
  // ZIRPA_SAYFA sends the page elsewhere (several working copies building side by side).
  const hedef = hedefYol || process.env.ZIRPA_SAYFA || yol('build', 'zirpa.html');
  mkdirSync(dirname(hedef), { recursive: true });
  writeFileSync(hedef, html);
  writeFileSync(join(dirname(hedef), 'zirpa.ico'), ikon.ico);
  return Buffer.byteLength(html);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const boy = await sayfaYap();
  console.log(`${process.env.ZIRPA_SAYFA || 'build/zirpa.html'} ${boy.toLocaleString('en')} bytes`);
}
