// How figures are drawn in Chromium: each skinned figure looks as its part-by-part reference does,
// running and swinging, in every costume and gang look, and costs at most 12 draw calls per pass.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc, webglVar, kareler } from './tarayici.js';

let tarayici;
let sayfa;
before(async () => {
  tarayici = await tarayiciAc();
  sayfa = await sayfaAc(tarayici, { elleKare: true });
  await webglVar(sayfa);
  await sayfa.evaluate(sahneHazirla);
});
after(async () => {
  await tarayici.close();
});

const KAHRAMAN = [0, 1, 2, 3].map((i) => ({ ad: `costume ${i}`, kostum: i }));
// The gang's looks with every part each can carry, and the hostage's plain clothes with hair.
const CETE = [
  {
    ad: 'heavy',
    o: {
      kostum: 0x2a2d33, ikinci: 0x1b1d21, ceket: 0x3a3d44, pantolon: 0x2b2b2b, ten: 0xb98060, el: 0x3a3d44,
      bot: 0x151515, taban: 0x777777, zirh: 0x5c6068, yelek: 0x3b4250, agir: true, sopa: true,
    },
    olcek: 1.3,
  },
  {
    ad: 'marksman',
    o: {
      kostum: 0x23303d, ikinci: 0x161e27, ceket: 0x1f3a52, pantolon: 0x2b2f38, ten: 0xd8a47e, el: 0x1d1d1d,
      bot: 0x1d1d1d, taban: 0xe8e8e8, kapusonlu: true, bandana: 0x2f7dd1, maske: 0x15181c, canta: 0x3a4a3a,
      tabanca: true,
    },
  },
  {
    ad: 'normal',
    o: {
      kostum: 0x40342a, ikinci: 0x22252c, ceket: 0x4a3a2c, pantolon: 0x4b5320, ten: 0xc9946e, el: 0xc9946e,
      bot: 0x1d1d1d, taban: 0xe8e8e8, sopa: true, kapusonlu: true, bandana: 0xc23b4a, canta: 0x4a3a2c,
      sapka: 0x8a2b2b,
    },
  },
  { ad: 'hostage', o: { kostum: 0xe9e2d0, ikinci: 0x3a4a5c, ten: 0xe0b48a, bot: 0x3a2a1a, el: 0xe0b48a, sac: 0x3b2516 } },
];
const GORUNUMLER = [...KAHRAMAN, ...CETE];

/**
 * A stage of its own beside the game's scene, drawn by the game's renderer: the game's lights and
 * ground, a camera, and a draw-call counter that tells the shadow pass (a framebuffer) from the screen.
 */
