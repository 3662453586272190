// Street geometry and lettering that the player would see go wrong: parked cars standing in a
// moving lane, billboard texts running past their face.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as THREE from 'three';
import { mulberry32 } from '../../game/city/tohum.js';
import { IZGARA, blokMerkezi, blokIndeksi } from '../../game/city/izgara.js';
import { parkArabalariPlani, REKLAM_YAZILARI, KALDIRIM_EN } from '../../game/city/sokakPlani.js';
import { serit } from '../../game/city/trafik.js';
import { YAYA_YOL } from '../../game/city/yayalar.js';
import { arabaGovdesi, arabaKabini } from '../../game/city/arabaSekli.js';
import { reklamCiz, REKLAM_EN, REKLAM_BOY } from '../../game/city/reklamlar.js';

const KOK = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

describe('parked cars and lanes', () => {
  // Half the width of a car across its length, body or cabin, whichever is wider.
  const kutu = (g) => (g.computeBoundingBox(), g.boundingBox);
  const yariEn = Math.max(kutu(arabaGovdesi()).max.x, kutu(arabaKabini()).max.x);
  /** Across the street: where a car's body spans around the line it keeps to. */
  const enine = (merkez) => [merkez - yariEn, merkez + yariEn];
  const ortusur = ([a0, a1], [b0, b1]) => a0 < b1 && b0 < a1;

  test('no parked car reaches into a lane or onto the walkers\' path, on either axis and either side', () => {
    const asil = Math.random;
    Math.random = mulberry32(7);
    let arabalar;
    try {
      arabalar = parkArabalariPlani(new Set());
    } finally {
      Math.random = asil;
    }
    assert.ok(arabalar.length > 2000);
    const seritler = [];
    for (let k = 0; k <= IZGARA; k++) for (const yon of [1, -1]) seritler.push(serit(k, yon));
    const kenarlar = new Set();
    for (const [x, z, xBoyu] of arabalar) {
      // A car parked along x blocks a span of z, where traffic along x keeps to its lanes.
      const enineYer = xBoyu ? z : x;
      const yer = enine(enineYer);
      for (const hat of seritler) {
        assert.ok(!ortusur(yer, enine(hat)), `car at ${x.toFixed(1)}, ${z.toFixed(1)} overlaps the lane at ${hat}`);
      }
      // Its inner side stays off the sidewalk, bar a small overhang above the slab's edge.
      const merkez = blokMerkezi(blokIndeksi(enineYer));
      const ic = Math.abs(enineYer - merkez) - yariEn;
      assert.ok(ic > YAYA_YOL + 1 && ic > KALDIRIM_EN / 2 - 0.5, `car at ${x.toFixed(1)}, ${z.toFixed(1)}: inner side ${ic.toFixed(2)} m out`);
      kenarlar.add(`${xBoyu}${Math.sign(enineYer - merkez)}`);
    }
    assert.equal(kenarlar.size, 4, 'cars on all four sides of their blocks');
  });
});

/**
 * Advance widths of the bold Barlow the page ships (the WOFF files of its Latin and Latin
 * Extended ranges): a text's width at `punto` px, kerning left out.
 */
