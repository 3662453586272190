import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as THREE from 'three';
import { iskelet, malz, geoBirlestir, parcalariBirlestir, EKLEMLER } from '../../game/characters/iskelet.js';
import { poz } from '../../game/characters/poz.js';
import { KOSTUMLER } from '../../game/characters/kostumler.js';
import { kahramanYap } from '../../game/characters/kahraman.js';

// The gang's three looks, with every option each can carry.
const AGIR = {
  kostum: 0x2a2d33, ikinci: 0x1b1d21, ceket: 0x3a3d44, pantolon: 0x2b2b2b, ten: 0xb98060, el: 0x3a3d44,
  bot: 0x151515, taban: 0x777777, zirh: 0x5c6068, yelek: 0x3b4250, agir: true, sopa: true,
};
const NISANCI = {
  kostum: 0x23303d, ikinci: 0x161e27, ceket: 0x1f3a52, pantolon: 0x2b2f38, ten: 0xd8a47e, el: 0x1d1d1d,
  bot: 0x1d1d1d, taban: 0xe8e8e8, kapusonlu: true, bandana: 0x2f7dd1, maske: 0x15181c, canta: 0x3a4a3a,
  tabanca: true,
};
const NORMAL = {
  kostum: 0x3a2a2e, ikinci: 0x22252c, ceket: 0x2c2f36, pantolon: 0x3a4250, ten: 0xc9946e, el: 0xc9946e,
  bot: 0x1d1d1d, taban: 0xe8e8e8, sopa: true, kapusonlu: true, bandana: 0xc23b4a, canta: 0x4a3a2c, sapka: 0x1f3a8a,
};
const HERO = KOSTUMLER[0].o;

const YUZ = ['gozAk', 'gozBebek', 'kas', 'burun', 'agiz'];
const KASK = ['kask', 'vizor', 'lens'];

/** Every part of a figure by name, merged meshes counted by what they were made of. */
function parcalar(kok) {
  const adlar = [];
  kok.traverse((o) => {
    if (o.isMesh) adlar.push(...(o.userData.parcalar || [o.name]));
  });
  return adlar;
}

function meshler(kok) {
  const l = [];
  kok.traverse((o) => o.isMesh && l.push(o));
  return l;
}

function malzemeler(kok) {
  return new Set(meshler(kok).map((m) => m.material));
}

function parcaMalzemesi(kok, ad) {
  return meshler(kok).find((m) => (m.userData.parcalar || [m.name]).includes(ad)).material;
}

test('face figures get a face and no helmet; heroes a helmet and no face', () => {
  const durumlar = [
    { ad: 'heavy', o: AGIR, yuz: true },
    { ad: 'marksman', o: NISANCI, yuz: true },
    { ad: 'normal', o: NORMAL, yuz: true },
    ...KOSTUMLER.map((k) => ({ ad: k.ad, o: k.o, yuz: false })),
  ];
  for (const d of durumlar) {
    const ad = new Set(parcalar(iskelet(d.o)));
    for (const p of YUZ) assert.equal(ad.has(p), d.yuz, `${d.ad}: ${p}`);
    for (const p of KASK) assert.equal(ad.has(p), !d.yuz, `${d.ad}: ${p}`);
    for (const p of ['kemer', 'gogusPlaka', 'devre']) assert.equal(ad.has(p), !d.yuz, `${d.ad}: ${p}`);
  }
  const normal = parcalar(iskelet(NORMAL));
  for (const p of ['kapson', 'bandana', 'sapka', 'siperlik', 'sopa', 'canta', 'ceket', 'cep']) {
    assert.ok(normal.includes(p), `normal look lacks ${p}`);
  }
  const hero = parcalar(iskelet(HERO));
  assert.equal(hero.filter((p) => p === 'lens').length, 2);
  for (const p of ['amblemYay', 'sirtKutu', 'silah', 'silahIsik']) assert.ok(hero.includes(p), `hero lacks ${p}`);
});

test('a figure with lenses but no stripe gets neither face nor hero details', () => {
  const ad = new Set(parcalar(iskelet({ kostum: 1, ikinci: 2, el: 3, bot: 4, lens: 5 })));
  for (const p of [...YUZ, 'kemer', 'gogusPlaka']) assert.ok(!ad.has(p), p);
  assert.ok(ad.has('kask'));
});

