// The hero's costumes. The index is what the save record and the server carry.
// `o` is the rig's options record; its `zirh` is the armour colour, not the damage factor.

export const KOSTUMLER = [
  {
    ad: 'Klasik',
    guc: 'Dengeli',
    hiz: 1,
    vurus: 1,
    zirh: 1,
    o: {
      kostum: 0x17344d,
      ikinci: 0x0f2233,
      zirh: 0x2b3f52,
      bot: 0x22262c,
      taban: 0xff7a1a,
      el: 0x1a2632,
      serit: 0xff7a1a,
      lens: 0x1fd1c1,
      sirt: true,
      amblem: true,
      tabanca: true,
    },
  },
  {
    ad: 'Gölge',
    guc: '%30 daha hızlı',
    hiz: 1.3,
    vurus: 0.9,
    zirh: 1,
    o: {
      kostum: 0x15151c,
      ikinci: 0x0a0a0f,
      zirh: 0x262633,
      bot: 0x111116,
      taban: 0x8a5cff,
      el: 0x101016,
      serit: 0x8a5cff,
      lens: 0xc4a6ff,
      sirt: false,
      amblem: true,
      tabanca: true,
    },
  },
  {
    ad: 'Kızıl Zırh',
    guc: 'Vuruş ×1.7',
    hiz: 1,
    vurus: 1.7,
    zirh: 0.8,
    o: {
      kostum: 0x6b1218,
      ikinci: 0x3a0a0e,
      zirh: 0x8c1c24,
      bot: 0x2a0b0d,
      taban: 0xffc23d,
      el: 0x3a0a0e,
      serit: 0xffc23d,
      lens: 0xffe08a,
      sirt: true,
      amblem: true,
      tabanca: true,
    },
  },
  {
    ad: 'Titan Zırhı',
    guc: 'Hasar %60 az',
    hiz: 0.92,
    vurus: 1.3,
    zirh: 0.4,
    o: {
      kostum: 0x3b3f46,
      ikinci: 0x24272c,
      zirh: 0xc9a227,
      bot: 0x2a2d33,
      taban: 0x5ef2ff,
      el: 0x8a7020,
      serit: 0x5ef2ff,
      lens: 0x5ef2ff,
      sirt: true,
      amblem: true,
      tabanca: true,
    },
  },
];

/** The chosen costume: a row of KOSTUMLER. */
export let KST = KOSTUMLER[0];

/** The row at index i; an index that names no costume gives the first. */
export function kostum(i) {
  return Number.isInteger(i) && i >= 0 && i < KOSTUMLER.length ? KOSTUMLER[i] : KOSTUMLER[0];
}

/** Makes the costume at index i the chosen one and returns it. */
export function kostumSec(i) {
  KST = kostum(i);
  return KST;
}

/** Index of the chosen costume, as saved and sent to the server. */
export function kostumNo() {
  return KOSTUMLER.indexOf(KST);
}
