// The cue table against a recording stand-in for an audio context: what each cue schedules.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { SES_TABLOSU, ipucuCal, YENIDEN_CALMA } from '../../game/audio/tablo.js';
import { kayitAl, CEKIM_SAYISI, YUVA_SN, ZINCIR_SAYISI, BOSTA_SN } from '../../game/audio/kayitlar.js';

function sahteBaglam() {
  const c = { currentTime: 100, sampleRate: 44100, kaynaklar: [], rampalar: [], paryonlar: [] };
  const param = () => ({
    value: 0,
    setValueAtTime(v, t) {
      c.rampalar.push(['set', v, t]);
    },
    exponentialRampToValueAtTime(v, t) {
      c.rampalar.push(['exp', v, t]);
    },
  });
  const dugum = (tur, ek = {}) => {
    const d = {
      tur,
      cikislar: [],
      connect(x) {
        this.cikislar.push(x);
        return x;
      },
      ...ek,
    };
    // A connection into a parameter (the vibrato) leads on through the parameter's node.
    for (const v of Object.values(ek)) if (v && v.setValueAtTime) v.cikislar = [d];
    return d;
  };
  const kaynak = (tur) => {
    const k = dugum(tur, {
      frequency: param(),
      start(t, ofset = 0) {
        this.bas = t;
        this.ofset = ofset;
      },
      stop(t) {
        this.bit = t;
      },
    });
    c.kaynaklar.push(k);
    return k;
  };
  c.createGain = () => dugum('gain', { gain: param() });
  c.createOscillator = () => kaynak('osc');
  c.createBufferSource = () => kaynak('buf');
  c.createBiquadFilter = () => dugum('filter', { frequency: param(), Q: param() });
  c.createPanner = () => {
    const p = dugum('panner', { positionX: param(), positionY: param(), positionZ: param() });
    c.paryonlar.push(p);
    return p;
  };
  const tampon = { duration: 2 };
  const g = { c, gurultu: { beyaz: tampon, pembe: tampon, kahve: tampon }, ana: dugum('ana'), yanki: dugum('yanki') };
  return g;
}

/** Whether `hedef` can be reached from `d` along connections. */
function ulasir(d, hedef, gorulen = new Set()) {
  if (d === hedef) return true;
  if (gorulen.has(d)) return false;
  gorulen.add(d);
  return (d.cikislar || []).some((x) => ulasir(x, hedef, gorulen));
}

test('every cue schedules valid envelopes, fits its noise in the buffer and stops by 1.575 s', () => {
  for (const tur of Object.keys(SES_TABLOSU)) {
    // Random draws vary per run: try each cue several times.
    for (let i = 0; i < 40; i++) {
      const g = sahteBaglam();
      assert.equal(ipucuCal(g, tur), true);
      const { c } = g;
      assert.ok(c.kaynaklar.length > 0, `${tur}: no voices`);
      for (const [ad, v, t] of c.rampalar) {
        assert.ok(Number.isFinite(v) && Number.isFinite(t) && t >= c.currentTime, `${tur}: ${ad} ${v} at ${t}`);
        if (ad === 'exp') assert.ok(v > 0, `${tur}: exponential ramp to ${v}`);
      }
      for (const k of c.kaynaklar) {
        assert.ok(k.bas >= c.currentTime + 0.005 - 1e-9, `${tur}: starts before its time`);
        assert.ok(k.bit - c.currentTime <= 1.575 + 1e-9, `${tur}: still running at ${k.bit - c.currentTime}`);
        assert.ok(ulasir(k, g.ana), `${tur}: a voice that does not reach the master`);
        if (k.tur === 'buf') {
          assert.ok(k.ofset >= 0 && k.ofset <= 1.5, `${tur}: offset ${k.ofset}`);
          assert.ok(k.ofset + (k.bit - k.bas) <= 2 + 1e-9, `${tur}: noise runs past its buffer`);
        }
      }
      // Unpositioned: no panner; reverb only where the table asks for it.
      assert.equal(c.paryonlar.length, 0);
      const yankili = c.kaynaklar.some((k) => ulasir(k, g.yanki));
      assert.equal(yankili, SES_TABLOSU[tur].yanki > 0, `${tur}: reverb send`);
    }
  }
});

test('a positioned cue goes through one panner at its point; unknown names build nothing', () => {
  const g = sahteBaglam();
  ipucuCal(g, 'vur', { x: 4, y: 5, z: -6 });
  assert.equal(g.c.paryonlar.length, 1);
  const p = g.c.paryonlar[0];
  assert.deepEqual([p.positionX.value, p.positionY.value, p.positionZ.value], [4, 5, -6]);
  assert.deepEqual(
    [p.panningModel, p.distanceModel, p.refDistance, p.maxDistance, p.rolloffFactor],
    ['HRTF', 'inverse', 6, 400, 1.1],
  );
  assert.ok(ulasir(p, g.ana) && ulasir(p, g.yanki));

  for (const tur of ['yok', 'toString', '__proto__', 'constructor', '', undefined]) {
    const b = sahteBaglam();
    assert.equal(ipucuCal(b, tur), false, String(tur));
    assert.equal(b.c.kaynaklar.length, 0);
  }
});