function sahneHazirla() {
  const z = window.__zirpa;
  const s = new z.sahne.constructor();
  s.background = z.sahne.background.clone();
  let gunes = null;
  for (const l of z.sahne.children.filter((o) => o.isLight)) {
    const k = l.clone();
    s.add(k);
    if (k.isDirectionalLight) gunes = k;
  }
  gunes.position.set(6, 12, 9);
  gunes.target.position.set(0, 0, 0);
  const gk = gunes.shadow.camera;
  [gk.left, gk.right, gk.top, gk.bottom] = [-4, 4, 4, -4];
  gk.updateProjectionMatrix();
  s.add(gunes.target);
  const zemin = z.sahne.children.find((o) => o.isMesh && o.receiveShadow && o.geometry.type === 'PlaneGeometry');
  const kam = z.kam.clone();
  const gl = z.cizer.getContext();
  const say = { ana: 0, golge: 0 };
  let fb = null;
  const bF = gl.bindFramebuffer.bind(gl);
  gl.bindFramebuffer = (t, f) => ((fb = f), bF(t, f));
  for (const ad of ['drawElements', 'drawArrays', 'drawElementsInstanced', 'drawArraysInstanced']) {
    if (!gl[ad]) continue;
    const asil = gl[ad].bind(gl);
    gl[ad] = (...a) => {
      if (fb) say.golge++;
      else say.ana++;
      return asil(...a);
    };
  }

  // The swinging pose of the figure update (the rope hand straight up) and the lean that goes with it.
  const SALINMA = {
    sagOmuz: { x: -2.95, z: -0.15 }, sagDirsek: { x: -0.1 }, solOmuz: { x: -0.4, z: 0.9 }, solDirsek: { x: -0.7 },
    solKalca: { x: -0.7 }, sagKalca: { x: 0.25 }, solDiz: { x: 1.1 }, sagDiz: { x: 0.35 },
    govde: { x: 0.15, y: 0 }, kalca: { z: 0 }, boyun: { x: -0.2 },
  };

  /** A figure of look `g` in form `bicim`, posed, alone on the stage; returns it. */
  function figur(g, bicim, durus) {
    const F = z.figur;
    const o = g.kostum !== undefined ? F.KOSTUMLER[g.kostum].o : g.o;
    const kok = F.iskelet(o, bicim);
    if (g.kostum !== undefined) kok.rotation.order = 'YXZ';
    if (kok.parent) kok.parent.remove(kok);
    if (g.olcek) kok.scale.setScalar(g.olcek);
    if (durus === 'kosu') {
      F.poz(kok, F.kosuPozu(1.2, 1, 0.25), 1);
      kok.rotation.y = 0.6;
    } else if (durus === 'salinma') {
      F.poz(kok, SALINMA, 1);
      kok.rotation.set(0.55, 1.2, 0);
    }
    return kok;
  }

  /** Draws the stage with the camera at `yer` looking at `bak`; counts the calls; returns the pixels. */
  function ciz(nesneler, yer, bak = [0, 1.1, 0]) {
    for (const n of nesneler) s.add(n);
    kam.aspect = gl.drawingBufferWidth / gl.drawingBufferHeight;
    kam.position.set(...yer);
    kam.lookAt(...bak);
    kam.updateProjectionMatrix();
    say.ana = 0;
    say.golge = 0;
    z.cizer.render(s, kam);
    const sayi = { ...say };
    const w = gl.drawingBufferWidth;
    const h = gl.drawingBufferHeight;
    const px = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
    for (const n of nesneler) s.remove(n);
    return { px, sayi, w, h };
  }

  /** Where two pictures differ: pixels off by more than `esik` in any channel, and how far at most. */
  function fark(a, b, esik = 24) {
    let farkli = 0;
    let enBuyuk = 0;
    for (let i = 0; i < a.length; i += 4) {
      const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
      if (d > esik) farkli++;
      if (d > enBuyuk) enBuyuk = d;
    }
    return { farkli, enBuyuk };
  }

  window.__sahne = { s, zemin, figur, ciz, fark, say };
}

// Seen from the front right and the back left. Pixels that differ from the bare stage (background
// and ground) are the figure and its shadow.
const KAMERALAR = [
  [1.45, 1.4, 2.25],
  [-1.6, 1.5, -2.1],
];

async function karsilastir(g, durus, kamera) {
  return sayfa.evaluate(
    ({ g, durus, kamera }) => {
      const { figur, ciz, fark, zemin } = window.__sahne;
      const bos = ciz([zemin.clone()], kamera);
      const ref = figur(g, 'parca', durus);
      const deri = figur(g, 'deri', durus);
      const a = ciz([ref, zemin.clone()], kamera);
      const b = ciz([deri, zemin.clone()], kamera);
      window.__zirpa.figur.figurSil(ref);
      window.__zirpa.figur.figurSil(deri);
      return {
        figur: fark(bos.px, a.px, 8).farkli,
        ...fark(a.px, b.px),
        parcaCagri: a.sayi,
        deriCagri: b.sayi,
        bosCagri: bos.sayi,
      };
    },
    { g, durus, kamera },
  );
}

