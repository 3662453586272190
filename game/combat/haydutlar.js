import { Vector3 } from 'three';
import { iskelet } from '../characters/iskelet.js';
import { kalabaligaKat } from '../characters/kalabalik.js';
import { rnd } from '../temel/sayi.js';
import { DUSMAN } from './dusmanListe.js';

// The gang's three looks and putting a gang down on a roof. Every draw here comes from the page's
// ordinary random source: these run only after the city is built.

/** Fixed parts of each look; `normal` picks some of its parts per member (haydutSecenek). */
export const GORUNUSLER = {
  agir: {
    kostum: 0x2a2d33,
    ikinci: 0x1b1d21,
    ceket: 0x3a3d44,
    pantolon: 0x2b2b2b,
    ten: 0xb98060,
    el: 0x3a3d44,
    bot: 0x151515,
    taban: 0x777777,
    zirh: 0x5c6068,
    yelek: 0x3b4250,
    agir: true,
    sopa: true,
  },
  nisanci: {
    kostum: 0x23303d,
    ikinci: 0x161e27,
    ceket: 0x1f3a52,
    pantolon: 0x2b2f38,
    ten: 0xd8a47e,
    el: 0x1d1d1d,
    bot: 0x1d1d1d,
    taban: 0xe8e8e8,
    kapusonlu: true,
    bandana: 0x2f7dd1,
    maske: 0x15181c,
    canta: 0x3a4a3a,
    tabanca: true,
  },
  normal: {
    ikinci: 0x22252c,
    ten: 0xc9946e,
    el: 0xc9946e,
    bot: 0x1d1d1d,
    taban: 0xe8e8e8,
    bandana: 0xc23b4a,
  },
};

/** The normal look's choices, each equally likely. */
export const NORMAL_SECIM = {
  kostum: [0x3a2a2e, 0x2b2f3a, 0x40342a],
  ceket: [0x2c2f36, 0x4a3a2c, 0x30343c],
  pantolon: [0x3a4250, 0x2b2b2b, 0x4b5320],
  sapka: [0x1f3a8a, 0x2b2b2b, 0x8a2b2b],
};

export const AGIR_OLCEK = 1.3;

const sec = (liste) => liste[Math.min(liste.length - 1, Math.floor(rnd(0, liste.length)))];
const sans = (p) => rnd(0, 1) < p;

/** The rig options of one member of type `tip`; the normal look draws its picks in table order. */
export function haydutSecenek(tip) {
  const o = { ...(GORUNUSLER[tip] || GORUNUSLER.normal) };
  if (tip !== 'agir' && tip !== 'nisanci') {
    o.kostum = sec(NORMAL_SECIM.kostum);
    o.ceket = sec(NORMAL_SECIM.ceket);
    o.pantolon = sec(NORMAL_SECIM.pantolon);
    if (sans(0.4)) o.sopa = true;
    if (sans(0.6)) o.kapusonlu = true;
    if (sans(0.3)) o.canta = 0x4a3a2c;
    if (sans(0.5)) o.sapka = sec(NORMAL_SECIM.sapka);
  }
  return o;
}

/** Builds a gang member's figure (already in the scene, drawn with the crowd) and returns its root. */
export function haydutYap(tip) {
  const model = iskelet(haydutSecenek(tip));
  if (tip === 'agir') model.scale.setScalar(AGIR_OLCEK);
  kalabaligaKat(model);
  return model;
}

/** The type of a fresh member from one draw r in [0, 1): 20 % heavy, 22 % marksman, the rest normal. */
export function tipSec(r) {
  if (r < 0.2) return 'agir';
  if (r < 0.42) return 'nisanci';
  return 'normal';
}

/** Appends `adet` members tagged `grup` standing on the roof of building record `b`; returns them. */
export function catiyaHaydut(b, adet, grup) {
  const yeni = [];
  for (let i = 0; i < adet; i++) {
    const x = b.x + rnd(-b.w / 3, b.w / 3);
    const z = b.z + rnd(-b.d / 3, b.d / 3);
    const tip = tipSec(rnd(0, 1));
    const d = {
      p: new Vector3(x, b.h, z),
      v: new Vector3(),
      can: tip === 'agir' ? 240 : 100,
      tip,
      durum: 'devriye',
      sersem: 0,
      saldiri: rnd(0, 1),
      b,
      grup,
      yon: rnd(0, 6),
      model: null,
      faz: rnd(0, 6),
    };
    // The figure last: building it draws identifiers from the same source.
    d.model = haydutYap(tip);
    d.model.position.copy(d.p);
    d.model.rotation.y = d.yon;
    DUSMAN.push(d);
    yeni.push(d);
  }
  return yeni;
}
