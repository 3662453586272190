// Runs the browser test files a few at a time, each in a process and a browser of its own: the
// longest files first, so that the lanes end close together (node's own command line would sort
// them by name). Prints TAP as it goes and, at the end, the slowest tests and each file's time.
//   node tools/e2e-testleri.js [files...]      (ZIRPA_E2E_ES: files at a time; by default 2, and one
//   more for every two cores past four, at most 6: each browser draws on software WebGL with
//   threads of its own, so a 2-core machine is full with two)
import { run } from 'node:test';
import { tap } from 'node:test/reporters';
import { readdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Readable } from 'node:stream';
import { availableParallelism } from 'node:os';
import yavasTestler from './yavas-testler.js';

const KLASOR = join(dirname(fileURLToPath(import.meta.url)), '..', 'tests', 'e2e');
// The longest files of a recent run, longest first; every other file follows by name.
const UZUNLAR = [
  'shell-loop', 'move-oyun', 'audio-oyun', 'audio-ipuclari', 'city-batching', 'screens-start', 'combat-strike-oyun',
  'control-ayarlar', 'interiors-oyun', 'shell-baglam',
].map((ad) => `${ad}.test.js`);

const hepsi = readdirSync(KLASOR).filter((ad) => ad.endsWith('.test.js')).sort();
const secilen = process.argv.length > 2
  ? process.argv.slice(2)
  : [...UZUNLAR.filter((ad) => hepsi.includes(ad)), ...hepsi.filter((ad) => !UZUNLAR.includes(ad))].map((ad) => join(KLASOR, ad));

const olaylar = [];
const ES = Number(process.env.ZIRPA_E2E_ES) || Math.min(6, Math.max(2, Math.floor(availableParallelism() / 2)));
console.log(`# ${ES} files at a time`);
const akis = run({ files: secilen, concurrency: ES });
for (const tur of ['test:pass', 'test:fail']) {
  akis.on(tur, (data) => {
    olaylar.push({ type: tur, data });
    if (tur === 'test:fail' && !data.todo && !data.skip) process.exitCode = 1;
  });
}
for await (const parca of akis.compose(tap)) process.stdout.write(parca);
for await (const parca of yavasTestler(Readable.from(olaylar))) process.stdout.write(parca);
