// The city drawn in few calls looks as the city drawn piece by piece: merged street lines, lawns,
// park trees and billboards against the separate meshes, and the per-pass view tests against
// none, in views with shadows falling; and how many calls a frame takes at the start point.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc, webglVar } from './tarayici.js';

let tarayici;
let sayfa;

before(async () => {
  tarayici = await tarayiciAc();
  sayfa = await sayfaAc(tarayici, { elleKare: true });
  await webglVar(sayfa);
  await sayfa.evaluate(async () => {
    await document.fonts.ready;
    await new Promise((r) => setTimeout(r, 100));
    let t = performance.now();
    const kare = (n) => {
      for (let i = 0; i < n; i++) for (const cb of window.__kareler.splice(0)) cb((t += 33));
    };
    kare(3);
    document.getElementById('basla').click();
    kare(60);
    const z = window.__zirpa;
    const s = z.sehir;
    /** Renders from `v` (camera position, target, hero) and returns the pixels. */
    window.__goruntu = (v) => {
      z.K.p.set(...v.k);
      z.adimlar.kameraGuncelle(0.033);
      z.kam.position.set(...v.p);
      z.kam.lookAt(...v.h);
      z.kam.updateMatrixWorld();
      z.gokKure.position.copy(z.kam.position);
      s.parcaGorunurluk(1);
      z.cizer.render(z.sahne, z.kam);
      const gl = z.cizer.getContext();
      const p = new Uint8Array(gl.drawingBufferWidth * gl.drawingBufferHeight * 4);
      gl.readPixels(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight, gl.RGBA, gl.UNSIGNED_BYTE, p);
      return p;
    };
    /** The separate meshes back in place of the merged ones, or the other way round. */
    const ayri = () => [...s.CIZGILER, ...s.CIMLER, ...s.PARK_AGACLARI, ...s.REKLAMLAR.flatMap((r) => [r.yuz, r.arka, ...r.direkler])];
    const birlesik = z.sahne.children.filter((m) => m.userData.birlesik || m.userData.golgeParcasi);
    window.__ayriCiz = (evet) => {
      if (evet) {
        for (const m of birlesik) z.sahne.remove(m);
        z.sahne.add(...ayri());
      } else {
        for (const m of ayri()) z.sahne.remove(m);
        z.sahne.add(...birlesik);
      }
    };
    /** Pixels that differ by more than a rounding step in any channel (compared in the page: the
     * pictures themselves are too big to send out). */
    window.__farkli = (a, b) => {
      let n = 0;
      for (let i = 0; i < a.length; i += 4) {
        if (Math.abs(a[i] - b[i]) > 2 || Math.abs(a[i + 1] - b[i + 1]) > 2 || Math.abs(a[i + 2] - b[i + 2]) > 2) n++;
      }
      return n;
    };
    window.__baslangic = { k: z.K.p.toArray(), p: z.kam.position.toArray(), h: z.kam.position.clone().add(z.kam.getWorldDirection(z.kam.position.clone())).toArray() };
  });
});
after(async () => {
  await tarayici.close();
});

