// Instance transforms written straight into an instance-matrix array: a turn about the
// vertical axis, a scale and a position, with no allocation (the moving cars and walkers write
// theirs every frame).

/** Matrix n of `dizi` = translate(x, y, z) · turn(aci about y) · scale(sx, sy, sz). */
export function yMatrisi(dizi, n, x, y, z, aci = 0, sx = 1, sy = 1, sz = 1) {
  const c = Math.cos(aci);
  const s = Math.sin(aci);
  const o = 16 * n;
  dizi[o] = c * sx;
  dizi[o + 1] = 0;
  dizi[o + 2] = -s * sx;
  dizi[o + 3] = 0;
  dizi[o + 4] = 0;
  dizi[o + 5] = sy;
  dizi[o + 6] = 0;
  dizi[o + 7] = 0;
  dizi[o + 8] = s * sz;
  dizi[o + 9] = 0;
  dizi[o + 10] = c * sz;
  dizi[o + 11] = 0;
  dizi[o + 12] = x;
  dizi[o + 13] = y;
  dizi[o + 14] = z;
  dizi[o + 15] = 1;
}

/** Fills a batch from boxes [x, y, z, sx, sy, sz] and sets its count. */
export function kutulariYerlestir(mesh, kutular) {
  const dizi = mesh.instanceMatrix.array;
  kutular.forEach((k, n) => yMatrisi(dizi, n, k[0], k[1], k[2], 0, k[3], k[4], k[5]));
  mesh.count = kutular.length;
  mesh.instanceMatrix.needsUpdate = true;
}
