// Draws the game icon at build time: a rounded square with a dusk sky, a dark harbour skyline and an
// orange grappling hook hanging from a white rope. Shapes are distance functions in a unit square
// (x right, y down), sampled several times per pixel; the result is a set of RGBA PNGs and one .ico.
import { deflateSync } from 'node:zlib';

export const BOYUTLAR = [16, 32, 48, 64, 128];

const RENK = {
  gokUst: [0x2b, 0x3d, 0x6b],
  gokOrta: [0x8e, 0x4c, 0x78],
  gokUfuk: [0xff, 0x7a, 0x1a],
  su: [0xf2, 0x70, 0x18],
  suAlt: [0xff, 0x7a, 0x1a],
  bina: [0x16, 0x1a, 0x2c],
  pencere: [0xff, 0xb8, 0x5c],
  ip: [0xff, 0xff, 0xff],
  kanca: [0xff, 0x7a, 0x1a],
  kancaKenar: [0x16, 0x1a, 0x2c],
};

const KENAR = 0.02; // inset of the rounded square
const KOSE = 0.2; // corner radius
const UFUK = 0.84; // the skyline stands here; below is the glowing harbour water

// [left, right, top] of each tower; the low ones in the middle leave room for the hook.
const BINALAR = [
  [0.0, 0.1, 0.6],
  [0.09, 0.2, 0.44],
  [0.19, 0.27, 0.64],
  [0.26, 0.36, 0.56],
  [0.35, 0.46, 0.66],
  [0.45, 0.56, 0.62],
  [0.55, 0.65, 0.68],
  [0.64, 0.75, 0.4],
  [0.74, 0.83, 0.58],
  [0.82, 0.92, 0.5],
  [0.91, 1.0, 0.64],
];
const ANTENLER = [
  [0.145, 0.44, 0.1],
  [0.695, 0.4, 0.1],
];

const karistir = (a, b, t) => a.map((x, i) => x + (b[i] - x) * t);
const sinirla = (v, a, b) => Math.min(b, Math.max(a, v));

function gokRengi(y) {
  if (y < 0.55) return karistir(RENK.gokUst, RENK.gokOrta, y / 0.55);
  return karistir(RENK.gokOrta, RENK.gokUfuk, sinirla((y - 0.55) / (UFUK - 0.55), 0, 1));
}

// Signed distance to the rounded square.
function kareMesafe(x, y) {
  const h = 0.5 - KENAR - KOSE;
  const qx = Math.abs(x - 0.5) - h;
  const qy = Math.abs(y - 0.5) - h;
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - KOSE;
}

function dogruMesafe(x, y, ax, ay, bx, by) {
  const dx = bx - ax;
  const dy = by - ay;
  const t = sinirla(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0, 1);
  return Math.hypot(x - ax - dx * t, y - ay - dy * t);
}

// Distance to an arc of radius r around (cx, cy) from angle a0 to a1 (y down, so angles run clockwise).
function yayMesafe(x, y, cx, cy, r, a0, a1) {
  let a = Math.atan2(y - cy, x - cx);
  while (a < a0) a += 2 * Math.PI;
  if (a <= a1) return Math.abs(Math.hypot(x - cx, y - cy) - r);
  const uc = (b) => Math.hypot(x - cx - r * Math.cos(b), y - cy - r * Math.sin(b));
  return Math.min(uc(a0), uc(a1));
}

function ucgenMesafe(x, y, p) {
  let d = Infinity;
  let isaret = 0;
  for (let i = 0; i < 3; i++) {
    const [ax, ay] = p[i];
    const [bx, by] = p[(i + 1) % 3];
    d = Math.min(d, dogruMesafe(x, y, ax, ay, bx, by));
    isaret += Math.sign((bx - ax) * (y - ay) - (by - ay) * (x - ax));
  }
  return Math.abs(isaret) === 3 ? -d : d;
}

