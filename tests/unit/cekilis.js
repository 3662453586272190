// Shared by the tests that script the random source: Math.random replaced by given values, and
// the real source put back after every test of the importing file.
import { afterEach } from 'node:test';

const asil = Math.random;
afterEach(() => {
  Math.random = asil;
});

/** Math.random replaced by the given values in turn; counts how many were drawn. */
export function cekilisler(degerler) {
  const s = { n: 0 };
  Math.random = () => degerler[s.n++ % degerler.length];
  return s;
}
