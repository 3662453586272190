// The settings panel ("Ayarlar") on the start screen and the pause overlay, key rebinding, and the
// help lines that show the keys as they are bound now.
import { $, DOKUN } from '../temel/yardimci.js';
import {
  AYAR,
  TUS_EYLEMLERI,
  ayarDegistir,
  varsayilanaDon,
  eylemKodu,
  tusAta,
  tusAdi,
} from '../control/ayarlar.js';
import { kaliteUygula } from './dongu.js';

const kbd = (metin) => {
  const k = document.createElement('kbd');
  k.textContent = metin;
  return k;
};
const bagliMi = (ad) => !!AYAR.tuslar[ad];
const ad = (e) => tusAdi(eylemKodu(e));

/** The keyboard help as [keys, text] pairs, with the keys as bound now. */
export function klavyeYardimi() {
  const hareket = ['ileri', 'sol', 'geri', 'sag'];
  return [
    [hareket.some(bagliMi) ? [hareket.map(ad).join('/')] : ['WASD'], 'hareket'],
    [[ad('zipla')], 'zıpla'],
    [[`Sol tık / ${bagliMi('sallan') ? ad('sallan') : 'Shift'}`], 'basılı tut: sallan'],
    [[ad('vur'), '1'], 'vur'],
    [[ad('agAt'), '2', 'Sağ tık'], 'ağ at'],
    [[ad('ipCek'), '3'], 'ip çek'],
    [[ad('sokDalgasi'), '4'], 'şok dalgası (güç dolunca)'],
    [[ad('etkiles')], 'kapıdan gir / kullan'],
    [['Tab'], 'oyuncular'],
    [['O'], 'arkadaşlar ve sohbet'],
    [[ad('kisiDegistir')], 'birinci şahıs'],
    [['P'], 'kaydet (kendiliğinden de kaydeder)'],
  ];
}

const KOL_YARDIMI =
  'Oyun kolu: sol çubuk hareket · sağ çubuk kamera · A zıpla · RT basılı tut: sallan · X vur · B ağ at · ' +
  'LT ip çek · RB şok dalgası · Y kullan · LB birinci şahıs · Start duraklat';

function yardimYaz(el, tam) {
  if (!el) return;
  el.textContent = '';
  const parcalar = klavyeYardimi().map(([tuslar, yazi]) => {
    const s = document.createElement('span');
    tuslar.forEach((t, i) => {
      if (i) s.append('/');
      s.append(kbd(t));
    });
    s.append(' ' + yazi);
    return s;
  });
  if (tam) {
    const mesaj = document.createElement('span');
    mesaj.append(kbd('5'), '-', kbd('8'), ' hızlı mesaj');
    const fare = document.createElement('span');
    fare.append('fare: kamera (oyuna tıkla, ', kbd('Esc'), ' fareyi bırakır)');
    const teker = document.createElement('span');
    teker.append(kbd('tekerlek'), ' yakınlaş/uzaklaş');
    parcalar.push(mesaj, fare, teker);
  }
  parcalar.forEach((p, i) => {
    if (i) el.append(' · ');
    el.append(p);
  });
  const kol = document.createElement('span');
  kol.className = 'kol-yardim';
  kol.textContent = ' · ' + KOL_YARDIMI;
  el.append(kol);
}

/** The help lines of the start screen (not on touch screens, which have their own) and of the pause overlay. */
export function yardimGuncelle() {
  if (!DOKUN && $('kontrol-yazi')) yardimYaz($('kontrol-yazi'), true);
  yardimYaz($('durdu-yardim'), false);
}

let bekleyen = null;

