// The page shell in Chromium: sky, frame step clamp, quality ladder, pause and the lost context.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc, kareler, webglVar, gorunurluk } from './tarayici.js';

let tarayici;
before(async () => {
  tarayici = await tarayiciAc();
});
after(async () => {
  await tarayici.close();
});

async function basla(sayfa) {
  await sayfa.click('#basla');
  // Polled on a timer: most pages here hold their frames.
  await sayfa.waitForFunction(() => window.__zirpa.basladi, null, { polling: 20 });
}

/** A few frames 33 ms apart from the page's clock, for a page whose frames the test holds. */
async function birkacKare(sayfa, n = 3) {
  await kareler(sayfa, await sayfa.evaluate(() => performance.now()), n, 33);
}

/** Hundreds of stepped frames only test timing: skip drawing the city in software WebGL. */
async function cizimsiz(sayfa) {
  await sayfa.evaluate(() => {
    window.__zirpa.sahne.visible = false;
  });
}

test('loads with a real WebGL context and no console errors', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  assert.match(await webglVar(sayfa), /SwiftShader|ANGLE/);
  // The first frames, the scene's upload on the second among them, draw without an error.
  await birkacKare(sayfa);
  assert.deepEqual(sayfa.hatalar, []);
  assert.equal(await sayfa.title(), 'Zirpa 1.5.3');
  await sayfa.context().close();
});

test('the sky is deep blue overhead, orange at the horizon band and pale gold below', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  const renkler = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const gl = z.cizer.getContext();
    const oku = (pitch, x, y, zz) => {
      z.kam.position.set(x, y, zz);
      z.kam.rotation.set(pitch, 0.7, 0, 'YXZ');
      z.kam.updateMatrixWorld();
      z.gokKure.position.copy(z.kam.position);
      z.cizer.render(z.sahne, z.kam);
      const p = new Uint8Array(4);
      gl.readPixels(gl.drawingBufferWidth >> 1, gl.drawingBufferHeight >> 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, p);
      return Array.from(p.slice(0, 3));
    };
    const ufuk = Math.asin(0.08);
    return {
      ust: oku(Math.PI / 2 - 0.01, 0, 420, 0),
      orta: oku(ufuk, 0, 420, 0),
      alt: oku(-0.08, 0, 420, 0),
      // Far from the origin the dome follows the camera and keeps its gradient.
      uzakUst: oku(Math.PI / 2 - 0.01, 2600, 420, -2600),
      uzakOrta: oku(ufuk, 2600, 420, -2600),
    };
  });
  const yakin = (gercek, beklenen, ad) => {
    const b = [(beklenen >> 16) & 255, (beklenen >> 8) & 255, beklenen & 255];
    for (let i = 0; i < 3; i++) assert.ok(Math.abs(gercek[i] - b[i]) <= 3, `${ad}: ${gercek} vs ${b}`);
  };
  yakin(renkler.ust, 0x2b3d6b, 'overhead');
  yakin(renkler.orta, 0xf08a5d, 'horizon band');
  yakin(renkler.alt, 0xffd29a, 'below the horizon');
  yakin(renkler.uzakUst, 0x2b3d6b, 'overhead far away');
  yakin(renkler.uzakOrta, 0xf08a5d, 'horizon far away');
  await sayfa.context().close();
});

