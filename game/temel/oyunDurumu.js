// Run state of the game: started (never cleared) and paused. The frame loop and the start write it;
// everyone else reads it. It imports nothing, so any module may read it without tying itself to the loop.

/** The game has started: set by the start, never cleared. */
export let basladi = false;
/** The pause overlay shows. */
export let duraklat = false;

export function basladiAyarla() {
  basladi = true;
}

export function duraklatAyarla(v) {
  duraklat = !!v;
}
