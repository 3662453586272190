// The dressed city at run time: chunks that hold every static instance once and are drawn by
// distance, cars and walkers that move around the player, the walkers' scream, the antenna light.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, SAYFA_URL, webglVar } from './tarayici.js';

let tarayici;
let sayfa;

/** Before the page's script: notes the instanced batches added to the scene while the city is built. */
function kaynakSayaci() {
  const k = { kaynaklar: [] };
  window.__kaynak = k;
  window.__kareler = [];
  window.requestAnimationFrame = (cb) => window.__kareler.push(cb);
  const olay = new EventTarget();
  window.__THREE_DEVTOOLS__ = olay;
  olay.addEventListener('observe', (e) => {
    const o = e.detail;
    if (!o.isScene || k.sahne) return;
    k.sahne = o;
    const ekle = o.add;
    o.add = function (...l) {
      // Everything the start-up adds before the first chunk: the sources.
      if (l.some((n) => n.isInstancedMesh && n.frustumCulled)) k.kesildi = true;
      if (!k.kesildi) for (const n of l) if (n.isInstancedMesh) k.kaynaklar.push(n);
      return ekle.apply(this, l);
    };
  });
}

before(async () => {
  tarayici = await tarayiciAc();
  const baglam = await tarayici.newContext({ viewport: { width: 640, height: 360 } });
  baglam.setDefaultTimeout(240000);
  await baglam.addInitScript(kaynakSayaci);
  sayfa = await baglam.newPage();
  sayfa.hatalar = [];
  sayfa.on('console', (m) => m.type() === 'error' && sayfa.hatalar.push(m.text()));
  sayfa.on('pageerror', (e) => sayfa.hatalar.push(String(e)));
  await sayfa.goto(SAYFA_URL, { timeout: 240000 });
  await sayfa.waitForFunction(() => window.__zirpa !== undefined && window.__zirpa.ses, null, { timeout: 240000 });
  await webglVar(sayfa);
  // A few frames on the page clock, so the loop's steps are small and forward.
  await sayfa.evaluate(() => {
    // Frame times run ahead of the page clock by whole steps, so every step is `ara` long.
    window.__t = 0;
    window.__adim = (n = 1, ara = 33) => {
      window.__t = Math.max(window.__t, performance.now());
      for (let i = 0; i < n; i++) {
        window.__t += ara;
        for (const cb of window.__kareler.splice(0)) cb(window.__t);
      }
      return window.__t;
    };
    window.__adim(2);
  });
});
after(async () => {
  await tarayici.close();
});

