// The save record: autosave every 15 s of play, the saves on leaving and on P, the resume offer and
// the resume itself. Storage goes through the storage module; a refusal never stops the game.
import { $, metinAlani } from '../temel/yardimci.js';
import { jsonOku, yaz } from '../temel/depo.js';
import { basladi } from '../temel/oyunDurumu.js';
import { akisEkle } from '../temel/akis.js';
import { PUAN, puanAyarla } from '../temel/puan.js';
import { kostumGoster } from './giris.js';
import { K } from '../characters/kahraman.js';
import { KOSTUMLER, kostumNo, kostumSec } from '../characters/kostumler.js';
import { kamYaw, kamYawAyarla, kamAtlaAyarla } from '../control/kamera.js';
import { ses } from '../audio/ses.js';
import { GUC, gucAyarla } from '../combat/vurusDurum.js';
import { GOREV_NO } from '../missions/gorevDurum.js';
import { GOREVLER, gorevBasla } from '../missions/gorev.js';
import { IC } from '../interiors/icDurum.js';
import { KAYIT_ANAHTAR, kayitCoz, kayitYap, devamAltSatiri, devamDegerleri } from './kayitKurali.js';

const KAYIT_ARALIGI = 15;
const DEVAM_YAZISI_GECIKME = 600;

/** Seconds of unpaused play to the next autosave. */
export let kayitZaman = KAYIT_ARALIGI;

/** The stored save record, or null when there is none worth offering. */
export function kayitOku() {
  return kayitCoz(jsonOku(KAYIT_ANAHTAR).deger);
}

/** Saves now; `sessiz` (the default) keeps the feed quiet. True when the record was stored. */
export function kaydet(sessiz = true) {
  if (!basladi) return false;
  const kayit = kayitYap({
    // Inside a building the hero is kept on the street outside its door.
    p: IC && IC.disari ? IC.disari : K.p,
    iceride: !!IC,
    puan: PUAN,
    gorev: GOREV_NO,
    kostum: kostumNo(),
    can: K.can,
    guc: GUC,
    yaw: kamYaw,
    t: Date.now(),
  });
  const tamam = yaz(KAYIT_ANAHTAR, kayit);
  if (!sessiz) {
    if (tamam) {
      akisEkle('Oyun kaydedildi');
      ses('tik');
    } else {
      akisEkle('Kaydedilemedi (tarayıcı depolamaya izin vermiyor)');
    }
  }
  return tamam;
}

/** The autosave countdown, 15 s of unpaused play. */
export function kayitGuncelle(dt) {
  kayitZaman -= dt;
  if (kayitZaman <= 0) {
    kayitZaman = KAYIT_ARALIGI;
    kaydet(true);
  }
}

/** The game resumes from a save record (the start's last step when the player chose to continue). */
export function kayittanDevam(kayit) {
  const d = devamDegerleri(kayit, GOREVLER.length);
  puanAyarla(d.puan);
  K.p.set(d.p.x, d.p.y, d.p.z);
  K.v.set(0, 0, 0);
  K.ip = null;
  K.duvar = null;
  K.yer = false;
  K.can = d.can;
  gucAyarla(d.guc);
  if (d.yaw !== null) kamYawAyarla(d.yaw);
  kamAtlaAyarla(true);
  gorevBasla(d.gorev);
  setTimeout(() => akisEkle('Kayıttan devam ediliyor'), DEVAM_YAZISI_GECIKME);
}

function kayitTusu(e) {
  if (e.code !== 'KeyP' || e.repeat || metinAlani(e.target)) return;
  kaydet(false);
}

/** Start-up of the save: the saves on leaving and on P. The page events save inside the event. */
export function kayitKur() {
  addEventListener('pagehide', () => kaydet(true));
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) kaydet(true);
  });
  addEventListener('keydown', kayitTusu);
}

/**
 * The resume offer on the start screen: with a stored record, "DEVAM ET" before the start button,
 * which becomes "YENİ OYUN"; the saved costume is preselected. Returns the record, or null.
 */
export function devamTeklifi() {
  const kayit = kayitOku();
  const basla = $('basla');
  if (!kayit || !basla) return null;
  const dugme = document.createElement('button');
  dugme.id = 'devam';
  dugme.type = 'button';
  dugme.className = 'tus-buyuk';
  const alt = document.createElement('small');
  alt.textContent = devamAltSatiri(kayit, GOREVLER, Date.now());
  dugme.append('DEVAM ET', alt);
  basla.before(dugme);
  basla.textContent = 'YENİ OYUN';
  basla.classList.add('ikinci');
  if (Number.isInteger(kayit.kostum) && kayit.kostum >= 0 && kayit.kostum < KOSTUMLER.length) {
    kostumSec(kayit.kostum);
    kostumGoster();
  }
  return kayit;
}
