import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as THREE from 'three';
import { iskelet, malz, geoBirlestir, parcalariBirlestir, EKLEMLER, figurMalz, figurSil } from '../../game/characters/iskelet.js';
import { poz, kosuPozu, durusPozu } from '../../game/characters/poz.js';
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

/**
 * Every part of a figure, in any form: its name, its cached material and the node it hangs on.
 * A skinned or merged mesh lists what it was made of; a plain part is its own mesh.
 */
function parcaListesi(kok) {
  const l = [];
  kok.traverse((o) => {
    if (!o.isMesh) return;
    if (o.userData.parcaBilgi) l.push(...o.userData.parcaBilgi);
    else for (const ad of o.userData.parcalar || [o.name]) l.push({ ad, malz: o.material, dugum: o.parent });
  });
  return l;
}

const parcalar = (kok) => parcaListesi(kok).map((p) => p.ad);

function meshler(kok) {
  const l = [];
  kok.traverse((o) => o.isMesh && l.push(o));
  return l;
}

function malzemeler(kok) {
  return new Set(parcaListesi(kok).map((p) => p.malz));
}

function icinde(ata, o) {
  for (; o; o = o.parent) if (o === ata) return true;
  return false;
}

/** The cached material of part `ad`, the first one found on node `dugum` or below it. */
function parcaMalzemesi(kok, ad, dugum = kok) {
  return parcaListesi(kok).find((p) => p.ad === ad && icinde(dugum, p.dugum)).malz;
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
  const altinda = (dugum, ad) => parcaListesi(kok).some((p) => p.ad === ad && icinde(dugum, p.dugum));
  assert.ok(altinda(j.sagDirsek, 'sopa') && altinda(j.sagDirsek, 'silah'));
  assert.ok(!altinda(j.solDirsek, 'sopa') && !altinda(j.solDirsek, 'silah'));
  // The gun forearm takes the armour material (the second colour without armour).
  assert.equal(parcaMalzemesi(kok, 'onKol', j.sagDirsek), malz(NORMAL.ikinci, { r: 0.3, m: 0.35 }));
  assert.equal(parcaMalzemesi(kok, 'onKol', j.solDirsek), malz(NORMAL.ceket, { r: 0.75, m: 0.08 }));
});

test('figures with the same options share every material', () => {
  const ilk = iskelet(HERO);
  const ikinci = iskelet({ ...HERO });
  const a = malzemeler(ilk);
  const b = malzemeler(ikinci);
  assert.equal(b.size, a.size);
  for (const m of b) assert.ok(a.has(m), 'the same cached object, not a copy');
  // What is drawn is shared too: every figure draws with the one figure material.
  for (const m of [...meshler(ilk), ...meshler(ikinci), ...meshler(iskelet(AGIR))]) assert.equal(m.material, figurMalz());
  // Two gang looks share what they have in common (the face), not their own suits.
  const n = malzemeler(iskelet(NORMAL));
  const g = malzemeler(iskelet(AGIR));
  assert.ok(n.has(malz(0xf4f1ea, { r: 0.4 })) && g.has(malz(0xf4f1ea, { r: 0.4 })));
  assert.ok(!g.has(malz(NORMAL.kostum, { r: 0.42, m: 0.12 })));
  // Defaults are part of the key: an explicit default is the same material.
  assert.equal(malz(0x123456), malz(0x123456, { r: 0.55, m: 0.08, e: 0, ei: 1 }));
  assert.notEqual(malz(0x123456), malz(0x123456, { r: 0.5 }));
});

const EBEVEYN = {
  govde: 'kalca', boyun: 'govde', bas: 'boyun', solOmuz: 'govde', sagOmuz: 'govde',
  solDirsek: 'solOmuz', sagDirsek: 'sagOmuz', solKalca: 'kalca', sagKalca: 'kalca',
  solDiz: 'solKalca', sagDiz: 'sagKalca',
};