test('the gun light glows in the lens colour, and is plain white without lenses', () => {
  const hero = parcaMalzemesi(iskelet(HERO), 'silahIsik');
  assert.equal(hero.color.getHex(), HERO.lens);
  assert.equal(hero.emissive.getHex(), HERO.lens);
  assert.equal(hero.emissiveIntensity, 1.2);

  const beyaz = parcaMalzemesi(iskelet(NISANCI), 'silahIsik');
  assert.equal(beyaz.color.getHex(), 0xffffff);
  assert.equal(beyaz.emissive.getHex(), 0x000000);
});

test('bat and gun both sit on the right arm, and a figure may carry both', () => {
  const kok = iskelet({ ...NORMAL, tabanca: true });
  const j = kok.userData;
  const altinda = (dugum, ad) => parcalar(dugum).includes(ad);
  assert.ok(altinda(j.sagDirsek, 'sopa') && altinda(j.sagDirsek, 'silah'));
  assert.ok(!altinda(j.solDirsek, 'sopa') && !altinda(j.solDirsek, 'silah'));
  // The gun forearm takes the armour material (the second colour without armour).
  assert.equal(parcaMalzemesi(j.sagDirsek, 'onKol'), malz(NORMAL.ikinci, { r: 0.3, m: 0.35 }));
  assert.equal(parcaMalzemesi(j.solDirsek, 'onKol'), malz(NORMAL.ceket, { r: 0.75, m: 0.08 }));
});

test('figures with the same options share every material', () => {
  const a = malzemeler(iskelet(HERO));
  const b = malzemeler(iskelet({ ...HERO }));
  assert.deepEqual(b, a);
  // Two gang looks share what they have in common (the face), not their own suits.
  const n = malzemeler(iskelet(NORMAL));
  const g = malzemeler(iskelet(AGIR));
  assert.ok(n.has(malz(0xf4f1ea, { r: 0.4 })) && g.has(malz(0xf4f1ea, { r: 0.4 })));
  assert.ok(!g.has(malz(NORMAL.kostum, { r: 0.42, m: 0.12 })));
  // Defaults are part of the key: an explicit default is the same material.
  assert.equal(malz(0x123456), malz(0x123456, { r: 0.55, m: 0.08, e: 0, ei: 1 }));
  assert.notEqual(malz(0x123456), malz(0x123456, { r: 0.5 }));
});

test('merging keeps the joint map and the rest heights, and halves the hero', () => {
  for (const k of KOSTUMLER) {
    const kok = kahramanYap(k.o);
    assert.equal(kok.rotation.order, 'YXZ');
    const j = kok.userData;
    assert.deepEqual(Object.keys(j).sort(), [...EKLEMLER].sort());
    // Every joint is still in the tree, under the parent the rig gives it.
    const ebeveyn = {
      govde: 'kalca', boyun: 'govde', bas: 'boyun', solOmuz: 'govde', sagOmuz: 'govde',
      solDirsek: 'solOmuz', sagDirsek: 'sagOmuz', solKalca: 'kalca', sagKalca: 'kalca',
      solDiz: 'solKalca', sagDiz: 'sagKalca',
    };
    assert.equal(j.kalca.parent, kok);
    for (const [ad, ust] of Object.entries(ebeveyn)) assert.equal(j[ad].parent, j[ust], ad);
    assert.ok(j.bas.isMesh && j.bas.children.length === 0, 'the head is a mesh joint, never merged');

    const once = parcalar(kok).length;
    const sonra = meshler(kok).length;
    assert.ok(once >= 95 && once <= 105, `${k.ad}: ${once} parts`);
    assert.ok(sonra / once > 0.4 && sonra / once < 0.6, `${k.ad}: ${once} parts became ${sonra} meshes`);
    for (const m of meshler(kok)) {
      assert.ok(m.castShadow && !m.receiveShadow);
      if (m.userData.parcalar) assert.ok(m.geometry.index.array instanceof Uint32Array);
    }

    kok.updateMatrixWorld(true);
    const kutu = new THREE.Box3().setFromObject(kok);
    assert.ok(Math.abs(kutu.min.y - 0.01) < 0.002, `${k.ad}: soles at ${kutu.min.y}`);
    assert.ok(kutu.max.y > 2.15 && kutu.max.y < 2.26, `${k.ad}: top at ${kutu.max.y}`);
  }
});

