// Cutting static instanced batches into 512 m chunks, and which chunks are drawn from where.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import * as THREE from 'three';
import { parcala, parcaGorunur, parcaAnahtari, parcaKutusu, PARCALAR, PARCA, VARSAYILAN_MENZIL } from '../../game/city/parcalar.js';

function kutuPartisi(konumlar, { menzil, renkli = true, golge = [true, false], olcek = [1, 1, 1] } = {}) {
  const g = new THREE.BoxGeometry(1, 1, 1).translate(0, 0.5, 0);
  const m = new THREE.InstancedMesh(g, new THREE.MeshLambertMaterial(), konumlar.length);
  const mat = new THREE.Matrix4();
  konumlar.forEach(([x, y, z], i) => {
    mat.makeScale(...olcek).setPosition(x, y, z);
    m.setMatrixAt(i, mat);
    if (renkli) m.setColorAt(i, new THREE.Color(i / 64, 1 - i / 64, 0.5));
  });
  [m.castShadow, m.receiveShadow] = golge;
  if (menzil) m.userData.menzil = menzil;
  return m;
}

describe('cutting', () => {
  test('chunk keys: 512 m squares from the grid corner', () => {
    assert.equal(PARCA, 512);
    assert.deepEqual(
      [[-1344, -1344], [-832.01, 0], [-832, 0], [1343, 1343], [32, 32]].map(([x, z]) => parcaAnahtari(x, z)),
      ['0,0', '0,2', '1,2', '5,5', '2,2'],
    );
  });

  test("a batch's chunks draw from its own buffers, each with a sphere of its own", () => {
    const sahne = new THREE.Scene();
    const bina = kutuPartisi([[1000, 0, 1000], [-1300, 0, -1300], [0, 0, 0]], { olcek: [30, 100, 20] });
    sahne.add(bina);
    const once = PARCALAR.length;
    parcala(sahne);
    const yeni = PARCALAR.slice(once);
    assert.equal(yeni.length, 3);
    const kaynak = bina.geometry;
    for (const p of yeni) {
      assert.equal(p.geometry.index, kaynak.index);
      for (const ad of Object.keys(kaynak.attributes)) assert.equal(p.geometry.attributes[ad], kaynak.attributes[ad], ad);
      assert.equal(p.geometry.drawRange.count, kaynak.drawRange.count);
    }
    const kureler = new Set(yeni.map((p) => p.geometry.boundingSphere));
    assert.equal(kureler.size, 3);
    assert.ok(!kureler.has(kaynak.boundingSphere));
  });

  test('each chunk holds its instances in source order with their colours, shadows and range; the source goes', () => {
    const sahne = new THREE.Scene();
    // Instances that alternate between three chunks; the groups follow their first instance.
    const konumlar = [[1000, 0, 1000], [-1300, 0, -1300], [1000, 0, 1100], [0, 0, 0], [-1200, 0, -1100], [10, 0, 20]];
    const bina = kutuPartisi(konumlar, { olcek: [30, 100, 20] });
    const lamba = kutuPartisi(konumlar.slice(0, 2), { menzil: 320, renkli: false, golge: [false, true] });
    sahne.add(bina, lamba);
    const once = PARCALAR.length;
    parcala(sahne);
    const yeni = PARCALAR.slice(once);
    assert.equal(yeni.length, 5);
    assert.ok(!sahne.children.includes(bina) && !sahne.children.includes(lamba), 'sources removed');
    assert.deepEqual(sahne.children, yeni);

    const [a, b, c, l1, l2] = yeni;
    const konum = (p, k) => {
      const m = new THREE.Matrix4();
      p.getMatrixAt(k, m);
      return new THREE.Vector3().setFromMatrixPosition(m).toArray();
    };
    assert.deepEqual([a, b, c].map((p) => p.count), [2, 2, 2]);
    assert.deepEqual([konum(a, 0), konum(a, 1)], [konumlar[0], konumlar[2]]);
    assert.deepEqual([konum(b, 0), konum(b, 1)], [konumlar[1], konumlar[4]]);
    assert.deepEqual([konum(c, 0), konum(c, 1)], [konumlar[3], konumlar[5]]);
    // Colours follow their instances.
    const renk = (m, i) => Array.from(m.instanceColor.array.slice(3 * i, 3 * i + 3));
    assert.deepEqual(renk(b, 1), renk(bina, 4));
    assert.deepEqual(renk(c, 0), renk(bina, 3));
    assert.equal(l1.instanceColor, null);
    for (const p of [a, b, c]) {
      assert.equal(p.material, bina.material, 'the material is shared');
      assert.notEqual(p.geometry, bina.geometry, 'the geometry is a copy with its own sphere');
      assert.deepEqual([p.castShadow, p.receiveShadow, p.userData.menzil, p.frustumCulled], [true, false, VARSAYILAN_MENZIL, true]);
    }
    assert.deepEqual([l1.castShadow, l1.receiveShadow, l1.userData.menzil, l2.userData.menzil], [false, true, 320, 320]);

    // Chunk c's sphere: the boxes' spheres (half-diagonal x largest scale, about their centres)
    // around the mean of their centres.
    const yari = Math.sqrt(3) / 2;
    const m1 = new THREE.Vector3(0, 50, 0);
    const m2 = new THREE.Vector3(10, 50, 20);
    const merkez = m1.clone().add(m2).multiplyScalar(0.5);
    const s = c.geometry.boundingSphere;
    assert.ok(s.center.distanceTo(merkez) < 1e-9);
    assert.ok(Math.abs(s.radius - (merkez.distanceTo(m1) + 100 * yari)) < 1e-9);
    // Every instance box lies inside its chunk's sphere and its box, and the box is tight.
    for (const p of yeni) {
      const kure = p.geometry.boundingSphere;
      const tum = new THREE.Box3();
      const kutu = new THREE.Box3();
      const m = new THREE.Matrix4();
      for (let i = 0; i < p.count; i++) {
        p.getMatrixAt(i, m);
        kutu.setFromBufferAttribute(p.geometry.attributes.position).applyMatrix4(m);
        for (const x of [kutu.min.x, kutu.max.x]) for (const y of [kutu.min.y, kutu.max.y]) for (const z of [kutu.min.z, kutu.max.z]) {
          assert.ok(kure.distanceToPoint(new THREE.Vector3(x, y, z)) <= 1e-6);
        }
        tum.union(kutu);
      }
      const pk = parcaKutusu(p);
      for (const k of ['min', 'max']) assert.ok(pk[k].distanceTo(tum[k]) < 1e-6, `chunk box ${k}`);
    }
  });

  test('empty batches, moving batches and plain meshes are left as they are', () => {
    const sahne = new THREE.Scene();
    const bos = kutuPartisi([[0, 0, 0]]);
    bos.count = 0;
    const dinamik = kutuPartisi([[0, 0, 0], [1000, 0, 1000]]);
    dinamik.userData.dinamik = true;
    const duz = new THREE.Mesh(new THREE.BoxGeometry(), new THREE.MeshBasicMaterial());
    const grup = new THREE.Group();
    const icteki = kutuPartisi([[0, 0, 0]]);
    grup.add(icteki);
    sahne.add(bos, dinamik, duz, grup);
    const once = PARCALAR.length;
    parcala(sahne);
    assert.equal(PARCALAR.length, once);
    assert.deepEqual(sahne.children, [bos, dinamik, duz, grup]);
    assert.equal(grup.children[0], icteki, 'only batches placed directly in the scene are cut');
    assert.equal(dinamik.frustumCulled, false);
  });
});

describe('draw distance', () => {
  /** A chunk whose sphere (radius r, centre at height y) lies `kenar` m from the camera at the origin. */
  const parca = (kenar, r, menzil, y = 0) => ({
    geometry: { boundingSphere: new THREE.Sphere(new THREE.Vector3((kenar + r) * 0.6, y, (kenar + r) * 0.8), r) },
    userData: { menzil },
  });

  test('a chunk is drawn while its sphere edge is within its range horizontally, and never while inside', () => {
    const durumlar = [
      ['building chunk, edge at 819 m', parca(819, 400, 820), true],
      ['building chunk, edge at 820 m', parca(820, 400, 820), false],
      ['sign chunk, edge at 171 m', parca(171, 300, 170), false],
      ['sign chunk, edge at 169 m', parca(169, 300, 170), true],
      ['height does not count', parca(600, 50, 700, 5000), true],
      ['camera inside the sphere', parca(-100, 300, 230), true],
    ];
    for (const [ad, p, beklenen] of durumlar) {
      assert.equal(parcaGorunur(p, 0, 0, false), beklenen, ad);
      assert.equal(parcaGorunur(p, 0, 0, true), false, `${ad}, inside a building`);
    }
  });
});
