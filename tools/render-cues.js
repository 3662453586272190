// Renders sound cues offline in Chromium through the game's own graph and voice builders,
// writes them as WAV files (and spectrograms when sox is installed) under build/ses/.
//   node tools/render-cues.js            rope, landing, shockwave, mission
//   node tools/render-cues.js ag vur     the named cues
//   node tools/render-cues.js --hepsi    every cue of the table
// The page helpers here are shared with the cue tests.
import { chromium } from 'playwright-core';
import { build } from 'esbuild';
import { writeFileSync, mkdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { spawnSync } from 'node:child_process';

export const KOK = join(dirname(fileURLToPath(import.meta.url)), '..');

const ARGUMANLAR = ['--no-sandbox', '--disable-background-networking', '--disable-component-update', '--no-first-run'];

export function sesTarayicisi() {
  return chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ARGUMANLAR });
}

/** The offline renderer (game/audio/cevrimdisi.js) bundled for a page, as `window.SESCIZ`. */
export async function cizimBetigi() {
  const r = await build({
    entryPoints: [join(KOK, 'game', 'audio', 'cevrimdisi.js')],
    bundle: true,
    format: 'iife',
    globalName: 'SESCIZ',
    target: 'es2019',
    write: false,
  });
  return r.outputFiles[0].text;
}

/** A blank page holding the offline renderer. */
export async function sesSayfasi(tarayici) {
  const sayfa = await tarayici.newPage();
  await sayfa.setContent('<!doctype html><title>ses</title>');
  await sayfa.addScriptTag({ content: await cizimBetigi() });
  return sayfa;
}

/**
 * Renders cue `tur` in the page; returns its measurements and, with `ornekler`, the
 * samples of both channels.
 */
export function ipucuCizdir(sayfa, tur, secenek = {}, ornekler = false) {
  return sayfa.evaluate(
    async ({ tur, secenek, ornekler }) => {
      const b = await window.SESCIZ.ipucuCiz(tur, secenek);
      const sonuc = { olcum: window.SESCIZ.olc(b), ornekHizi: b.sampleRate };
      if (ornekler) sonuc.kanallar = [Array.from(b.getChannelData(0)), Array.from(b.getChannelData(1))];
      return sonuc;
    },
    { tur, secenek, ornekler },
  );
}

/** 16-bit PCM WAV of interleaved channels. */
export function wavYap(kanallar, ornekHizi) {
  const k = kanallar.length;
  const n = kanallar[0].length;
  const veri = Buffer.alloc(44 + n * k * 2);
  veri.write('RIFF', 0);
  veri.writeUInt32LE(36 + n * k * 2, 4);
  veri.write('WAVEfmt ', 8);
  veri.writeUInt32LE(16, 16);
  veri.writeUInt16LE(1, 20);
  veri.writeUInt16LE(k, 22);
  veri.writeUInt32LE(ornekHizi, 24);
  veri.writeUInt32LE(ornekHizi * k * 2, 28);
  veri.writeUInt16LE(k * 2, 32);
  veri.writeUInt16LE(16, 34);
  veri.write('data', 36);
  veri.writeUInt32LE(n * k * 2, 40);
  for (let i = 0; i < n; i++) {
    for (let c = 0; c < k; c++) {
      const s = Math.max(-1, Math.min(1, kanallar[c][i]));
      veri.writeInt16LE(Math.round(s * 32767), 44 + (i * k + c) * 2);
    }
  }
  return veri;
}

async function ana() {
  const arg = process.argv.slice(2);
  const tarayici = await sesTarayicisi();
  try {
    const sayfa = await sesSayfasi(tarayici);
    const hepsi = await sayfa.evaluate(() => window.SESCIZ.IPUCLARI);
    const turler = arg.includes('--hepsi') ? hepsi : arg.length ? arg : ['ip', 'inis', 'sok', 'gorev'];
    const klasor = join(KOK, 'build', 'ses');
    mkdirSync(klasor, { recursive: true });
    const sox = spawnSync('sox', ['--version']).status === 0;
    for (const tur of turler) {
      if (!hepsi.includes(tur)) {
        console.log(`${tur}: not a cue`);
        continue;
      }
      const { olcum, kanallar, ornekHizi } = await ipucuCizdir(sayfa, tur, { sure: 2.5 }, true);
      const kuru = (await ipucuCizdir(sayfa, tur, { sure: 2.5, kuru: true })).olcum;
      const wav = join(klasor, `${tur}.wav`);
      writeFileSync(wav, wavYap(kanallar, ornekHizi));
      if (sox) {
        const png = join(klasor, `${tur}.png`);
        spawnSync('sox', [wav, '-n', 'remix', '1', 'spectrogram', '-x', '900', '-y', '257', '-z', '90', '-t', tur, '-o', png]);
      }
      console.log(
        `${tur.padEnd(9)} peak ${olcum.tepe.toFixed(3)}  rms ${olcum.rms.toFixed(4)}  ` +
          `dry ends ${kuru.bitis.toFixed(3)} s  with reverb ${olcum.bitis.toFixed(3)} s  -> ${wav}`,
      );
    }
  } finally {
    await tarayici.close();
  }
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  ana().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}
