import * as dongu from './dongu.js';
import * as durum from '../temel/oyunDurumu.js';
import * as girdi from '../control/girdi.js';
import { K } from '../characters/kahraman.js';
import * as ekran from '../temel/sahne.js';
import * as puan from '../temel/puan.js';
import * as kostumler from '../characters/kostumler.js';
import { iskelet, figurSil } from '../characters/iskelet.js';
import { kalabalikTutamaci } from '../characters/kalabalik.js';
import { poz, kosuPozu, durusPozu } from '../characters/poz.js';
import { bildir } from '../temel/bildirim.js';
import { akisEkle } from '../temel/akis.js';
import { BINALAR } from '../city/yerlesim.js';
import { ICTURLER } from '../city/turler.js';
import { hareket, zipla } from '../control/hareket.js';
import { ipTak, ipBirak } from '../control/ip.js';
import { saatAyarla } from '../control/saat.js';
import { modelGuncelle } from '../control/model.js';
import * as kam from '../control/kamera.js';
import { TRAFIK } from '../city/trafik.js';
import { YAYA } from '../city/yayalar.js';
import * as parcalar from '../city/parcalar.js';
import { sehirTutamaci } from '../city/sehirTutamaci.js';
import { sesTutamaci } from '../audio/arayuz.js';
import { AYAR } from '../control/ayarlar.js';
import { agAt, nisanHedef, IZLER, AGLAR } from '../combat/ag.js';
import { vur, ipCek, sokDalgasi } from '../combat/vurus.js';
import { DALGALAR } from '../combat/dalga.js';
import * as vurusDurum from '../combat/vurusDurum.js';
import * as gorevDurum from '../missions/gorevDurum.js';
import { GOREVLER, gorevBasla, gorevGuncelle, BOMBALAR } from '../missions/gorev.js';
import { miniCiz } from '../missions/mini.js';
import { HALKALAR } from '../missions/halkalar.js';
import { PILLER } from '../missions/piller.js';
import * as arabaModul from '../missions/araba.js';
import * as dusman from '../combat/dusman.js';
import * as hasar from '../combat/hasar.js';
import * as ic from '../interiors/ic.js';
import { netTutamaci } from '../online/net.js';

