// The minimap: a 300 m square around the hero, turned so the camera's looking direction is up,
// redrawn ten times a second. Buildings come from the spatial grid, so only those near are visited.
import { $ } from '../temel/yardimci.js';
import { yakinBinalar } from '../city/sorgular.js';
import { K } from '../characters/kahraman.js';
import { kamYaw } from '../control/kamera.js';
import { DUSMAN, aktif } from '../combat/dusman.js';
import { PILLER } from './piller.js';

/** Canvas pixels a side, and pixels per metre: the square spans 300 m. */
export const MINI_W = 280;
export const MINI_OLCEK = MINI_W / 300;
/** A target farther out than this (px from the centre) is held on the rim. */
export const MINI_KENAR = MINI_W / 2 - 10;
const BINA_YARICAP = 190;

/** Seconds to the next redraw. */
export let miniZaman = 0;

let ctx = null;

/** A target's map offset pulled in along its own direction to the rim when it lies farther out. */
export function kenaraCek(ox, oy, r = MINI_KENAR) {
  const u = Math.hypot(ox, oy);
  if (u <= r) return [ox, oy];
  return [(ox / u) * r, (oy / u) * r];
}

/**
 * Draws the map on a 2D context: buildings, batteries, active gang, other players (any list of
 * records with a position `p`), the target, then the hero's arrow.
 */
export function miniTuvaleCiz(c, hedef, digerleri) {
  const W = MINI_W;
  const s = MINI_OLCEK;
  const cx = K.p.x;
  const cz = K.p.z;
  c.clearRect(0, 0, W, W);
  c.save();
  c.translate(W / 2, W / 2);
  c.rotate(kamYaw);

  c.fillStyle = 'rgba(160,176,191,.35)';
  for (const b of yakinBinalar(K.p, BINA_YARICAP)) {
    const ox = (b.x - cx) * s;
    const oy = (b.z - cz) * s;
    if (Math.abs(ox) > W || Math.abs(oy) > W) continue;
    c.fillRect(ox - (b.w * s) / 2, oy - (b.d * s) / 2, b.w * s, b.d * s);
  }

  c.fillStyle = '#ff7a1a';
  for (const m of PILLER) {
    const ox = (m.position.x - cx) * s;
    const oy = (m.position.z - cz) * s;
    if (Math.abs(ox) < W && Math.abs(oy) < W) c.fillRect(ox - 2, oy - 2, 4, 4);
  }

  // No range test for the gang: the canvas clips.
  c.fillStyle = '#ff4d5e';
  for (const d of DUSMAN) {
    if (!aktif(d)) continue;
    c.fillRect((d.p.x - cx) * s - 2.5, (d.p.z - cz) * s - 2.5, 5, 5);
  }

  if (digerleri) {
    c.fillStyle = '#8af7ff';
    for (const o of digerleri) {
      if (!o || !o.p) continue;
      c.beginPath();
      c.arc((o.p.x - cx) * s, (o.p.z - cz) * s, 4, 0, Math.PI * 2);
      c.fill();
    }
  }

  if (hedef) {
    const [hx, hy] = kenaraCek((hedef.x - cx) * s, (hedef.z - cz) * s);
    c.fillStyle = '#1fd1c1';
    c.beginPath();
    c.arc(hx, hy, 7, 0, Math.PI * 2);
    c.fill();
  }
  c.restore();

  // The hero's facing on the turned map (heading 0 faces +z).
  c.save();
  c.translate(W / 2, W / 2);
  c.rotate(Math.PI - (K.yon - kamYaw));
  c.fillStyle = '#fff';
  c.strokeStyle = '#0a0f18';
  c.lineWidth = 2;
  c.beginPath();
  c.moveTo(0, -11);
  c.lineTo(7, 8);
  c.lineTo(0, 4);
  c.lineTo(-7, 8);
  c.closePath();
  c.stroke();
  c.fill();
  c.restore();
}

/** Redraws the map on the page's canvas "mini"; `hedef` is the mission target of this frame, or null. */
export function miniCiz(hedef, digerleri) {
  if (!ctx) {
    const tuval = $('mini');
    ctx = tuval && tuval.getContext ? tuval.getContext('2d') : null;
    if (!ctx) return;
  }
  miniTuvaleCiz(ctx, hedef, digerleri);
}

/** At most ten redraws a second, at the end of the game update. */
export function miniGuncelle(dt, hedef, digerleri) {
  miniZaman -= dt;
  if (miniZaman <= 0) {
    miniZaman = 0.1;
    miniCiz(hedef, digerleri);
  }
}
