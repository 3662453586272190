import { rnd } from '../temel/sayi.js';

// What stands in a room of each kind, as plain records in room coordinates: the origin at the
// room's centre on the floor, x across, the entrance wall at z = +D/2, the back wall at z = -D/2.
// The builder (icDuzen.js) turns the pieces into meshes; nothing here touches three.js.

/** The banner sub-line on entering, by kind. */
export const ICTUR_ACIKLAMA = Object.freeze({
  banka: 'Kasalar ve gişeler',
  market: 'Raflar dolu',
  kuyumcu: 'Vitrinler parlıyor',
  kafe: 'Kahve iç: güç dolar',
  otel: 'Lobi',
  hastane: 'Tedavi ol: can dolar',
  karakol: 'Görev panosundan soygun ihbarı al',
  ofis: 'Çalışma katı',
  apartman: 'Giriş katı',
  spor: 'Antrenman yap',
  kule: 'Asansörle tepeye çık',
});

/** Labels of the usable points; the room's actions are looked up by them. */
export const NOKTA = Object.freeze({
  kasa: 'Kasa dairesi',
  kahve: 'Kahve iç (güç dolar)',
  tedavi: 'Tedavi ol (can dolar)',
  pano: 'Görev panosu (soygun ihbarı)',
  antrenman: 'Antrenman (güç dolar, can dolar)',
  asansorKule: 'Asansör: kulenin tepesine',
  asansor: 'Asansör: çatıya çık',
  cikis: 'Çıkış',
});

export const SIVIL_RENKLERI = [0x2d4a6b, 0x8a3b3b, 0x3f6b3f, 0x5a5a66, 0xc49a3a];
export const EN_COK_SIVIL = 7;
const SIVIL_ALANI = 110; // m² of floor per civilian

/** How many civilians stand in a room of type t: none in the police station. */
export function sivilSayisi(t) {
  if (t.k === 'karakol') return 0;
  return Math.min(EN_COK_SIVIL, Math.floor((t.W * t.D) / SIVIL_ALANI));
}

/**
 * The room of type t, W x D: {parcalar, engeller, noktalar, siviller}.
 * - parca: {tur: 'kutu', w, h, d} or {tur: 'silindir', r, h, eksen?: 'x' | 'z'} or {tur: 'tabela', w},
 *   with x, z, `alt` (bottom height; for a turned cylinder its centre height), `renk`, and optional
 *   `opak` (opacity, see-through), `isik` and `isikGuc` (emissive colour and intensity);
 * - engel: {x, z, w, d}, a footprint that blocks;
 * - nokta: {x, z, ad, f, renk}, `f` the action's key;
 * - sivil: {x, z, renk}, the positions drawn from the page's current random source.
 */
