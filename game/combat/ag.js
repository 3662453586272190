// Web throws and cocoons: the throw toward the crosshair, the balls in flight, the splats they
// leave on buildings and the ground, and the cocoon that pins a gang member to a wall or the floor.
import * as THREE from 'three';
import { sahne, kamera } from '../temel/sahne.js';
import { rnd } from '../temel/sayi.js';
import { basladi } from '../temel/oyunDurumu.js';
import { bildir } from '../temel/bildirim.js';
import { puanEkle } from '../temel/puan.js';
import { K } from '../characters/kahraman.js';
import { elNoktasi } from '../characters/iskelet.js';
import { poz } from '../characters/poz.js';
import { ses } from '../audio/ses.js';
import { gorevOlay, gorevVeri } from '../missions/gorevDurum.js';
import { DUSMAN, aktif } from './dusmanListe.js';
import { catiUstunde } from './dusman.js';
import { binaCarpma } from './carpma.js';
import { gucEkle } from './vurusDurum.js';

export const AG_HIZ = 75;
export const AG_OMUR = 1.2;
export const AG_BEKLE = 0.35;
/** A ball this close to a member's chest (1.2 m above the feet) wraps it. */
export const AG_ISABET = 1.4;
/** A wall this far behind a webbed member, along the throw, takes it. */
export const DUVAR_ARAMA = 4.5;
export const IZ_SINIRI = 40;
export const AG_SURE = 18;
const GOGUS = 1.2;
const DUVAR_PAYI = 0.45;
const KOZA_ZEMIN = '#b4c2c8';

/** Webs in flight: { p, v, omur, m ball, iz trail line, bas the trail's tail }. */
export const AGLAR = [];
/** Web splats in the scene, oldest first. */
export const IZLER = [];
/** Seconds before the next throw is allowed. */
export let agBekle = 0;

// Shared by every ball, trail, splat and cocoon; made on first use.
let agDoku = null;
let izMalz = null;
let kozaMalz = null;
let topGeo = null;
let topMalz = null;
let izCizgiMalz = null;
let kozaGeo = null;
const IZ_GEO = new Map();

/**
 * The web pattern: 12 spokes and four zigzag rings on a 128 px canvas, transparent unless `zemin`
 * (a CSS colour) fills it first; null without a page.
 */
export function agDokuYap(zemin) {
  if (typeof document === 'undefined' || !document.createElement) return null;
  const c = document.createElement('canvas');
  c.width = 128;
  c.height = 128;
  const g = c.getContext && c.getContext('2d');
  if (!g) return null;
  if (zemin) {
    g.fillStyle = zemin;
    g.fillRect(0, 0, 128, 128);
  }
  g.strokeStyle = 'rgba(240,248,250,.95)';
  g.lineWidth = 3;
  for (let i = 0; i < 12; i++) {
    const a = (i / 12) * 2 * Math.PI;
    g.beginPath();
    g.moveTo(64, 64);
    g.lineTo(64 + 60 * Math.cos(a), 64 + 60 * Math.sin(a));
    g.stroke();
  }
  for (const r of [14, 26, 38, 50]) {
    g.beginPath();
    for (let i = 0; i <= 12; i++) {
      const a = (i / 12) * 2 * Math.PI;
      const rr = i % 2 ? r + 3 : r;
      if (i === 0) g.moveTo(64 + rr * Math.cos(a), 64 + rr * Math.sin(a));
      else g.lineTo(64 + rr * Math.cos(a), 64 + rr * Math.sin(a));
    }
    g.stroke();
  }
  return new THREE.CanvasTexture(c);
}

/** The web's texture and materials; start-up makes them once, tests on first use. */
export function agKur() {
  if (izMalz) return;
  agDoku = agDokuYap();
  izMalz = new THREE.MeshBasicMaterial({
    map: agDoku,
    transparent: true,
    depthWrite: false,
    polygonOffset: true,
    polygonOffsetFactor: -2,
    side: THREE.DoubleSide,
  });
  // The splat's pattern is transparent between the strands, which a lit material would show as
  // black; the cocoon's copy has pale silk between them.
  kozaMalz = new THREE.MeshStandardMaterial({ color: 0xeef6f7, roughness: 0.9, map: agDokuYap(KOZA_ZEMIN) });
  topGeo = new THREE.SphereGeometry(0.28, 8, 6);
  topMalz = new THREE.MeshBasicMaterial({ color: 0xf2fbfc });
  izCizgiMalz = new THREE.LineBasicMaterial({ color: 0xe8f3f5 });
  kozaGeo = new THREE.SphereGeometry(0.55, 12, 10);
}

