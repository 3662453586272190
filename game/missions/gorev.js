// The chain of missions: start, per-frame step, success and failure.

/** The mission chain. */
export const GOREVLER = [];

/** Starts mission `n`. */
export function gorevBasla(n) {
  void n;
}

/** Per-frame step of the current mission; returns its target point or null. */
export function gorevGuncelle(dt) {
  void dt;
  return null;
}

export { GOREV_NO, gorevVeri, gorevBitiyor, gorevOlay } from './gorevDurum.js';

/** Start-up of the missions: the chain's records and what they show. */
export function gorevKur() {}