// The hook: an eye, a shank and three claws from its foot: two curling out and up, one short in front.
function kancaParcalari(n) {
  const k = n <= 16 ? 1.3 : n <= 32 ? 1.12 : 1; // small icons get a bolder hook
  const kalin = Math.max(0.05 * k, 1.3 / n);
  const cx = (Math.floor(n / 2) + 0.5) / n; // on a pixel centre so the rope stays crisp
  const gozY = 0.25;
  const gozR = n <= 16 ? 0 : 0.04 * k;
  const ayakY = 0.45; // foot of the shank
  const kolR = 0.09 * k;
  const kolSon = Math.PI * 1.2; // how far each claw curls
  // A point that continues the claw past the arc's end, tapering to its tip.
  const uc = (yon) => {
    const a = Math.PI - kolSon;
    const mx = cx + yon * kolR * (1 + Math.cos(a));
    const my = ayakY + kolR * Math.sin(a);
    const tx = yon * Math.sin(a);
    const ty = -Math.cos(a);
    const boy = 0.06 * k;
    const gen = kalin * 0.5;
    return [
      [mx + tx * boy, my + ty * boy],
      [mx - ty * gen, my + tx * gen],
      [mx + ty * gen, my - tx * gen],
    ];
  };
  const solUc = uc(-1);
  const sagUc = uc(1);
  return {
    kalin,
    mesafe(x, y) {
      let d = Infinity;
      if (gozR > 0) d = yayMesafe(x, y, cx, gozY, gozR, -Math.PI, Math.PI) - kalin * 0.4;
      d = Math.min(d, dogruMesafe(x, y, cx, gozY + gozR, cx, ayakY + kalin * 0.3) - kalin / 2);
      // The left claw mirrors the right one.
      const mx = cx + Math.abs(x - cx);
      d = Math.min(d, yayMesafe(mx, y, cx + kolR, ayakY, kolR, Math.PI - kolSon, Math.PI) - kalin / 2);
      d = Math.min(d, ucgenMesafe(x, y, solUc), ucgenMesafe(x, y, sagUc));
      d = Math.min(
        d,
        ucgenMesafe(x, y, [
          [cx, ayakY + 0.075 * k],
          [cx - kalin * 0.6, ayakY],
          [cx + kalin * 0.6, ayakY],
        ]),
      );
      return d;
    },
    cx,
    ipAlt: gozY - gozR,
  };
}

// A fixed scatter of lit windows.
function pencereYanik(i, j) {
  const h = Math.sin(i * 127.1 + j * 311.7) * 43758.5453;
  return h - Math.floor(h) < 0.3;
}

function renkBul(x, y, n, kanca) {
  const ipKalin = Math.max(0.026, 1 / n);
  const kenarKalin = Math.max(0.022, 1.0 / n);
  let renk = y < UFUK ? gokRengi(y) : karistir(RENK.su, RENK.suAlt, (y - UFUK) / (1 - UFUK));
  if (y < UFUK) {
    for (const [sol, sag, ust] of BINALAR) {
      if (x >= sol && x < sag && y >= ust) {
        renk = RENK.bina;
        // Windows only where a few pixels make them out.
        if (n >= 48) {
          const pw = 0.035;
          const i = Math.floor((x - sol) / pw);
          const j = Math.floor((y - ust) / pw);
          const ix = (x - sol) / pw - i;
          const jy = (y - ust) / pw - j;
          const icte = x - sol > pw * 0.5 && sag - x > pw * 0.5 && y - ust > pw * 0.8;
          if (icte && ix > 0.3 && ix < 0.75 && jy > 0.3 && jy < 0.75 && pencereYanik(i + sol * 100, j)) {
            renk = karistir(RENK.bina, RENK.pencere, 0.75);
          }
        }
      }
    }
    for (const [ax, ust, boy] of ANTENLER) {
      if (Math.abs(x - ax) < Math.max(0.012, 0.6 / n) && y >= ust - boy && y < ust) renk = RENK.bina;
    }
  }
  const kd = kanca.mesafe(x, y);
  const ipX = Math.abs(x - kanca.cx);
  if (kd < kenarKalin || (ipX < ipKalin / 2 + kenarKalin && y < kanca.ipAlt)) renk = RENK.kancaKenar;
  if (ipX < ipKalin / 2 && y < kanca.ipAlt + 0.01) renk = RENK.ip;
  if (kd < 0) renk = RENK.kanca;
  return renk;
}

