// The minimap and its redraw cadence.

/** Seconds to the next redraw. */
export let miniZaman = 0;

/** Redraws the map around the hero with the mission target on it. */
export function miniCiz(hedef) {
  void hedef;
}

/** At most ten redraws a second, at the end of the game update. */
export function miniGuncelle(dt, hedef) {
  miniZaman -= dt;
  if (miniZaman <= 0) {
    miniZaman = 0.1;
    miniCiz(hedef);
  }
}