// The debug handle `window.__zirpa`: internals for inspection and scripted driving.
// The game never reads it. Live members are getters so they always read the current value.
export function tutamacKur() {
  const t = {};
  Object.defineProperties(t, {
    // Beyond the handle's core members: the quality ladder's state, for tests and the benchmark.
    kalite: { get: () => dongu.kalite, enumerable: true },
    golge: { get: () => ekran.golgeAcik, enumerable: true },
    menzil: { get: () => parcalar.menzilCarpani, enumerable: true },
    // Frames the loop has run (a slow renderer's held frames not counted), for the benchmark.
    kareNo: { get: () => dongu.kareNo, enumerable: true },
    // The scene objects themselves, for tests and the benchmark (`kamera` is the yaw/pitch setter).
    sahne: { get: () => ekran.sahne },
    kam: { get: () => ekran.kamera },
    cizer: { get: () => ekran.cizer },
    gokKure: { get: () => ekran.gokKure },
    // The gang's crowd mesh and its member count, for the figure tests and the benchmark.
    kalabalik: { value: kalabalikTutamaci() },
    BINALAR: { value: BINALAR, enumerable: true },
    ICTURLER: { value: ICTURLER, enumerable: true },
    // Beyond the handle's core members: the street life, the chunks and the city's dressing, for the
    // city tests and the benchmark.
    TRAFIK: { value: TRAFIK },
    YAYA: { value: YAYA },
    PARCALAR: { value: parcalar.PARCALAR },
    sehir: { value: sehirTutamaci() },
    // The player's settings, for the settings tests.
    AYAR: { value: AYAR },
    // The sound's corner: live state, the cue player and the ambience step.
    ses: { value: sesTutamaci() },
    // Online play: the state, the friends and the operations the online tests drive (never the identity key).
    net: { value: netTutamaci() },
    basladi: { get: () => durum.basladi, enumerable: true },
    duraklat: { get: () => durum.duraklat, enumerable: true },
    K: { value: K, enumerable: true },
    ipBasili: { get: () => girdi.ipBasili, set: girdi.ipBasiliAyarla, enumerable: true },
    // Beyond the handle's core members: the input state and the action table, for the input tests.
    girdi: { value: girdi.girdiTutamaci() },
    PUAN: { get: () => puan.PUAN, enumerable: true },
    // Banner, feed, score and the chosen costume, for the screen tests.
    bildir: { value: bildir },
    akisEkle: { value: akisEkle },
    puanEkle: { value: puan.puanEkle },
    KST: { get: () => kostumler.KST },
    // The fight: webs, splats, aiming, strikes, pull, shockwave, power (settable for tests) and rings.
    IZLER: { get: () => IZLER, enumerable: true },
    nisanHedef: { value: nisanHedef, enumerable: true },
    agAt: { value: agAt, enumerable: true },
    vur: { value: vur, enumerable: true },
    ipCek: { value: ipCek, enumerable: true },
    sokDalgasi: { value: sokDalgasi },
    GUC: { get: () => vurusDurum.GUC, set: vurusDurum.gucAyarla },
    AGLAR: { value: AGLAR },
    DALGALAR: { value: DALGALAR },
    vurus: {
      value: Object.defineProperties({}, {
        kombo: { get: () => vurusDurum.kombo, enumerable: true },
        komboSure: { get: () => vurusDurum.komboSure, enumerable: true },
        vurusAnim: { get: () => vurusDurum.vurusAnim, enumerable: true },
        geciciIpSure: { get: () => vurusDurum.geciciIpSure, enumerable: true },
        efekt: { get: () => vurusDurum.efekt, enumerable: true },
      }),
    },
    ipTak: { value: ipTak, enumerable: true },
    // The clock of input moments (the rope's timings, the camera's turn-in), for a test that steps frames.
    saatAyarla: { value: saatAyarla, enumerable: true },
    ipBirak: { value: ipBirak, enumerable: true },
    zipla: { value: zipla, enumerable: true },
    kamera: {
      value: (yaw, pitch) => {
        kam.kamYawAyarla(yaw);
        kam.kamPitchAyarla(pitch);
      },
      enumerable: true,
    },
    // Beyond the handle's core members: the camera mode and the three hero steps, for the movement
    // tests and the benchmark.
    birinciKisi: { get: () => kam.birinciKisi },
    kamYaw: { get: () => kam.kamYaw },
    kamAtla: { get: () => kam.kamAtla },
    adimlar: { value: { hareket, modelGuncelle, kameraGuncelle: kam.kameraGuncelle } },
    // Beyond the handle's core members: the rig builder in each of its forms and the poses, for the
    // figure drawing tests and the benchmark.
    figur: { value: { iskelet, figurSil, poz, kosuPozu, durusPozu, KOSTUMLER: kostumler.KOSTUMLER } },
    // Missions: the chain, the current one and its data, the bombs, rings, batteries and the van.
    GOREVLER: { value: GOREVLER, enumerable: true },
    GOREV_NO: { get: () => gorevDurum.GOREV_NO, enumerable: true },
    gorevVeri: { value: () => gorevDurum.gorevVeri, enumerable: true },
    gorevBasla: { value: gorevBasla, enumerable: true },
    BOMBALAR: { value: BOMBALAR, enumerable: true },
    HALKALAR: { value: HALKALAR, enumerable: true },
    PILLER: { value: PILLER, enumerable: true },
    araba: { get: () => arabaModul.araba, enumerable: true },
    // The mission step and the minimap redraw, for the missions benchmark.
    gorevAdimlari: { value: { gorevGuncelle, miniCiz } },
    DUSMAN: { value: dusman.DUSMAN, enumerable: true },
    // Beyond the handle's core members: placing a gang, a gang figure, damage and the bullets, for the
    // fight tests and the benchmark.
    catiyaHaydut: { value: dusman.catiyaHaydut },
    haydutYap: { value: dusman.haydutYap },
    hasar: { value: hasar.hasar },
    MERMILER: { value: hasar.MERMILER },
    canBekle: { get: () => hasar.canBekle },
    dusmanGuncelle: { value: dusman.dusmanGuncelle },
    // The whole gang out through the game's own removal, for the benchmark's scripted play.
    dusmanTemizle: { value: dusman.dusmanTemizle },
    // Rooms and robberies.
    iceGir: { value: ic.iceGir, enumerable: true },
    iceridenCik: { value: ic.iceridenCik, enumerable: true },
    soygunBaslat: { value: ic.soygunBaslat, enumerable: true },
    etkiles: { value: ic.etkiles, enumerable: true },
    IC: { get: () => ic.IC, enumerable: true },
    SOYGUN: { get: () => ic.SOYGUN, enumerable: true },
    // Beyond the handle's core members: the elevator, the robbery's wait and beam, the room light and
    // the near door or ring, for the room tests and the benchmark.
    ic: { value: ic.icTutamaci() },
  });
  window.__zirpa = t;
  return t;
}
