import * as THREE from 'three';
import { rnd } from '../temel/sayi.js';
import { tabelaDokusu } from '../city/tabela.js';
import { icPlani } from './icPlan.js';
import { IC_YUKSEK } from './icDurum.js';

// Builds a room's contents from its plan. Geometry is made per visit and freed on leaving;
// materials are kept per look, so a later visit compiles nothing new and frees nothing the
// renderer would have to rebuild.

const MALZEMELER = new Map();
const HALKA_MALZ = new Map();
const TEN = [0xe0b090, 0xc9946e, 0x8d5a3b];

/** A Lambert material of the given look, made once. */
function lambert(renk, { opak, isik, isikGuc, yan } = {}) {
  const anahtar = `l${renk}|${opak || 1}|${isik || 0}|${isikGuc || 0}|${yan || 0}`;
  let m = MALZEMELER.get(anahtar);
  if (!m) {
    m = new THREE.MeshLambertMaterial({ color: renk });
    if (opak !== undefined) {
      m.transparent = true;
      m.opacity = opak;
    }
    if (isik !== undefined) {
      m.emissive.setHex(isik);
      m.emissiveIntensity = isikGuc === undefined ? 1 : isikGuc;
    }
    if (yan !== undefined) m.side = yan;
    MALZEMELER.set(anahtar, m);
  }
  return m;
}

/** The wall sign's unlit material, mapped with the type's (cached) sign texture. */
function tabelaMalz(t) {
  const anahtar = `t${t.ad}`;
  let m = MALZEMELER.get(anahtar);
  if (!m) {
    m = new THREE.MeshBasicMaterial({ map: tabelaDokusu(t) });
    MALZEMELER.set(anahtar, m);
  }
  return m;
}

/**
 * A floor ring's material. Each ring's opacity changes with the highlight, so every ring of a room
 * has its own; they are kept by colour and place in the room, so a room never makes new ones.
 */
function halkaMalz(renk, sira) {
  const anahtar = `${renk}|${sira}`;
  let m = HALKA_MALZ.get(anahtar);
  if (!m) {
    m = new THREE.MeshBasicMaterial({ color: renk, transparent: true, side: THREE.DoubleSide });
    HALKA_MALZ.set(anahtar, m);
  }
  m.opacity = 0.8;
  return m;
}

function kutuYap(p) {
  const m = new THREE.Mesh(new THREE.BoxGeometry(p.w, p.h, p.d), lambert(p.renk, p));
  m.position.set(p.x, p.alt + p.h / 2, p.z);
  m.castShadow = p.opak === undefined;
  m.receiveShadow = true;
  return m;
}

function silindirYap(p) {
  const m = new THREE.Mesh(new THREE.CylinderGeometry(p.r, p.r, p.h, 16), lambert(p.renk, p));
  if (p.eksen === 'z') {
    m.rotation.x = Math.PI / 2;
    m.position.set(p.x, p.alt, p.z);
  } else if (p.eksen === 'x') {
    m.rotation.z = Math.PI / 2;
    m.position.set(p.x, p.alt, p.z);
  } else {
    m.position.set(p.x, p.alt + p.h / 2, p.z);
  }
  m.castShadow = true;
  m.receiveShadow = true;
  return m;
}

function tabelaYap(p, t) {
  const m = new THREE.Mesh(new THREE.PlaneGeometry(p.w, p.w / 4), tabelaMalz(t));
  m.position.set(p.x, p.alt, p.z);
  return m;
}

function halkaYap(n, sira) {
  const m = new THREE.Mesh(new THREE.RingGeometry(0.7, 0.95, 32), halkaMalz(n.renk, sira));
  m.rotation.x = -Math.PI / 2;
  m.position.set(n.x, 0.05, n.z);
  return m;
}

/** One standing civilian at (x, z) of `grup`: a tapered body and a head, turned at random. */
export function icInsan(grup, x, z, renkHex) {
  const g = new THREE.Group();
  g.position.set(x, 0, z);
  g.rotation.y = rnd(0, 6);
  const govde = new THREE.Mesh(new THREE.CylinderGeometry(0.28, 0.34, 1.35, 8), lambert(renkHex));
  govde.position.y = 0.95;
  govde.castShadow = true;
  const ten = TEN[Math.min(TEN.length - 1, Math.floor(rnd(0, TEN.length)))];
  const bas = new THREE.Mesh(new THREE.SphereGeometry(0.21, 10, 8), lambert(ten));
  bas.position.y = 1.83;
  bas.castShadow = true;
  g.add(govde, bas);
  grup.add(g);
  return g;
}

/**
 * The contents of a room of type t into `grup` (placed at the room's centre):
 * {engeller, noktalar, siviller} in room coordinates; every point carries its ring in `h`.
 */
export function icDuzen(grup, t, W, D) {
  const plan = icPlani(t, W, D);
  for (const p of plan.parcalar) {
    if (p.tur === 'kutu') grup.add(kutuYap(p));
    else if (p.tur === 'silindir') grup.add(silindirYap(p));
    else grup.add(tabelaYap(p, t));
  }
  const noktalar = plan.noktalar.map((n, i) => {
    const h = halkaYap(n, i);
    grup.add(h);
    return { ...n, h };
  });
  const siviller = plan.siviller.map((s) => icInsan(grup, s.x, s.z, s.renk));
  return { engeller: plan.engeller, noktalar, siviller };
}

/** The room's shell (walls and ceiling seen from inside) and its floor. */
export function kabukYap(grup, t, W, D) {
  const kabuk = new THREE.Mesh(new THREE.BoxGeometry(W, IC_YUKSEK, D), lambert(t.duvar, { yan: THREE.BackSide }));
  kabuk.position.y = IC_YUKSEK / 2;
  kabuk.receiveShadow = true;
  grup.add(kabuk);
  const zemin = new THREE.Mesh(new THREE.PlaneGeometry(W, D), lambert(t.zemin));
  zemin.rotation.x = -Math.PI / 2;
  zemin.position.y = 0.01;
  zemin.receiveShadow = true;
  grup.add(zemin);
}

/** Frees the geometry of everything under `grup` (materials and sign textures stay cached). */
export function geometriBirak(grup) {
  const g = new Set();
  grup.traverse((o) => {
    if (o.geometry) g.add(o.geometry);
  });
  for (const x of g) x.dispose();
}
