import * as dongu from './dongu.js';
import { gunes } from './sahne.js';

// The debug handle `window.__zirpa`: internals for inspection and scripted driving.
// The game never reads it. Live members are getters so they always read the current value.
export function tutamacKur() {
  const t = {};
  Object.defineProperties(t, {
    // Beyond the published members: the quality ladder's state, for tests and the benchmark.
    kalite: { get: () => dongu.kalite, enumerable: true },
    golge: { get: () => gunes.castShadow, enumerable: true },
    basladi: { get: () => dongu.basladi, enumerable: true },
    duraklat: { get: () => dongu.duraklat, enumerable: true },
  });
  window.__zirpa = t;
  return t;
}
