// The robbery siren: one at a time, placed in the world.
import { SES, sesCikis } from './ses.js';

/** The running siren { o, lfo, g, hedef } or null; `hedef` is the level it heads for. */
export let ALARM = null;

/** A sawtooth swept 560..1000 Hz at 1.6 Hz, low-passed, fading in to 0.11 over 0.4 s. */
export function alarmBaslat(konum) {
  if (!SES || ALARM) return;
  try {
    const c = SES;
    const t = c.currentTime;
    const g = sesCikis(konum, 0.3, 0.0001);
    const o = c.createOscillator();
    o.type = 'sawtooth';
    o.frequency.value = 780;
    const lfo = c.createOscillator();
    lfo.frequency.value = 1.6;
    const derinlik = c.createGain();
    derinlik.gain.value = 220;
    lfo.connect(derinlik);
    derinlik.connect(o.frequency);
    const f = c.createBiquadFilter();
    f.type = 'lowpass';
    f.frequency.value = 2400;
    o.connect(f);
    f.connect(g);
    o.start(t);
    lfo.start(t);
    g.gain.setValueAtTime(0.0001, t);
    g.gain.exponentialRampToValueAtTime(0.11, t + 0.4);
    ALARM = { o, lfo, g, hedef: 0.11 };
  } catch (e) {
    ALARM = null;
  }
}

/** Fades the siren out and stops it; nothing when none runs. */
export function alarmDurdur() {
  if (!ALARM) return;
  const a = ALARM;
  ALARM = null;
  try {
    const t = SES.currentTime;
    const p = a.g.gain;
    // Hold where the fade-in got to, so a siren stopped early does not climb on.
    if (p.cancelAndHoldAtTime) p.cancelAndHoldAtTime(t);
    else p.cancelScheduledValues(t);
    p.setTargetAtTime(0.0001, t, 0.15);
    a.o.stop(t + 0.8);
    a.lfo.stop(t + 0.8);
  } catch (e) {
    // Already stopped.
  }
}

/** The ambience moves the running siren's level toward `x` (time constant 0.3 s). */
export function alarmSeviye(x) {
  if (!ALARM || ALARM.hedef === x) return;
  ALARM.hedef = x;
  const p = ALARM.g.gain;
  if (p.cancelAndHoldAtTime) p.cancelAndHoldAtTime(SES.currentTime);
  p.setTargetAtTime(x, SES.currentTime, 0.3);
}