// A figure used to be about 50 meshes after merging per node and material (51 for the first
// costume); it is now one skinned mesh whose bones are the rig's own nodes.
test('a figure is one skinned mesh over the joint map, with the rest heights', () => {
  const durumlar = [
    ...KOSTUMLER.map((k) => ({ ad: k.ad, kok: kahramanYap(k.o), kahraman: true })),
    ...[AGIR, NISANCI, NORMAL].map((o, i) => ({ ad: `gang ${i}`, kok: iskelet(o), kahraman: false })),
  ];
  for (const { ad, kok, kahraman } of durumlar) {
    if (kahraman) assert.equal(kok.rotation.order, 'YXZ');
    const j = kok.userData;
    assert.deepEqual(Object.keys(j).sort(), [...EKLEMLER].sort());
    // Every joint is still in the tree, under the parent the rig gives it, at its rest offset.
    assert.equal(j.kalca.parent, kok);
    for (const [e, ust] of Object.entries(EBEVEYN)) assert.equal(j[e].parent, j[ust], e);
    assert.deepEqual(j.bas.position.toArray(), [0, 0.2, 0.01]);
    assert.deepEqual(j.bas.scale.toArray(), [0.9, 1.1, 1]);
    assert.equal(j.bas.children.length, 0, 'the head is drawn by the skin, bound to its joint');

    const [deri, ...fazla] = meshler(kok);
    assert.equal(fazla.length, 0, `${ad}: one mesh`);
    assert.ok(deri.isSkinnedMesh && deri.material.skinning && deri.castShadow && !deri.receiveShadow);
    assert.equal(deri.parent, kok);
    const kemikler = deri.skeleton.bones;
    for (const e of EKLEMLER) assert.ok(kemikler.includes(j[e]), `${ad}: ${e} is a bone`);
    assert.equal(kemikler.length, EKLEMLER.length + 2, 'and the two hands');
    const n = parcalar(kok).length;
    if (kahraman) assert.ok(n >= 95 && n <= 105, `${ad}: ${n} parts`);
    // Rigid binding: one bone per vertex at full weight.
    const w = deri.geometry.attributes.skinWeight;
    for (let i = 0; i < w.count; i++) assert.ok(w.getX(i) === 1 && w.getY(i) + w.getZ(i) + w.getW(i) === 0);

    kok.updateMatrixWorld(true);
    const kutu = new THREE.Box3().setFromObject(kok);
    assert.ok(Math.abs(kutu.min.y - 0.01) < 0.002, `${ad}: soles at ${kutu.min.y}`);
    assert.ok(kutu.max.y > 2.1 && kutu.max.y < 2.26, `${ad}: top at ${kutu.max.y}`);
  }
});

// The swinging pose of the figure update, with the body leaning into the swing.
const SALINMA = {
  sagOmuz: { x: -2.95, z: -0.15 }, sagDirsek: { x: -0.1 }, solOmuz: { x: -0.4, z: 0.9 }, solDirsek: { x: -0.7 },
  solKalca: { x: -0.7 }, sagKalca: { x: 0.25 }, solDiz: { x: 1.1 }, sagDiz: { x: 0.35 }, govde: { x: 0.15, y: 0 },
  kalca: { z: 0 }, boyun: { x: -0.2 },
};

