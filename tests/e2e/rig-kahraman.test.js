// The hero at load and at the start in Chromium: the figure, the record, the rope line, the costume rebuild.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc } from './tarayici.js';

let tarayici;
before(async () => {
  tarayici = await tarayiciAc();
});
after(async () => {
  await tarayici.close();
});

/** What the scene holds of the hero: figures with the rig's joint map, and the rope line. */
function kahramanDurumu() {
  const z = window.__zirpa;
  const figurler = z.sahne.children.filter((o) => o.userData && o.userData.sagDirsek);
  // The colours drawn: the skin carries them per vertex.
  const renkler = new Set();
  z.K.model.traverse((o) => {
    if (!o.isMesh) return;
    const c = o.geometry.attributes.color;
    if (!c) return renkler.add(o.material.color.getHex());
    for (let i = 0; i < c.count; i++) {
      renkler.add((Math.round(c.getX(i) * 255) << 16) | (Math.round(c.getY(i) * 255) << 8) | Math.round(c.getZ(i) * 255));
    }
  });
  const ip = z.sahne.children.find((o) => o.isLine && o.material.color.getHex() === 0xe8f3f5);
  const r = z.K.model.userData.sagOmuz.rotation;
  return {
    figur: figurler.length,
    sahnede: z.K.model.parent === z.sahne,
    yer: z.K.model.position.toArray(),
    sira: z.K.model.rotation.order,
    dinlenme: [r.x, r.y, r.z],
    renkler: [...renkler],
    ip: ip ? { gorunur: ip.visible, ayiklanir: ip.frustumCulled } : null,
    p: z.K.p.toArray(),
    yon: z.K.yon,
    can: z.K.can,
    yerde: z.K.yer,
  };
}

test('at load: one hero figure in the first costume at the origin, the record at its start', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  const d = await sayfa.evaluate(kahramanDurumu);
  assert.equal(d.figur, 1);
  assert.ok(d.sahnede);
  assert.deepEqual(d.yer, [0, 0, 0]);
  assert.equal(d.sira, 'YXZ');
  assert.deepEqual(d.dinlenme, [0, 0, 0]);
  assert.ok(d.renkler.includes(0x17344d) && d.renkler.includes(0xff7a1a), 'first costume colours');
  assert.deepEqual(d.ip, { gorunur: false, ayiklanir: false });
  // 30 m along +x and 40 m along +z from the tower, facing -z.
  const kule = await sayfa.evaluate(() => window.__zirpa.BINALAR.find((b) => b.kule));
  assert.deepEqual(d.p, [kule.x + 30, 0, kule.z + 40]);
  assert.deepEqual(d.p, [62, 0, 72]);
  assert.equal(d.yon, Math.PI);
  assert.equal(d.can, 100);
  assert.equal(d.yerde, true);

  // The first costume keeps its figure at the start.
  await sayfa.evaluate(() => (window.__eski = window.__zirpa.K.model));
  await sayfa.click('#basla');
  assert.equal(await sayfa.evaluate(() => window.__zirpa.K.model === window.__eski), true);
  await sayfa.close();
});

test('a chosen costume other than the first replaces the figure at the start', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  await sayfa.evaluate(() => (window.__eski = window.__zirpa.K.model));
  await sayfa.click('#kostumler > button:nth-child(3)');
  // Picking only marks the costume; the figure waits for the start.
  assert.equal(await sayfa.evaluate(() => window.__zirpa.K.model === window.__eski), true);
  await sayfa.click('#basla');
  const d = await sayfa.evaluate(kahramanDurumu);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.K.model === window.__eski), false);
  assert.equal(await sayfa.evaluate(() => window.__eski.parent), null, 'the old figure left the scene');
  assert.equal(d.figur, 1);
  assert.ok(d.sahnede);
  assert.equal(d.sira, 'YXZ');
  assert.ok(d.renkler.includes(0x6b1218) && d.renkler.includes(0xffc23d), 'the red armour colours');
  assert.ok(!d.renkler.includes(0x17344d));
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.close();
});