function tusSatirlari() {
  const kutu = $('ayar-tuslar');
  kutu.textContent = '';
  for (const e of TUS_EYLEMLERI) {
    const satir = document.createElement('div');
    satir.className = 'ayar-satir';
    const etiket = document.createElement('label');
    etiket.textContent = e.yazi;
    const dugme = document.createElement('button');
    dugme.type = 'button';
    dugme.dataset.eylem = e.ad;
    dugme.textContent = bekleyen === e.ad ? 'Bir tuşa bas…' : ad(e.ad);
    dugme.classList.toggle('bekliyor', bekleyen === e.ad);
    dugme.addEventListener('click', () => {
      bekleyen = e.ad;
      $('ayar-uyari').textContent = 'Yeni tuşa bas (Esc: vazgeç)';
      tusSatirlari();
    });
    satir.append(etiket, dugme);
    kutu.append(satir);
  }
}

/** While a row waits for its new key, every key goes to it and nowhere else. */
function tusYakala(e) {
  if (!bekleyen) return;
  e.preventDefault();
  e.stopImmediatePropagation();
  if (e.type !== 'keydown' || e.repeat) return;
  const eylem = bekleyen;
  bekleyen = null;
  const uyari = $('ayar-uyari');
  if (e.code === 'Escape') {
    uyari.textContent = '';
  } else {
    const s = tusAta(AYAR.tuslar, eylem, e.code);
    if (s.hata) {
      uyari.textContent = `${tusAdi(e.code)}: bu tuş oyuna ayrılmış`;
    } else {
      ayarDegistir({ tuslar: s.tuslar });
      const adi = (n) => TUS_EYLEMLERI.find((t) => t.ad === n).yazi;
      uyari.textContent = s.cakisan
        ? `${tusAdi(e.code)} "${adi(s.cakisan)}" için kullanılıyordu: yer değiştirdiler`
        : '';
    }
  }
  tusSatirlari();
  yardimGuncelle();
}

function goster() {
  $('ayar-hassasiyet').value = String(AYAR.hassasiyet);
  $('ayar-hassasiyet-deger').textContent = AYAR.hassasiyet.toFixed(2).replace('.', ',') + 'x';
  $('ayar-ters').checked = AYAR.tersY;
  $('ayar-gorus').value = String(AYAR.gorus);
  $('ayar-gorus-deger').textContent = AYAR.gorus + '°';
  $('ayar-kalite').value = AYAR.kalite;
  $('ayar-az-hareket').checked = AYAR.azHareket;
  tusSatirlari();
}

export function ayarlarAc() {
  $('ayarlar').hidden = false;
  goster();
  $('ayar-kapat').focus();
}

export function ayarlarKapat() {
  bekleyen = null;
  $('ayar-uyari').textContent = '';
  $('ayarlar').hidden = true;
}

/** Start-up: the panel's controls, its two openers, the help lines as bound. */
export function ayarPaneliKur() {
  const panel = $('ayarlar');
  if (!panel) return;
  $('ayarlar-ac').addEventListener('click', ayarlarAc);
  // On the pause overlay a click resumes the game; not this one.
  $('ayarlar-ac-durdu').addEventListener('click', (e) => {
    e.stopPropagation();
    ayarlarAc();
  });
  $('ayar-kapat').addEventListener('click', ayarlarKapat);
  $('ayar-hassasiyet').addEventListener('input', (e) => {
    ayarDegistir({ hassasiyet: Number(e.target.value) });
    goster();
  });
  $('ayar-ters').addEventListener('change', (e) => ayarDegistir({ tersY: e.target.checked }));
  $('ayar-gorus').addEventListener('input', (e) => {
    ayarDegistir({ gorus: Number(e.target.value) });
    goster();
  });
  $('ayar-kalite').addEventListener('change', (e) => {
    ayarDegistir({ kalite: e.target.value });
    kaliteUygula();
  });
  $('ayar-az-hareket').addEventListener('change', (e) => ayarDegistir({ azHareket: e.target.checked }));
  $('ayar-varsayilan').addEventListener('click', () => {
    varsayilanaDon();
    kaliteUygula();
    goster();
    yardimGuncelle();
  });
  addEventListener('keydown', tusYakala, true);
  addEventListener('keyup', tusYakala, true);
  addEventListener('keydown', (e) => {
    if (e.code === 'Escape' && !panel.hidden) ayarlarKapat();
  });
  kaliteUygula();
  yardimGuncelle();
}
