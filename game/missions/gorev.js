// The chain of nine missions: set-up, the per-frame step of every kind, success, failure, the
// mission card and the marker beam. Combat reports its events through gorevDurum.js; they are
// acted on here, at the start of the mission step.
import { Vector3 } from 'three';
import { $ } from '../temel/yardimci.js';
import { sinir } from '../temel/sayi.js';
import { puanEkle } from '../temel/puan.js';
import { bildir } from '../temel/bildirim.js';
import { hedefIsin } from '../temel/isin.js';
import { BINALAR } from '../city/yerlesim.js';
import { yakinBinalar } from '../city/sorgular.js';
import { K } from '../characters/kahraman.js';
import { figurSil } from '../characters/iskelet.js';
import { ses } from '../audio/ses.js';
import { simdi } from '../control/saat.js';
import { DUSMAN, aktif, catiyaHaydut, grupKaldir } from '../combat/dusman.js';
import { BAYILMA } from '../combat/bayilma.js';
import {
  GOREV_NO,
  gorevNoAyarla,
  gorevVeri,
  gorevVeriYenile,
  gorevBitiyor,
  gorevBitiyorAyarla,
  olaylariAl,
  olayKarariBagla,
  kalanGorev,
} from './gorevDurum.js';
import { araba, arabaBaslat, arabaTemizle } from './araba.js';
import { HALKALAR, halkaParkuru, halkaTesti, halkalariTemizle } from './halkalar.js';
import { PILLER, PIL_SAYISI, pilGuncelle, pilleriKoy } from './piller.js';
import { BOMBALAR, BOMBA_SAYISI, bombaKoy, bombaAdimi, bombalariTemizle } from './bombalar.js';
import { rehineYap } from './rehine.js';

export { GOREV_NO, gorevVeri, gorevBitiyor, gorevOlay, kalanGorev } from './gorevDurum.js';
export { BOMBALAR } from './bombalar.js';

/** The mission chain, in order: kind, title, description. */
export const GOREVLER = [
  {
    tur: 'kule',
    ad: 'Liman Kulesi',
    yazi: 'Şehrin en yüksek binasının tepesine çık. Zirpayla sallan, duvara gelince tırman.',
  },
  {
    tur: 'halka',
    ad: 'Halka Yarışı',
    yazi: 'Sokak boyunca dizilen 8 halkanın içinden 120 saniyede geç. Sallanırken ileri tut: düz gidersin.',
  },
  {
    tur: 'temizlik',
    ad: 'Çatı Temizliği',
    yazi: 'Kara Martı çetesi bir çatıda toplandı. Hepsini etkisiz hâle getir.',
  },
  {
    tur: 'agusta',
    ad: 'Ağ Ustası',
    yazi: 'E / Sağ tık / Ağ tuşuyla ağ fırlat: 4 haydudu ağa yakala. Arkasında duvar olanı duvara yapışır.',
  },
  {
    tur: 'araba',
    ad: 'Kaçan Hırsız',
    yazi: 'Çalıntı minibüs sokaklarda kaçıyor. Yakına gel, 3 kez vur ya da iple çek.',
  },
  {
    tur: 'bomba',
    ad: 'Bomba Avı',
    yazi: 'Çete 5 çatıya saatli bomba koydu. 150 saniyede hepsine ulaş ve etkisiz hâle getir.',
  },
  {
    tur: 'kusatma',
    ad: 'Kuşatma',
    yazi: 'Telsiz kulesinin çatısını savun: haydutlar 3 dalga hâlinde geliyor.',
  },
  {
    tur: 'rehine',
    ad: 'Rehine',
    yazi: 'Çete bir muhabiri çatıda tutuyor. Haydutları temizle, sonra rehinenin yanına git.',
  },
  {
    tur: 'serbest',
    ad: 'Serbest Dolaşım',
    yazi: 'Çatılardaki turuncu pilleri topla, çetenin yeni toplandığı çatıları temizle.',
  },
];

const SON_GOREV = GOREVLER.length - 1;
const SONRAKI_GECIKME = 3200;
const AG_YENIDEN_GECIKME = 2300;
const DALGA_GECIKME = 1500;
const KULE_YARICAP = 18;
const REHINE_MENZIL = 3.5;
const SERBEST_ILK = 20;
const SERBEST_ARALIK = 45;
const SERBEST_TAVAN = 12;

