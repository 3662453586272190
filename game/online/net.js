// Presence with the game server: our state out, the other players in.
import { $, metinAlani } from '../temel/yardimci.js';
import { basladi } from '../temel/oyunDurumu.js';
import { akisEkle } from '../temel/akis.js';
import { PUAN } from '../temel/puan.js';
import { K } from '../characters/kahraman.js';
import { kostum, kostumNo } from '../characters/kostumler.js';
import { ses } from '../audio/ses.js';
import { efekt } from '../combat/vurusDurum.js';
import { dalga } from '../combat/dalga.js';
import { IC } from '../interiors/icDurum.js';
import { oyuncuAdi } from './oyuncu-adi.js';
import { NET } from './netDurum.js';
import { netIstek, netKomut, ayrilGonder, davetAdresi } from './sunucu.js';
import { KIMLIK, kimlikYukle } from './kimlik.js';
import { ARKADASLAR, ARK, arkadasYukle, katilKodlari } from './arkadaslar.js';
import {
  durumKaydi,
  beklemeSuresi,
  girdiGecerli,
  uzakGirdiUygula,
  cevrimYazisi,
  CEVRIMDISI_HATA,
  OYUNCU_EN_COK,
  UZAK_POZ,
} from './kurallar.js';
import { MESAJLAR, BEN, balonGoster, balonlarGuncelle, balonlariHazirla } from './balon.js';
import { uzakEkle, uzakSil, uzaklarGuncelle } from './uzak.js';
import { listeAc, listeKapat, listeAcik, listeCiz, mesajGonder, yaninaGit } from './liste.js';
import {
  arkadasAc,
  arkadasKapat,
  arkadasAcik,
  arkadasCiz,
  arkadasaGit,
  netArkadasVerisi,
  sohbetAc,
  sohbetKur,
} from './arkadasPanel.js';
import { adresYukle, sunucuAyarla } from './adresAyari.js';

/** Online state; the other players by id in `digerleri`. */
export { NET };

// A join the server refuses for the identity itself ends in a fresh identity, never in a loop.
const KIMLIK_HATASI = 'Geçersiz kimlik';

async function katil(nesil) {
  const r = await netIstek('katil', {
    ad: oyuncuAdi,
    k: Math.max(0, kostumNo()),
    kod: KIMLIK.kod,
    anahtar: KIMLIK.anahtar,
    ark: katilKodlari(),
  });
  if (nesil !== NET.nesil) return false;
  if (r.durum === 409 || (r.durum === 400 && r.veri.hata === KIMLIK_HATASI)) KIMLIK.yenile();
  if (r.durum !== 200 || typeof r.veri.id !== 'string' || typeof r.veri.gizli !== 'string') return false;
  NET.id = r.veri.id;
  NET.gizli = r.veri.gizli;
  NET.davet = davetAdresi(r.veri.davet);
  return true;
}

/** Applies a successful state reply: friends, then each listed player, then those who left. */
function yanitUygula(v) {
  NET.hata = 0;
  NET.n = Number.isInteger(v.n) && v.n > 0 ? v.n : 1;
  netArkadasVerisi(v);
  const listelenen = new Set();
  const simdi = performance.now();
  // No more figures than our server lists: the nearest 64.
  for (const o of v.o.length > OYUNCU_EN_COK ? v.o.slice(0, OYUNCU_EN_COK) : v.o) {
    if (!girdiGecerli(o)) continue;
    listelenen.add(o.id);
    let r = NET.digerleri.get(o.id);
    if (!r) {
      r = uzakEkle(o);
      if (!NET.ilk) akisEkle(r.ad + ' şehre katıldı');
    }
    const olay = uzakGirdiUygula(r, o, MESAJLAR, simdi);
    if (olay.mesaj) {
      balonGoster(r, MESAJLAR[olay.mesaj]);
      akisEkle(r.ad + ': ' + MESAJLAR[olay.mesaj]);
    }
    if (olay.ipSesi) ses('ip', r.hedef);
    if (olay.dalga) dalga(r.hedef.clone(), kostum(r.k).o.serit, 26, 0.7);
  }
  for (const r of [...NET.digerleri.values()]) {
    if (listelenen.has(r.id)) continue;
    uzakSil(r);
    akisEkle(r.ad + ' ayrıldı');
  }
  NET.ilk = false;
}

