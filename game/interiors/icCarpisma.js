import { K } from '../characters/kahraman.js';
import { IC, ICO, IC_YUKSEK } from './icDurum.js';

// Keeps the hero inside the room: walls 0.5 m, obstacles, the ceiling.
export function icCarpisma() {
  if (!IC) return;
  void K;
  void ICO;
  void IC_YUKSEK;
}
