import { Vector3 } from 'three';
import { yakinBinalar, kutuIcinde } from '../city/sorgular.js';

// The segment cast against the city: the first building face, roof or ground point met
// walking from a to b in 0.5 m samples. Rope aim, webs and cocoons all ask it.

const ORNEK = 0.5;
const YER_ESIGI = 0.05;
const ORTA = new Vector3();
const YON = new Vector3();
const P = new Vector3();

/** { nokta, normal } of the first hit from a to b, or null when the segment meets nothing. */
export function binaCarpma(a, b) {
  YON.set(b.x - a.x, b.y - a.y, b.z - a.z);
  const L = YON.length();
  if (!(L > 0)) return null;
  YON.divideScalar(L);
  ORTA.set((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
  const adaylar = yakinBinalar(ORTA, L / 2 + 1);
  for (let i = 0; i * ORNEK < L; i++) {
    const t = i * ORNEK;
    P.set(a.x + YON.x * t, a.y + YON.y * t, a.z + YON.z * t);
    if (P.y <= YER_ESIGI) return { nokta: new Vector3(P.x, 0.02, P.z), normal: new Vector3(0, 1, 0) };
    for (const bina of adaylar) {
      if (!kutuIcinde(P, bina, 0)) continue;
      const dx = P.x - bina.x;
      const dz = P.z - bina.z;
      const ox = bina.w / 2 - Math.abs(dx);
      const oz = bina.d / 2 - Math.abs(dz);
      const oy = bina.h - P.y;
      if (oy < Math.min(ox, oz)) {
        return { nokta: new Vector3(P.x, bina.h + 0.02, P.z), normal: new Vector3(0, 1, 0) };
      }
      if (ox < oz) {
        const s = dx < 0 ? -1 : 1;
        return { nokta: new Vector3(bina.x + (s * bina.w) / 2, P.y, P.z), normal: new Vector3(s, 0, 0) };
      }
      const s = dz < 0 ? -1 : 1;
      return { nokta: new Vector3(P.x, P.y, bina.z + (s * bina.d) / 2), normal: new Vector3(0, 0, s) };
    }
  }
  return null;
}