async function adim(nesil) {
  if (!NET.id && !(await katil(nesil))) return false;
  if (nesil !== NET.nesil) return false;
  // Combat counts our shockwaves; the report carries the count.
  NET.efekt = efekt;
  const r = await netIstek('durum', {
    id: NET.id,
    gizli: NET.gizli,
    s: durumKaydi({ K, ic: IC, efekt: NET.efekt, puan: PUAN, mesaj: NET.mesaj, mc: NET.mc }),
  });
  if (nesil !== NET.nesil) return false;
  if (r.durum === 404) {
    NET.id = null;
    return false;
  }
  if (r.durum !== 200 || !Array.isArray(r.veri.o)) return false;
  yanitUygula(r.veri);
  return true;
}

/** One step: join if needed, then one state exchange. Returns at once while a step is in flight. */
export async function netAdim() {
  if (NET.gidiyor || NET.adres === null) return;
  NET.gidiyor = true;
  const nesil = NET.nesil;
  let tamam = false;
  try {
    tamam = await adim(nesil);
  } catch {
    tamam = false;
  }
  // Another server was chosen meanwhile: this step belongs to the old one.
  if (nesil !== NET.nesil) return;
  if (!tamam) {
    NET.hata += 1;
    if (NET.hata > CEVRIMDISI_HATA) NET.n = 0;
  }
  NET.gidiyor = false;
  NET.bekle = beklemeSuresi(tamam ? 0 : NET.hata);
}

let cevrimMetni = null;

function cevrimGuncelle() {
  const c = cevrimYazisi(NET.n);
  if (c.metin === cevrimMetni) return;
  cevrimMetni = c.metin;
  const el = $('cevrim');
  if (!el) return;
  el.textContent = c.metin;
  el.classList.toggle('acik', c.acik);
}

/** The online step, after the game update and before the camera. */
export function netGuncelle(dt) {
  NET.bekle -= dt;
  if (NET.bekle <= 0) netAdim();
  uzaklarGuncelle(dt);
  balonlarGuncelle(dt);
  cevrimGuncelle();
}

// ---------------------------------------------------------------- keys and start-up

const MESAJ_TUSU = { Digit5: 1, Digit6: 2, Digit7: 3, Digit8: 4 };

function tus(e) {
  if (metinAlani(e.target)) return;
  // Before the start Tab keeps moving the focus through the start screen.
  if (e.key === 'Tab' && basladi) {
    e.preventDefault();
    if (e.repeat) return;
    if (listeAcik()) listeKapat();
    else listeAc();
    return;
  }
  if (e.repeat) return;
  if (e.code === 'KeyO') {
    if (arkadasAcik()) arkadasKapat();
    else arkadasAc();
    return;
  }
  const i = MESAJ_TUSU[e.code];
  if (i) mesajGonder(i);
}

/** Start-up of online play: identity, friends, the server address, panels, keys and the leave beacon. */
export function netKur() {
  kimlikYukle();
  arkadasYukle();
  adresYukle();
  sohbetKur();
  balonlariHazirla();
  addEventListener('keydown', tus);
  $('liste-ac').addEventListener('click', () => listeAc());
  $('ark-ac').addEventListener('click', () => arkadasAc());
  addEventListener('pagehide', () => ayrilGonder());
}

/** For the debug handle: the online state and the operations a test drives. */
export function netTutamaci() {
  return {
    NET,
    ARKADASLAR,
    ARK,
    BEN,
    MESAJLAR,
    UZAK_POZ,
    // The identity's code only: the key stays out of the handle.
    get kod() {
      return KIMLIK.kod;
    },
    netAdim,
    netGuncelle,
    netKomut,
    mesajGonder,
    listeAc,
    listeKapat,
    listeCiz,
    yaninaGit,
    arkadasAc,
    arkadasKapat,
    arkadasCiz,
    arkadasaGit,
    sohbetAc,
    sunucuAyarla,
  };
}
