// The player's side of the sound: volume and mute on the pause overlay, the M key,
// and the sound's corner of the debug handle.
import { $, metinAlani } from '../temel/yardimci.js';
import { canliEkle } from '../temel/canli.js';
import { basladi } from '../temel/oyunDurumu.js';
import { bildir } from '../temel/bildirim.js';
import { SES_AYAR, ayarYukle, hacimAyarla, sessizDegistir } from './ayar.js';
import * as canli from './ses.js';
import * as alarm from './alarm.js';
import * as ortam from './ortam.js';


/** Shows the settings on the overlay's controls. */
function goster() {
  const kaydirac = $('ses-hacim');
  const deger = $('ses-deger');
  const dugme = $('ses-sessiz');
  const yuzde = Math.round(SES_AYAR.hacim * 100);
  if (kaydirac) kaydirac.value = String(yuzde);
  if (deger) deger.textContent = SES_AYAR.sessiz ? 'Kapalı' : `%${yuzde}`;
  if (dugme) {
    dugme.textContent = SES_AYAR.sessiz ? 'Sesi aç' : 'Sesi kapat';
    dugme.setAttribute('aria-pressed', String(SES_AYAR.sessiz));
  }
}

function sessizTusu(e) {
  if (e.code !== 'KeyM' || e.repeat || e.ctrlKey || e.altKey || e.metaKey) return;
  if (metinAlani(e.target) || !basladi) return;
  sessizDegistir();
  canli.sesSeviyeUygula();
  goster();
  bildir(SES_AYAR.sessiz ? 'SES KAPALI' : 'SES AÇIK', 'M ile değiştir', 1200);
}

function overlayKur() {
  const kutu = $('ses-ayar');
  if (!kutu) return;
  // The overlay resumes the game on a click anywhere; not on these controls.
  for (const tur of ['click', 'pointerdown', 'pointerup', 'mousedown', 'mouseup', 'touchstart', 'touchend']) {
    kutu.addEventListener(tur, (e) => e.stopPropagation());
  }
  const kaydirac = $('ses-hacim');
  if (kaydirac) {
    kaydirac.addEventListener('input', () => {
      hacimAyarla(Number(kaydirac.value) / 100);
      canli.sesSeviyeUygula();
      goster();
    });
  }
  const dugme = $('ses-sessiz');
  if (dugme) {
    dugme.addEventListener('click', () => {
      sessizDegistir();
      canli.sesSeviyeUygula();
      goster();
    });
  }
  // Back in the game, arrows and Space must not move the slider or press the button.
  const durdu = $('durdu');
  if (durdu && typeof MutationObserver === 'function') {
    new MutationObserver(() => {
      if (durdu.hidden && kutu.contains(document.activeElement)) document.activeElement.blur();
    }).observe(durdu, { attributes: true, attributeFilter: ['hidden'] });
  }
}

/** The sound's members of the debug handle: live state, the cue player and the ambience step. */
export function sesTutamaci() {
  const t = {
    ses: canli.ses,
    sesAc: canli.sesAc,
    alarmBaslat: alarm.alarmBaslat,
    alarmDurdur: alarm.alarmDurdur,
    ortamGuncelle: ortam.sesOrtamGuncelle,
    ortamZamanAyarla: ortam.ortamZamanAyarla,
    sayac: canli.SES_SAYAC,
    ayar: SES_AYAR,
  };
  const canliOku = {
    SES: () => canli.SES,
    RUZGAR: () => canli.RUZGAR,
    ORTAM: () => canli.ORTAM,
    SES_SEVIYE: () => canli.SES_SEVIYE,
    ALARM: () => alarm.ALARM,
    kornaZaman: () => ortam.kornaZaman,
    martiZaman: () => ortam.martiZaman,
    adimFaz: () => ortam.adimFaz,
    ciglikZaman: () => ortam.ciglikZaman,
  };
  return canliEkle(t, canliOku);
}

/** Start-up: settings from storage, the overlay's controls, the M key. Opens no sound. */
export function sesKur() {
  ayarYukle();
  overlayKur();
  goster();
  addEventListener('keydown', sessizTusu);
}