test('every static batch is cut into chunks that hold each instance once with its colour; moving batches are not cut', async () => {
  const r = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const k = window.__kaynak;
    const s = z.sehir;
    const dinamik = [s.araba, s.kabin, s.yaya, s.bas];
    const imza = (m, i) => {
      const a = Array.from(m.instanceMatrix.array.slice(16 * i, 16 * i + 16)).map((v) => v.toFixed(3));
      if (m.instanceColor) a.push(...Array.from(m.instanceColor.array.slice(3 * i, 3 * i + 3)).map((v) => v.toFixed(4)));
      return a.join(',');
    };
    const sonuc = { kaynak: 0, parca: 0, hata: [], sahnede: [], menzil: {}, golge: [] };
    for (const src of k.kaynaklar) {
      if (dinamik.includes(src)) continue;
      sonuc.kaynak += 1;
      if (z.sahne.children.includes(src)) sonuc.sahnede.push(src.uuid);
      const parcalar = z.PARCALAR.filter((p) => p.material === src.material);
      sonuc.parca += parcalar.length;
      const beklenen = new Map();
      for (let i = 0; i < src.count; i++) beklenen.set(imza(src, i), (beklenen.get(imza(src, i)) || 0) + 1);
      for (const p of parcalar) {
        if (!!p.instanceColor !== !!src.instanceColor) sonuc.hata.push('colour lost');
        if (p.castShadow !== src.castShadow || p.receiveShadow !== src.receiveShadow) sonuc.golge.push(src.uuid);
        if (!p.frustumCulled || !z.sahne.children.includes(p)) sonuc.hata.push('chunk not in the view test');
        for (let i = 0; i < p.count; i++) {
          const n = beklenen.get(imza(p, i));
          if (!n) sonuc.hata.push(`instance not in its source (${src.userData.menzil})`);
          else beklenen.set(imza(p, i), n - 1);
        }
        sonuc.menzil[p.userData.menzil] = (sonuc.menzil[p.userData.menzil] || 0) + 1;
      }
      for (const n of beklenen.values()) if (n) sonuc.hata.push('instance lost');
    }
    sonuc.tumParca = z.PARCALAR.length;
    sonuc.dinamik = dinamik.map((m) => [z.sahne.children.includes(m), m.frustumCulled, !!m.userData.dinamik, z.PARCALAR.some((p) => p.material === m.material)]);
    // Tints as built: the stone bodies' first chunk shows colours from the nine tints or the tower's.
    return sonuc;
  });
  assert.deepEqual(r.hata.slice(0, 5), []);
  assert.deepEqual(r.sahnede, [], 'sources are removed from the scene');
  assert.deepEqual(r.golge, []);
  // Doors, awnings, 21 sign types, stone, glass; railings, units, tanks, legs; trunks, crowns;
  // slabs, posts, lamps, parked bodies and cabins.
  assert.equal(r.kaynak, 2 + 21 + 2 + 4 + 2 + 5);
  assert.equal(r.parca, r.tumParca, 'every chunk comes from a static source');
  assert.ok(r.tumParca > r.kaynak * 4 && r.tumParca <= r.kaynak * 36);
  assert.deepEqual(Object.keys(r.menzil).map(Number).sort((a, b) => a - b), [170, 230, 300, 320, 420, 600, 700, 820]);
  assert.deepEqual(r.dinamik, Array(4).fill([true, false, true, false]));
});

test('draw distance: a building chunk 819 m away is drawn, a sign chunk 171 m away is not; cars and walkers always are', async () => {
  const r = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const k = window.__kaynak;
    const tas = k.kaynaklar.find((m) => m.material.onBeforeCompile && m.material.map && !m.material.metalness && m.userData.menzil === undefined);
    const tabela = k.kaynaklar.find((m) => m.userData.tur !== undefined);
    const kam = z.kam;
    /** Camera `kenar` m (horizontally) from the edge of chunk p's sphere, looking at it; is it drawn? */
    const cizilir = (p, kenar) => {
      const s = p.geometry.boundingSphere;
      const uz = s.radius + kenar;
      kam.position.set(s.center.x + uz * 0.6, s.center.y, s.center.z + uz * 0.8);
      kam.lookAt(s.center);
      kam.updateMatrixWorld();
      z.sehir.parcaGorunurluk(1);
      let ciz = false;
      p.onBeforeRender = () => (ciz = true);
      z.cizer.render(z.sahne, kam);
      p.onBeforeRender = () => {};
      return [p.visible, ciz];
    };
    const parca = (src) => z.PARCALAR.find((p) => p.material === src.material);
    // From these spots other buildings may stand in front: only the range decides here.
    z.sehir.ortulmeAyarla(false);
    const b = parca(tas);
    const t = parca(tabela);
    const sonuc = {
      menzil: [b.userData.menzil, t.userData.menzil],
      bina819: cizilir(b, 819),
      bina821: cizilir(b, 821),
      tabela171: cizilir(t, 171),
      tabela169: cizilir(t, 169),
    };
    z.sehir.ortulmeAyarla(true);
    // Far outside the city every chunk goes, the street life stays.
    kam.position.set(9000, 50, 9000);
    z.sehir.parcaGorunurluk(1);
    sonuc.disarida = z.PARCALAR.filter((p) => p.visible).length;
    const s = z.sehir;
    sonuc.dinamik = [s.araba, s.kabin, s.yaya, s.bas].map((m) => m.visible && m.parent === z.sahne);
    // The check runs four times a second on the loop's own clock.
    sonuc.zaman = z.sehir.parcaZaman;
    return sonuc;
  });
  assert.deepEqual(r.menzil, [820, 170]);
  assert.deepEqual(r.bina819, [true, true]);
  assert.deepEqual(r.bina821, [false, false]);
  assert.deepEqual(r.tabela171, [false, false]);
  assert.deepEqual(r.tabela169, [true, true]);
  assert.equal(r.disarida, 0);
  assert.deepEqual(r.dinamik, [true, true, true, true]);
  assert.equal(r.zaman, 0.25);
  // Back in the loop: the camera returns to the orbit and the chunks around it come back.
  const gorunen = await sayfa.evaluate(() => {
    window.__adim(10, 33);
    return window.__zirpa.PARCALAR.filter((p) => p.visible).length;
  });
  assert.ok(gorunen > 50, `${gorunen} chunks drawn from the orbit`);
});

