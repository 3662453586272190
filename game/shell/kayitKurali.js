// The save record's rules, free of the page: reading a stored record soundly, the resume button's
// sub-line with the age of the save, and the values a resume puts back.
import { HARITA_SINIRI } from '../control/hareket.js';
import { puanYazi } from '../temel/puan.js';

export const KAYIT_ANAHTAR = 'zirpa-kayit';
export const KAYIT_SURUMU = 1;

const sayiMi = (x) => typeof x === 'number' && Number.isFinite(x);
const sinirla = (v, a, b) => Math.max(a, Math.min(b, v));

/**
 * A stored value as a save record, or null. Only version 1 with a position of three finite numbers
 * is a record; any other field that is not a finite number counts as missing. The position is kept
 * inside the city's border and never below the ground.
 */
export function kayitCoz(deger) {
  if (!deger || typeof deger !== 'object' || Array.isArray(deger)) return null;
  if (deger.v !== KAYIT_SURUMU || !Array.isArray(deger.p) || deger.p.length !== 3) return null;
  if (!deger.p.every(sayiMi)) return null;
  const kayit = {
    v: KAYIT_SURUMU,
    p: [
      sinirla(deger.p[0], -HARITA_SINIRI, HARITA_SINIRI),
      Math.max(0, deger.p[1]),
      sinirla(deger.p[2], -HARITA_SINIRI, HARITA_SINIRI),
    ],
  };
  for (const ad of ['puan', 'gorev', 'kostum', 'can', 'guc', 'yaw', 't']) {
    if (sayiMi(deger[ad])) kayit[ad] = deger[ad];
  }
  return kayit;
}

const iki = (x) => Number(x.toFixed(2));

/** The record for the state given, its keys in the stored order. */
export function kayitYap({ p, iceride, puan, gorev, kostum, can, guc, yaw, t }) {
  return {
    v: KAYIT_SURUMU,
    p: [iki(p.x), iceride ? 0 : iki(Math.max(0, p.y)), iki(p.z)],
    puan,
    gorev,
    kostum,
    can: Math.round(can),
    guc: Math.round(guc),
    yaw: Number(yaw.toFixed(3)),
    t,
  };
}

const yukari = (x) => Math.floor(x + 0.5);

/** How long ago a save was made, from its age in ms. */
export function yasYazi(ms) {
  const n = yukari(ms / 60000);
  if (n < 1) return 'az önce';
  if (n < 60) return `${n} dk önce`;
  if (n < 1440) return `${yukari(n / 60)} saat önce`;
  return `${yukari(n / 1440)} gün önce`;
}

/** The mission index a resume starts: truncated and kept inside the chain. */
export function devamGorevi(kayit, gorevSayisi) {
  const n = sayiMi(kayit.gorev) ? Math.trunc(kayit.gorev) : 0;
  return sinirla(n, 0, Math.max(0, gorevSayisi - 1));
}

/** The resume button's sub-line: score, mission name (empty when the chain has no such mission), age. */
export function devamAltSatiri(kayit, gorevler, simdi) {
  const puan = sayiMi(kayit.puan) ? kayit.puan : 0;
  // A record without a mission number names no mission.
  const gorev = sayiMi(kayit.gorev) ? gorevler[Math.trunc(kayit.gorev)] : null;
  const ad = gorev ? gorev.ad : '';
  const yas = sayiMi(kayit.t) ? simdi - kayit.t : 0;
  return `${puanYazi(puan)} puan · ${ad} · ${yasYazi(yas)}`;
}

/** What a resume puts back, by the rules of the record's missing and zero values. */
export function devamDegerleri(kayit, gorevSayisi) {
  return {
    puan: sayiMi(kayit.puan) ? kayit.puan | 0 : 0,
    p: { x: kayit.p[0], y: kayit.p[1] + 0.5, z: kayit.p[2] },
    can: Math.max(30, kayit.can || 100),
    guc: kayit.guc || 0,
    yaw: kayit.yaw || null,
    gorev: devamGorevi(kayit, gorevSayisi),
  };
}