describe('the programs compiled before the first frame', () => {
  let sayfa;
  before(async () => {
    sayfa = await sayfaAc(tarayici, { elleKare: true });
    const t0 = await sayfa.evaluate(() => performance.now());
    await kareler(sayfa, t0, 2, 16);
    // Each program's id, name and its shaders' sources, read back from the context.
    await sayfa.evaluate(() => {
      window.__programKaynaklari = () => {
        const z = window.__zirpa;
        const gl = z.cizer.getContext();
        return z.cizer.info.programs.map((p) => ({
          ad: `${p.id} ${p.name}`,
          kaynak: gl.getAttachedShaders(p.program).map((s) => gl.getShaderSource(s)).join('\n'),
        }));
      };
    });
  });
  after(async () => {
    await sayfa.context().close();
  });

  test('are all different: no stand-in compiles a twin', async () => {
    const r = await sayfa.evaluate(() => {
      const kaynaklar = new Map();
      for (const { ad, kaynak } of window.__programKaynaklari()) kaynaklar.set(kaynak, [...(kaynaklar.get(kaynak) || []), ad]);
      return { sayi: kaynaklar.size, ikizler: [...kaynaklar.values()].filter((l) => l.length > 1) };
    });
    assert.ok(r.sayi > 15, `${r.sayi} programs`);
    assert.deepEqual(r.ikizler, [], 'programs with the very same shaders');
  });

  test("include the sun's shadow edge reading nine texels, giving exactly the 17-tap filter's values", async () => {
    const r = await sayfa.evaluate(() => {
      const z = window.__zirpa;
      const gl = z.cizer.getContext();
      // Every program that shades with the sun's shadow uses the nine-texel form.
      const golgeli = [];
      for (const { kaynak } of window.__programKaynaklari()) {
        if (/getShadow\(\s*directionalShadowMap/.test(kaynak)) golgeli.push(/#version 300 es/.test(kaynak) && /dokuzTekselGolge\(/.test(kaynak));
      }
      // Two shadow maps, each read through both filters by a full-screen triangle of our own: the
      // game's, and one of noise (every texel a random depth, so edges everywhere). Centres go
      // across the whole map, its edges included; depths lie near each centre texel's own.
      const Mesh = z.gokKure.constructor;
      const ShaderMaterial = z.gokKure.material.constructor;
      const Attr = z.gokKure.geometry.attributes.position.constructor;
      const BufferGeometry = Object.getPrototypeOf(z.gokKure.geometry.constructor.prototype).constructor;
      const ucgen = new BufferGeometry();
      ucgen.setAttribute('position', new Attr([-1, -1, 0, 3, -1, 0, -1, 3, 0], 3));
      const w = gl.drawingBufferWidth;
      const h = gl.drawingBufferHeight;
      const HASH = 'float hash( vec2 p, float k ) { return fract( sin( dot( p, vec2( 12.9898, 78.233 ) ) + k ) * 43758.5453 ); }';
      const ciz = (fragmentShader, uniforms, hedef) => {
        const m = new ShaderMaterial({ uniforms, vertexShader: 'void main() { gl_Position = vec4( position.xy, 0.0, 1.0 ); }', fragmentShader });
        const mesh = new Mesh(ucgen, m);
        mesh.frustumCulled = false;
        const s = new z.sahne.constructor();
        s.add(mesh);
        z.cizer.setRenderTarget(hedef);
        z.cizer.render(s, z.kam);
        m.dispose();
      };
      const gunes = z.sahne.children.find((o) => o.isDirectionalLight);
      const RT = gunes.shadow.map.constructor;
      const gurultu = new RT(1024, 1024, { minFilter: 1003, magFilter: 1003, format: 1023 });
      ciz(`${HASH}\nvoid main() { vec2 p = gl_FragCoord.xy; gl_FragColor = vec4( hash( p, 0.0 ), hash( p, 1.0 ), hash( p, 2.0 ), hash( p, 3.0 ) ); }`, {}, gurultu);
      z.cizer.setRenderTarget(null);
      const oku = (harita, eski, oynama) => {
        ciz(
          `
            #define USE_SHADOWMAP
            #define SHADOWMAP_TYPE_PCF
            ${eski ? '#define GOLGE_17_DOKUNUS' : ''}
            #include <packing>
            #include <shadowmap_pars_fragment>
            uniform sampler2D harita;
            uniform vec2 boyut;
            uniform vec2 tuval;
            ${HASH}
            void main() {
              vec2 uv = clamp( ( gl_FragCoord.xy - 0.5 ) / ( tuval - 1.0 ) * 1.02 - 0.01, 0.0, 1.0 );
              ivec2 t = clamp( ivec2( floor( uv * boyut ) ), ivec2( 0 ), ivec2( boyut ) - 1 );
              float d = unpackRGBAToDepth( texelFetch( harita, t, 0 ) );
              float s = getShadow( harita, boyut, 0.0, 1.0, vec4( uv, d + ${oynama.toFixed(3)} * ( hash( gl_FragCoord.xy, 5.0 ) - 0.5 ), 1.0 ) );
              gl_FragColor = vec4( s * 17.0 / 255.0, 0.0, 0.0, 1.0 );
            }`,
          { harita: { value: harita }, boyut: { value: { x: 1024, y: 1024 } }, tuval: { value: { x: w, y: h } } },
          null,
        );
        const p = new Uint8Array(w * h * 4);
        gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, p);
        return p;
      };
      const haritalar = [];
      for (const [ad, harita, oynama] of [
        ['game', gunes.shadow.map.texture, 0.004],
        ['noise', gurultu.texture, 0.5],
      ]) {
        const yeni = oku(harita, false, oynama);
        const eski = oku(harita, true, oynama);
        let fark = 0;
        let ara = 0;
        let enBuyuk = 0;
        for (let i = 0; i < yeni.length; i += 4) {
          if (yeni[i] !== eski[i]) fark++;
          if (eski[i] > 0 && eski[i] < 17) ara++;
          enBuyuk = Math.max(enBuyuk, eski[i]);
        }
        haritalar.push({ ad, fark, ara, enBuyuk });
      }
      gurultu.dispose();
      return { golgeli, haritalar, piksel: w * h };
    });
    assert.ok(r.golgeli.length > 0 && r.golgeli.every(Boolean), `shadowed programs: ${r.golgeli}`);
    for (const h of r.haritalar) {
      assert.equal(h.enBuyuk, 17, `${h.ad}: the picture holds the 17 taps as whole steps`);
      assert.ok(h.ara > 0, `${h.ad}: some pixels lie on a shadow edge`);
      assert.equal(h.fark, 0, `${h.ad} map: ${h.fark} of ${r.piksel} pixels differ`);
    }
    const gurultu = r.haritalar.find((h) => h.ad === 'noise');
    assert.ok(gurultu.ara > r.piksel / 2, `${gurultu.ara} of ${r.piksel} pixels on an edge of the noise map`);
  });
});

test('a frame that comes a second late advances the game by 33 ms', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  await cizimsiz(sayfa);
  await basla(sayfa);
  let t = await sayfa.evaluate(() => performance.now());
  t = await kareler(sayfa, t, 3, 16);
  // Power comes back at 2.5 a second: a step of one whole second would bring 2.5.
  await sayfa.evaluate(() => {
    window.__zirpa.GUC = 0;
  });
  await kareler(sayfa, t, 1, 1000);
  const guc = await sayfa.evaluate(() => window.__zirpa.GUC);
  assert.ok(Math.abs(guc - 2.5 * 0.033) < 1e-9, `power ${guc}`);
  await sayfa.context().close();
});

