// Voice builders. Each takes a voice record v = { g (graph record), hedef (node), b (start
// time on the context clock) } and schedules its own nodes, which stop themselves.
import { rnd } from '../temel/sayi.js';

const EN_AZ = 0.0001;

/** Exponential envelope: 0.0001, up to `tepe` over `atak`, down to 0.0001 at `sure`. */
function zarf(p, t0, atak, sure, tepe) {
  p.setValueAtTime(EN_AZ, t0);
  p.exponentialRampToValueAtTime(tepe, t0 + atak);
  p.exponentialRampToValueAtTime(EN_AZ, t0 + sure);
}

function kayma(p, t0, f1, f2, sure) {
  p.setValueAtTime(f1, t0);
  if (f2 !== f1) p.exponentialRampToValueAtTime(f2, t0 + sure);
}

/** Oscillator of `tip` gliding f1 -> f2 (20 Hz at least); f2 = f1 holds it steady. */
export function ton(v, tip, f1, f2, sure, tepe, gecikme = 0, atak = 0.004) {
  const c = v.g.c;
  const t0 = v.b + gecikme;
  const o = c.createOscillator();
  o.type = tip;
  kayma(o.frequency, t0, f1, f2 === f1 ? f1 : Math.max(20, f2), sure);
  const e = c.createGain();
  zarf(e.gain, t0, atak, sure, tepe);
  o.connect(e);
  e.connect(v.hedef);
  o.start(t0);
  o.stop(t0 + sure + 0.05);
}

/**
 * Noise of `tur` from a random point of its buffer, through a biquad filter of `filtre`
 * gliding f1 -> f2 (30 Hz at least).
 */
export function gur(v, tur, filtre, f1, f2, q, sure, tepe, gecikme = 0, atak = 0.003) {
  const c = v.g.c;
  const t0 = v.b + gecikme;
  const s = c.createBufferSource();
  s.buffer = v.g.gurultu[tur];
  const f = c.createBiquadFilter();
  f.type = filtre;
  f.Q.value = q;
  kayma(f.frequency, t0, f1, f2 === f1 ? f1 : Math.max(30, f2), sure);
  const e = c.createGain();
  zarf(e.gain, t0, atak, sure, tepe);
  s.connect(f);
  f.connect(e);
  e.connect(v.hedef);
  // A random start up to 1.5 s in, but never so late that the buffer runs out before the voice does.
  s.start(t0, rnd(0, Math.max(0, Math.min(1.5, s.buffer.duration - sure - 0.05))));
  s.stop(t0 + sure + 0.05);
}

/**
 * A human cry: a sawtooth gliding f0 -> f0*kaymaOran with a 6 Hz vibrato of 3 %, shaped by
 * band-passes `formantlar` ([frequency, Q, gain] each), under an envelope with a 0.03 s attack.
 */
export function insan(v, f0, formantlar, sure, tepe, kaymaOran = 0.7) {
  const c = v.g.c;
  const t0 = v.b;
  const o = c.createOscillator();
  o.type = 'sawtooth';
  kayma(o.frequency, t0, f0, f0 * kaymaOran, sure);
  const titre = c.createOscillator();
  titre.frequency.value = 6;
  const derinlik = c.createGain();
  derinlik.gain.value = 0.03 * f0;
  titre.connect(derinlik);
  derinlik.connect(o.frequency);
  const e = c.createGain();
  zarf(e.gain, t0, 0.03, sure, tepe);
  for (const [fr, q, kat] of formantlar) {
    const bp = c.createBiquadFilter();
    bp.type = 'bandpass';
    bp.frequency.value = fr;
    bp.Q.value = q;
    const k = c.createGain();
    k.gain.value = kat;
    o.connect(bp);
    bp.connect(k);
    k.connect(e);
  }
  e.connect(v.hedef);
  o.start(t0);
  titre.start(t0);
  o.stop(t0 + sure + 0.05);
  titre.stop(t0 + sure + 0.05);
}
