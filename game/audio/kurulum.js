// The parts of a sound graph that every context shares, live or offline: the noise
// buffers, the master gain with its compressor, the generated reverb, and one cue's
// output chain. Nothing here touches the page, so the same code renders cues offline.

export const GURULTU_SN = 2;
export const YANKI_SN = 1.8;

/**
 * Fills n samples of one noise kind from `rastgele` (uniform 0..1):
 * "beyaz" white, "pembe" pink (three leaky sums), "kahve" brown (a leaky walk).
 */
export function gurultuDoldur(tur, n, rastgele = Math.random) {
  const d = new Float32Array(n);
  let b0 = 0;
  let b1 = 0;
  let b2 = 0;
  let s = 0;
  for (let i = 0; i < n; i++) {
    const w = rastgele() * 2 - 1;
    if (tur === 'beyaz') {
      d[i] = w;
    } else if (tur === 'pembe') {
      b0 = 0.997 * b0 + 0.029 * w;
      b1 = 0.985 * b1 + 0.032 * w;
      b2 = 0.95 * b2 + 0.048 * w;
      d[i] = (b0 + b1 + b2 + 0.02 * w) * 2.2;
    } else {
      s = (s + 0.02 * w) / 1.02;
      d[i] = 3.4 * s;
    }
  }
  return d;
}

/** One channel of the reverb's impulse: noise under a (1 - i/n)^3.2 decay. */
export function yankiDoldur(n, rastgele = Math.random) {
  const d = new Float32Array(n);
  for (let i = 0; i < n; i++) d[i] = (rastgele() * 2 - 1) * Math.pow(1 - i / n, 3.2);
  return d;
}

function tamponYap(c, kanallar) {
  const b = c.createBuffer(kanallar.length, kanallar[0].length, c.sampleRate);
  kanallar.forEach((d, i) => b.getChannelData(i).set(d));
  return b;
}

/**
 * Builds noise, compressor, master gain and reverb on context `c`, ending in `cikis`.
 * Returns the graph record the cue players take: { c, gurultu, ana, yanki, sikistirici }.
 */
export function grafKur(c, cikis) {
  const n = Math.round(GURULTU_SN * c.sampleRate);
  const gurultu = {};
  for (const tur of ['beyaz', 'pembe', 'kahve']) gurultu[tur] = tamponYap(c, [gurultuDoldur(tur, n)]);

  const sikistirici = c.createDynamicsCompressor();
  sikistirici.threshold.value = -16;
  sikistirici.knee.value = 12;
  sikistirici.ratio.value = 4;
  sikistirici.attack.value = 0.004;
  sikistirici.release.value = 0.2;
  sikistirici.connect(cikis);

  const ana = c.createGain();
  ana.gain.value = 0.9;
  ana.connect(sikistirici);

  const m = Math.round(YANKI_SN * c.sampleRate);
  const evrisim = c.createConvolver();
  evrisim.buffer = tamponYap(c, [yankiDoldur(m), yankiDoldur(m)]);
  evrisim.connect(ana);
  const yanki = c.createGain();
  yanki.gain.value = 0.22;
  yanki.connect(evrisim);

  return { c, gurultu, ana, yanki, sikistirici };
}

export function konumla(p, konum) {
  if (p.positionX) {
    p.positionX.value = konum.x;
    p.positionY.value = konum.y;
    p.positionZ.value = konum.z;
  } else {
    p.setPosition(konum.x, konum.y, konum.z);
  }
}

/**
 * One cue's output chain on graph `g`: a gain of `hacim` (`giris`), through an HRTF panner `p` at
 * `konum` when given, into the master; when `yanki` > 0 the last node also feeds the reverb.
 */
export function zincirKur(g, konum, yanki = 0.25, hacim = 1) {
  const c = g.c;
  const giris = c.createGain();
  giris.gain.value = hacim;
  let son = giris;
  let p = null;
  if (konum) {
    p = c.createPanner();
    p.panningModel = 'HRTF';
    p.distanceModel = 'inverse';
    p.refDistance = 6;
    p.maxDistance = 400;
    p.rolloffFactor = 1.1;
    konumla(p, konum);
    giris.connect(p);
    son = p;
  }
  son.connect(g.ana);
  if (yanki > 0) {
    const y = c.createGain();
    y.gain.value = yanki;
    son.connect(y);
    y.connect(g.yanki);
  }
  return { giris, p };
}

/** The input of a new output chain (see zincirKur). */
export function cikisKur(g, konum, yanki = 0.25, hacim = 1) {
  return zincirKur(g, konum, yanki, hacim).giris;
}