test('at 35 fps the ladder steps 2 → 1 → 0 and shadows stay on; below 32 fps they go off', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  await cizimsiz(sayfa);
  const durum = () => sayfa.evaluate(() => [window.__zirpa.kalite, window.__zirpa.golge, window.__zirpa.cizer.getPixelRatio()]);
  let t = await sayfa.evaluate(() => performance.now());
  // A frame long after the load closes whatever window the load left open, so the windows below
  // fall the same way however long the load took.
  t = await kareler(sayfa, t, 1, 5000);
  // Before the start the window is measured but nothing changes.
  t = await kareler(sayfa, t, 100, 1000 / 35);
  assert.deepEqual(await durum(), [2, true, 1]);
  await basla(sayfa);
  const pencere = async (fps) => {
    t = await kareler(sayfa, t, Math.ceil(2.5 * fps) + 1, 1000 / fps);
    return durum();
  };
  assert.deepEqual(await pencere(35), [1, true, 1]);
  assert.deepEqual(await pencere(35), [0, true, 0.8]);
  assert.deepEqual(await pencere(35), [0, true, 0.8], '35 fps never switches the shadows off');
  assert.deepEqual(await pencere(31), [0, false, 0.8]);
  assert.deepEqual(await pencere(60), [0, false, 0.8], 'nothing steps back up');
  await sayfa.context().close();
});

