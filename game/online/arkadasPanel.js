// The friends panel (O, "Arkadaşlar"), friend data from the state replies, and the chat box.
import { $ } from '../temel/yardimci.js';
import { basladi } from '../temel/oyunDurumu.js';
import { akisEkle } from '../temel/akis.js';
import { ses } from '../audio/ses.js';
import { NET } from './netDurum.js';
import { netKomut, BAGLANTI_HATASI, BAGLI_DEGIL } from './sunucu.js';
import { KIMLIK } from './kimlik.js';
import {
  ARKADASLAR,
  ARK,
  KATIL_EN_COK,
  GELEN_EN_COK,
  KUYRUK_EN_COK,
  arkadasEkleYerel,
  arkadasSilYerel,
  sohbetEkle,
  kodAdListesi,
} from './arkadaslar.js';
import { gosterimMetni, sohbetMetni, uclu } from './kurallar.js';
import { listeKapat } from './liste.js';
import { isinlan } from './isinlan.js';

let ust = null; // heading, identity, offline note: redrawn
let arama = null; // search row and results: built once, so typing and results survive redraws
let alt = null; // requests, friends, close: redrawn
let sonAnahtar = '';
let aramaAlani = null;
let sonuc = null;
let butonYazisi = 'Arkadaşlar';
let silinecek = null; // the code whose "Sil" waits for a confirmation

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

function panelKur() {
  if (ust) return;
  const p = $('arkadas');
  ust = el('div');
  alt = el('div');
  arama = el('div');
  const satir = el('div', 'ara');
  aramaAlani = el('input');
  aramaAlani.id = 'ark-ara';
  aramaAlani.type = 'text';
  aramaAlani.maxLength = 16;
  aramaAlani.autocomplete = 'off';
  aramaAlani.spellcheck = false;
  aramaAlani.placeholder = 'İsim ya da ID (ör. K7F3QZ2)';
  aramaAlani.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') ara();
  });
  satir.append(aramaAlani, dugme('Ara', () => ara()));
  sonuc = el('div');
  sonuc.id = 'ark-sonuc';
  arama.append(satir, sonuc);
  p.append(ust, arama, alt);
}

export function arkadasAcik() {
  const p = $('arkadas');
  return !!p && !p.hidden;
}

export function arkadasAc() {
  if (!basladi) return;
  listeKapat();
  panelKur();
  $('arkadas').hidden = false;
  if (document.pointerLockElement && document.exitPointerLock) document.exitPointerLock();
  arkadasCiz(true);
}

export function arkadasKapat() {
  const p = $('arkadas');
  if (p) p.hidden = true;
  silinecek = null;
}

/** The HUD button: "Arkadaşlar", with " (N)" for pending requests plus unread messages. */
export function arkButonGuncelle() {
  const n = ARK.gelen.length + ARK.okunmamis;
  const yazi = n > 0 ? 'Arkadaşlar (' + n + ')' : 'Arkadaşlar';
  if (yazi === butonYazisi) return;
  butonYazisi = yazi;
  const b = $('ark-ac');
  if (b) b.textContent = yazi;
}

function kimlikKutusu() {
  const k = el('div', 'kimlik');
  k.append("Senin ID'n: ", el('b', '', KIMLIK.kod), el('small', '', ' · arkadaşına bunu söyle'));
  return k;
}

export function arkadasCiz(zorla) {
  const p = $('arkadas');
  if (!p || p.hidden) return;
  panelKur();
  const cevrimici = NET.n > 0;
  const anahtar = JSON.stringify([
    ARKADASLAR.map((a) => a.kod + a.ad),
    [...ARK.cevrim.keys()],
    ARK.gelen.map((g) => g.kod),
    cevrimici,
  ]);
  if (!zorla && anahtar === sonAnahtar) return;
  sonAnahtar = anahtar;

  ust.replaceChildren(el('h3', '', 'Arkadaşlar'), kimlikKutusu());
  if (!cevrimici) {
    ust.append(el('p', '', 'Sunucuya bağlı değilsin. Arkadaş eklemek ve sohbet için internete bağlan.'));
  }

  alt.replaceChildren();
  if (ARK.gelen.length) {
    alt.append(el('h4', '', 'Gelen istekler'));
    for (const g of ARK.gelen) {
      const satir = el('div', 'satir');
      satir.append(
        el('b', '', g.ad),
        el('span', '', g.kod),
        dugme('Kabul', () => yanitla(g, true)),
        dugme('Reddet', () => yanitla(g, false), 'ikincil'),
      );
      alt.append(satir);
    }
  }
  alt.append(el('h4', '', 'Arkadaşların'));
  if (!ARKADASLAR.length) {
    alt.append(
      el(
        'p',
        '',
        'Henüz arkadaşın yok. Yukarıdan isim ya da ID ile ara, istek gönder; kabul edince sohbet edebilir, yanına gidebilirsin.',
      ),
    );
  }
  const sirali = [...ARKADASLAR.filter((a) => ARK.cevrim.has(a.kod)), ...ARKADASLAR.filter((a) => !ARK.cevrim.has(a.kod))];
  for (const a of sirali) alt.append(arkadasSatiri(a));
  alt.append(dugme('Kapat', () => arkadasKapat(), 'kapat'));
}

