// The game's modules form no import cycle, and its folders form layers: a folder imports only from the
// folders below it, apart from a few named files that a lower layer may call up to.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join, dirname, resolve, relative, sep } from 'node:path';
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

// The folders, lowest first: what every subsystem stands on, the subsystems in start-up order, the
// loop and screens that run them all, and the start-up itself.
export const KATLAR = ['temel', 'city', 'characters', 'audio', 'control', 'combat', 'missions', 'interiors', 'online', 'shell', 'main.js'];

// State modules exist so that a lower layer can tell a higher one something: any layer may import them.
export const DURUM_MODULLERI = {
  'interiors/icDurum.js': 'the room state, read by every layer that draws or moves the hero',
  'missions/gorevDurum.js': "the mission events that combat records for the missions' step",
  'combat/vurusDurum.js': 'the strike state that movement and the online step read',
  'combat/bayilma.js': 'a faint, asked for by whatever caused it and acted on in one place',
  'online/netDurum.js': 'the online state',
};
// Calls the game's own order makes from a lower layer to a higher one, each with its reason.
export const YUKARI_CAGRILAR = {
  'combat/inis.js': 'movement and the wall climb call the landing impact',
  'combat/carpma.js': "the rope's aim uses the same segment cast against buildings as the web",
  'interiors/icCarpisma.js': "movement collides with the room's walls",
  'characters/kahraman.js': 'walkers flee from the hero record',
  'audio/ortam.js': "walkers scream with the ambience's cue",
  'missions/araba.js': 'strikes can hit the van',
};
const YUKARI_IZINLI = { ...DURUM_MODULLERI, ...YUKARI_CAGRILAR };

/** The layer of a file under `kok`: its folder, or the file itself at the top. */
export function katmanAdi(kok, dosya) {
  const yol = relative(kok, dosya).split(sep);
  return yol[0];
}

/** Imports that run up the layer order and are not allowed by name: [from, to] relative paths. */
export function yukariImportlar(kok, graf, katlar = KATLAR, izinli = YUKARI_IZINLI) {
  const sira = new Map(katlar.map((k, i) => [k, i]));
  const sonuc = [];
  for (const [d, hedefler] of graf) {
    const a = relative(kok, d).split(sep).join('/');
    const ka = sira.get(katmanAdi(kok, d));
    if (ka === undefined) {
      sonuc.push([a, `${katmanAdi(kok, d)} is in no layer`]);
      continue;
    }
    for (const h of hedefler) {
      const b = relative(kok, h).split(sep).join('/');
      const kb = sira.get(katmanAdi(kok, h));
      if (kb !== undefined && kb > ka && !(b in izinli)) sonuc.push([a, b]);
    }
  }
  return sonuc;
}

test('the layer check flags an import up the order and lets named files and downward imports pass', () => {
  const kok = '/o';
  const graf = new Map([
    ['/o/alt/a.js', ['/o/ust/b.js', '/o/ust/durum.js']],
    ['/o/ust/b.js', ['/o/alt/a.js']],
    ['/o/main.js', ['/o/ust/b.js']],
    ['/o/yeni/c.js', []],
  ]);
  assert.deepEqual(yukariImportlar(kok, graf, ['alt', 'ust', 'main.js'], { 'ust/durum.js': 'state' }), [
    ['alt/a.js', 'ust/b.js'],
    ['yeni/c.js', 'yeni is in no layer'],
  ]);
});

test("the game's folders import only from the layers below them, apart from the named files", () => {
  const graf = importGrafi(OYUN);
  const yukari = yukariImportlar(OYUN, graf);
  assert.deepEqual(yukari, [], yukari.map(([a, b]) => `${a} imports ${b} from a higher layer`).join('\n'));
  // Every named call is still made: one that no longer runs upward leaves the list.
  const sira = new Map(KATLAR.map((k, i) => [k, i]));
  const kullanilan = new Set();
  for (const [d, hedefler] of graf) {
    for (const h of hedefler) {
      if (sira.get(katmanAdi(OYUN, h)) > sira.get(katmanAdi(OYUN, d))) kullanilan.add(relative(OYUN, h).split(sep).join('/'));
    }
  }
  for (const ad of Object.keys(YUKARI_CAGRILAR)) assert.ok(kullanilan.has(ad), `${ad} is allowed upward but nothing below imports it`);
});
