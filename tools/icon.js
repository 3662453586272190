// Placeholder until the icon drawer lands: a flat orange square in each size.
import { deflateSync } from 'node:zlib';
function png(n) {
  const crcT = Array.from({ length: 256 }, (_, k) => {
    let c = k;
    for (let i = 0; i < 8; i++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (b) => {
    let c = 0xffffffff;
    for (const x of b) c = crcT[(c ^ x) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const parca = (tur, veri) => {
    const u = Buffer.alloc(4); u.writeUInt32BE(veri.length);
    const t = Buffer.concat([Buffer.from(tur), veri]);
    const c = Buffer.alloc(4); c.writeUInt32BE(crc(t));
    return Buffer.concat([u, t, c]);
  };
  const ihdr = Buffer.alloc(13); ihdr.writeUInt32BE(n, 0); ihdr.writeUInt32BE(n, 4); ihdr[8] = 8; ihdr[9] = 6;
  const satir = Buffer.alloc(1 + n * 4);
  for (let x = 0; x < n; x++) satir.set([255, 122, 26, 255], 1 + x * 4);
  const ham = Buffer.concat(Array.from({ length: n }, () => satir));
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), parca('IHDR', ihdr), parca('IDAT', deflateSync(ham)), parca('IEND', Buffer.alloc(0))]);
}
export function ikonCiz() {
  const pngler = {};
  for (const n of [16, 32, 48, 64, 128]) pngler[n] = png(n);
  return { pngler, ico: Buffer.alloc(0) };
}
