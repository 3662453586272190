import * as dongu from './dongu.js';
import * as ekran from './sahne.js';

// The debug handle `window.__zirpa`: internals for inspection and scripted driving.
// The game never reads it. Live members are getters so they always read the current value.
export function tutamacKur() {
  const t = {};
  Object.defineProperties(t, {
    // Beyond the published members: the quality ladder's state, for tests and the benchmark.
    kalite: { get: () => dongu.kalite, enumerable: true },
    golge: { get: () => ekran.gunes.castShadow, enumerable: true },
    // The scene objects themselves, for tests and the benchmark (`kamera` is the yaw/pitch setter).
    sahne: { get: () => ekran.sahne },
    kam: { get: () => ekran.kamera },
    cizer: { get: () => ekran.cizer },
    gokKure: { get: () => ekran.gokKure },
    basladi: { get: () => dongu.basladi, enumerable: true },
    duraklat: { get: () => dongu.duraklat, enumerable: true },
  });
  window.__zirpa = t;
  return t;
}
