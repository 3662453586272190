// Every sound cue rendered offline in Chromium through the game's own graph and voice
// builders: audible, over when its voices end, below clipping after the compressor.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { sesTarayicisi, sesSayfasi, ipucuCizdir as cizdir } from '../../tools/render-cues.js';

// When each cue's last voice ends (latest delay + duration), worked out from the cue table.
const SONLAR = {
  ip: 0.16,
  ag: 0.2,
  agvur: 0.22,
  vur: 0.16,
  agirvur: 0.28,
  savur: 0.18,
  zipla: 0.2,
  takla: 0.45,
  adim: 0.07,
  inis: 0.6,
  sok: 1.2,
  ah: 0.32,
  haydutAh: 0.5,
  ciglik: 0.7,
  ates: 0.31,
  mermi: 0.18,
  kapi: 0.33,
  asansor: 1.52,
  halka: 0.51,
  pil: 0.33,
  gorev: 0.8,
  odul: 0.8,
  mesaj: 0.39,
  istek: 0.38,
  korna: 0.35,
  marti: 0.74,
  tik: 0.04,
};
// Cues start 5 ms ahead and their sources stop 50 ms after the envelope; the compressor
// looks ahead by a few ms more.
const PAY = 0.005 + 0.05 + 0.012;

let tarayici;
let sayfa;

// Now and then an offline render in this Chromium never settles (seen with a recorded take heard
// from a position, mostly on a busy machine). Such a render is given up after a while and made
// again on a fresh page (the shared one, whatever page is passed); a render that fails outright
// still fails the test.
const BEKLEME_MS = 30000;
async function ipucuCizdir(_sayfa, tur, secenek) {
  for (let deneme = 0; ; deneme++) {
    let zaman;
    const asim = new Promise((r) => {
      zaman = setTimeout(() => r(null), BEKLEME_MS);
    });
    const sonuc = await Promise.race([cizdir(sayfa, tur, secenek), asim]);
    clearTimeout(zaman);
    if (sonuc) return sonuc;
    if (deneme === 2) throw new Error(`${tur}: the offline render never settled`);
    await sayfa.close().catch(() => {});
    sayfa = await sesSayfasi(tarayici);
  }
}

before(async () => {
  tarayici = await sesTarayicisi();
  sayfa = await sesSayfasi(tarayici);
});
after(async () => {
  await tarayici.close();
});

test('the table holds exactly the cues the game names', async () => {
  const adlar = await sayfa.evaluate(() => window.SESCIZ.IPUCLARI);
  assert.deepEqual([...adlar].sort(), Object.keys(SONLAR).sort());
});

test('every cue sounds, ends with its voices and stays below clipping', { timeout: 900000 }, async () => {
  const hatalar = [];
  for (const [tur, son] of Object.entries(SONLAR)) {
    // With the reverb, as the game plays it.
    const islak = (await ipucuCizdir(sayfa, tur, { sure: son + 0.3 })).olcum;
    if (!(islak.tepe > 0.005)) hatalar.push(`${tur}: silent (peak ${islak.tepe})`);
    if (!(islak.tepe < 0.95)) hatalar.push(`${tur}: clips (peak ${islak.tepe})`);
    // Dry, the signal stops when the last source does.
    const kuru = (await ipucuCizdir(sayfa, tur, { sure: son + 0.3, kuru: true })).olcum;
    if (kuru.bitis > son + PAY) hatalar.push(`${tur}: still sounding at ${kuru.bitis.toFixed(3)} s, ends at ${son}`);
    if (kuru.bitis < 0.8 * son) hatalar.push(`${tur}: over at ${kuru.bitis.toFixed(3)} s, should last to ${son}`);
    if (kuru.bitis > 1.6) hatalar.push(`${tur}: longer than the lift chime`);
  }
  assert.deepEqual(hatalar, []);
});

test('crowd cues played from a recorded take sound, end and pan like the live cue', async () => {
  const hatalar = [];
  const ortalama = (dizi, f) => dizi.reduce((a, o) => a + f(o), 0) / dizi.length;
  const sagOran = (o) => o.kanallar[1].rms / o.kanallar[0].rms;
  // Pitches and noise offsets are drawn per start: compare against a few live starts.
  const olcumler = async (tur, secenek, n) => {
    const r = [];
    for (let i = 0; i < n; i++) r.push((await ipucuCizdir(sayfa, tur, secenek)).olcum);
    return r;
  };
  for (const tur of ['vur', 'agirvur', 'ah', 'ates', 'mermi']) {
    const son = SONLAR[tur];
    const kuru = { sure: son + 0.3, kuru: true };
    const canli = await olcumler(tur, kuru, 4);
    const [cekim] = await olcumler(tur, { ...kuru, cekimden: true }, 1);
    const rms = ortalama(canli, (o) => o.rms);
    if (!(cekim.rms > 0.5 * rms && cekim.rms < 2 * rms)) hatalar.push(`${tur}: rms ${cekim.rms}, live ${rms}`);
    if (cekim.bitis > son + PAY || cekim.bitis < 0.8 * son) hatalar.push(`${tur}: ends at ${cekim.bitis.toFixed(3)} s, voices end at ${son}`);
    // Heard from the right, through the same panner.
    const yanda = { ...kuru, konum: { x: 8, y: 0, z: -2 } };
    const oran = ortalama(await olcumler(tur, yanda, 3), sagOran);
    // A take's balance varies with its pitches as a live start's does: compare a few takes' mean too.
    const cekimOran = ortalama(await olcumler(tur, { ...yanda, cekimden: true }, 3), sagOran);
    if (!(cekimOran > 1.1 && Math.abs(cekimOran / oran - 1) < 0.15)) {
      hatalar.push(`${tur}: right/left ${cekimOran.toFixed(2)}, live ${oran.toFixed(2)}`);
    }
  }
  assert.deepEqual(hatalar, []);
  // Only crowd cues are recorded.
  await assert.rejects(ipucuCizdir(sayfa, 'adim', { sure: 0.3, cekimden: true }), /not a crowd cue/);
});

test('an unknown cue name plays nothing', async () => {
  for (const tur of ['yok', 'toString', '__proto__', '']) {
    const { olcum } = await ipucuCizdir(sayfa, tur, { sure: 0.5 });
    assert.equal(olcum.tepe, 0, tur);
  }
});

test('a cue with a position is panned toward it and fades with distance', async () => {
  const rms = async (konum) => (await ipucuCizdir(sayfa, 'ag', { sure: 0.6, kuru: true, konum })).olcum.kanallar.map((k) => k.rms);
  const [solS, solR] = await rms({ x: -8, y: 0, z: 0 });
  const [sagS, sagR] = await rms({ x: 8, y: 0, z: 0 });
  assert.ok(solS > 1.5 * solR, `left source: ${solS} vs ${solR}`);
  assert.ok(sagR > 1.5 * sagS, `right source: ${sagS} vs ${sagR}`);
  const yakin = await rms({ x: 0, y: 0, z: -6 });
  const uzak = await rms({ x: 0, y: 0, z: -60 });
  // Inverse distance, 6 m reference, roll-off 1.1: about a tenth at 60 m.
  const oran = (uzak[0] + uzak[1]) / (yakin[0] + yakin[1]);
  assert.ok(oran > 0.05 && oran < 0.16, `60 m against 6 m: ${oran}`);
});