test('street life: cars drive their lanes, wrap at the grid end and come back near the player; walkers keep near him', async () => {
  const r = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const { TRAFIK, YAYA, K } = z;
    const s = z.sehir;
    const sonuc = {};
    // Where the cars were before the hero's jump across the city: the step that follows brings
    // them near him, and how many of them it sends past the grid's end is a true random draw.
    const once = TRAFIK.map((a) => ({ ...a }));
    K.p.set(1300, 0, 40);
    window.__adim(1);
    // Car 0 at the +x end of the grid, near the hero; car 1 far away along its own axis.
    Object.assign(TRAFIK[0], { xEks: true, yon: 1, hat: -1344 + 21 * 64 + 3.5, s: 1343.9, hiz: 10 });
    Object.assign(TRAFIK[1], { xEks: false, yon: -1, hat: -1344 + 40 * 64 - 3.5, s: 1000, hiz: 10 });
    const oncekiAdim = TRAFIK.slice(2).map((a) => ({ ...a }));
    window.__adim(1, 33);
    const a = s.araba.instanceMatrix.array;
    sonuc.sarildi = [TRAFIK[0].s, a[12], a[14]];
    sonuc.geldi = { ...TRAFIK[1] };
    // The others: those near the hero moved by yon x hiz x 33 ms; their matrices show them.
    sonuc.yol = [];
    sonuc.matris = [];
    oncekiAdim.forEach((o, i) => {
      const t = TRAFIK[i + 2];
      const x = o.xEks ? o.s : o.hat;
      const zz = o.xEks ? o.hat : o.s;
      if (Math.abs(x - 1300) < 400 && Math.abs(zz - 40) < 400 && Math.abs(o.s) < 1300) sonuc.yol.push(t.s - o.s - o.yon * o.hiz * 0.033);
      const n = 16 * (i + 2);
      const ileri = [a[n + 8], a[n + 10]];
      const bek = t.xEks ? [t.yon, 0] : [0, t.yon];
      sonuc.matris.push(Math.abs(a[n + 12] - (t.xEks ? t.s : t.hat)) + Math.abs(a[n + 14] - (t.xEks ? t.hat : t.s)) + Math.abs(ileri[0] - bek[0]) + Math.abs(ileri[1] - bek[1]));
    });
    sonuc.cabinShares = s.kabin.instanceMatrix === s.araba.instanceMatrix;
    // (or just wrapped: near the grid end a car can come back past it)
    sonuc.herbiriYakin = TRAFIK.every(
      (t) => Math.abs(t.s) === 1344 || (Math.abs((t.xEks ? t.s : t.hat) - 1300) <= 420 + 1 && Math.abs((t.xEks ? t.hat : t.s) - 40) <= 420 + 1),
    );
    sonuc.onceUzak = once.filter((t) => Math.abs((t.xEks ? t.s : t.hat) - 1300) > 420 || Math.abs((t.xEks ? t.hat : t.s) - 40) > 420).length;

    // Walkers: near the hero here, and near him again after he moves across the city.
    const bloklar = () => YAYA.map((y) => [y.bi, y.bj]);
    sonuc.yaya1 = bloklar();
    K.p.set(-1000, 0, -900);
    window.__adim(1);
    sonuc.yaya2 = bloklar();
    const y = s.yaya.instanceMatrix.array;
    sonuc.yayaUzak = Math.max(...YAYA.map((_, i) => Math.max(Math.abs(y[16 * i + 12] + 1000), Math.abs(y[16 * i + 14] + 900))));
    sonuc.yayaBoy = Math.max(...YAYA.map((_, i) => y[16 * i + 13]));
    K.p.set(62, 0, 72);
    window.__adim(1);
    return sonuc;
  });
  assert.equal(r.sarildi[0], -1344, 'the car off the +x end comes in at the -x end');
  assert.ok(Math.abs(r.sarildi[1] + 1344) < 1e-3);
  const g = r.geldi;
  assert.ok(Math.abs(g.s - 40) <= 380, `back within 380 m along its axis (${g.s})`);
  const cizgi = (g.hat + 3.5 + 1344) / 64;
  assert.ok(Number.isInteger(Math.round(cizgi * 1e6) / 1e6) && Math.abs(cizgi - Math.floor((1300 + 1344) / 64)) <= 5, `line ${cizgi}`);
  assert.ok(r.yol.length > 5);
  for (const v of r.yol) assert.ok(Math.abs(v) < 1e-6, `moved off its speed by ${v}`);
  assert.ok(Math.max(...r.matris) < 1e-3, 'each car drawn where its record is, facing its way');
  assert.ok(r.cabinShares);
  assert.ok(r.herbiriYakin, 'after a frame every car is within 420 m of the hero, or wrapped');
  assert.ok(r.onceUzak > 20, 'most cars started far from him');
  const hero1 = [Math.floor((1300 + 1344) / 64), Math.floor((40 + 1344) / 64)];
  const hero2 = [Math.floor((-1000 + 1344) / 64), Math.floor((-900 + 1344) / 64)];
  for (const [bi, bj] of r.yaya1) assert.ok(Math.abs(bi - hero1[0]) <= 5 && Math.abs(bj - hero1[1]) <= 5);
  for (const [bi, bj] of r.yaya2) assert.ok(Math.abs(bi - hero2[0]) <= 5 && Math.abs(bj - hero2[1]) <= 5);
  assert.ok(r.yayaUzak < 6 * 64, `walkers within ${r.yayaUzak.toFixed(0)} m`);
  assert.ok(r.yayaBoy <= 0.08);
});