test('at one frame a second "Otomatik" steps once per 2.5 s of real time down to the lowest look, and never back', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  await cizimsiz(sayfa);
  const durum = () =>
    sayfa.evaluate(() => {
      const z = window.__zirpa;
      return [z.kalite, z.golge, z.cizer.getPixelRatio(), z.menzil];
    });
  // A frame long after the load closes whatever window the load left open.
  let t = await sayfa.evaluate(() => performance.now());
  t = await kareler(sayfa, t, 1, 5000);
  t = await kareler(sayfa, t, 10, 1000 / 35);
  await basla(sayfa);
  const bas = t;
  // One frame at a time, every state the ladder passes through with the real time it came at.
  const adimlar = [];
  let onceki = JSON.stringify(await durum());
  while (t - bas < 30000) {
    t = await kareler(sayfa, t, 1, 1000);
    const d = await durum();
    // (Rounded: frame times summed in floating point land a hair off the whole millisecond.)
    if (JSON.stringify(d) !== onceki) adimlar.push([Math.round(t - bas), d]);
    onceki = JSON.stringify(d);
  }
  assert.deepEqual(
    adimlar.map(([, d]) => d),
    [
      [1, true, 1, 1],
      [0, true, 0.8, 1],
      [0, false, 0.8, 1],
      // The lowest preset's pixel ratio and draw distances.
      [-1, false, 0.6, 0.5],
    ],
  );
  // A window lasts three frames of a second each: one step per window, the last after 12 s.
  assert.deepEqual(
    adimlar.map(([ms]) => ms),
    [3000, 6000, 9000, 12000],
  );
  // Fast frames bring nothing back.
  t = await kareler(sayfa, t, 200, 1000 / 60);
  assert.deepEqual(await durum(), [-1, false, 0.6, 0.5]);
  await sayfa.context().close();
});

test('at 25 fps the ladder steps on real-time windows but stops short of the lowest look', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  await cizimsiz(sayfa);
  let t = await sayfa.evaluate(() => performance.now());
  t = await kareler(sayfa, t, 1, 5000);
  await basla(sayfa);
  const durumlar = [];
  for (let i = 0; i < 5; i++) {
    // 63 frames at 40 ms: 2.52 s of real time, where clamped steps would count only 2.08 s.
    t = await kareler(sayfa, t, 63, 40);
    durumlar.push(await sayfa.evaluate(() => [window.__zirpa.kalite, window.__zirpa.golge, window.__zirpa.cizer.getPixelRatio()]));
  }
  assert.deepEqual(durumlar, [
    [1, true, 1],
    [0, true, 0.8],
    [0, false, 0.8],
    [0, false, 0.8],
    [0, false, 0.8],
  ]);
  await sayfa.context().close();
});

test('a minute with the page hidden is no slow frame for the ladder', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  await cizimsiz(sayfa);
  let t = await sayfa.evaluate(() => performance.now());
  t = await kareler(sayfa, t, 1, 5000);
  await basla(sayfa);
  t = await kareler(sayfa, t, 30, 1000 / 60);
  await gorunurluk(sayfa, true);
  await gorunurluk(sayfa, false);
  // The first frame after the return comes a minute after the last one, then the page runs at 60.
  t = await kareler(sayfa, t, 1, 60000);
  t = await kareler(sayfa, t, 300, 1000 / 60);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.kalite), 2);
  await sayfa.context().close();
});