/** Seconds left on the mission clock (ring race, van, bombs); 0 for the others. */
export let gorevSure = 0;

/** Bumped at every start: a delayed action from an earlier run of a mission finds it changed and does nothing. */
let calisma = 0;

let kule = null;
const HEDEF = new Vector3();

function kuleBul() {
  if (!kule) kule = BINALAR.find((b) => b.kule) || null;
  return kule;
}

/** A delayed action on the page clock, dropped when the mission has been started anew meanwhile. */
function sonra(ms, is) {
  const bu = calisma;
  setTimeout(() => {
    if (bu === calisma) is();
  }, ms);
}

/**
 * A roof for a mission: a topmost record near the hero, not the tower, wider than 24 both ways,
 * higher than `min`, lower than `max`, its centre farther than `uzak`; the first record when none fits.
 */
export function uygunCati(min = 35, max = 95, uzak = 0) {
  const adaylar = [];
  for (const b of yakinBinalar(K.p, Math.max(380, uzak + 250))) {
    if (b.kule || !b.tepe || !(b.w > 24) || !(b.d > 24) || !(b.h > min) || !(b.h < max)) continue;
    if (Math.hypot(b.x - K.p.x, b.z - K.p.z) > uzak) adaylar.push(b);
  }
  if (adaylar.length === 0) return BINALAR[0];
  return adaylar[Math.min(adaylar.length - 1, Math.floor(Math.random() * adaylar.length))];
}

/** Takes out what the current mission put in the world; free-roam and robbery gangs stay. */
export function gorevTemizle() {
  halkalariTemizle();
  bombalariTemizle();
  arabaTemizle();
  const r = gorevVeri.rehine;
  if (r) {
    // Materials are shared through the rig's cache; only the figure's own geometry and bones go.
    figurSil(r);
    gorevVeri.rehine = null;
  }
  grupKaldir('gorev');
}

/**
 * Starts mission n from its set-up. A restart after a failure or a faint leaves the banner that
 * says why up (`baslikli` false); otherwise the mission's title replaces it at once.
 */
export function gorevBasla(n, baslikli = true) {
  n = sinir(Math.trunc(n) || 0, 0, SON_GOREV);
  gorevTemizle();
  calisma += 1;
  gorevNoAyarla(n);
  gorevSure = 0;
  const v = gorevVeriYenile();
  gorevBitiyorAyarla(false);
  // Events of the run that just ended do not carry over.
  olaylariAl();
  const g = GOREVLER[n];
  switch (g.tur) {
    case 'halka':
      halkaParkuru();
      gorevSure = 120;
      break;
    case 'temizlik':
      v.bina = uygunCati(40, 90);
      catiyaHaydut(v.bina, 5, 'gorev');
      break;
    case 'agusta':
      v.bina = uygunCati(30, 70);
      catiyaHaydut(v.bina, 4, 'gorev');
      v.agla = 0;
      break;
    case 'araba':
      arabaBaslat();
      gorevSure = 120;
      break;
    case 'bomba':
      gorevSure = 150;
      for (let i = 0; i < BOMBA_SAYISI; i++) bombaKoy(uygunCati(25, 120, 60));
      break;
    case 'kusatma':
      v.bina = uygunCati(45, 80);
      v.dalga = 1;
      catiyaHaydut(v.bina, 3, 'gorev');
      break;
    case 'rehine':
      v.bina = uygunCati(40, 85, 80);
      catiyaHaydut(v.bina, 4, 'gorev');
      v.rehine = rehineYap(v.bina);
      break;
    case 'serbest':
      v.sonraki = SERBEST_ILK;
      break;
  }
  if (baslikli) bildir(g.ad, ilkCumle(g.yazi), 3200);
  kartYaz(g);
}

/** Success with reward `odul`; the next mission follows 3.2 s later. */
export function gorevTamam(odul) {
  if (gorevBitiyor) return;
  gorevBitiyorAyarla(true);
  tamamla(odul);
}

