import { figurSil } from '../characters/iskelet.js';

// The live gang list and the ways members leave it. Kept apart from the gang's step so that
// damage (whose faint empties the list) and the step (which deals damage) do not import each other.

/** Live gang members in the order they were placed: rooftop gangs, siege waves, robbers. */
export const DUSMAN = [];

/** Grows whenever records leave the list at once, so a walk over it knows its indices went stale. */
export let DUSMAN_KESINTI = 0;

/**
 * A member that can still act and be aimed at: not down, not webbed, not out of health,
 * and not already taken out and only waiting to leave the list.
 */
export function aktif(d) {
  return d.durum !== 'yerde' && !d.agli && d.can > 0 && !d.sil;
}

// Figures whose GPU buffers were already let go.
const BIRAKILAN = new WeakSet();

/** Takes a gang figure out of the scene and frees its own geometry. Safe to call twice. */
export function modelCikar(model) {
  if (!model) return;
  if (model.parent) model.parent.remove(model);
  if (BIRAKILAN.has(model)) return;
  BIRAKILAN.add(model);
  figurSil(model);
}

/** One member out: its model leaves the scene now, the record leaves the list at the end of the next gang step. */
export function dusmanKaldir(d) {
  modelCikar(d.model);
  d.sil = true;
}

/** Every member of group `grup` marked for removal, models out of the scene at once (a mission starting). */
export function grupKaldir(grup) {
  for (const d of DUSMAN) if (d.grup === grup) dusmanKaldir(d);
}

/** Every member of group `grup` out of the scene and the list at once (a room being cleared). */
export function grupTemizle(grup) {
  for (let i = DUSMAN.length - 1; i >= 0; i--) {
    const d = DUSMAN[i];
    if (d.grup !== grup) continue;
    dusmanKaldir(d);
    DUSMAN.splice(i, 1);
    DUSMAN_KESINTI++;
  }
}

/** The whole gang out of the scene and the list is emptied, all groups alike (the hero fainted). */
export function dusmanTemizle() {
  for (const d of DUSMAN) dusmanKaldir(d);
  DUSMAN.length = 0;
  DUSMAN_KESINTI++;
}

/** Drops the records marked for removal, walking from the end. */
export function silinenleriAt() {
  for (let i = DUSMAN.length - 1; i >= 0; i--) if (DUSMAN[i].sil) DUSMAN.splice(i, 1);
}