test('merged pieces and per-pass view tests draw the same picture as the separate pieces drawn whole', async () => {
  const r = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const s = z.sehir;
    const park = s.CIMLER[0].position;
    const reklam = s.REKLAMLAR[0].yuz.position;
    // The start view; a park with its trees' shadows; a billboard on its roof with its posts' shadows.
    const gorunumler = [
      window.__baslangic,
      { k: [park.x, 0, park.z], p: [park.x + 30, 25, park.z + 35], h: [park.x, 0, park.z] },
      { k: [reklam.x, reklam.y - 5.5, reklam.z - 10], p: [reklam.x + 8, reklam.y + 6, reklam.z + 22], h: [reklam.x, reklam.y - 2, reklam.z] },
    ];
    const farkli = window.__farkli;
    return gorunumler.map((v) => {
      const once = window.__goruntu(v);
      s.ayiklamaAyarla(false);
      const ayiklamasiz = window.__goruntu(v);
      window.__ayriCiz(true);
      const ayri = window.__goruntu(v);
      window.__ayriCiz(false);
      s.ayiklamaAyarla(true);
      return {
        toplam: once.length / 4,
        ayiklamasiz: farkli(once, ayiklamasiz),
        ayri: farkli(once, ayri),
        bos: farkli(once, new Uint8Array(once.length)),
      };
    });
  });
  r.forEach(({ toplam, ayiklamasiz, ayri, bos }, i) => {
    assert.ok(ayiklamasiz <= toplam * 0.001, `view ${i}: ${ayiklamasiz} px differ without the view tests`);
    assert.ok(ayri <= toplam * 0.002, `view ${i}: ${ayri} px differ from the separate meshes`);
    // Something is on screen beyond the sky: the views are not empty.
    assert.ok(bos > toplam * 0.5);
  });
});

test('what lies wholly behind the buildings near the camera is left out, and the picture stays the same', async (t) => {
  const r = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const s = z.sehir;
    const b = window.__baslangic;
    // The start view at street level, and 20 m above the hero looking the same way down the street.
    const [x, y, zz] = b.k;
    const yon = [b.h[0] - b.p[0], 0, b.h[2] - b.p[2]];
    const l = Math.hypot(yon[0], yon[2]);
    const gorunumler = [b, { k: b.k, p: [x, y + 20, zz], h: [x + (10 * yon[0]) / l, y + 17, zz + (10 * yon[2]) / l] }];
    /** Instanced members drawn by the main pass of one render, and the picture. */
    const say = (v) => {
      let n = 0;
      const asil = z.cizer.renderBufferDirect;
      z.cizer.renderBufferDirect = function (kam, sh, geo, m, o) {
        if (o.isInstancedMesh && !m.isMeshDepthMaterial) n += o.count;
        return asil.apply(this, arguments);
      };
      try {
        const p = window.__goruntu(v);
        return { n, p };
      } finally {
        z.cizer.renderBufferDirect = asil;
      }
    };
    const farkli = window.__farkli;
    return gorunumler.map((v) => {
      const ile = say(v);
      s.ortulmeAyarla(false);
      const siz = say(v);
      s.ortulmeAyarla(true);
      return { toplam: ile.p.length / 4, fark: farkli(ile.p, siz.p), ileUye: ile.n, sizUye: siz.n };
    });
  });
  r.forEach(({ toplam, fark, ileUye, sizUye }, i) => {
    t.diagnostic(`view ${i}: ${ileUye} of ${sizUye} members drawn, ${fark} px differ`);
    assert.ok(fark <= toplam * 0.001, `view ${i}: ${fark} px differ with members hidden behind buildings`);
    assert.ok(ileUye < sizUye * 0.8, `view ${i}: ${ileUye} members drawn against ${sizUye} without`);
  });
  assert.deepEqual(sayfa.hatalar, []);
});

test('a frame at the start point takes at most 150 draw calls with its shadow pass', async () => {
  const r = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const gl = z.cizer.getContext();
    const P = Object.getPrototypeOf(gl);
    let n = 0;
    const asil = {};
    for (const ad of ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced']) {
      asil[ad] = P[ad];
      P[ad] = function () {
        n++;
        return asil[ad].apply(this, arguments);
      };
    }
    window.__goruntu(window.__baslangic);
    const ana = z.cizer.info.render.calls;
    for (const ad of Object.keys(asil)) P[ad] = asil[ad];
    return { n, ana };
  });
  assert.ok(r.n <= 150, `${r.n} calls, ${r.ana} of them in the main pass`);
  assert.ok(r.n > r.ana, 'the shadow pass draws too');
  assert.deepEqual(sayfa.hatalar, []);
});

