// Renders cues offline through the game's own graph and voice builders: for the cue
// tests and the WAV renders, never used by the running game.
import { grafKur } from './kurulum.js';
import { ipucuCal, SES_TABLOSU } from './tablo.js';
import { kayitAl, kayitli } from './kayitlar.js';

export const IPUCLARI = Object.keys(SES_TABLOSU);

/**
 * Renders cue `tur` into a stereo buffer of `sure` seconds. Options: `konum` (heard from
 * there, listener at the origin facing -z), `kuru` (reverb send silenced, so the signal
 * ends when the voices stop), `ornekHizi`, `cekimden` (a crowd cue played from a recorded take,
 * as the live game plays it; rejects when no takes could be recorded).
 */
export async function ipucuCiz(tur, { sure = 2.5, konum = null, kuru = false, ornekHizi = 44100, cekimden = false } = {}) {
  const c = new OfflineAudioContext(2, Math.ceil(sure * ornekHizi), ornekHizi);
  const g = grafKur(c, c.destination);
  if (kuru) g.yanki.disconnect();
  if (cekimden) {
    const k = Object.prototype.hasOwnProperty.call(SES_TABLOSU, tur) ? SES_TABLOSU[tur] : null;
    if (!k || !kayitli(k)) throw new Error(`${tur}: not a crowd cue`);
    g.kayitlar = new Map();
    if (!(await kayitAl(g, tur, k))) throw new Error(`${tur}: no takes recorded`);
  }
  ipucuCal(g, tur, konum);
  return c.startRendering();
}

/** Peak, RMS and the time of the last sample above `esik`, per channel and overall. */
export function olc(tampon, esik = 1e-4) {
  let tepe = 0;
  let toplam = 0;
  let son = -1;
  const kanallar = [];
  for (let k = 0; k < tampon.numberOfChannels; k++) {
    const d = tampon.getChannelData(k);
    let kt = 0;
    let kToplam = 0;
    for (let i = 0; i < d.length; i++) {
      const a = Math.abs(d[i]);
      if (a > kt) kt = a;
      kToplam += d[i] * d[i];
      if (a > esik && i > son) son = i;
    }
    kanallar.push({ tepe: kt, rms: Math.sqrt(kToplam / d.length) });
    tepe = Math.max(tepe, kt);
    toplam += kToplam;
  }
  return {
    tepe,
    rms: Math.sqrt(toplam / (tampon.length * tampon.numberOfChannels)),
    bitis: son < 0 ? 0 : (son + 1) / tampon.sampleRate,
    kanallar,
  };
}
