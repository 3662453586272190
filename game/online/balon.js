// Quick messages and their speech balloons over the player and over other players.
import * as THREE from 'three';
import { sahne, cizer } from '../temel/sahne.js';
import { K } from '../characters/kahraman.js';
import { NET } from './netDurum.js';

/** Index 0 is no message; the index travels as `m`, the counter `mc` tells a new one. */
export const MESAJLAR = ['', 'Selam!', 'Buraya gel!', 'İyi iş!', 'Yardım et!'];

/** The player's own balloon holder; remote-player records carry the same two fields. */
export const BEN = { balon: null, balonSure: 0 };

const OMUR = 3.2;
const BALON_FONTU = '800 34px Barlow, Arial, sans-serif';
const YUKSEK = 3.5;

// Balloons only ever carry the four phrases: one texture and material per text, shared by all owners.
const MALZEME = new Map();

function balonMalzemesi(metin) {
  let m = MALZEME.get(metin);
  if (m) return m;
  const c = document.createElement('canvas');
  c.width = 320;
  c.height = 80;
  const x = c.getContext('2d');
  x.font = BALON_FONTU;
  const w = Math.min(312, x.measureText(metin).width + 36);
  x.fillStyle = '#fff';
  x.fillRect(160 - w / 2, 6, w, 54);
  x.beginPath();
  x.moveTo(150, 60);
  x.lineTo(160, 74);
  x.lineTo(170, 60);
  x.closePath();
  x.fill();
  x.fillStyle = '#0a0f18';
  x.textAlign = 'center';
  x.textBaseline = 'middle';
  x.fillText(metin, 160, 34);
  const doku = new THREE.CanvasTexture(c);
  m = new THREE.SpriteMaterial({ map: doku, transparent: true, depthWrite: false });
  MALZEME.set(metin, m);
  return m;
}

/**
 * Makes the four phrases' balloons once their font is there and sends their textures up to the
 * graphics context: the first quick message in play then adds nothing, and the game's textures stay
 * as many from the start screen on.
 */
export function balonlariHazirla() {
  const yap = () => {
    for (const metin of MESAJLAR) {
      if (!metin) continue;
      const m = balonMalzemesi(metin);
      if (cizer) cizer.initTexture(m.map);
    }
  };
  if (!document.fonts || !document.fonts.load) yap();
  else document.fonts.load(BALON_FONTU, MESAJLAR.join('')).then(yap, yap);
}

/** A balloon sprite with the text, added to the scene. */
export function balon(metin) {
  const s = new THREE.Sprite(balonMalzemesi(String(metin)));
  s.scale.set(3.6, 0.9, 1);
  sahne.add(s);
  return s;
}

/** Removes an owner's balloon from the scene. */
export function balonSil(sahip) {
  if (sahip.balon) sahne.remove(sahip.balon);
  sahip.balon = null;
  sahip.balonSure = 0;
}

/** Shows a balloon over `sahip`, replacing the one it has. */
export function balonGoster(sahip, metin) {
  balonSil(sahip);
  sahip.balon = balon(metin);
  sahip.balonSure = OMUR;
}

function yasla(sahip, p, dt) {
  if (!sahip.balon) return;
  sahip.balonSure -= dt;
  sahip.balon.position.set(p.x, p.y + YUKSEK, p.z);
  if (sahip.balonSure <= 0) balonSil(sahip);
}

/** Ages and places every balloon: ours over the hero, the others' over their shown positions. */
export function balonlarGuncelle(dt) {
  yasla(BEN, K.p, dt);
  for (const r of NET.digerleri.values()) yasla(r, r.p, dt);
}