/** What a success does once decided: reward, cue, banner, the next mission's timer. */
function tamamla(odul) {
  puanEkle(odul);
  ses('gorev');
  bildir('GÖREV TAMAM', GOREVLER[GOREV_NO].ad + ' · +' + odul, 3000);
  sonra(SONRAKI_GECIKME, () => gorevBasla(Math.min(SON_GOREV, GOREV_NO + 1)));
}

/** Failure: the banner, and the same mission starts again at once. */
export function gorevBasarisiz(baslik) {
  if (gorevBitiyor) return;
  bildir(baslik, 'Tekrar deneniyor', 2000);
  gorevBasla(GOREV_NO, false);
}

/** The reward an event completes the current mission with, by the counts recorded with it; 0 for none. */
function olayKarari({ tur, kalan, agla }) {
  const g = GOREVLER[GOREV_NO];
  if (tur === 'araba') return g.tur === 'araba' ? 1500 : 0;
  if (tur !== 'dusman') return 0;
  if (g.tur === 'temizlik' && kalan === 0) return 1000;
  if (g.tur === 'agusta' && agla >= 4) return 1200;
  if (g.tur === 'kusatma' && kalan === 0 && gorevVeri.dalga >= 3) return 1800;
  return 0;
}
olayKarariBagla(olayKarari);

/**
 * Acts on one combat event for the current mission, by the counts recorded with it; a success was
 * decided when the event happened. `kare` is shared by the events of one frame: members of a wave
 * that drop together report "none left" each, and that one clearing advances the siege one wave.
 */
function olayIsle({ tur, kalan, agla, odul }, kare) {
  if (odul) {
    tamamla(odul);
    return;
  }
  const g = GOREVLER[GOREV_NO];
  const v = gorevVeri;
  const bina = v.bina;
  if (tur !== 'dusman') return;
  switch (g.tur) {
    case 'agusta':
      if (agla < 4 && kalan === 0) {
        bildir('AĞ KULLAN', 'Haydutları ağla yakalaman gerekiyordu', 2200);
        sonra(AG_YENIDEN_GECIKME, () => {
          if (!gorevBitiyor) gorevBasla(GOREV_NO);
        });
      }
      break;
    case 'kusatma':
      // The third clearing was decided as a success at its event.
      if (kalan !== 0 || kare.dalga || v.dalga >= 3) break;
      kare.dalga = true;
      v.dalga += 1;
      sonra(DALGA_GECIKME, () => {
        if (GOREVLER[GOREV_NO].tur !== 'kusatma' || gorevBitiyor) return;
        catiyaHaydut(bina, v.dalga + 2, 'gorev');
        bildir(v.dalga + '. DALGA', 'Haydutlar geliyor', 1500);
      });
      break;
    case 'rehine':
      if (kalan === 0) bildir('ÇATI TEMİZ', 'Rehinenin yanına git', 2000);
      break;
  }
}

/** Whole seconds left on the clock, rounded up, never below 0. */
export function saniye(s) {
  return Math.max(0, Math.ceil(s));
}

function catiMerkezi(b) {
  return HEDEF.set(b.x, b.h, b.z);
}

