// Poses: records of target joint angles, blended onto a rig's joints.
// A pose names joints and the axes it sets; everything it leaves out stays where it is.

const sahip = Object.prototype.hasOwnProperty;

/** Blends the rig's joints toward pose `h` by min(1, dt·hiz); at 1 or more it lands exactly. */
export function poz(rig, h, dt, hiz = 14) {
  const j = rig.userData;
  const t = Math.min(1, dt * hiz);
  if (!(t > 0)) return;
  for (const ad in h) {
    if (!sahip.call(h, ad) || !sahip.call(j, ad)) continue;
    const hedef = h[ad];
    const don = j[ad].rotation;
    // The three angles are set together: each single-axis write would work out the joint's
    // quaternion again, and a joint already in place is left alone.
    const x = yaklas(don.x, hedef.x, t);
    const y = yaklas(don.y, hedef.y, t);
    const z = yaklas(don.z, hedef.z, t);
    if (x !== don.x || y !== don.y || z !== don.z) don.set(x, y, z);
  }
}

/** One axis moved by t of the way toward v; an axis the pose leaves out stays. */
function yaklas(simdi, v, t) {
  if (v === undefined) return simdi;
  return t >= 1 ? v : simdi + (v - simdi) * t;
}

/** The running cycle at phase `faz`, strength `siddet` (0..1) and forward lean `egilme`. */
export function kosuPozu(faz, siddet, egilme = 0.12) {
  const a = Math.sin(faz) * siddet;
  const b = Math.cos(faz);
  const dirsek = -0.5 - 0.5 * siddet;
  return {
    solKalca: { x: -a },
    sagKalca: { x: a },
    solDiz: { x: 1.3 * siddet * Math.max(0, b) + 0.08 },
    sagDiz: { x: 1.3 * siddet * Math.max(0, -b) + 0.08 },
    solOmuz: { x: 0.9 * a, z: 0.08 },
    sagOmuz: { x: -0.9 * a, z: -0.08 },
    solDirsek: { x: dirsek },
    sagDirsek: { x: dirsek },
    govde: { x: egilme * siddet + 0.02, y: 0.18 * a },
    kalca: { y: -0.12 * a, z: 0 },
    boyun: { x: -0.5 * egilme * siddet },
  };
}

/** Standing, breathing with phase `t`. */
export function durusPozu(t) {
  const n = 0.03 * Math.sin(2 * t);
  return {
    solKalca: { x: 0 },
    sagKalca: { x: 0 },
    solDiz: { x: 0.05 },
    sagDiz: { x: 0.05 },
    solOmuz: { x: 0.05, z: 0.12 + n },
    sagOmuz: { x: 0.05, z: -0.12 - n },
    solDirsek: { x: -0.25 },
    sagDirsek: { x: -0.25 },
    govde: { x: n, y: 0 },
    kalca: { y: 0, z: 0 },
    boyun: { x: 0 },
  };
}