test('posing a merged figure moves its merged parts with the joints', () => {
  const kok = iskelet(HERO);
  const bot = meshler(kok.userData.sagDiz).find((m) => m.userData.parcalar && m.userData.parcalar.includes('bot'));
  const yer = () => new THREE.Box3().setFromObject(bot).getCenter(new THREE.Vector3());
  kok.updateMatrixWorld(true);
  const once = yer();
  poz(kok, { sagKalca: { x: -1.2 }, sagDiz: { x: 0 } }, 1);
  kok.updateMatrixWorld(true);
  assert.ok(yer().z > once.z + 0.5 && yer().y > once.y + 0.3, 'the kicked leg carries its boot forward and up');
});

test('geoBirlestir concatenates indexed and plain sources with shifted 32-bit indices', () => {
  const kutu = new THREE.BoxGeometry(1, 1, 1); // indexed, 24 vertices, 36 indices, with uvs
  const plain = new THREE.BufferGeometry();
  plain.setAttribute('position', new THREE.BufferAttribute(new Float32Array([0, 0, 0, 1, 0, 0, 0, 1, 0]), 3));
  plain.setAttribute('normal', new THREE.BufferAttribute(new Float32Array([0, 0, 1, 0, 0, 1, 0, 0, 1]), 3));
  const g = geoBirlestir([kutu, plain]);
  assert.equal(g.attributes.position.count, 27);
  assert.equal(g.attributes.uv.count, 27);
  assert.ok(g.index.array instanceof Uint32Array);
  assert.equal(g.index.count, 39);
  assert.deepEqual([...g.index.array.slice(0, 36)], [...kutu.index.array]);
  assert.deepEqual([...g.index.array.slice(36)], [24, 25, 26]);
  assert.deepEqual([...g.attributes.uv.array.slice(48)], [0, 0, 0, 0, 0, 0], 'no uvs in the source: zeros');
  assert.ok(g.boundingSphere && g.boundingSphere.radius > 0.8);
});

test('parcalariBirlestir bakes each transform and leaves joints, parents and lone meshes alone', () => {
  const kok = new THREE.Group();
  const g = new THREE.Group();
  kok.add(g);
  const m = malz(0x445566);
  const a = new THREE.Mesh(new THREE.BoxGeometry(1, 1, 1), m);
  a.position.set(2, 0, 0);
  a.rotation.set(0, 0, Math.PI / 4);
  const b = new THREE.Mesh(new THREE.SphereGeometry(0.5, 8, 6), m);
  b.scale.set(1, 3, 1);
  b.receiveShadow = true;
  const eklemMesh = new THREE.Mesh(new THREE.BoxGeometry(1, 1, 1), m);
  const ustMesh = new THREE.Mesh(new THREE.BoxGeometry(1, 1, 1), m);
  ustMesh.add(new THREE.Group());
  const tek = new THREE.Mesh(new THREE.BoxGeometry(1, 1, 1), malz(0x665544));
  g.add(a, eklemMesh, b, ustMesh, tek);
  kok.updateMatrixWorld(true);
  const kutu = new THREE.Box3().expandByObject(a).expandByObject(b);

  parcalariBirlestir(kok, { bas: eklemMesh });
  assert.equal(g.children.length, 4);
  assert.deepEqual(g.children.slice(0, 3), [eklemMesh, ustMesh, tek]);
  const birlesik = g.children[3];
  assert.equal(birlesik.material, m);
  assert.ok(birlesik.receiveShadow && birlesik.castShadow);
  kok.updateMatrixWorld(true);
  const yeni = new THREE.Box3().setFromObject(birlesik);
  for (const e of ['min', 'max']) {
    for (const x of ['x', 'y', 'z']) assert.ok(Math.abs(yeni[e][x] - kutu[e][x]) < 1e-5, `${e}.${x}`);
  }
});
