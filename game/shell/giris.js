import { $, DOKUN } from '../temel/yardimci.js';
import { KOSTUMLER, KST, kostumSec } from '../characters/kostumler.js';
import { oyuncuAdi } from '../online/oyuncu-adi.js';

// The start screen: costume picker, name field and, on touch screens, the touch help line.

const DOKUN_YARDIM =
  'Sol daire: hareket · Sallan basılı tut: ipe tutun, bırak: fırla · Ağ: düşmanı sar, duvara yapıştır · ' +
  'Vur · İp çek: düşmanı kendine çek · ekranı sürükle: kamera';

const hex = (renk) => '#' + renk.toString(16).padStart(6, '0');

function kostumDugmesi(k, i) {
  const d = document.createElement('button');
  d.type = 'button';
  d.className = 'kostum';
  const renk = document.createElement('span');
  renk.className = 'kostum-renk';
  renk.style.background = `linear-gradient(135deg, ${hex(k.o.kostum)} 55%, ${hex(k.o.serit)} 56%)`;
  const guc = document.createElement('span');
  guc.className = 'kostum-guc';
  guc.textContent = k.guc;
  d.append(renk, k.ad, guc);
  d.addEventListener('click', () => {
    kostumSec(i);
    kostumGoster();
  });
  return d;
}

/** Marks the chosen costume in the picker. */
export function kostumGoster() {
  const dugmeler = $('kostumler').children;
  for (let i = 0; i < dugmeler.length; i++) {
    const secili = KOSTUMLER[i] === KST;
    dugmeler[i].classList.toggle('secili', secili);
    dugmeler[i].setAttribute('aria-pressed', String(secili));
  }
}

export function girisKur() {
  const kutu = $('kostumler');
  kutu.textContent = '';
  KOSTUMLER.forEach((k, i) => kutu.append(kostumDugmesi(k, i)));
  kostumGoster();
  $('oyuncu-adi').value = oyuncuAdi;
  if (DOKUN) $('kontrol-yazi').textContent = DOKUN_YARDIM;
}