test('the skin matches the part-by-part figure vertex for vertex, at rest and posed', () => {
  const poses = [
    { ad: 'rest', h: {}, kok: () => {} },
    { ad: 'running', h: kosuPozu(1.1, 1, 0.25), kok: (k) => k.rotation.set(0, 0.7, 0) },
    { ad: 'swinging', h: SALINMA, kok: (k) => k.rotation.set(0.55, -2, 0) },
    // A toppled heavy: scaled by its record and laid flat by turning the root.
    { ad: 'toppled', h: { bas: { y: 0.5 }, ...durusPozu(0.3) }, kok: (k) => (k.rotation.set(-Math.PI / 2, 1, 0), k.scale.setScalar(1.3)) },
  ];
  const gorunumler = [...KOSTUMLER.map((k) => k.o), AGIR, NISANCI, { ...NORMAL, tabanca: true }];
  const a = new THREE.Vector3();
  const b = new THREE.Vector3();
  for (const o of gorunumler) {
    for (const p of poses) {
      const deri = iskelet(o);
      const ref = iskelet(o, 'parca');
      for (const kok of [deri, ref]) {
        poz(kok, p.h, 1);
        p.kok(kok);
        kok.position.set(3, 1, -2);
        kok.updateMatrixWorld(true);
      }
      const mesh = meshler(deri)[0];
      const bilgi = mesh.userData.parcaBilgi;
      // Parts keep their build order, so same-named parts pair up in turn.
      const kalan = meshler(ref);
      assert.equal(bilgi.length, kalan.length);
      const ga = mesh.geometry.attributes;
      let enBuyuk = 0;
      for (const parca of bilgi) {
        const i = kalan.findIndex((m) => m.name === parca.ad);
        const [m] = kalan.splice(i, 1);
        assert.equal(m.material, parca.malz, parca.ad);
        assert.equal(m.geometry.attributes.position.count, parca.adet, parca.ad);
        const sahip = m === ref.userData.bas ? deri.userData.bas : deri.getObjectByName(m.parent.name);
        assert.equal(parca.dugum, sahip, `${parca.ad} rides on ${m.parent.name}`);
        const mm = m.material;
        for (let k = 0; k < parca.adet; k++) {
          const v = parca.ilk + k;
          assert.equal(mesh.skeleton.bones[ga.skinIndex.getX(v)], sahip);
          a.fromBufferAttribute(m.geometry.attributes.position, k).applyMatrix4(m.matrixWorld);
          mesh.boneTransform(v, b).applyMatrix4(mesh.matrixWorld);
          enBuyuk = Math.max(enBuyuk, a.distanceTo(b));
        }
        const v = parca.ilk;
        assert.deepEqual([ga.color.getX(v), ga.color.getY(v), ga.color.getZ(v)], [mm.color.r, mm.color.g, mm.color.b].map(Math.fround));
        assert.deepEqual([ga.puruz.getX(v), ga.puruz.getY(v)], [mm.roughness, mm.metalness].map(Math.fround));
        const e = mm.emissive.clone().multiplyScalar(mm.emissiveIntensity);
        assert.deepEqual([ga.isima.getX(v), ga.isima.getY(v), ga.isima.getZ(v)], [e.r, e.g, e.b].map(Math.fround));
      }
      assert.ok(enBuyuk < 1e-5, `${p.ad}: a vertex is ${enBuyuk} m off`);
      // Whatever the pose, the culling sphere holds the whole figure.
      const kure = mesh.geometry.boundingSphere.clone().applyMatrix4(mesh.matrixWorld);
      ref.traverse((m) => m.isMesh && assert.ok(kure.containsPoint(new THREE.Box3().setFromObject(m).getCenter(a))));
    }
  }
});

test('figurSil takes the figure out and frees its geometry and bones, never the shared materials', () => {
  const sahne = new THREE.Scene();
  const kok = iskelet(HERO);
  sahne.add(kok);
  const mesh = meshler(kok)[0];
  const koza = new THREE.Mesh(new THREE.SphereGeometry(0.55, 12, 10), malz(0xeef6f7, { r: 0.9 }));
  kok.add(koza);
  const olaylar = [];
  mesh.geometry.addEventListener('dispose', () => olaylar.push('deri'));
  koza.geometry.addEventListener('dispose', () => olaylar.push('koza'));
  figurMalz().addEventListener('dispose', () => olaylar.push('malzeme'));
  mesh.skeleton.boneTexture = { dispose: () => olaylar.push('kemik') };
  figurSil(kok);
  assert.equal(kok.parent, null);
  assert.deepEqual(olaylar.sort(), ['deri', 'kemik'], 'what others hang on the figure stays theirs');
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