test('a crowd cue asked for again within the repeat window builds nothing; other cues and later repeats play', () => {
  const g = sahteBaglam();
  const say = () => g.c.kaynaklar.length;
  assert.equal(ipucuCal(g, 'vur', { x: 0, y: 0, z: 0 }), true);
  const bir = say();
  const adimlar = [
    // [seconds later, cue, played]
    [0, 'vur', false],
    [0, 'ah', true],
    [YENIDEN_CALMA * 0.9, 'vur', false],
    [YENIDEN_CALMA * 0.2, 'vur', true],
    [0, 'vur', false],
    [YENIDEN_CALMA * 1.01, 'vur', true],
    // The hero's own cues are never held back.
    [0, 'adim', true],
    [0, 'adim', true],
    // ... nor are his blows, which share the crowd's cue.
    [0, 'vur', true, true],
    [0, 'vur', false],
  ];
  for (const [sonra, tur, calar, kendi] of adimlar) {
    g.c.currentTime += sonra;
    const once = say();
    assert.equal(ipucuCal(g, tur, undefined, kendi), calar, `${tur} at ${g.c.currentTime}`);
    assert.equal(say() > once, calar);
  }
  assert.ok(bir > 0);
  const kalabalik = Object.keys(SES_TABLOSU).filter((t) => SES_TABLOSU[t].kalabalik);
  assert.deepEqual(kalabalik.sort(), ['agirvur', 'ah', 'ates', 'mermi', 'vur']);
  // The hero's grunt keeps its own, longer window: past the crowd's it is still held back.
  const a = sahteBaglam();
  const w = SES_TABLOSU.ah.yeniden;
  assert.ok(w > YENIDEN_CALMA);
  for (const [t, calar] of [[0, true], [YENIDEN_CALMA * 1.5, false], [w * 0.9, false], [w * 1.01, true]]) {
    a.c.currentTime = t;
    assert.equal(ipucuCal(a, 'ah'), calar, `ah at ${t}`);
  }
  // A graph with its own clock (a new sound context) keeps its own record.
  assert.equal(ipucuCal(sahteBaglam(), 'vur'), true);
});

// A recording context for the take store: `sesler(i)` gives take i's samples (from the start of
// its room), or `hata` makes the rendering fail.
function sahteKayit({ sesler = () => [0.3, -0.2, 0.1], hata = false } = {}) {
  const cagrilar = [];
  class Kayit {
    constructor(kanal, uzunluk, hiz) {
      Object.assign(this, sahteBaglam().c, { kanal, uzunluk, sampleRate: hiz, currentTime: 0 });
      this.destination = { tur: 'kayit' };
      cagrilar.push(this);
    }
    startRendering() {
      if (hata) return Promise.reject(new Error('render failed'));
      const d = new Float32Array(this.uzunluk);
      const n = this.uzunluk / CEKIM_SAYISI;
      for (let i = 0; i < CEKIM_SAYISI; i++) d.set(sesler(i, n), i * n);
      return Promise.resolve({ sampleRate: this.sampleRate, getChannelData: () => d });
    }
  }
  return { Kayit, cagrilar };
}

function takeliBaglam() {
  const g = sahteBaglam();
  g.c.sampleRate = 1000;
  g.c.createBuffer = (kanal, uzunluk, hiz) => {
    const d = new Float32Array(uzunluk);
    return { kanal, uzunluk, hiz, getChannelData: () => d };
  };
  g.kayitlar = new Map();
  return g;
}

test('crowd cues record their takes on the first start, then play one take into the same chain', async (t) => {
  const { Kayit, cagrilar } = sahteKayit();
  t.after(() => delete globalThis.OfflineAudioContext);
  globalThis.OfflineAudioContext = Kayit;
  const g = takeliBaglam();
  const konum = { x: 1, y: 2, z: 3 };

  // First start: live voices, and one recording of every take's voices, each in its own room.
  assert.equal(ipucuCal(g, 'vur', konum), true);
  const canli = g.c.kaynaklar.length;
  assert.ok(canli >= 3);
  assert.equal(cagrilar.length, 1);
  const kayit = cagrilar[0];
  assert.deepEqual([kayit.kanal, kayit.uzunluk, kayit.sampleRate], [1, CEKIM_SAYISI * YUVA_SN * 1000, 1000]);
  const basla = [...new Set(kayit.kaynaklar.map((k) => k.bas))].sort((a, b) => a - b);
  assert.deepEqual(basla, [...Array(CEKIM_SAYISI).keys()].map((i) => i * YUVA_SN));
  assert.ok(kayit.kaynaklar.every((k) => ulasir(k, kayit.destination) && k.bit - k.bas < YUVA_SN / 2));
  assert.equal(g.kayitlar.get('vur'), null);

  // While it renders, starts stay live and ask for nothing more.
  g.c.currentTime += 1;
  ipucuCal(g, 'vur', konum);
  assert.equal(g.c.kaynaklar.length, 2 * canli);
  assert.equal(cagrilar.length, 1);
  await new Promise((r) => setImmediate(r));

  // Ready: one buffer source of a trimmed take, at the cue's time, through panner, master and reverb.
  const cekimler = g.kayitlar.get('vur');
  assert.equal(cekimler.length, CEKIM_SAYISI);
  assert.ok(cekimler.every((c) => c.uzunluk === 3 && c.getChannelData()[0] === Float32Array.of(0.3)[0]));
  g.c.currentTime += 1;
  const once = g.c.kaynaklar.length;
  assert.equal(ipucuCal(g, 'vur', konum), true);
  const yeni = g.c.kaynaklar.slice(once);
  assert.equal(yeni.length, 1);
  assert.ok(cekimler.includes(yeni[0].buffer));
  assert.equal(yeni[0].bas, g.c.currentTime + 0.005);
  assert.ok(ulasir(yeni[0], g.c.paryonlar.at(-1)) && ulasir(yeni[0], g.ana) && ulasir(yeni[0], g.yanki));

  // Cues outside the crowd never record; graphs without a store (offline renders) play live.
  ipucuCal(g, 'adim');
  assert.equal(g.kayitlar.has('adim'), false);
  const duz = sahteBaglam();
  ipucuCal(duz, 'vur');
  assert.equal(cagrilar.length, 1);
  assert.ok(duz.c.kaynaklar.length >= 3);
});

