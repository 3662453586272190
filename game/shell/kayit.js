// The save record: autosave, the saves on leaving, the resume offer.

/** Seconds of unpaused play to the next autosave. */
export let kayitZaman = 15;

/** The stored save record, or null when there is none worth offering. */
export function kayitOku() {
  return null;
}

/** Saves now; `sessiz` keeps the feed quiet. True when the record was stored. */
export function kaydet(sessiz) {
  void sessiz;
  return false;
}

/** The autosave countdown, 15 s of unpaused play. */
export function kayitGuncelle(dt) {
  void dt;
}

/** The game resumes from a save record (the start's last step when the player chose to continue). */
export function kayittanDevam(kayit) {
  void kayit;
}

/** Start-up of the save: the saves on leaving and the resume offer on the start screen. */
export function kayitKur() {}
