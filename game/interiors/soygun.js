import * as THREE from 'three';
import { sahne } from '../temel/sahne.js';
import { rnd } from '../temel/sayi.js';
import { bildir } from '../temel/bildirim.js';
import { akisEkle } from '../temel/akis.js';
import { puanEkle } from '../temel/puan.js';
import { K } from '../characters/kahraman.js';
import { yakinBinalar } from '../city/sorgular.js';
import { ICTURLER } from '../city/turler.js';
import { ses } from '../audio/ses.js';
import { alarmBaslat, alarmDurdur } from '../audio/alarm.js';
import { simdi } from '../control/saat.js';
import { DUSMAN, aktif, catiyaHaydut } from '../combat/dusman.js';
import { IC, ICO } from './icDurum.js';
import { bayilmaIsle } from './icTemizle.js';

// Robberies: from time to time an alarm at a bank, market or jeweller near the hero, an orange
// beam over its door, 150 s to get inside and put the robbers down.

export const SOYGUN_SURE = 150;
export const SOYGUN_ODUL = 600;
export const ILK_BEKLEME = 50;
/** No automatic robbery this close to the hero; a tip from the police board may come closer. */
export const EN_YAKIN = 140;
export const IHBAR_EN_YAKIN = 60;
export const ARAMA = 520;
const ISIK_BOY = 220;

/** The robbery under way {b, sure, icerde}, or null. */
export let SOYGUN = null;
/** Seconds of play until the next attempt. */
export let soygunBekle = ILK_BEKLEME;
/** The orange beam over the robbed door, hidden while there is no robbery. */
export let soygunIsik = null;

export function soygunBekleAyarla(s) {
  soygunBekle = s;
}

const sonrakiBekleme = () => rnd(80, 140);

export function soygunIsikKur() {
  const malz = new THREE.MeshBasicMaterial({
    color: 0xff7a1a,
    transparent: true,
    opacity: 0.25,
    side: THREE.DoubleSide,
    depthWrite: false,
    fog: false,
  });
  soygunIsik = new THREE.Mesh(new THREE.CylinderGeometry(2.6, 2.6, ISIK_BOY, 16, 1, true), malz);
  soygunIsik.visible = false;
  sahne.add(soygunIsik);
}

const kapiSesi = (b) => ({ x: b.kapi.x, y: 6, z: b.kapi.z });

/** Buildings that may be robbed around `merkez`: a door, a robbable type, and not too close. */
export function soygunAdaylari(merkez, ihbar) {
  const en = ihbar ? IHBAR_EN_YAKIN : EN_YAKIN;
  return yakinBinalar(merkez, ARAMA).filter(
    (b) => b.kapi && ICTURLER[b.tur] && ICTURLER[b.tur].soygun && Math.hypot(b.x - merkez.x, b.z - merkez.z) > en,
  );
}

/** Starts a robbery near the hero (near the door he went in by, while indoors); `ihbar` for a tip. */
export function soygunBaslat(ihbar = false) {
  if (SOYGUN) {
    if (ihbar) bildir('ZATEN BİR SOYGUN VAR', SOYGUN.b.ad, 1600);
    return false;
  }
  const merkez = IC ? IC.disari : K.p;
  const adaylar = soygunAdaylari(merkez, ihbar);
  if (adaylar.length === 0) return false;
  const b = adaylar[Math.min(adaylar.length - 1, Math.floor(rnd(0, adaylar.length)))];
  SOYGUN = { b, sure: SOYGUN_SURE, icerde: false };
  if (soygunIsik) {
    soygunIsik.position.set(b.kapi.x, ISIK_BOY / 2, b.kapi.z);
    soygunIsik.visible = true;
  }
  alarmBaslat(kapiSesi(b));
  const banka = ICTURLER[b.tur].k === 'banka';
  bildir(banka ? 'BANKA SOYGUNU!' : 'SOYGUN!', `${b.ad} · turuncu ışığa git, kapıdan gir`, 3200);
  ses('ah');
  akisEkle(`Soygun ihbarı: ${b.ad} (${Math.round(Math.hypot(b.x - merkez.x, b.z - merkez.z))} m)`);
  return true;
}

/** Robbers in a bank, elsewhere. */
export const soyguncuSayisi = (t) => (t.k === 'banka' ? 6 : 4);

/** The hero has just come into the robbed building: robbers in the back half, people on the floor. */
export function soygunIcerde() {
  if (!SOYGUN || !IC) return;
  SOYGUN.icerde = true;
  IC.soygun = true;
  const zemin = { x: ICO.x, z: ICO.z, w: IC.W - 1.5, d: IC.D - 1.5, h: 0 };
  const ilk = DUSMAN.length;
  catiyaHaydut(zemin, soyguncuSayisi(IC.t), 'soygun');
  for (let i = ilk; i < DUSMAN.length; i++) {
    const d = DUSMAN[i];
    if (d.p.z > ICO.z) d.p.z = ICO.z;
    if (d.model) d.model.position.copy(d.p);
  }
  for (const s of IC.sivil) {
    s.rotateX(Math.PI / 2);
    s.position.y = 0.3;
  }
  bildir('SOYGUNU DURDUR', 'Soyguncuları etkisiz hâle getir', 2000);
}

/** Siren off, beam out, the next attempt 80 to 140 s away. */
export function soygunBitir() {
  alarmDurdur();
  SOYGUN = null;
  if (soygunIsik) soygunIsik.visible = false;
  soygunBekle = sonrakiBekleme();
}

function soyguncuKaldiMi() {
  for (const d of DUSMAN) if (d.grup === 'soygun' && aktif(d)) return true;
  return false;
}

/** The robbery's clock, the beam's pulse, the win and the escape; the wait between robberies. */
export function soygunGuncelle(dt) {
  // A faint in this frame's fight takes the room down before anything here looks at it.
  bayilmaIsle();
  if (!SOYGUN) {
    soygunBekle -= dt;
    if (soygunBekle <= 0) {
      soygunBekle = sonrakiBekleme();
      soygunBaslat(false);
    }
    return;
  }
  const s = SOYGUN;
  s.sure -= dt;
  if (soygunIsik) soygunIsik.material.opacity = 0.18 + 0.2 * Math.abs(Math.sin(simdi() / 300));
  if (s.icerde && IC && IC.b === s.b && !soyguncuKaldiMi()) {
    puanEkle(SOYGUN_ODUL);
    bildir('SOYGUN DURDURULDU', `+${SOYGUN_ODUL}`, 2400);
    ses('odul');
    IC.soygun = false;
    soygunBitir();
    return;
  }
  // Run out while he fights inside: the robbers already in the room stay until he leaves.
  if (s.sure <= 0) {
    bildir('SOYGUNCULAR KAÇTI', s.b.ad, 2000);
    soygunBitir();
  }
}
