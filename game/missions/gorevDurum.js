// The current mission's number, its scratch record, the completing flag and the events combat
// reports to it. Combat and rooms write here; the mission step (gorev.js) reads it and acts, so
// combat never imports the mission logic. Of the game it imports only the bare gang list.
import { DUSMAN, aktif } from '../combat/dusmanListe.js';

/** The current mission's index into the chain, 0..8. */
export let GOREV_NO = 0;

export function gorevNoAyarla(n) {
  GOREV_NO = n;
}

/**
 * Scratch data of the current mission, replaced by an empty record at every start.
 * Fields: bina (the mission roof, or the latest free-roam gang's roof), agla and duvar (members
 * webbed during this mission, those of them stuck to a wall: the web counts them), dalga (the
 * siege's wave), rehine (the hostage's model), sonraki (free roam: seconds to the next gang).
 */
export let gorevVeri = {};

export function gorevVeriYenile() {
  gorevVeri = {};
  return gorevVeri;
}

/** True from a mission's success until the next one starts: no damage meanwhile. */
export let gorevBitiyor = false;

export function gorevBitiyorAyarla(v) {
  gorevBitiyor = !!v;
}

/**
 * Events waiting for the mission step, oldest first: { tur, d, kalan, agla, odul }, with the
 * mission gang still active and the webbed count as they were at that moment, and the reward of
 * the success the event decided (0 for none).
 */
export const OLAYLAR = [];

/** Active gang members of the mission group. */
export function kalanGorev() {
  let n = 0;
  for (const d of DUSMAN) if (d.grup === 'gorev' && aktif(d)) n++;
  return n;
}

// The mission logic's judge: the reward an event completes the current mission with, or 0.
let karar = null;

/** Set once by the mission logic. */
export function olayKarariBagla(f) {
  karar = f;
}

/**
 * A combat event for the current mission: "dusman" when any gang member is knocked out or webbed
 * (with its record), "araba" when the van is stopped. Recorded with the counts it is judged by, so
 * the mission step, later in the frame, acts on each event as it stood when it happened. Success
 * is decided here and then (`odul`), so no damage lands between the event and that step.
 */
export function gorevOlay(tur, d) {
  const o = { tur, d: d || null, kalan: kalanGorev(), agla: gorevVeri.agla || 0, odul: 0 };
  if (karar && !gorevBitiyor) {
    o.odul = karar(o);
    if (o.odul) gorevBitiyor = true;
  }
  OLAYLAR.push(o);
}

/** Takes the waiting events out, oldest first. */
export function olaylariAl() {
  return OLAYLAR.splice(0);
}