test('a view drawn again points no vertex attribute again: each chunk keeps its set-up between frames', async () => {
  const r = await sayfa.evaluate(() => {
    const gl = window.__zirpa.cizer.getContext();
    const P = Object.getPrototypeOf(gl);
    const say = { vertexAttribPointer: 0, drawElementsInstanced: 0 };
    const asil = {};
    for (const ad of Object.keys(say)) {
      asil[ad] = P[ad];
      P[ad] = function () {
        say[ad]++;
        return asil[ad].apply(this, arguments);
      };
    }
    // A view that leaves some members of its chunks out, then the start view, each twice: the
    // chunks swap their instance data between the passes and the frames.
    const yan = { ...window.__baslangic, h: window.__baslangic.h.map((v, i) => (i === 0 ? v + 0.6 : v)) };
    const sayimlar = [];
    for (const v of [yan, yan, window.__baslangic, window.__baslangic]) {
      for (const ad of Object.keys(say)) say[ad] = 0;
      window.__goruntu(v);
      sayimlar.push({ ...say });
    }
    for (const ad of Object.keys(asil)) P[ad] = asil[ad];
    return sayimlar;
  });
  for (const s of r) assert.ok(s.drawElementsInstanced > 20, JSON.stringify(r));
  // The second drawing of a view sets up nothing again.
  assert.equal(r[1].vertexAttribPointer, 0, JSON.stringify(r));
  assert.equal(r[3].vertexAttribPointer, 0, JSON.stringify(r));
  assert.deepEqual(sayfa.hatalar, []);
});

test('the whole city is on the graphics card after the second frame: a tour of its far corners uploads nothing', async () => {
  const r = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const s = z.sehir;
    const bellek = () => ({ ...z.cizer.info.memory, programlar: z.cizer.info.programs.length });
    // The upload put back what it showed: the chunks in range are the ones drawn, the others hidden.
    const { x, z: kz } = z.kam.position;
    const yanlis = z.PARCALAR.filter((p) => p.visible !== s.parcaGorunur(p, x, kz, false)).length;
    const once = bellek();
    for (const [px, pz] of [[-1200, -1200], [1200, -1200], [1200, 1200], [-1200, 1200]]) {
      window.__goruntu({ k: [px, 0, pz], p: [px, 60, pz], h: [px * 0.5, 0, pz * 0.5] });
      window.__goruntu({ k: [px, 0, pz], p: [px * 0.7, 60, pz * 0.7], h: [px, 0, pz] });
    }
    return { yanlis, once, sonra: bellek() };
  });
  assert.equal(r.yanlis, 0);
  assert.deepEqual(r.sonra, r.once);
  assert.deepEqual(sayfa.hatalar, []);
});

test('the sky drawn after the city gives the picture of the sky drawn under it', async () => {
  const r = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const kendi = z.gokKure.renderOrder;
    const gorunumler = [
      window.__baslangic,
      { k: [0, 0, 0], p: [0, 260, 320], h: [0, 40, 0] },
      { k: [0, 0, 0], p: [-300, 30, -300], h: [300, 120, 300] },
    ];
    return gorunumler.map((v) => {
      z.gokKure.renderOrder = -1000;
      const once = window.__goruntu(v);
      z.gokKure.renderOrder = kendi;
      const sonra = window.__goruntu(v);
      let fark = 0;
      for (let i = 0; i < once.length; i += 4) {
        if (Math.abs(once[i] - sonra[i]) + Math.abs(once[i + 1] - sonra[i + 1]) + Math.abs(once[i + 2] - sonra[i + 2]) > 6) fark++;
      }
      return { fark, toplam: once.length / 4, kendi };
    });
  });
  for (const [i, { fark, toplam, kendi }] of r.entries()) {
    assert.ok(kendi > 0, 'the sky is drawn after the opaque pieces');
    assert.ok(fark <= toplam * 0.001, `view ${i}: ${fark} px differ`);
  }
});