test('a walker approached on foot flees and screams once; a second within 1.8 s stays silent; none flees from above 3 m', async () => {
  const r = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const { YAYA, K } = z;
    const y = z.sehir.yaya.instanceMatrix.array;
    const yer = (i) => [y[16 * i + 12], y[16 * i + 14]];
    const sonuc = {};
    // Without sound nobody screams, but they still flee.
    window.__adim(1);
    let [x, zz] = yer(0);
    K.p.set(x, 0, zz);
    window.__adim(1);
    sonuc.sessiz = [YAYA[0].kacti, z.ses.sayac.ciglik || 0];
    K.p.set(x + 50, 0, zz + 50);
    window.__adim(1);

    z.ses.sesAc();
    sonuc.sesVar = !!z.ses.SES;
    // The walker that no other walker stands within 12 m of, so only it flees.
    const yalniz = (...haric) => {
      for (let i = 0; i < YAYA.length; i++) {
        const [a, b] = yer(i);
        if (YAYA[i].kacti || haric.includes(i)) continue;
        if (YAYA.every((_, j) => j === i || Math.hypot(yer(j)[0] - a, yer(j)[1] - b) > 12)) return i;
      }
      return -1;
    };
    const i1 = yalniz();
    [x, zz] = yer(i1);
    K.p.set(x + 1, 0, zz);
    window.__adim(1);
    sonuc.ilk = [YAYA[i1].kacti, z.ses.sayac.ciglik || 0, z.ses.ciglikZaman];
    window.__adim(3);
    sonuc.ilkSonra = z.ses.sayac.ciglik || 0;

    const i2 = yalniz(i1);
    [x, zz] = yer(i2);
    K.p.set(x, 0, zz + 2);
    window.__adim(1);
    sonuc.ikinci = [i2 !== i1, YAYA[i2].kacti, z.ses.sayac.ciglik || 0];

    const i3 = yalniz(i1, i2);
    [x, zz] = yer(i3);
    K.p.set(x, 3.2, zz);
    window.__adim(1);
    sonuc.yukarida = YAYA[i3].kacti;
    K.p.set(62, 0, 72);
    window.__adim(1);
    return sonuc;
  });
  assert.deepEqual(r.sessiz, [true, 0]);
  assert.ok(r.sesVar, 'the sound opened');
  assert.equal(r.ilk[0], true);
  assert.equal(r.ilk[1], 1, 'one scream');
  assert.ok(r.ilk[2] > 1.7 && r.ilk[2] <= 1.8, `cool-down ${r.ilk[2]}`);
  assert.equal(r.ilkSonra, 1, 'still fleeing: no second scream');
  assert.deepEqual(r.ikinci, [true, true, 1]);
  assert.equal(r.yukarida, false);
});

