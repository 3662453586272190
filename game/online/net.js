// Presence with the game server: our state out, the other players in.

/** Online state; the other players by id in `digerleri`. */
export const NET = { digerleri: new Map() };

/** The online step, after the game update and before the camera. */
export function netGuncelle(dt) {
  void dt;
}

/** Start-up of online play: the panels and the server address. */
export function netKur() {}
