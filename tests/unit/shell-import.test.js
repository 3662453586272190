// The game's modules form no import cycle: no file of game/ reaches itself through its imports.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join, dirname, resolve, relative } from 'node:path';
import { fileURLToPath } from 'node:url';

const OYUN = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', 'game');
// Static imports and re-exports with a relative path; three.js and other packages are outside the graph.
const IMPORT = /(?:^|\n)\s*(?:import|export)\s[^'"]*?from\s*['"](\.[^'"]+)['"]|(?:^|\n)\s*import\s*['"](\.[^'"]+)['"]/g;

function dosyalar(kok) {
  const sonuc = [];
  for (const ad of readdirSync(kok)) {
    const yol = join(kok, ad);
    if (statSync(yol).isDirectory()) sonuc.push(...dosyalar(yol));
    else if (ad.endsWith('.js')) sonuc.push(yol);
  }
  return sonuc;
}

/** Module → the modules it imports, for every file under `kok`. */
export function importGrafi(kok) {
  const graf = new Map();
  for (const dosya of dosyalar(kok)) {
    const metin = readFileSync(dosya, 'utf8');
    const hedefler = new Set();
    for (const m of metin.matchAll(IMPORT)) hedefler.add(resolve(dirname(dosya), m[1] || m[2]));
    graf.set(dosya, [...hedefler]);
  }
  return graf;
}

/** One cycle of the graph as a list of modules (first repeated at the end), or null. */
export function donguBul(graf) {
  const durum = new Map(); // 1 on the current path, 2 done
  const yigin = [];
  const gez = (d) => {
    durum.set(d, 1);
    yigin.push(d);
    for (const h of graf.get(d) || []) {
      if (durum.get(h) === 1) return [...yigin.slice(yigin.indexOf(h)), h];
      if (!durum.has(h)) {
        const c = gez(h);
        if (c) return c;
      }
    }
    yigin.pop();
    durum.set(d, 2);
    return null;
  };
  for (const d of graf.keys()) {
    if (durum.has(d)) continue;
    const c = gez(d);
    if (c) return c;
  }
  return null;
}

test('the cycle finder finds a cycle through three files and none in a chain', () => {
  const a = { a: ['b'], b: ['c'], c: ['a'], d: ['a'] };
  const graf = (o) => new Map(Object.entries(o));
  assert.deepEqual(donguBul(graf(a)), ['a', 'b', 'c', 'a']);
  assert.equal(donguBul(graf({ a: ['b'], b: ['c'], c: [], d: ['a', 'c'] })), null);
  assert.deepEqual(donguBul(graf({ a: ['a'] })), ['a', 'a']);
});

test('no module of the game imports, directly or through others, a module that imports it back', () => {
  const graf = importGrafi(OYUN);
  assert.ok(graf.size > 50, 'the game folder was read');
  for (const [d, hedefler] of graf) {
    for (const h of hedefler) assert.ok(graf.has(h), `${relative(OYUN, d)} imports a missing ${relative(OYUN, h)}`);
  }
  const dongu = donguBul(graf);
  assert.equal(dongu, null, dongu && `cycle: ${dongu.map((d) => relative(OYUN, d)).join(' → ')}`);
});
