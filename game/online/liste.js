// The player list (Tab, "Oyuncular · Tab"), going next to a player, and the quick messages.
import { $ } from '../temel/yardimci.js';
import { basladi } from '../temel/oyunDurumu.js';
import { akisEkle } from '../temel/akis.js';
import { PUAN } from '../temel/puan.js';
import { K } from '../characters/kahraman.js';
import { oyuncuAdi } from './oyuncu-adi.js';
import { NET } from './netDurum.js';
import { netKomut } from './sunucu.js';
import { ARK, arkadasEkleYerel } from './arkadaslar.js';
import { MESAJLAR, BEN, balonGoster } from './balon.js';
import { isinlan } from './isinlan.js';
import { sunucuSatiri } from './adresAyari.js';

/** Key of the last full drawing: the count, "|", the ids in row order. */
export let listeAnahtar = '';
/** The one-second redraw timer while the list is open. */
export let listeZaman = 0;

let govde = null;

function el(etiket, sinif, metin) {
  const e = document.createElement(etiket);
  if (sinif) e.className = sinif;
  if (metin !== undefined) e.textContent = metin;
  return e;
}

function dugme(metin, fn, sinif) {
  const b = el('button', sinif, metin);
  b.type = 'button';
  b.addEventListener('click', fn);
  return b;
}

function kilitBirak() {
  if (document.pointerLockElement && document.exitPointerLock) document.exitPointerLock();
}

/** The panel's parts: a body redrawn here, the server address row and the close button, built once. */
function panelKur() {
  if (govde) return;
  const p = $('liste');
  govde = el('div', 'liste-govde');
  p.append(govde, sunucuSatiri(), dugme('Kapat (Tab)', () => listeKapat(), 'kapat'));
}

/** Only after the start; quick messages 1 to 4 go out with the next state report. */
export function mesajGonder(i) {
  if (!basladi || !Number.isInteger(i) || !MESAJLAR[i]) return;
  NET.mesaj = i;
  NET.mc += 1;
  balonGoster(BEN, MESAJLAR[i]);
  if (NET.n === 0) akisEkle('Çevrimdışısın, mesajı kimse görmüyor');
}

/** Teleport next to a remote player's shown position. */
export function yaninaGit(d) {
  isinlan(d.p.x, d.p.y, d.p.z, d.ad);
  listeKapat();
}

export function listeAc() {
  if (!basladi) return;
  panelKur();
  $('liste').hidden = false;
  kilitBirak();
  listeCiz(true);
  clearInterval(listeZaman);
  listeZaman = setInterval(() => listeCiz(false), 1000);
}

export function listeKapat() {
  const p = $('liste');
  if (p) p.hidden = true;
  clearInterval(listeZaman);
  listeZaman = 0;
}

export function listeAcik() {
  const p = $('liste');
  return !!p && !p.hidden;
}

/** The remote players by score, highest first; equal scores in the order they were first seen. */
export function siraliOyuncular() {
  return [...NET.digerleri.values()].sort((a, b) => (b.pu || 0) - (a.pu || 0));
}

const uzaklikYazisi = (d) => (d.pu || 0) + ' puan · ' + Math.round(d.p.distanceTo(K.p)) + ' m';

async function arkadasEkle(d, b) {
  b.disabled = true;
  const r = await netKomut('istek', { kod: d.kod });
  if (r.hata) {
    akisEkle(r.hata);
  } else {
    akisEkle(d.ad + ' kişisine istek gönderildi');
    arkadasEkleYerel(d.kod, d.ad);
  }
}

export function listeCiz(zorla) {
  const p = $('liste');
  if (!p || p.hidden) return;
  panelKur();
  const oyuncular = siraliOyuncular();
  const anahtar = NET.n + '|' + oyuncular.map((d) => d.id).join(',');
  if (!zorla && anahtar === listeAnahtar) {
    for (const satir of govde.querySelectorAll('.satir[data-id]')) {
      const d = NET.digerleri.get(satir.dataset.id);
      if (d) satir.children[1].textContent = uzaklikYazisi(d);
    }
    const ben = govde.querySelector('.satir.ben');
    if (ben) ben.children[1].textContent = PUAN + ' puan';
    return;
  }
  listeAnahtar = anahtar;
  govde.replaceChildren();
  const cevrimici = NET.n > 0;
  govde.append(el('h3', '', cevrimici ? 'Bu şehirde ' + NET.n + ' oyuncu' : 'Çevrimdışı: sunucuya bağlanılamadı'));

  const ben = el('div', 'satir ben');
  ben.append(el('b', '', oyuncuAdi + ' (sen)'), el('span', '', PUAN + ' puan'));
  govde.append(ben);

  for (const d of oyuncular) {
    const satir = el('div', 'satir');
    satir.dataset.id = d.id;
    let b;
    if (ARK.cevrim.has(d.kod)) {
      b = dugme('Yanına git', () => yaninaGit(d));
    } else {
      b = dugme('Arkadaş ekle', () => arkadasEkle(d, b));
    }
    satir.append(el('b', '', d.ad), el('span', '', uzaklikYazisi(d)), b);
    govde.append(satir);
  }

  if (cevrimici && oyuncular.length === 0) {
    const adres = NET.davet || sunucuGorunenAdres();
    if (adres) govde.append(el('p', '', 'Şehirde şimdilik sadece sen varsın. Arkadaşına ' + adres + ' adresini gönder.'));
  }

  const mesajlar = el('div', 'mesajlar');
  for (let i = 1; i < MESAJLAR.length; i++) {
    mesajlar.append(
      dugme(i + 4 + ' · ' + MESAJLAR[i], () => {
        mesajGonder(i);
        listeKapat();
      }),
    );
  }
  govde.append(mesajlar);
}

/** Without an address from the server: the one this page talks to. */
function sunucuGorunenAdres() {
  if (NET.adres === null) return '';
  return (NET.adres || location.origin) + '/';
}
