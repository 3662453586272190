// Where the hero is: outside (IC null) or in a room built far away at ICO. Movement, the camera,
// city life, the sound and the online step read it; the rooms write it.

/** The point where every room is built (the room's centre on the floor). */
export const ICO = Object.freeze({ x: 50000, y: 0, z: 50000 });
/** Room height, m. */
export const IC_YUKSEK = 7;

/** The room the hero is in, or null outside. */
export let IC = null;

export function icAyarla(ic) {
  IC = ic || null;
}