// ---------------------------------------------------------------- aiming

const O = new THREE.Vector3();
const Y = new THREE.Vector3();
const C = new THREE.Vector3();
const A = new THREE.Vector3();
const B = new THREE.Vector3();

/**
 * What the crosshair points at within `menzil` metres, seen from camera `kam`: { nokta, dus } with
 * `dus` the gang member under it or null; null when there is no camera. A member counts inside a
 * cone that widens with distance, unless a building stands in front of it.
 */
export function nisanHedef(menzil = 90, kam = kamera) {
  if (!kam) return null;
  kam.getWorldPosition(O);
  kam.getWorldDirection(Y);
  let dus = null;
  let enT = Infinity;
  for (const d of DUSMAN) {
    if (!aktif(d)) continue;
    C.set(d.p.x - O.x, d.p.y + GOGUS - O.y, d.p.z - O.z);
    const t = C.dot(Y);
    if (t < 2 || t > menzil) continue;
    const uzak = C.addScaledVector(Y, -t).length();
    if (uzak < 1.6 + 0.03 * t && t < enT) {
      enT = t;
      dus = d;
    }
  }
  const c = binaCarpma(A.copy(O).addScaledVector(Y, 2), B.copy(O).addScaledVector(Y, menzil));
  if (dus && (!c || c.nokta.distanceTo(O) > enT)) {
    return { nokta: new THREE.Vector3(dus.p.x, dus.p.y + GOGUS, dus.p.z), dus };
  }
  return { nokta: c ? c.nokta : O.clone().addScaledVector(Y, menzil), dus: null };
}

// ---------------------------------------------------------------- the throw

const ATIS_POZU = { sagOmuz: { x: -1.55 }, sagDirsek: { x: 0 } };
const EL = new THREE.Vector3();
const YON = new THREE.Vector3();

/** Throws a web from the right hand toward the crosshair (E, 2, right button); `kam` is the view. */
export function agAt(kam = kamera) {
  if (!basladi || agBekle > 0) return;
  agBekle = AG_BEKLE;
  agKur();
  if (K.model) elNoktasi(K.model, EL);
  else EL.set(K.p.x, K.p.y + 1.4, K.p.z);
  const h = nisanHedef(90, kam);
  if (h) YON.subVectors(h.nokta, EL);
  else YON.set(Math.sin(K.yon), 0, Math.cos(K.yon));
  if (YON.lengthSq() < 1e-8) YON.set(Math.sin(K.yon), 0, Math.cos(K.yon));
  YON.normalize();
  K.yon = Math.atan2(YON.x, YON.z);

  const m = new THREE.Mesh(topGeo, topMalz);
  m.position.copy(EL);
  const geo = new THREE.BufferGeometry();
  geo.setAttribute('position', new THREE.BufferAttribute(new Float32Array([EL.x, EL.y, EL.z, EL.x, EL.y, EL.z]), 3));
  const iz = new THREE.Line(geo, izCizgiMalz);
  iz.frustumCulled = false;
  if (sahne) {
    sahne.add(m);
    sahne.add(iz);
  }
  AGLAR.push({ p: EL.clone(), v: YON.clone().multiplyScalar(AG_HIZ), omur: AG_OMUR, m, iz, bas: EL.clone() });
  ses('ag');
  if (!K.ip && K.model) poz(K.model, ATIS_POZU, 1, 1);
}

// ---------------------------------------------------------------- flight

const ONCEKI = new THREE.Vector3();
const GOGUS_P = new THREE.Vector3();

function agBitir(w) {
  if (w.m.parent) w.m.parent.remove(w.m);
  if (w.iz.parent) w.iz.parent.remove(w.iz);
  w.iz.geometry.dispose();
}

/** Moves the webs in flight: a member, a building or the ground ends a web; so does its 1.2 s. */
export function agGuncelle(dt) {
  agBekle -= dt;
  for (let i = AGLAR.length - 1; i >= 0; i--) {
    const w = AGLAR[i];
    ONCEKI.copy(w.p);
    w.p.addScaledVector(w.v, dt);
    w.omur -= dt;
    w.m.position.copy(w.p);
    const konum = w.iz.geometry.attributes.position;
    konum.setXYZ(0, w.bas.x, w.bas.y, w.bas.z);
    konum.setXYZ(1, w.p.x, w.p.y, w.p.z);
    konum.needsUpdate = true;
    w.bas.lerp(w.p, Math.min(1, 10 * dt));

    let bitti = w.omur <= 0;
    let vurdu = false;
    for (const d of DUSMAN) {
      if (!aktif(d)) continue;
      if (GOGUS_P.set(d.p.x, d.p.y + GOGUS, d.p.z).distanceTo(w.p) < AG_ISABET) {
        aglaBagla(d, YON.copy(w.v).normalize());
        vurdu = true;
        break;
      }
    }
    if (!vurdu) {
      const c = binaCarpma(ONCEKI, w.p);
      if (c) {
        agIzi(c.nokta, c.normal, c.normal.y > 0.5 ? 3.2 : 2.6);
        ses('agvur', c.nokta);
        vurdu = true;
      }
    }
    if (bitti || vurdu) {
      agBitir(w);
      AGLAR.splice(i, 1);
    }
  }
}