function arkadasSatiri(a) {
  const acik = ARK.cevrim.has(a.kod);
  const satir = el('div', acik ? 'satir acik' : 'satir');
  satir.dataset.kod = a.kod;
  satir.append(el('b', '', a.ad || a.kod), el('span', '', acik ? '● çevrimiçi' : 'çevrimdışı / beklemede'));
  if (silinecek === a.kod) {
    satir.append(
      el('span', 'soru', 'Silinsin mi?'),
      dugme('Evet, sil', () => arkadasSil(a)),
      dugme('Vazgeç', () => {
        silinecek = null;
        arkadasCiz(true);
      }, 'ikincil'),
    );
    return satir;
  }
  if (acik) {
    satir.append(dugme('Sohbet', () => sohbetAc(a)), dugme('Yanına git', () => arkadasaGit(a)));
  }
  satir.append(
    dugme('Sil', () => {
      silinecek = a.kod;
      arkadasCiz(true);
    }, 'ikincil'),
  );
  return satir;
}

/**
 * Ends a friendship on both sides: the server is told, the list forgets the friend either way. A
 * reply the server built before it took the removal may still list the friend: the code is kept
 * aside until the server stops listing it. When the server was not reached or refused, the
 * friendship stands there, and the friend comes back with the next listing.
 */
async function arkadasSil(a) {
  silinecek = null;
  const ad = a.ad;
  arkadasSilYerel(a.kod);
  ARK.silinen.add(a.kod);
  arkadasCiz(true);
  const r = await netKomut('sil', { kod: a.kod });
  if (r.hata) ARK.silinen.delete(a.kod);
  if (r.hata === BAGLI_DEGIL || r.hata === BAGLANTI_HATASI) {
    akisEkle(ad + ' bu cihazdaki listeden çıkarıldı; sunucuya ulaşılamadı, arkadaşlığınız orada sürüyor');
  } else {
    akisEkle(r.hata ? ad + ' silinemedi: ' + r.hata : ad + ' arkadaşlarından çıkarıldı');
  }
}

async function yanitla(g, kabul) {
  ARK.cevaplanan.add(g.kod);
  ARK.gelen = ARK.gelen.filter((x) => x.kod !== g.kod);
  if (kabul) {
    arkadasEkleYerel(g.kod, g.ad);
    akisEkle(g.ad + ' artık arkadaşın');
  }
  arkButonGuncelle();
  arkadasCiz(true);
  await netKomut('yanit', { kod: g.kod, kabul });
}

async function ara() {
  const q = aramaAlani.value.trim();
  if (q.length < 2) return;
  const r = await netKomut('ara', { q });
  sonuc.replaceChildren();
  if (r.hata) {
    sonuc.append(el('p', '', r.hata));
    return;
  }
  const bulunan = kodAdListesi(r.sonuc);
  if (!bulunan.length) {
    sonuc.append(el('p', '', "Bu isimde ya da ID'de çevrimiçi oyuncu yok."));
    return;
  }
  for (const o of bulunan) {
    const satir = el('div', 'satir');
    const b = dugme('İstek gönder', async () => {
      b.disabled = true;
      const y = await netKomut('istek', { kod: o.kod });
      if (y.hata) akisEkle(y.hata);
      else if (y.zaten) akisEkle(o.ad + ' zaten arkadaşın');
      else akisEkle(o.ad + ' kişisine istek gönderildi');
      if (!y.hata) arkadasEkleYerel(o.kod, o.ad);
      b.textContent = 'Gönderildi';
      arkadasCiz(false);
    });
    satir.append(el('b', '', o.ad), el('span', '', o.kod), b);
    sonuc.append(satir);
  }
}

/** Teleport next to an online friend; a reply without a usable position moves nobody. */
export async function arkadasaGit(a) {
  const r = await netKomut('git', { kod: a.kod });
  if (r.hata) {
    akisEkle(r.hata);
    return;
  }
  const p = uclu(r.p);
  if (!p) {
    akisEkle(BAGLANTI_HATASI);
    return;
  }
  isinlan(p.x, p.y, p.z, a.ad || a.kod);
  arkadasKapat();
}

// ---------------------------------------------------------------- chat

function sohbetAcikMi(kod) {
  const s = $('sohbet');
  return ARK.acik === kod && !!s && !s.hidden;
}