function barlowKalin() {
  const dosya = (alt) => readFileSync(join(KOK, 'node_modules', '@fontsource', 'barlow', 'files', `barlow-${alt}-700-normal.woff`));
  const tablolar = (b) => {
    const t = {};
    for (let i = 0, n = b.readUInt16BE(12); i < n; i++) {
      const o = 44 + 20 * i;
      const [bas, sikisik, boy] = [b.readUInt32BE(o + 4), b.readUInt32BE(o + 8), b.readUInt32BE(o + 12)];
      const ham = b.subarray(bas, bas + sikisik);
      t[b.toString('latin1', o, o + 4)] = sikisik < boy ? inflateSync(ham) : ham;
    }
    return t;
  };
  // Character -> glyph through the format 4 subtable of the Windows Unicode map.
  const glif = (cmap, kod) => {
    for (let i = 0, n = cmap.readUInt16BE(2); i < n; i++) {
      const [pl, en, ofs] = [cmap.readUInt16BE(4 + 8 * i), cmap.readUInt16BE(6 + 8 * i), cmap.readUInt32BE(8 + 8 * i)];
      if (pl !== 3 || en !== 1 || cmap.readUInt16BE(ofs) !== 4) continue;
      const seg = cmap.readUInt16BE(ofs + 6) / 2;
      const son = ofs + 14;
      const bas = son + 2 * seg + 2;
      const fark = bas + 2 * seg;
      const aralik = fark + 2 * seg;
      for (let s = 0; s < seg; s++) {
        if (kod > cmap.readUInt16BE(son + 2 * s) || kod < cmap.readUInt16BE(bas + 2 * s)) continue;
        const r = cmap.readUInt16BE(aralik + 2 * s);
        const d = cmap.readInt16BE(fark + 2 * s);
        if (r === 0) return (kod + d) & 0xffff;
        const g = cmap.readUInt16BE(aralik + 2 * s + r + 2 * (kod - cmap.readUInt16BE(bas + 2 * s)));
        return g === 0 ? 0 : (g + d) & 0xffff;
      }
    }
    return 0;
  };
  const yuzler = ['latin', 'latin-ext'].map((alt) => tablolar(dosya(alt)));
  const ilerleme = (t, kod) => {
    const g = glif(t.cmap, kod);
    if (!g) return null;
    const n = t.hhea.readUInt16BE(34);
    return t.hmtx.readUInt16BE(4 * Math.min(g, n - 1)) / t.head.readUInt16BE(18);
  };
  return (metin, punto) => {
    let en = 0;
    for (const h of metin) {
      const a = yuzler.map((t) => ilerleme(t, h.codePointAt(0))).find((v) => v !== null);
      assert.ok(a !== undefined, `Barlow has no glyph for ${h}`);
      en += a * punto;
    }
    return en;
  };
}

test('every billboard text is lettered at a size that fits inside its frame, the long ones shrunk', () => {
  const olc = barlowKalin();
  for (const [satir, [metin, on, arka]] of REKLAM_YAZILARI.entries()) {
    // A canvas that records what is drawn and measures in bold Barlow.
    const cizim = { dolgu: [], yazi: [] };
    const c = {
      font: '',
      fillStyle: '',
      fillRect: (...r) => cizim.dolgu.push([c.fillStyle, ...r]),
      strokeRect: (...r) => (cizim.cerceve = [c.strokeStyle, c.lineWidth, ...r]),
      measureText: (m) => ({ width: olc(m, Number(/(\d+)px/.exec(c.font)[1])) }),
      fillText: (m, x, y) => cizim.yazi.push({ m, x, y, font: c.font, renk: c.fillStyle, hiza: c.textAlign }),
    };
    reklamCiz({ width: REKLAM_EN, height: REKLAM_BOY, getContext: () => c }, satir);
    assert.deepEqual(cizim.dolgu, [[arka, 0, 0, REKLAM_EN, REKLAM_BOY]]);
    const [renk, kalinlik, x, , en] = cizim.cerceve;
    assert.equal(renk, on);
    assert.equal(cizim.yazi.length, 1);
    const { m, font, hiza } = cizim.yazi[0];
    assert.equal(m, metin, 'the text as written');
    assert.equal(hiza, 'center');
    assert.equal(cizim.yazi[0].x, REKLAM_EN / 2);
    const punto = Number(/(\d+)px/.exec(font)[1]);
    assert.match(font, /^700 \d+px Barlow/);
    // Centred, it must stay inside the frame's inner edge.
    const icKenar = x + kalinlik / 2;
    const icEn = en - kalinlik;
    const yazi = olc(metin, punto);
    assert.ok(yazi <= icEn - 10, `${metin}: ${yazi.toFixed(0)} px at ${punto} px inside ${icEn} px from ${icKenar}`);
    if (olc(metin, 64) > REKLAM_EN) assert.ok(punto < 64, `${metin} is shrunk`);
    else if (olc(metin, 64) <= 470) assert.equal(punto, 64, `${metin} keeps 64 px`);
  }
  // The two long texts are wider than the whole canvas at 64 px.
  assert.deepEqual(
    REKLAM_YAZILARI.filter(([metin]) => olc(metin, 64) > REKLAM_EN).map(([metin]) => metin),
    ['TUVO · YAPAY ZEKÂ', 'BRINDOVA STUDIOS'],
  );
});