test('takes share kept chains near where they sound, per cue, a bounded few, let go when unused', async (t) => {
  const { Kayit } = sahteKayit();
  t.after(() => delete globalThis.OfflineAudioContext);
  globalThis.OfflineAudioContext = Kayit;
  const g = takeliBaglam();
  for (const tur of ['vur', 'ates']) ipucuCal(g, tur, { x: 0, y: 0, z: 0 });
  await new Promise((r) => setImmediate(r));
  g.dinleyici = [0, 0, 0];
  const { c } = g;
  // Starts a take of `tur` at x (on a line through the listener); returns its source and whether a panner was made.
  const cal = (tur, x) => {
    c.currentTime += 0.1;
    const p = c.paryonlar.length;
    const k = c.kaynaklar.length;
    assert.equal(ipucuCal(g, tur, { x, y: 1, z: 0 }), true);
    assert.equal(c.kaynaklar.length, k + 1, 'one buffer source a take');
    return { kaynak: c.kaynaklar.at(-1), yeni: c.paryonlar.length > p };
  };
  const ilk = cal('vur', 10);
  assert.ok(ilk.yeni);
  const panner = c.paryonlar.at(-1);
  for (const [x, yeni, ne] of [
    [10.8, false, '0.8 m over at 10 m: the same chain, moved'],
    [14, true, '3 m over at 11 m: a chain of its own'],
    [-10, true, 'the other side'],
    [0.5, true, 'beside the listener'],
    [0.8, false, 'beside the listener, 0.3 m over: always within 0.4 m'],
    [1.3, true, 'beside the listener, 0.5 m over'],
  ]) {
    const r = cal('vur', x);
    assert.equal(r.yeni, yeni, ne);
    if (x === 10.8) assert.ok(ulasir(r.kaynak, panner) && panner.positionX.value === 10.8, ne);
  }
  assert.equal(cal('ates', 10.8).yeni, true, 'another cue keeps its own chains');

  // At most a few per cue: the longest unused makes room, and a start where it stood builds anew.
  for (let i = 0; i < ZINCIR_SAYISI; i++) cal('vur', 100 + 50 * i);
  assert.equal(cal('vur', 0).yeni, true);
  assert.equal(cal('vur', 100 + 50 * (ZINCIR_SAYISI - 1)).yeni, false);

  // Unused for a while, a chain is let go.
  c.currentTime += BOSTA_SN + 1;
  assert.equal(cal('vur', 0).yeni, true);
  assert.equal(g.zincirler.get('vur').length, 1);
});

test('a take store that cannot record keeps the cue live for good', async (t) => {
  t.after(() => delete globalThis.OfflineAudioContext);
  const durumlar = [
    // [what happens, recording context]
    ['no offline context', undefined],
    ['the rendering fails', sahteKayit({ hata: true }).Kayit],
    ['a take silent', sahteKayit({ sesler: (i) => (i === 2 ? [] : [0.5]) }).Kayit],
    ['a take sounds to the end of its room', sahteKayit({ sesler: (i, n) => (i === 1 ? new Float32Array(n).fill(0.1) : [0.5]) }).Kayit],
  ];
  for (const [ne, Kayit] of durumlar) {
    if (Kayit) globalThis.OfflineAudioContext = Kayit;
    else delete globalThis.OfflineAudioContext;
    const g = takeliBaglam();
    assert.equal(await kayitAl(g, 'mermi', SES_TABLOSU.mermi), false, ne);
    assert.equal(g.kayitlar.get('mermi'), false, ne);
    const once = g.c.kaynaklar.length;
    assert.equal(ipucuCal(g, 'mermi'), true, ne);
    assert.ok(g.c.kaynaklar.length - once >= 2, `${ne}: played live`);
  }
});