test('park lawns show above the sidewalk slab that covers every block', async () => {
  const r = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const s = z.sehir;
    const cim = s.CIMLER[0];
    const kam = z.kam;
    // Straight down onto the park from 30 m, its own trees out of the way.
    const agaclar = s.PARK_AGACLARI.filter((a) => Math.abs(a.position.x - cim.position.x) < 30 && Math.abs(a.position.z - cim.position.z) < 30);
    for (const a of agaclar) a.visible = false;
    kam.position.set(cim.position.x, 30, cim.position.z + 0.001);
    kam.lookAt(cim.position);
    kam.updateMatrixWorld();
    z.sehir.parcaGorunurluk(1);
    z.cizer.render(z.sahne, kam);
    const gl = z.cizer.getContext();
    const p = new Uint8Array(4);
    gl.readPixels(gl.drawingBufferWidth >> 1, gl.drawingBufferHeight >> 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, p);
    for (const a of agaclar) a.visible = true;
    return { renk: Array.from(p.slice(0, 3)), y: cim.position.y };
  });
  const [k, y, m] = r.renk;
  assert.ok(r.y > 0.16, `lawn at ${r.y} m, the slab's top at 0.16 m`);
  assert.ok(y > k + 20 && y > m + 10, `the park reads green from above: ${r.renk}`);
});

test('the antenna light is on for 600 ms and off for 600 ms', async () => {
  const r = await sayfa.evaluate(() => {
    const isik = window.__zirpa.sehir.antenIsik;
    const goster = [];
    let t = Math.ceil(Math.max(window.__t, performance.now()) / 1200) * 1200 + 1200;
    for (const ek of [0, 599, 600, 1199, 1200]) {
      for (const cb of window.__kareler.splice(0)) cb(t + ek);
      goster.push(isik.visible);
    }
    window.__t = t + 1200;
    return { goster, renk: isik.material.color.getHex(), y: isik.position.y, k: [isik.position.x, isik.position.z] };
  });
  assert.deepEqual(r.goster, [true, true, false, false, true]);
  assert.equal(r.renk, 0xff3b3b);
  assert.equal(r.y, 251);
  assert.deepEqual(r.k, [32, 32]);
  assert.deepEqual(sayfa.hatalar, []);
});
