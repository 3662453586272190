// The hostage: a reporter seated on the mission roof. He never moves.
import { iskelet } from '../characters/iskelet.js';
import { poz } from '../characters/poz.js';
import { kalabaligaKat } from '../characters/kalabalik.js';

const GORUNUS = { kostum: 0xe9e2d0, ikinci: 0x3a4a5c, ten: 0xe0b48a, bot: 0x3a2a1a, el: 0xe0b48a, sac: 0x3b2516 };

const OTURUS = {
  solKalca: { x: -1.5 },
  sagKalca: { x: -1.5 },
  solDiz: { x: 1.5 },
  sagDiz: { x: 1.5 },
  solOmuz: { x: 0.3, z: 0.25 },
  sagOmuz: { x: 0.3, z: -0.25 },
};

/** The hostage on a quarter of roof b, seated at once and lowered onto it; in the scene. */
export function rehineYap(b) {
  const m = iskelet(GORUNUS);
  poz(m, OTURUS, 1, 1);
  m.position.set(b.x + b.w / 4, b.h - 0.45, b.z + b.d / 4);
  // Drawn with the gang's crowd: no draw calls or bone texture of its own.
  kalabaligaKat(m);
  return m;
}
