import { test } from 'node:test';
import assert from 'node:assert/strict';
import { inflateSync } from 'node:zlib';
import { ikonCiz } from '../../tools/icon.js';

const BOYUTLAR = [16, 32, 48, 64, 128];

function paeth(a, b, c) {
  const p = a + b - c;
  const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Reads the chunks of a PNG and undoes its row filters; returns width, height and RGBA pixels.
function pngCoz(png) {
  assert.deepEqual([...png.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10], 'PNG signature');
  let konum = 8;
  let ihdr = null;
  const idat = [];
  for (;;) {
    const boy = png.readUInt32BE(konum);
    const tur = png.toString('ascii', konum + 4, konum + 8);
    const veri = png.subarray(konum + 8, konum + 8 + boy);
    if (tur === 'IHDR') ihdr = veri;
    if (tur === 'IDAT') idat.push(veri);
    konum += 12 + boy;
    if (tur === 'IEND') break;
  }
  const en = ihdr.readUInt32BE(0);
  const boy = ihdr.readUInt32BE(4);
  assert.equal(ihdr[8], 8, 'bit depth');
  assert.equal(ihdr[9], 6, 'colour type RGBA');
  const ham = inflateSync(Buffer.concat(idat));
  const satir = en * 4;
  const piksel = Buffer.alloc(satir * boy);
  for (let y = 0; y < boy; y++) {
    const filtre = ham[y * (satir + 1)];
    for (let i = 0; i < satir; i++) {
      const x = ham[y * (satir + 1) + 1 + i];
      const a = i >= 4 ? piksel[y * satir + i - 4] : 0;
      const b = y > 0 ? piksel[(y - 1) * satir + i] : 0;
      const c = i >= 4 && y > 0 ? piksel[(y - 1) * satir + i - 4] : 0;
      const tahmin = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filtre];
      assert.ok(tahmin !== undefined, `filter ${filtre}`);
      piksel[y * satir + i] = (x + tahmin) & 255;
    }
  }
  return { en, boy, piksel };
}

const ikon = ikonCiz();

function icoGirdileri(ico) {
  assert.equal(ico.readUInt16LE(0), 0);
  assert.equal(ico.readUInt16LE(2), 1, 'icon type');
  const adet = ico.readUInt16LE(4);
  return Array.from({ length: adet }, (_, i) => {
    const o = 6 + 16 * i;
    const boy = ico.readUInt32LE(o + 8);
    const yer = ico.readUInt32LE(o + 12);
    return {
      en: ico[o] || 256,
      yukseklik: ico[o + 1] || 256,
      bit: ico.readUInt16LE(o + 6),
      png: ico.subarray(yer, yer + boy),
    };
  });
}

test('the .ico holds five 32-bit PNG images of 16 to 128 px, the same as the PNGs handed out', () => {
  const girdiler = icoGirdileri(ikon.ico);
  assert.deepEqual(
    girdiler.map((g) => g.en),
    BOYUTLAR,
  );
  for (const g of girdiler) {
    assert.equal(g.yukseklik, g.en);
    assert.equal(g.bit, 32);
    const { en, boy } = pngCoz(g.png);
    assert.deepEqual([en, boy], [g.en, g.en]);
    assert.ok(g.png.equals(ikon.pngler[g.en]), `${g.en} px entry matches pngler`);
  }
  assert.deepEqual(Object.keys(ikon.pngler).map(Number), BOYUTLAR);
});

test('each size is a rounded square: clear corners, dark blue at the top, orange at the bottom', () => {
  for (const n of BOYUTLAR) {
    const { piksel } = pngCoz(ikon.pngler[n]);
    const px = (x, y) => [...piksel.subarray((y * n + x) * 4, (y * n + x) * 4 + 4)];
    for (const [x, y] of [
      [0, 0],
      [n - 1, 0],
      [0, n - 1],
      [n - 1, n - 1],
    ]) {
      assert.equal(px(x, y)[3], 0, `${n} px corner ${x},${y} is transparent`);
    }
    assert.equal(px(n >> 1, n >> 1)[3], 255, `${n} px centre is opaque`);
    // The first full rows at the top and bottom, a quarter in from the side (clear of rope and corners).
    const kenar = Math.ceil(n * 0.04);
    const ust = px(n >> 2, kenar);
    const alt = px(n >> 2, n - 1 - kenar);
    assert.equal(ust[3], 255, `${n} px top row is opaque`);
    assert.ok(ust[2] > ust[0] && ust[2] > 80 && ust[0] < 80, `${n} px top is dark blue: ${ust}`);
    assert.equal(alt[3], 255, `${n} px bottom row is opaque`);
    assert.ok(alt[0] > 220 && alt[1] > 90 && alt[1] < 150 && alt[2] < 60, `${n} px bottom is orange: ${alt}`);
  }
});

test('a white rope hangs from the top to an orange hook', () => {
  const n = 128;
  const { piksel } = pngCoz(ikon.pngler[n]);
  const px = (x, y) => [...piksel.subarray((y * n + x) * 4, (y * n + x) * 4 + 3)];
  const ip = px(n >> 1, Math.round(n * 0.1));
  assert.ok(ip.every((c) => c > 235), `rope is white: ${ip}`);
  // Somewhere down the middle column below the rope the hook's orange shows.
  const orta = Array.from({ length: Math.round(n * 0.4) }, (_, i) => px(n >> 1, Math.round(n * 0.2) + i));
  assert.ok(
    orta.some(([r, g, b]) => r > 240 && g > 100 && g < 140 && b < 50),
    'hook is orange',
  );
});