test('every skinned figure looks as its part-by-part reference, running and swinging', async () => {
  const satirlar = [];
  for (const durus of ['kosu', 'salinma']) {
    for (const g of GORUNUMLER) {
      for (const kamera of KAMERALAR) {
        const r = await karsilastir(g, durus, kamera);
        const ad = `${g.ad} ${durus} from ${kamera[2] > 0 ? 'front' : 'back'}`;
        satirlar.push(`${ad}: ${r.figur} figure pixels, ${r.farkli} differ (max ${r.enBuyuk})`);
        // The figure and its shadow fill a good part of the frame, so a lost or recoloured part shows.
        assert.ok(r.figur > 12000, `${ad}: only ${r.figur} pixels of figure`);
        // A few pixels may fall either way: edges under the skin's float math, and where the helmet
        // fin and spine share a face (they fight there whatever the drawing order). A lost lens is more.
        assert.ok(r.farkli <= 12, `${ad}: ${r.farkli} of ${r.figur} pixels differ`);
        // One draw in each pass for the skin; the reference draws every part in both.
        assert.deepEqual(
          [r.deriCagri.ana - r.bosCagri.ana, r.deriCagri.golge - r.bosCagri.golge],
          [1, 1],
          `${ad}: skinned calls ${JSON.stringify(r.deriCagri)} over the bare stage ${JSON.stringify(r.bosCagri)}`,
        );
        assert.ok(r.parcaCagri.ana - r.bosCagri.ana > 40, `${ad}: the reference is drawn part by part`);
      }
    }
  }
  console.log(satirlar.join('\n'));
  assert.deepEqual(sayfa.hatalar, []);
});