export function icPlani(t, W, D) {
  const parcalar = [];
  const engeller = [];
  const noktalar = [];
  const arka = -D / 2 + 0.6;
  const on = D / 2;
  const v = t.vurgu;

  const kutu = (w, h, d, renk, x, z, alt = 0, ek) => {
    const p = { tur: 'kutu', w, h, d, renk, x, z, alt, ...ek };
    parcalar.push(p);
    return p;
  };
  const silindir = (r, h, renk, x, z, alt = 0, ek) => {
    const p = { tur: 'silindir', r, h, renk, x, z, alt, ...ek };
    parcalar.push(p);
    return p;
  };
  const engel = (x, z, w, d) => engeller.push({ x, z, w, d });
  const nokta = (x, z, f, ad, renk = v) => noktalar.push({ x, z, ad, f, renk });

  parcalar.push({ tur: 'tabela', w: Math.min(12, 0.4 * W), x: 0, alt: 5.2, z: arka - 0.5 });

  switch (t.k) {
    case 'banka': {
      const tz = -D / 2 + 0.38 * D;
      kutu(0.7 * W, 1.15, 1.2, t.duvar, 0, tz);
      engel(0, tz, 0.7 * W, 1.2);
      for (let i = -2; i <= 2; i++) kutu(0.08, 1.1, 1.1, 0xbfe9ff, 0.14 * W * i, tz, 1.15, { opak: 0.35 });
      // The vault door stands on its rim, its face toward the room.
      silindir(2.2, 0.5, v, 0.32 * W, arka + 0.1, 1.45, { eksen: 'z' });
      nokta(0.32 * W, tz - 2.2, 'kasa', NOKTA.kasa);
      for (let i = 0; i <= 5; i++) kutu(0.9, 0.7, 0.6, 0x6b5a2a, -0.3 * W + 1.2 * i, arka + 0.6);
      if (t.sutun) {
        for (const x of [-0.3 * W, 0.3 * W]) {
          for (const z of [0.15 * D, 0.4 * D]) {
            silindir(0.7, 7, t.duvar, x, z);
            engel(x, z, 1.4, 1.4);
          }
        }
      }
      if (t.ekran) {
        for (const x of [-6, 0, 6]) kutu(4, 2.2, 0.15, 0x111122, x, -D / 2 + 0.3, 2.4, { isik: v, isikGuc: 0.6 });
      }
      for (const x of [-0.25 * W, 0.25 * W]) {
        kutu(4, 0.8, 1.2, v, x, 0.28 * D);
        engel(x, 0.28 * D, 4, 1.2);
      }
      break;
    }
    case 'market': {
      const mallar = [0xc0392b, 0xf1c40f, 0x27ae60, 0x2980b9];
      for (let r = 0; r <= 3; r++) {
        for (const yan of [-1, 1]) {
          const x = yan * (0.12 * W + 0.09 * W * r);
          const z = -0.05 * D;
          kutu(1.2, 2.2, 0.45 * D, 0xdedede, x, z);
          engel(x, z, 1.2, 0.45 * D);
          [0.4, 1.0, 1.6].forEach((alt, k) => kutu(1.25, 0.3, 0.44 * D, mallar[(r + k) % 4], x, z, alt));
        }
      }
      kutu(4, 1.1, 1.4, v, -0.3 * W, 0.3 * D);
      engel(-0.3 * W, 0.3 * D, 4, 1.4);
      kutu(0.6 * W, 2.4, 1, 0xf4f8ff, 0, arka + 0.2, 0, { isik: 0xffffff, isikGuc: 0.25 });
      break;
    }
    case 'kuyumcu': {
      for (const [x, z] of [
        [-0.25 * W, -0.1 * D],
        [0.25 * W, -0.1 * D],
        [0, -0.3 * D],
      ]) {
        kutu(4, 1, 1.4, 0x2a2112, x, z);
        engel(x, z, 4, 1.4);
        kutu(4, 0.5, 1.4, 0xbfe9ff, x, z, 1, { opak: 0.3 });
        for (let i = 0; i <= 4; i++) {
          kutu(0.3, 0.12, 0.3, i % 2 === 0 ? 0xe8f6ff : 0xffd166, x - 1.6 + 0.8 * i, z, 1.02, {
            isik: 0x332200,
            isikGuc: 1,
          });
        }
      }
      break;
    }
    case 'kafe': {
      kutu(0.45 * W, 1.1, 1.2, 0x5b4030, -0.15 * W, arka + 1.6);
      engel(-0.15 * W, arka + 1.6, 0.45 * W, 1.2);
      kutu(1, 0.9, 0.7, 0x888888, -0.3 * W, arka + 1.6, 1.1);
      nokta(-0.15 * W, arka + 3.4, 'kahve', NOKTA.kahve);
      for (let i = 0; i <= 5; i++) {
        const x = 0.28 * W * ((i % 3) - 1);
        const z = 0.05 * D + 0.25 * D * Math.floor(i / 3);
        silindir(0.8, 1, 0xe8dcc4, x, z);
        engel(x, z, 1.6, 1.6);
        for (const yan of [-1.3, 1.3]) kutu(0.6, 0.55, 0.6, v, x + yan, z);
      }
      break;
    }
    case 'hastane': {
      kutu(6, 1.1, 1.2, 0xf4f8ff, 0, -0.2 * D);
      engel(0, -0.2 * D, 6, 1.2);
      nokta(0, -0.2 * D + 2, 'tedavi', NOKTA.tedavi, 0x5ef28a);
      for (let i = 0; i <= 3; i++) {
        for (const yan of [-1, 1]) {
          const x = yan * 0.36 * W;
          const z = -0.25 * D + 3.6 * i;
          kutu(1.6, 0.7, 3, 0xffffff, x, z);
          engel(x, z, 1.6, 3);
          kutu(1.6, 0.25, 0.8, 0x9fd0e6, x, z - 1, 0.7);
        }
      }
      break;
    }
    case 'karakol': {
      for (const x of [-5, 0, 5]) {
        kutu(3, 1, 1.6, 0x5b4a3a, x, -0.1 * D);
        engel(x, -0.1 * D, 3, 1.6);
      }
      for (let i = 0; i <= 7; i++) silindir(0.06, 3.2, 0x444a55, 0.3 * W + 0.5 * i, arka + 3);
      nokta(-0.3 * W, -0.25 * D, 'pano', NOKTA.pano);
      break;
    }
    case 'spor': {
      for (let i = 0; i <= 5; i++) {
        const x = 0.28 * W * ((i % 3) - 1);
        const z = -0.2 * D + 0.3 * D * Math.floor(i / 3);
        kutu(2.4, 0.5, 1, 0x222222, x, z);
        engel(x, z, 2.4, 1);
        // Weight plates on edge, their axis along x, centred 1 m up.
        for (const yan of [-1.2, 1.2]) silindir(0.35, 0.2, 0x111111, x + yan, z, 1, { eksen: 'x' });
      }
      nokta(0, 0.2 * D, 'antrenman', NOKTA.antrenman);
      break;
    }
    case 'otel':
    case 'kule': {
      kutu(7, 1.15, 1.5, v, 0, -0.22 * D);
      engel(0, -0.22 * D, 7, 1.5);
      for (const x of [-0.28 * W, 0.28 * W]) {
        kutu(3.5, 0.8, 1.4, 0x6b2a3a, x, 0.15 * D);
        engel(x, 0.15 * D, 3.5, 1.4);
      }
      silindir(1.2, 0.6, 0xffe2a8, 0, 0, 5.8, { isik: 0xffc070, isikGuc: 0.8 });
      break;
    }
    case 'ofis': {
      for (let i = 0; i <= 5; i++) {
        const x = 0.28 * W * ((i % 3) - 1);
        const z = -0.15 * D + 0.3 * D * Math.floor(i / 3);
        kutu(2.6, 0.9, 1.3, 0xd8d0c0, x, z);
        engel(x, z, 2.6, 1.3);
        kutu(1, 0.65, 0.08, 0x111122, x, z - 0.3, 0.9, { isik: 0x1fd1c1, isikGuc: 0.35 });
      }
      break;
    }
    case 'apartman': {
      for (let i = 0; i <= 9; i++) {
        kutu(0.5, 0.4, 0.15, 0x9a8c6a, -0.35 * W + 0.55 * (i % 5), arka, 1.2 + 0.45 * Math.floor(i / 5));
      }
      kutu(3, 0.8, 1.3, 0x4a5a6a, 0.2 * W, 0.1 * D);
      engel(0.2 * W, 0.1 * D, 3, 1.3);
      break;
    }
    default:
      break;
  }

  if (t.asansor) {
    kutu(2.6, 3.4, 0.25, 0x9aa4ae, 0.38 * W, arka - 0.35);
    nokta(0.38 * W, arka + 1.4, 'asansor', t.k === 'kule' ? NOKTA.asansorKule : NOKTA.asansor, 0xffd166);
  }
  kutu(2.8, 3.4, 0.2, 0x2a3440, 0, on - 0.15, 0, { isik: 0x1fd1c1, isikGuc: 0.15 });
  nokta(0, on - 1.6, 'cikis', NOKTA.cikis, 0x8af7ff);

  const siviller = [];
  const n = sivilSayisi(t);
  for (let i = 0; i < n; i++) {
    const x = rnd(-0.4 * W, 0.4 * W);
    const z = rnd(0.05 * D, 0.4 * D);
    siviller.push({ x, z, renk: SIVIL_RENKLERI[i % SIVIL_RENKLERI.length] });
  }

  return { parcalar, engeller, noktalar, siviller };
}