test('shadows off through the ladder and every preset switch through the settings compile no program; off reads as no shadow', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  let t = await sayfa.evaluate(() => performance.now());
  t = await kareler(sayfa, t, 1, 5000);
  t = await kareler(sayfa, t, 2, 16);
  await basla(sayfa);
  t = await kareler(sayfa, t, 3, 16);
  const durum = () =>
    sayfa.evaluate(() => {
      const z = window.__zirpa;
      return { programlar: z.cizer.info.programs.length, kalite: z.kalite, golge: z.golge, oran: z.cizer.getPixelRatio(), menzil: z.menzil };
    });
  const bas = await durum();
  // The ladder all the way down, drawing every frame.
  const merdiven = [];
  for (let i = 0; i < 20 && (await durum()).kalite !== -1; i++) {
    t = await kareler(sayfa, t, 1, 1000);
    merdiven.push(await durum());
  }
  assert.equal(merdiven.at(-1).kalite, -1);
  assert.ok(merdiven.some((d) => !d.golge));
  // Every preset to every other, through the panel's own control: twelve switches.
  const sira = ['yuksek', 'orta', 'dusuk', 'yuksek', 'dusuk', 'otomatik', 'orta', 'yuksek', 'otomatik', 'dusuk', 'orta', 'otomatik'];
  const ayarlar = [];
  for (const k of sira) {
    await sayfa.evaluate((k) => {
      const secim = document.getElementById('ayar-kalite');
      secim.value = k;
      secim.dispatchEvent(new Event('change'));
    }, k);
    t = await kareler(sayfa, t, 2, 16);
    ayarlar.push([k, await durum()]);
  }
  for (const d of [...merdiven, ...ayarlar.map(([, d]) => d)]) assert.equal(d.programlar, bas.programlar, JSON.stringify(d));
  const bul = (k) => ayarlar.find(([a]) => a === k)[1];
  assert.deepEqual([bul('dusuk').golge, bul('dusuk').oran, bul('dusuk').menzil], [false, 0.6, 0.5]);
  assert.deepEqual([bul('orta').golge, bul('orta').oran, bul('yuksek').golge, bul('otomatik').kalite], [true, 0.8, true, 2]);

  // On the lowest preset: the picture with the shadow off, with the shadow pass drawn, and with the
  // sun casting no shadow at all (which compiles new programs: last).
  await sayfa.evaluate(() => {
    const secim = document.getElementById('ayar-kalite');
    secim.value = 'dusuk';
    secim.dispatchEvent(new Event('change'));
  });
  t = await kareler(sayfa, t, 2, 16);
  const r = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const gl = z.cizer.getContext();
    const resim = () => {
      z.cizer.render(z.sahne, z.kam);
      const p = new Uint8Array(gl.drawingBufferWidth * gl.drawingBufferHeight * 4);
      gl.readPixels(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight, gl.RGBA, gl.UNSIGNED_BYTE, p);
      return p;
    };
    const fark = (a, b) => {
      let n = 0;
      let enBuyuk = 0;
      for (let i = 0; i < a.length; i++) {
        const d = Math.abs(a[i] - b[i]);
        if (d > 2) n++;
        enBuyuk = Math.max(enBuyuk, d);
      }
      return { n, enBuyuk };
    };
    const gunes = z.sahne.children.find((o) => o.isDirectionalLight);
    const kapali = resim();
    z.cizer.shadowMap.autoUpdate = true;
    const golgeli = resim();
    z.cizer.shadowMap.autoUpdate = false;
    gunes.castShadow = false;
    const golgesiz = resim();
    return { golgeli: fark(kapali, golgeli), golgesiz: fark(kapali, golgesiz), piksel: kapali.length / 4 };
  });
  assert.ok(r.golgeli.n > r.piksel / 100, `shadows in view: ${JSON.stringify(r.golgeli)}`);
  assert.ok(r.golgesiz.enBuyuk <= 2, `the shadow off against no shadow: ${JSON.stringify(r.golgesiz)}`);
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});

test('on a slow renderer a frame starts only once the picture before is drawn, and a preset resizes the canvas between pictures', async () => {
  const sayfa = await sayfaAc(tarayici);
  await basla(sayfa);
  // Four times the pixels: software WebGL takes well over a twentieth of a second for each picture.
  // Each picture the loop draws notes whether the one before was done when its frame started.
  await sayfa.evaluate(() => {
    const z = window.__zirpa;
    z.AYAR.kalite = 'yuksek';
    z.cizer.setPixelRatio(2);
    const gl = z.cizer.getContext();
    const ciz = z.cizer.render.bind(z.cizer);
    let cit = null;
    window.__resimler = [];
    z.cizer.render = (...a) => {
      window.__resimler.push({ oncekiBitti: cit ? gl.getSyncParameter(cit, gl.SYNC_STATUS) === gl.SIGNALED : null, en: gl.drawingBufferWidth });
      if (cit) gl.deleteSync(cit);
      ciz(...a);
      cit = gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0);
    };
  });
  const resimler = (n) => sayfa.waitForFunction((n) => window.__resimler.length >= n && window.__resimler, n, { polling: 50 }).then((h) => h.jsonValue());
  // The first few frames teach the loop that frames are slow.
  const once = (await resimler(8)).slice(3);
  assert.ok(once.every((r) => r.oncekiBitti), JSON.stringify(once));
  // A preset chosen while a picture is being drawn resizes the canvas at the next frame, not at once.
  const [hemen, sira] = await sayfa.evaluate(() => {
    const secim = document.getElementById('ayar-kalite');
    secim.value = 'orta';
    secim.dispatchEvent(new Event('change'));
    return [window.__zirpa.cizer.getContext().drawingBufferWidth, window.__resimler.length];
  });
  assert.equal(hemen, 1600);
  const sonra = (await resimler(sira + 1))[sira];
  assert.deepEqual(sonra, { oncekiBitti: true, en: 640 });
  await sayfa.context().close();
});