export function sohbetAc(a) {
  ARK.acik = a.kod;
  ARK.okunmamis = 0;
  arkButonGuncelle();
  arkadasKapat();
  $('sohbet').hidden = false;
  $('sohbet-ad').textContent = a.ad || a.kod;
  sohbetCiz();
  setTimeout(() => {
    const yaz = $('sohbet-yaz');
    if (yaz && !$('sohbet').hidden) yaz.focus();
  }, 50);
}

export function sohbetKapat() {
  $('sohbet').hidden = true;
  ARK.acik = null;
}

export function sohbetCiz() {
  const liste = $('sohbet-liste');
  liste.replaceChildren();
  const satirlar = ARK.sohbet.get(ARK.acik) || [];
  for (const s of satirlar) liste.append(el('div', s.ben ? 'ben' : '', s.metin));
  if (!satirlar.length) liste.append(el('p', '', 'Mesajlar sadece ikiniz arasında. Oyundan çıkınca silinir.'));
  liste.scrollTop = liste.scrollHeight;
}

export async function sohbetGonder() {
  const alan = $('sohbet-yaz');
  const metin = sohbetMetni(alan.value);
  const kod = ARK.acik;
  if (!metin || !kod) return;
  alan.value = '';
  const r = await netKomut('sohbet', { kod, metin });
  sohbetEkle(kod, { ben: true, metin: r.hata ? metin + ' (gitmedi: ' + r.hata + ')' : metin });
  if (ARK.acik === kod) sohbetCiz();
}

/** Wires the chat box: Enter sends, Escape and "×" close it; its keys never reach the game. */
export function sohbetKur() {
  $('sohbet-gonder').addEventListener('click', () => sohbetGonder());
  $('sohbet-kapat').addEventListener('click', () => sohbetKapat());
  $('sohbet-yaz').addEventListener('keydown', (e) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      sohbetGonder();
    } else if (e.key === 'Escape') {
      sohbetKapat();
    }
  });
}

// ---------------------------------------------------------------- friend data of a state reply

/**
 * The friend fields of a state reply, each taken only as far as our server can fill it: online
 * friends up to the 200 a join can send, 50 pending requests, 100 acceptances, removals and
 * messages. One request cue and one message cue at most per reply.
 */
export function netArkadasVerisi(v) {
  const ark = kodAdListesi(v.ark, KATIL_EN_COK);
  const listelenen = new Set(ark.map((a) => a.kod));
  for (const kod of [...ARK.silinen]) if (!listelenen.has(kod)) ARK.silinen.delete(kod);
  ARK.cevrim = new Map(ark.filter((a) => !ARK.silinen.has(a.kod)).map((a) => [a.kod, a]));
  for (const a of ARK.cevrim.values()) arkadasEkleYerel(a.kod, a.ad);

  const gelenHam = kodAdListesi(v.gelen, GELEN_EN_COK);
  const sunucudaki = new Set(gelenHam.map((g) => g.kod));
  // An answer reaches the server after a reply or two may still list the request.
  for (const kod of [...ARK.cevaplanan]) if (!sunucudaki.has(kod)) ARK.cevaplanan.delete(kod);
  const gelen = gelenHam.filter((g) => !ARK.cevaplanan.has(g.kod));
  const eski = new Set(ARK.gelen.map((g) => g.kod));
  let istekSesi = false;
  for (const g of gelen) {
    if (eski.has(g.kod)) continue;
    akisEkle(g.ad + ' arkadaşlık isteği gönderdi (Arkadaşlar)');
    istekSesi = true;
  }
  if (istekSesi) ses('istek');
  ARK.gelen = gelen;

  // Friends who ended the friendship on their side (once the server reports it).
  for (const a of kodAdListesi(v.silindi, KUYRUK_EN_COK)) arkadasSilYerel(a.kod);

  for (const a of kodAdListesi(v.kabul, KUYRUK_EN_COK)) {
    arkadasEkleYerel(a.kod, a.ad);
    akisEkle(a.ad + ' arkadaşlık isteğini kabul etti');
  }

  if (Array.isArray(v.msj)) {
    let mesajSesi = false;
    for (const m of v.msj.slice(0, KUYRUK_EN_COK)) {
      const [k] = kodAdListesi([m]);
      const metin = gosterimMetni(m && m.metin);
      if (!k || !metin) continue;
      sohbetEkle(k.kod, { ben: false, metin });
      if (!mesajSesi) ses('mesaj');
      mesajSesi = true;
      if (sohbetAcikMi(k.kod)) {
        sohbetCiz();
      } else {
        ARK.okunmamis += 1;
        akisEkle(k.ad + ': ' + metin);
      }
    }
  }

  arkButonGuncelle();
  arkadasCiz(false);
}