/** The mission step of the frame: events, the kind's rules, beam, card, batteries. Returns the target or null. */
export function gorevGuncelle(dt) {
  const kare = { dalga: false };
  for (const o of olaylariAl()) olayIsle(o, kare);
  // A faint restarts the mission (the gang is already gone), unless what came before it in this
  // frame completed the mission: no damage is taken then, so that faint would not have happened.
  if (BAYILMA.gorev) {
    BAYILMA.gorev = false;
    if (!gorevBitiyor) gorevBasla(GOREV_NO, false);
  }

  let hedef = null;
  let ek = '';
  const g = GOREVLER[GOREV_NO];
  const v = gorevVeri;
  switch (g.tur) {
    case 'kule': {
      const b = kuleBul();
      if (!b) break;
      hedef = catiMerkezi(b);
      if (K.yer && K.p.y > b.h - 1 && Math.hypot(K.p.x - b.x, K.p.z - b.z) < KULE_YARICAP) gorevTamam(500);
      break;
    }
    case 'halka':
      if (gorevBitiyor) break;
      gorevSure -= dt;
      // The empty course is noticed a frame after the last ring; a clock run out in that frame fails.
      if (HALKALAR.length === 0) gorevTamam(Math.round(800 + 20 * gorevSure));
      else hedef = halkaTesti(K.p)?.position || null;
      ek = ' · ' + saniye(gorevSure) + ' sn · ' + HALKALAR.length + ' halka';
      if (gorevSure <= 0) gorevBasarisiz('SÜRE DOLDU');
      break;
    case 'temizlik':
    case 'agusta':
    case 'kusatma':
    case 'rehine': {
      if (!v.bina) break;
      const kalan = kalanGorev();
      hedef = catiMerkezi(v.bina);
      ek = ' · kalan ' + kalan;
      if (g.tur === 'agusta') ek = ' · ağa yakalanan ' + (v.agla || 0) + ' / 4';
      else if (g.tur === 'kusatma') ek = ' · ' + v.dalga + '. dalga · kalan ' + kalan;
      else if (g.tur === 'rehine' && kalan === 0 && v.rehine) {
        hedef = v.rehine.position;
        ek = ' · rehineye git';
        if (K.p.distanceTo(v.rehine.position) < REHINE_MENZIL) {
          bildir('REHİNE KURTARILDI', 'Muhabir: "Sana borçluyum, Zirpa!"', 2400);
          gorevTamam(1600);
        }
      }
      break;
    }
    case 'araba': {
      const a = araba;
      if (!a) break;
      hedef = a.p;
      if (a.durum === 'kacak') {
        gorevSure -= dt;
        if (gorevSure <= 0) gorevBasarisiz('HIRSIZ KAÇTI');
      }
      // After a failure the new van is the one to show.
      if (araba) {
        hedef = araba.p;
        ek = ' · ' + saniye(gorevSure) + ' sn · ' + Math.round(K.p.distanceTo(araba.p)) + ' m';
      }
      break;
    }
    case 'bomba': {
      if (gorevBitiyor) break;
      gorevSure -= dt;
      const yakin = bombaAdimi(K.p, simdi());
      hedef = yakin ? yakin.position : null;
      if (BOMBALAR.length === 0) gorevTamam(Math.round(1500 + 10 * gorevSure));
      ek = ' · ' + saniye(gorevSure) + ' sn · kalan ' + BOMBALAR.length;
      if (gorevSure <= 0) gorevBasarisiz('BOMBA PATLADI');
      break;
    }
    case 'serbest': {
      v.sonraki -= dt;
      if (v.sonraki <= 0 && DUSMAN.length < SERBEST_TAVAN) {
        v.sonraki = SERBEST_ARALIK;
        const b = uygunCati(25, 100);
        catiyaHaydut(b, 3 + Math.min(2, Math.floor(Math.random() * 3)), 'serbest');
        v.bina = b;
        bildir('ÇETE TOPLANDI', 'Haritadaki işarete git', 2200);
      }
      if (v.bina && catidaAktifVar(v.bina)) hedef = catiMerkezi(v.bina);
      ek = ' · pil ' + (PIL_SAYISI - PILLER.length) + ' / ' + PIL_SAYISI;
      break;
    }
  }

  if (hedefIsin) {
    hedefIsin.visible = !!hedef;
    if (hedef) hedefIsin.position.copy(hedef);
  }
  kartBaslik(GOREVLER[GOREV_NO].ad + ek);
  pilGuncelle(dt, K.p);
  return hedef;
}

function catidaAktifVar(b) {
  for (const d of DUSMAN) if (d.b === b && aktif(d)) return true;
  return false;
}

/** The description up to its first full stop: the banner's sub-line at a mission's start. */
export function ilkCumle(yazi) {
  return yazi.split('.')[0];
}

// ---------------------------------------------------------------- the mission card

let kartB = null;
let kartSon = null;

/** The card: a bold line with the title, and under it the whole description. */
function kartYaz(g) {
  const el = $('gorev');
  if (!el) return;
  kartB = document.createElement('b');
  kartB.textContent = g.ad;
  kartSon = g.ad;
  el.textContent = '';
  el.append(kartB, g.yazi);
}

/** The bold line: the title and the mission's suffix; written only when it changes. */
function kartBaslik(metin) {
  if (!kartB || metin === kartSon) return;
  kartSon = metin;
  kartB.textContent = metin;
}

/** Start-up of the missions: the batteries go on the roofs (after the city, truly random). */
export function gorevKur() {
  kuleBul();
  pilleriKoy();
}