function resimCiz(n) {
  const s = n <= 32 ? 8 : 4; // samples per pixel side
  const kanca = kancaParcalari(n);
  const piksel = Buffer.alloc(n * n * 4);
  for (let py = 0; py < n; py++) {
    for (let px = 0; px < n; px++) {
      let r = 0;
      let g = 0;
      let b = 0;
      let a = 0;
      for (let sy = 0; sy < s; sy++) {
        for (let sx = 0; sx < s; sx++) {
          const x = (px + (sx + 0.5) / s) / n;
          const y = (py + (sy + 0.5) / s) / n;
          if (kareMesafe(x, y) > 0) continue;
          const c = renkBul(x, y, n, kanca);
          r += c[0];
          g += c[1];
          b += c[2];
          a += 1;
        }
      }
      const o = (py * n + px) * 4;
      if (a > 0) {
        piksel[o] = Math.round(r / a);
        piksel[o + 1] = Math.round(g / a);
        piksel[o + 2] = Math.round(b / a);
      }
      piksel[o + 3] = Math.round((a / (s * s)) * 255);
    }
  }
  return piksel;
}

const CRC_TABLO = Array.from({ length: 256 }, (_, k) => {
  let c = k;
  for (let i = 0; i < 8; i++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(b) {
  let c = 0xffffffff;
  for (const x of b) c = CRC_TABLO[(c ^ x) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function parca(tur, veri) {
  const uzunluk = Buffer.alloc(4);
  uzunluk.writeUInt32BE(veri.length);
  const govde = Buffer.concat([Buffer.from(tur, 'ascii'), veri]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(govde));
  return Buffer.concat([uzunluk, govde, crc]);
}

// An 8-bit RGBA PNG of an n x n pixel buffer.
export function pngYap(n, piksel) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(n, 0);
  ihdr.writeUInt32BE(n, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  const ham = Buffer.alloc(n * (1 + n * 4));
  for (let y = 0; y < n; y++) piksel.copy(ham, y * (1 + n * 4) + 1, y * n * 4, (y + 1) * n * 4);
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    parca('IHDR', ihdr),
    parca('IDAT', deflateSync(ham, { level: 9 })),
    parca('IEND', Buffer.alloc(0)),
  ]);
}

// A .ico holding PNG-compressed 32-bit images.
export function icoYap(pngler) {
  const boylar = Object.keys(pngler)
    .map(Number)
    .sort((a, b) => a - b);
  const baslik = Buffer.alloc(6 + 16 * boylar.length);
  baslik.writeUInt16LE(0, 0);
  baslik.writeUInt16LE(1, 2);
  baslik.writeUInt16LE(boylar.length, 4);
  let konum = baslik.length;
  boylar.forEach((n, i) => {
    const o = 6 + 16 * i;
    baslik[o] = n >= 256 ? 0 : n;
    baslik[o + 1] = n >= 256 ? 0 : n;
    baslik.writeUInt16LE(1, o + 4); // planes
    baslik.writeUInt16LE(32, o + 6); // bits per pixel
    baslik.writeUInt32LE(pngler[n].length, o + 8);
    baslik.writeUInt32LE(konum, o + 12);
    konum += pngler[n].length;
  });
  return Buffer.concat([baslik, ...boylar.map((n) => pngler[n])]);
}

export function ikonCiz() {
  const pngler = {};
  for (const n of BOYUTLAR) pngler[n] = pngYap(n, resimCiz(n));
  return { pngler, ico: icoYap(pngler) };
}