// ---------------------------------------------------------------- splats

const BAKIS = new THREE.Vector3();

function izGeo(boy) {
  let g = IZ_GEO.get(boy);
  if (!g) {
    g = new THREE.PlaneGeometry(boy, boy);
    IZ_GEO.set(boy, g);
  }
  return g;
}

/** A web splat of side `boy` at `nokta`, facing along `normal`; the oldest goes past 40. */
export function agIzi(nokta, normal, boy = 3) {
  agKur();
  const m = new THREE.Mesh(izGeo(boy), izMalz);
  m.position.copy(nokta).addScaledVector(normal, 0.05);
  m.lookAt(BAKIS.copy(nokta).add(normal));
  m.rotateZ(rnd(0, 6));
  if (sahne) sahne.add(m);
  IZLER.push(m);
  if (IZLER.length > IZ_SINIRI) {
    const eski = IZLER.shift();
    if (eski.parent) eski.parent.remove(eski);
  }
  return m;
}

// ---------------------------------------------------------------- cocoons

const YATAY = new THREE.Vector3();
const UC = new THREE.Vector3();
const YUKARI = new THREE.Vector3(0, 1, 0);

/**
 * Wraps gang member `d`, hit by a web travelling along unit `yon`: pinned upright to a wall up to
 * 4.5 m behind it, else laid flat where it is. Returns true when it went to a wall.
 */
export function aglaBagla(d, yon) {
  agKur();
  d.agli = true;
  d.durum = 'agli';
  d.agSure = AG_SURE;
  d.v.set(0, 0, 0);

  let duvar = null;
  YATAY.set(yon.x, 0, yon.z);
  if (YATAY.lengthSq() > 1e-12) {
    YATAY.normalize();
    const bas = new THREE.Vector3(d.p.x, d.p.y + GOGUS, d.p.z);
    // The cast samples every 0.5 m and a sample on a face is not inside: casting half a step
    // further meets a face anywhere short of 4.5 m.
    const c = binaCarpma(bas, UC.copy(bas).addScaledVector(YATAY, DUVAR_ARAMA + 0.5));
    if (c && c.normal.y < 0.5) duvar = c;
  }

  if (duvar) {
    const n = duvar.normal;
    d.p.copy(duvar.nokta).addScaledVector(n, DUVAR_PAYI);
    const zemin = d.b && catiUstunde(d.p, d.b) ? d.b.h : 0;
    d.p.y = Math.max(duvar.nokta.y - GOGUS, 0.4 + zemin);
    agIzi(new THREE.Vector3(duvar.nokta.x, d.p.y + GOGUS, duvar.nokta.z), n, 3.4);
    d.yon = Math.atan2(n.x, n.z);
  }

  const m = d.model;
  if (m) {
    const koza = new THREE.Mesh(kozaGeo, kozaMalz);
    koza.scale.set(1, 1.9, 0.9);
    koza.position.y = 1.15;
    koza.castShadow = true;
    m.add(koza);
    m.position.copy(d.p);
    m.rotation.set(duvar ? 0 : -Math.PI / 2 + 0.05, d.yon, 0);
    if (!duvar) m.position.y += 0.45;
  }
  if (!duvar) agIzi(new THREE.Vector3(d.p.x, d.p.y + 0.03, d.p.z), YUKARI, 3);

  puanEkle(duvar ? 180 : 120);
  ses('agvur', d.p);
  if (duvar) bildir('DUVARA YAPIŞTI', '+180', 800);
  else bildir('AĞA YAKALANDI', '+120', 800);
  gucEkle(12);
  gorevVeri.agla = (gorevVeri.agla || 0) + 1;
  if (duvar) gorevVeri.duvar = (gorevVeri.duvar || 0) + 1;
  gorevOlay('dusman', d);
  return !!duvar;
}
