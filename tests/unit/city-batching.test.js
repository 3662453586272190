// Merging the city's separate static meshes: the merged geometry holds every piece where the
// piece stood, chunk groups follow the chunk keys, billboard faces land in their atlas slot.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as THREE from 'three';
import { geometriBirlestir, parcayaGore } from '../../game/city/birlesim.js';
import { reklamAtlasUv } from '../../game/city/reklamlar.js';

function ucgenler(g, matris) {
  const p = g.attributes.position;
  const l = [];
  const n = g.index ? g.index.count : p.count;
  for (let i = 0; i < n; i += 3) {
    const k = [0, 1, 2].map((j) => {
      const v = new THREE.Vector3().fromBufferAttribute(p, g.index ? g.index.getX(i + j) : i + j);
      if (matris) v.applyMatrix4(matris);
      return v.toArray().map((x) => x.toFixed(4)).join(',');
    });
    l.push(k.join(' '));
  }
  return l;
}

test('merged geometry holds every triangle of every piece where the piece stood, indexed or not', () => {
  const duz = new THREE.Mesh(new THREE.PlaneGeometry(16, 4));
  duz.position.set(100, 20, -40);
  duz.rotation.y = Math.PI;
  const yuvarlak = new THREE.Mesh(new THREE.IcosahedronGeometry(3.2, 0));
  yuvarlak.position.set(-500, 4, 700);
  yuvarlak.scale.setScalar(1.2);
  const serit = new THREE.Mesh(new THREE.PlaneGeometry(1, 2688));
  serit.rotation.x = -Math.PI / 2;
  serit.position.set(64, 0.02, 0);
  const parcalar = [duz, yuvarlak, serit];
  const g = geometriBirlestir(parcalar);

  const beklenen = parcalar.flatMap((m) => (m.updateMatrixWorld(), ucgenler(m.geometry, m.matrixWorld)));
  assert.deepEqual(ucgenler(g), beklenen);
  // Normals turn with their piece: the turned plane faces -z, the strip faces up.
  const n = g.attributes.normal;
  assert.ok(Math.abs(n.getZ(0) + 1) < 1e-6);
  assert.ok(Math.abs(n.getY(n.count - 1) - 1) < 1e-6);
  // The box and sphere cover all of it.
  assert.ok(g.boundingBox.containsPoint(new THREE.Vector3(-500, 4, 700)) && g.boundingBox.max.z >= 1344);
  assert.equal(g.attributes.uv.count, g.attributes.position.count);

  // Pieces whose attributes share one interleaved buffer go the general way and come out the same,
  // to the bit, as plain ones.
  const ortak = (m) => {
    const kaynak = m.geometry;
    const n = kaynak.attributes.position.count;
    const tampon = new THREE.InterleavedBuffer(new Float32Array(8 * n), 8);
    const geo = new THREE.BufferGeometry();
    [['position', 3, 0], ['normal', 3, 3], ['uv', 2, 6]].forEach(([ad, boy, kay]) => {
      for (let i = 0; i < n; i++) for (let j = 0; j < boy; j++) tampon.array[8 * i + kay + j] = kaynak.attributes[ad].array[boy * i + j];
      geo.setAttribute(ad, new THREE.InterleavedBufferAttribute(tampon, boy, kay));
    });
    if (kaynak.index) geo.setIndex(kaynak.index);
    const k = new THREE.Mesh(geo);
    k.matrix.copy(m.matrix);
    k.matrix.decompose(k.position, k.quaternion, k.scale);
    return k;
  };
  const g2 = geometriBirlestir(parcalar.map(ortak));
  for (const ad of ['position', 'normal', 'uv']) assert.deepEqual(g2.attributes[ad].array, g.attributes[ad].array, ad);
  assert.deepEqual(g2.index.array, g.index.array);
});

test('pieces group by the 512 m chunk their position falls in, in the order of their first piece', () => {
  const m = (x, z) => Object.assign(new THREE.Mesh(), { name: `${x},${z}` }).translateX(x).translateZ(z);
  const l = [m(0, 0), m(-1300, -1300), m(10, 100), m(-1000, -1200), m(600, 0)];
  assert.deepEqual(parcayaGore(l).map((g) => g.map((x) => x.name)), [['0,0', '10,100'], ['-1300,-1300', '-1000,-1200'], ['600,0']]);
});

test('a billboard face samples the middle of its own atlas slot, rows apart', () => {
  const yer = (satir, u, v) => {
    const d = [0, 0];
    reklamAtlasUv(satir, u, v, d, 0);
    return d;
  };
  const araliklar = [0, 1, 2, 3, 4].map((satir) => {
    const [u0, ust] = yer(satir, 0, 1);
    const [u1, alt] = yer(satir, 1, 0);
    assert.deepEqual([u0, u1], [0, 1]);
    // A 128 px face in a 256 px slot of a 2048 px atlas, 64 px below the slot's top.
    assert.ok(Math.abs(ust - (1 - (satir * 256 + 64) / 2048)) < 1e-12);
    assert.ok(Math.abs(ust - alt - 128 / 2048) < 1e-12);
    return [alt, ust];
  });
  for (let i = 1; i < araliklar.length; i++) assert.ok(araliklar[i][1] < araliklar[i - 1][0], 'slots do not overlap');
});