test('the crowd (gang members and another player) looks as each member does alone, in one call per pass; a member who leaves vanishes', async () => {
  const r = await sayfa.evaluate((kamera) => {
    const z = window.__zirpa;
    const F = z.figur;
    const K = z.kalabalik;
    const { s, ciz, fark, zemin } = window.__sahne;
    const zem = zemin.clone();
    const bos = ciz([zem], kamera);
    // One member of each look, side by side, running at different phases.
    const uyeler = ['agir', 'nisanci', 'normal'].map((tip, i) => {
      const kok = z.haydutYap(tip);
      kok.position.set((i - 1) * 1.1, 0, -0.4 * i);
      kok.rotation.y = 0.5 * i - 0.3;
      F.poz(kok, F.kosuPozu(0.7 + i, 1, 0.25), 1);
      s.add(kok);
      return kok;
    });
    // Another player's figure: the hero's rig in a costume, joined to the crowd as the online client does.
    const oyuncu = F.iskelet(F.KOSTUMLER[1].o);
    oyuncu.position.set(-0.5, 0, -1.7);
    oyuncu.rotation.y = -0.6;
    F.poz(oyuncu, F.kosuPozu(2.2, 1, 0.25), 1);
    s.add(oyuncu);
    K.kat(oyuncu);
    uyeler.push(oyuncu);
    const deriler = uyeler.map((k) => k.getObjectByName('deri'));
    const birlikte = () => {
      K.guncelle();
      s.add(K.mesh);
      return ciz([zem], kamera);
    };
    const ayri = () => {
      K.mesh.visible = false;
      for (const [i, d] of deriler.entries()) d.visible = !!uyeler[i].parent;
      const sonuc = ciz([zem], kamera);
      for (const d of deriler) d.visible = false;
      return sonuc;
    };
    const sonuc = { kendiCizmez: deriler.map((d) => d.visible) };
    const a = birlikte();
    const b = ayri();
    sonuc.hepsi = { figur: fark(bos.px, b.px, 8).farkli, ...fark(a.px, b.px), birlikte: a.sayi, ayri: b.sayi, bos: bos.sayi };

    // With a camera, only members that it or the sun's shadow box can see are drawn.
    const gunes = s.children.find((o) => o.isDirectionalLight);
    const bakan = z.kam.clone();
    bakan.aspect = 16 / 9;
    bakan.position.set(0, 1, 6);
    bakan.updateProjectionMatrix();
    const cizilen = () => (K.mesh.visible ? Math.min(K.mesh.geometry.drawRange.count, K.mesh.geometry.index.count) : 0);
    const tum = deriler.reduce((t, d) => t + d.geometry.index.count, 0);
    const ayiklama = {};
    bakan.lookAt(0, 1, 0);
    K.guncelle(bakan);
    ayiklama.onunde = cizilen();
    bakan.lookAt(0, 1, 12);
    K.guncelle(bakan);
    ayiklama.arkasinda = cizilen();
    K.guncelle(bakan, gunes);
    ayiklama.golgesiKutuda = cizilen();
    // One member 60 m off to the side: out of the view and out of the shadow box.
    bakan.lookAt(0, 1, 0);
    uyeler[0].position.x += 60;
    K.guncelle(bakan, gunes);
    ayiklama.biriUzakta = cizilen();
    ayiklama.uzaktakininki = deriler[0].geometry.index.count;
    // The others, drawn from the shortened index list, still look as their own skins.
    s.add(K.mesh);
    const kisa = ciz([zem], kamera);
    const kendi = ayri();
    uyeler[0].position.x -= 60;
    ayiklama.tum = tum;
    sonuc.ayiklama = { ...ayiklama, kalanlar: { figur: fark(bos.px, kendi.px, 8).farkli, ...fark(kisa.px, kendi.px) } };
    // The middle one leaves the scene: the crowd keeps its place in the mesh but draws nothing there.
    s.remove(uyeler[1]);
    F.figurSil(uyeler[1]);
    const c = birlikte();
    const d = ayri();
    sonuc.ikisi = { figur: fark(bos.px, d.px, 8).farkli, ...fark(c.px, d.px), onceki: fark(a.px, c.px, 8).farkli };
    for (const k of uyeler) {
      s.remove(k);
      F.figurSil(k);
    }
    K.guncelle();
    sonuc.sonra = { mesh: K.mesh, uye: K.uyeSayisi };
    return sonuc;
  }, KAMERALAR[0]);
  assert.deepEqual(r.kendiCizmez, [false, false, false, false], "a member's own skin is not drawn");
  const { hepsi, ikisi } = r;
  assert.ok(hepsi.figur > 20000, `only ${hepsi.figur} pixels of gang`);
  // The crowd's vertices take the member's bone matrix straight into the world; its own skin goes
  // through its root's matrix and back, so an edge pixel may fall the other way.
  assert.ok(hepsi.farkli <= 12, `together: ${hepsi.farkli} of ${hepsi.figur} pixels differ (max ${hepsi.enBuyuk})`);
  assert.deepEqual(
    [hepsi.birlikte.ana - hepsi.bos.ana, hepsi.birlikte.golge - hepsi.bos.golge, hepsi.ayri.ana - hepsi.bos.ana, hepsi.ayri.golge - hepsi.bos.golge],
    [1, 1, 4, 4],
  );
  const y = r.ayiklama;
  assert.deepEqual(
    [y.onunde, y.arkasinda, y.golgesiKutuda, y.biriUzakta],
    [y.tum, 0, y.tum, y.tum - y.uzaktakininki],
    'triangles drawn: all in view, none behind the camera, all in the shadow box, all but the one far away',
  );
  assert.ok(y.kalanlar.figur > 20000 && y.kalanlar.farkli <= 12, `the rest, drawn from the shortened list: ${JSON.stringify(y.kalanlar)}`);
  assert.ok(ikisi.onceki > 3000, 'the member who left is gone from the picture');
  assert.ok(ikisi.farkli <= 12, `after one left: ${ikisi.farkli} of ${ikisi.figur} pixels differ (max ${ikisi.enBuyuk})`);
  assert.deepEqual(r.sonra, { mesh: null, uye: 0 }, 'with the last member gone the crowd lets its mesh go');
  assert.deepEqual(sayfa.hatalar, []);
});

