// A faint waiting to be carried out. Damage records it; the rooms and the mission step, which run
// later in the same game update, act on it (room down, mission restarted) and clear their part.

export const BAYILMA = { oda: false, gorev: false };

/** The hero fainted: the room (if any) goes down and the mission starts again. */
export function bayilmaIste() {
  BAYILMA.oda = true;
  BAYILMA.gorev = true;
}