test('a game opened on the stored lowest preset draws its first shadows on Yüksek without a new program', async () => {
  const sayfa = await sayfaAc(tarayici, {
    elleKare: true,
    hazirlik: () => localStorage.setItem('zirpa-ayarlar', JSON.stringify({ kalite: 'dusuk' })),
  });
  let t = await sayfa.evaluate(() => performance.now());
  t = await kareler(sayfa, t, 3, 16);
  await basla(sayfa);
  t = await kareler(sayfa, t, 2, 16);
  const durum = () => sayfa.evaluate(() => [window.__zirpa.golge, window.__zirpa.cizer.info.programs.length]);
  const [golge, n] = await durum();
  assert.equal(golge, false);
  await sayfa.evaluate(() => {
    const secim = document.getElementById('ayar-kalite');
    secim.value = 'yuksek';
    secim.dispatchEvent(new Event('change'));
  });
  t = await kareler(sayfa, t, 2, 16);
  assert.deepEqual(await durum(), [true, n]);
  await sayfa.context().close();
});

test('before the start a hidden page or lost focus neither pauses nor simulates', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  await gorunurluk(sayfa, true);
  await sayfa.evaluate(() => window.dispatchEvent(new Event('blur')));
  await gorunurluk(sayfa, false);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), false);
  assert.equal(await sayfa.isHidden('#durdu'), true);
  await sayfa.context().close();
});

test('after the start a hidden page pauses with the overlay and only a click resumes', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  await basla(sayfa);
  await gorunurluk(sayfa, true);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), true);
  await gorunurluk(sayfa, false);
  assert.equal(await sayfa.isVisible('#durdu'), true, 'showing the page again does not resume');
  await sayfa.keyboard.press('Escape');
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), true, 'no pause key');
  await sayfa.click('#durdu');
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), false);
  assert.equal(await sayfa.isHidden('#durdu'), true);
  // Losing focus pauses on a desktop.
  await sayfa.evaluate(() => window.dispatchEvent(new Event('blur')));
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), true);
  await sayfa.context().close();
});

test('on a touch device losing focus does not pause, hiding the page does', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true, dokun: true, boyut: { width: 390, height: 844 } });
  assert.equal(await sayfa.evaluate(() => document.body.classList.contains('dokunmatik')), true);
  await sayfa.tap('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi, null, { polling: 20 });
  await sayfa.evaluate(() => window.dispatchEvent(new Event('blur')));
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), false);
  await gorunurluk(sayfa, true);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), true);
  await sayfa.context().close();
});

test('a restored graphics context shows the banner only after the start', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  await birkacKare(sayfa);
  const kaybetGeriAl = () =>
    sayfa.evaluate(async () => {
      const ext = window.__zirpa.cizer.getContext().getExtension('WEBGL_lose_context');
      const tuval = document.getElementById('sahne');
      const geldi = new Promise((r) => tuval.addEventListener('webglcontextrestored', r, { once: true }));
      ext.loseContext();
      await new Promise((r) => setTimeout(r, 50));
      ext.restoreContext();
      await geldi;
      await new Promise((r) => setTimeout(r, 50));
      const b = document.getElementById('bildirim');
      return { goster: b.classList.contains('goster'), metin: b.textContent };
    });
  assert.equal((await kaybetGeriAl()).goster, false);
  await basla(sayfa);
  const sonra = await kaybetGeriAl();
  assert.equal(sonra.goster, true);
  assert.match(sonra.metin, /EKRAN KARTI YENİLENDİ/);
  assert.match(sonra.metin, /Görüntü geri yüklendi/);
  // The scene keeps drawing afterwards.
  const cizilen = () => sayfa.evaluate(() => window.__zirpa.cizer.info.render.frame);
  const once = await cizilen();
  await birkacKare(sayfa);
  assert.equal(await cizilen(), once + 3, 'three frames drawn after the restore');
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});