test('a skinned figure posed again is drawn in its new pose, its bone texture refilled in place', async () => {
  const r = await sayfa.evaluate((kamera) => {
    const { figur, ciz, fark, zemin } = window.__sahne;
    const gl = window.__zirpa.cizer.getContext();
    const say = { texImage2D: 0, texSubImage2D: 0, texParameteri: 0 };
    const asil = {};
    for (const ad of Object.keys(say)) {
      asil[ad] = gl[ad];
      gl[ad] = (...a) => (say[ad]++, asil[ad].apply(gl, a));
    }
    try {
      const g = { kostum: 1 };
      const a = figur(g, 'deri', 'kosu');
      ciz([a, zemin.clone()], kamera);
      // The reference: a new figure in the swinging pose, its bones uploaded whole.
      const b = figur(g, 'deri', 'salinma');
      const yeni = ciz([b, zemin.clone()], kamera);
      // The running figure takes the same pose, joint by joint, and is drawn again.
      const ay = [];
      a.traverse((o) => ay.push(o));
      let i = 0;
      b.traverse((o) => {
        const x = ay[i++];
        x.position.copy(o.position);
        x.quaternion.copy(o.quaternion);
        x.scale.copy(o.scale);
      });
      for (const k of Object.keys(say)) say[k] = 0;
      const tekrar = ciz([a, zemin.clone()], kamera);
      const yukleme = { ...say };
      window.__zirpa.figur.figurSil(a);
      window.__zirpa.figur.figurSil(b);
      return { ...fark(yeni.px, tekrar.px, 0), ayni: ay.length === i, yukleme };
    } finally {
      for (const ad of Object.keys(say)) gl[ad] = asil[ad];
    }
  }, KAMERALAR[0]);
  assert.ok(r.ayni, 'both figures have the same joints');
  assert.equal(r.farkli, 0, `the figure posed again differs from a new one in that pose (max ${r.enBuyuk})`);
  assert.deepEqual(r.yukleme, { texImage2D: 0, texSubImage2D: 1, texParameteri: 0 });
});

test('a moving camera and a toppled figure never cull the figure while it is in view', async () => {
  const r = await sayfa.evaluate(() => {
    const { figur, ciz } = window.__sahne;
    const sonuc = [];
    // Laid flat by its root like a cocoon, and a long way from its rest sphere's centre.
    const kok = figur({ o: { kostum: 0x3a2a2e, ikinci: 0x22252c, el: 0xc9946e, bot: 0x1d1d1d } }, 'deri', 'salinma');
    kok.rotation.set(-Math.PI / 2 + 0.05, 0.3, 0);
    kok.position.set(0, 0.45, 0);
    // Looking at the feet, the head and from far off: the figure is drawn each time.
    for (const [yer, bak] of [
      [[0.5, 0.6, 1.2], [0, 0.45, 0.6]],
      [[0.2, 0.8, -2.6], [0, 0.45, -1.8]],
      [[30, 20, 40], [0, 0.45, 0]],
    ]) sonuc.push(ciz([kok], yer, bak).sayi);
    window.__zirpa.figur.figurSil(kok);
    return sonuc;
  });
  for (const s of r) assert.ok(s.ana >= 1 && s.golge >= 1, JSON.stringify(r));
});

test('in the game at the start point the hero costs at most 12 calls per pass, and first person hides him', async () => {
  await sayfa.click('#basla');
  let t = await kareler(sayfa, 0, 10, 33);
  const olc = () =>
    sayfa.evaluate(() => {
      const z = window.__zirpa;
      const say = window.__sahne.say;
      say.ana = 0;
      say.golge = 0;
      z.cizer.render(z.sahne, z.kam);
      return { ...say };
    });
  const ile = await olc();
  await sayfa.evaluate(() => (window.__zirpa.K.model.visible = false));
  const olmadan = await olc();
  await sayfa.evaluate(() => (window.__zirpa.K.model.visible = true));
  const ana = ile.ana - olmadan.ana;
  const golge = ile.golge - olmadan.golge;
  assert.ok(ana >= 1 && ana <= 12, `hero main pass: ${ana} calls`);
  assert.ok(golge >= 1 && golge <= 12, `hero shadow pass: ${golge} calls`);

  // First person hides the figure through the camera's own step: drawing then costs what it
  // costs with the figure taken out of the scene.
  await sayfa.keyboard.press('v');
  t = await kareler(sayfa, t, 5, 33);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.birinciKisi), true);
  const gizli = await olc();
  const disarida = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    z.sahne.remove(z.K.model);
    return true;
  }).then(olc);
  await sayfa.evaluate(() => window.__zirpa.sahne.add(window.__zirpa.K.model));
  assert.deepEqual(gizli, disarida);
  assert.deepEqual(sayfa.hatalar, []);
});
