// The page side of the benchmark: one init script (run before the page's own script) that counts
// WebGL draw calls, triangles and programs, stamps the start-up's phases, and gives the benchmark
// its tools in `window.__bench`: frames stepped by hand, snapshots, and the scripted play.
// Everything here is serialised into the page, so the function must be self-contained.

/* global window, document, performance, WebGLRenderingContext, WebGL2RenderingContext, HTMLCanvasElement, Response, MessageChannel */
export function benchSayfasi() {
  const simdi = () => performance.now();
  const B = (window.__bench = {
    cagri: 0,
    ucgen: 0,
    program: 0,
    ilkKare: 0,
    // Start-up phases (page clock, ms): first WebGL context, the seeded city's window, the first
    // frame asked for, and the first frame's start and end; programs linked before and in it.
    asama: {},
    // Time spent waiting on program links (the first query of a program waits for its link).
    baglantiBekle: 0,
    // When set, frames and renders are stamped into the browser's trace (console.timeStamp), whose
    // thread clock gives the main thread's CPU time apart from its waits on the GPU process.
    damga: false,
  });

  // ---------------------------------------------------------------- counting
  const ucgenSay = (mod, n, adet) => (mod === 4 ? (n / 3) * adet : mod === 5 || mod === 6 ? Math.max(0, n - 2) * adet : 0);
  for (const P of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
    const dA = P.drawArrays;
    const dE = P.drawElements;
    const cP = P.createProgram;
    const gPP = P.getProgramParameter;
    P.drawArrays = function (m, f, n) {
      B.cagri++;
      B.ucgen += ucgenSay(m, n, 1);
      return dA.apply(this, arguments);
    };
    P.drawElements = function (m, n) {
      B.cagri++;
      B.ucgen += ucgenSay(m, n, 1);
      return dE.apply(this, arguments);
    };
    P.createProgram = function () {
      B.program++;
      return cP.apply(this, arguments);
    };
    P.getProgramParameter = function () {
      const b = simdi();
      try {
        return gPP.apply(this, arguments);
      } finally {
        B.baglantiBekle += simdi() - b;
      }
    };
    if (P.drawArraysInstanced) {
      const dAI = P.drawArraysInstanced;
      const dEI = P.drawElementsInstanced;
      P.drawArraysInstanced = function (m, f, n, k) {
        B.cagri++;
        B.ucgen += ucgenSay(m, n, k);
        return dAI.apply(this, arguments);
      };
      P.drawElementsInstanced = function (m, n, t, off, k) {
        B.cagri++;
        B.ucgen += ucgenSay(m, n, k);
        return dEI.apply(this, arguments);
      };
    }
  }

  // ---------------------------------------------------------------- start-up phases
  const gc = HTMLCanvasElement.prototype.getContext;
  let ilkBaglam = null;
  HTMLCanvasElement.prototype.getContext = function (tur) {
    if (!B.asama.baglam && /webgl/.test(tur)) B.asama.baglam = simdi();
    const b = gc.apply(this, arguments);
    if (!ilkBaglam && /webgl/.test(tur)) ilkBaglam = b;
    return b;
  };
  let rastgele = Math.random;
  const asilRastgele = rastgele;
  Object.defineProperty(Math, 'random', {
    configurable: true,
    get: () => rastgele,
    set: (f) => {
      if (f === asilRastgele) {
        if (B.asama.tohum && !B.asama.tohumBitti) B.asama.tohumBitti = simdi();
      } else if (!B.asama.tohum) B.asama.tohum = simdi();
      rastgele = f;
    },
  });
  const raf = window.requestAnimationFrame;
  window.requestAnimationFrame = function (cb) {
    if (!B.asama.kareIstendi) {
      B.asama.kareIstendi = simdi();
      B.asama.programOnce = B.program;
    }
    return raf.call(window, (t) => {
      const b = simdi();
      const bekle = B.baglantiBekle;
      cb(t);
      if (!B.ilkKare) {
        B.ilkKare = simdi();
        // The frame's JavaScript is done; the graphics process may still be drawing it. One pixel
        // read back waits until it is drawn: the frame the player actually sees.
        if (ilkBaglam && !ilkBaglam.isContextLost()) {
          ilkBaglam.readPixels(0, 0, 1, 1, ilkBaglam.RGBA, ilkBaglam.UNSIGNED_BYTE, new Uint8Array(4));
        }
        B.asama.cizildi = simdi();
        B.asama.kareBasladi = b;
        B.asama.ilkKareProgram = B.program - B.asama.programOnce;
        B.asama.ilkKareBekle = B.baglantiBekle - bekle;
      }
    });
  };

  // ---------------------------------------------------------------- frames by hand
  // (with the harness's `elleKare`, which queues the page's frame callbacks in window.__kareler)
  B.t = 0;
  B.renderSure = 0;
  // Every program seen, by id, with what used it when it first showed up.
  B.programTarihi = {};
  B.programSayisi = undefined;
  let renderSarili = false;
  let cizimKapali = false;
  function renderSar() {
    if (renderSarili) return;
    renderSarili = true;
    const c = window.__zirpa.cizer;
    const asil = c.render;
    c.render = function () {
      if (cizimKapali) return undefined;
      const b = simdi();
      if (B.damga) console.timeStamp('zr0');
      try {
        return asil.apply(this, arguments);
      } finally {
        if (B.damga) console.timeStamp('zr1');
        B.renderSure += simdi() - b;
      }
    };
  }
  // finish() only flushes in Chromium; reading one pixel back waits until the GPU process is done.
  const piksel = new Uint8Array(4);
  const bitir = () => {
    const gl = window.__zirpa.cizer.getContext();
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, piksel);
  };

  /**
   * n frames `dt` s apart. `ciz` false leaves the render out (a function of the frame index decides
   * per frame). Each drawn frame waits for the GPU afterwards (untimed), so the next frame's
   * submission starts on an empty queue. Returns per-frame JS ms, render ms, draw calls, triangles.
   */
  B.kare = (n, { dt = 1 / 60, ciz = true, her = null } = {}) => {
    renderSar();
    // The benchmark measures the default look: frames stepped by hand on a busy machine must not
    // walk the quality ladder down (it would turn the shadows off).
    window.__zirpa.AYAR.kalite = 'yuksek';
    if (!B.t) B.t = simdi();
    const r = { js: [], render: [], cagri: [], ucgen: [] };
    for (let i = 0; i < n; i++) {
      if (her) her(i);
      const cizilsin = typeof ciz === 'function' ? ciz(i) : ciz;
      cizimKapali = !cizilsin;
      B.t = Math.max(B.t + dt * 1000, simdi());
      const c0 = B.cagri;
      const u0 = B.ucgen;
      const r0 = B.renderSure;
      const b = simdi();
      if (B.damga) console.timeStamp('zk0');
      for (const cb of window.__kareler.splice(0)) cb(B.t);
      if (B.damga) console.timeStamp('zk1');
      r.js.push(simdi() - b);
      r.render.push(B.renderSure - r0);
      r.cagri.push(B.cagri - c0);
      r.ucgen.push(B.ucgen - u0);
      if (cizilsin) bitir();
      const pl = window.__zirpa.cizer.info.programs;
      if (pl.length !== B.programSayisi) {
        if (B.programSayisi !== undefined) {
          const k = B.programKullanicilari();
          for (const p of pl) {
            if (!B.programTarihi[p.id]) B.programTarihi[p.id] = { ad: p.name, kullanicilar: k[p.id] || ['(no user in the scene)'] };
          }
        } else for (const p of pl) B.programTarihi[p.id] = { ad: p.name, kullanicilar: [] };
        B.programSayisi = pl.length;
      }
    }
    cizimKapali = false;
    return r;
  };

  // Every geometry the renderer has drawn and that was not disposed since, with what drew it first:
  // a kind whose count keeps growing is a leak.
  const CIZILEN = new Map();
  let geoIzleniyor = false;
  function geometriIzle() {
    if (geoIzleniyor) return;
    geoIzleniyor = true;
    const c = window.__zirpa.cizer;
    const asil = c.renderBufferDirect;
    c.renderBufferDirect = function (kam, s, geo, m, o) {
      if (geo && !CIZILEN.has(geo)) {
        const yol = [];
        for (let x = o; x && x.type !== 'Scene' && yol.length < 3; x = x.parent) yol.push(x.name || x.type);
        CIZILEN.set(geo, `${geo.type} of ${m ? m.type : '?'} on ${yol.join('<') || o.type}${o.parent ? '' : ' (out of the scene)'}`);
        geo.addEventListener('dispose', () => CIZILEN.delete(geo));
      }
      return asil.apply(this, arguments);
    };
  }
  /** Live drawn geometries by kind. */
  B.geometriler = () => {
    const r = {};
    for (const t of CIZILEN.values()) r[t] = (r[t] || 0) + 1;
    return r;
  };

  /** What lives now: programs, geometries and textures on the GPU, scene objects, live lists. */
  B.durum = () => {
    const z = window.__zirpa;
    const info = z.cizer.info;
    let nesne = 0;
    // Scene objects by kind (name or type, with their parent's), for what stays behind.
    const nesneTur = {};
    z.sahne.traverse((o) => {
      nesne++;
      const t = `${o.name || o.type}${o.parent && o.parent.type !== 'Scene' ? ` in ${o.parent.name || o.parent.type}` : ''}`;
      nesneTur[t] = (nesneTur[t] || 0) + 1;
    });
    return {
      nesneTur,
      programlar: info.programs.length,
      olusturulan: B.program,
      geometri: info.memory.geometries,
      doku: info.memory.textures,
      nesne,
      dusman: z.DUSMAN.length,
      mermi: z.MERMILER.length,
      ag: z.AGLAR.length,
      iz: z.IZLER.length,
      uzak: z.net.NET.digerleri.size,
      programAdlari: info.programs.map((p) => p.name),
      programlarListe: info.programs.map((p) => ({ id: p.id, ad: p.name })),
    };
  };

  /** Which objects use each live program (for finding what compiled late): id -> descriptions. */
  B.programKullanicilari = () => {
    const z = window.__zirpa;
    const r = {};
    const tarif = (o, m) => {
      const yol = [];
      for (let x = o; x && x !== z.sahne && yol.length < 4; x = x.parent) yol.push(x.name || x.type);
      const ozellik = ['map', 'vertexColors', 'transparent', 'alphaTest', 'side', 'flatShading', 'fog', 'depthWrite']
        .filter((k) => m[k])
        .map((k) => (m[k] === true ? k : k + '=' + (m[k].isTexture ? 'tex' : m[k])));
      return `${m.type}[${ozellik.join(' ')}] on ${o.type}${o.isSkinnedMesh ? ' skinned' : ''}${o.isInstancedMesh ? ' instanced' : ''} ${yol.join('<')}`;
    };
    z.sahne.traverse((o) => {
      if (!o.material) return;
      for (const m of Array.isArray(o.material) ? o.material : [o.material]) {
        const ozel = z.cizer.properties.get(m);
        if (!ozel.programs) continue;
        for (const pr of ozel.programs.values()) {
          const l = (r[pr.id] = r[pr.id] || []);
          const t = tarif(o, m);
          if (l.length < 3 && !l.includes(t)) l.push(t);
        }
      }
    });
    return r;
  };

  // ---------------------------------------------------------------- a stand-in game server
  // Answers the online calls in the page: a few other players join, swing around the hero, send
  // quick messages and shockwaves, and leave again. `B.sunucu.oyuncular` is the list the state
  // reply carries.
  B.sunucu = { oyuncular: [], istek: 0 };
  const ADRES = 'http://127.0.0.1:9';
  const asilFetch = window.fetch;
  window.fetch = function (adres, secenek) {
    const a = String(adres);
    if (!a.startsWith(ADRES)) return asilFetch.apply(this, arguments);
    B.sunucu.istek++;
    const yol = a.slice(a.lastIndexOf('/') + 1);
    let veri = {};
    if (yol === 'katil') veri = { id: 'ben', gizli: 'g', davet: null };
    else if (yol === 'durum') veri = { n: B.sunucu.oyuncular.length + 1, o: B.sunucu.oyuncular };
    return Promise.resolve(new Response(JSON.stringify(veri), { status: 200 }));
  };
  B.sunucuAdresi = ADRES;

  // ---------------------------------------------------------------- scripted play
  // One cycle of 60 s of game time, repeated: swing down a street; a fight on a roof (webs,
  // strikes, pulls, shockwaves, bullets, a faint every other cycle); a room, then a robbery
  // inside one; a mission started while other players join, swing, talk and leave.
  const tus = (tur, key) => window.dispatchEvent(new KeyboardEvent(tur, { key, code: 'Key' + key.toUpperCase() }));
  /**
   * The swinging player (as in bench-move): keep to the street's middle (x near x0) with W held,
   * press the rope, let go on the upswing, press again a third of a second later, jump off a wall.
   * `S` keeps { basili, bekle, ipte, serit } between frames.
   */
  function sallanmaAdimi(S, x0, dt) {
    const z = window.__zirpa;
    const K = z.K;
    const serit = K.p.x < x0 - 2 ? 'd' : K.p.x > x0 + 2 ? 'a' : null;
    if (serit !== S.serit) {
      if (S.serit) tus('keyup', S.serit);
      if (serit) tus('keydown', serit);
      S.serit = serit;
    }
    S.ipte = K.ip ? S.ipte + dt : 0;
    S.bekle += dt;
    if (K.duvar) z.zipla();
    else if (!S.basili && S.bekle > 0.33) {
      z.ipBasili = true;
      S.basili = true;
      S.bekle = 0;
    } else if (S.basili && ((K.ip && S.ipte > 0.5 && K.v.y > 4) || (!K.ip && S.bekle > 0.6))) {
      z.ipBirak();
      S.basili = false;
      S.bekle = 0;
    }
  }

  /**
   * n frames of swinging down the street from where the hero stands; only frames on the rope after
   * the first two seconds are drawn and returned (draw calls, triangles, JS).
   */
  B.sallan = (n) => {
    const z = window.__zirpa;
    const S = { basili: false, bekle: 0, ipte: 0, serit: null };
    const x0 = z.K.p.x;
    tus('keydown', 'w');
    const r = B.kare(n, { her: () => sallanmaAdimi(S, x0, 1 / 60), ciz: (i) => i >= 120 && !!z.K.ip });
    tus('keyup', 'w');
    if (S.serit) tus('keyup', S.serit);
    if (S.basili) z.ipBirak();
    const sec = (l) => l.filter((_, i) => i >= 120 && r.cagri[i] > 0);
    return { cagri: sec(r.cagri), ucgen: sec(r.ucgen), js: sec(r.js) };
  };

  const O = (B.oyun = {
    zaman: 0,
    dongu: 0,
    sayac: { ag: 0, vurus: 0, cekis: 0, sok: 0, oda: 0, soygun: 0, gorev: 0, uzak: 0, bayilma: 0, mesaj: 0 },
    basili: false,
    bekle: 0,
    ipte: 0,
    serit: null,
    evre: null,
    cati: null,
    hata: null,
  });
  let kurulu = false;
  let sokak = null;
  let catilar = [];
  let kapilar = [];

  function kur() {
    const z = window.__zirpa;
    kurulu = true;
    sokak = z.K.p.clone();
    const ustunde = (a, b) => Math.abs(a.x - b.x) < b.w / 2 && Math.abs(a.z - b.z) < b.d / 2;
    catilar = z.BINALAR.filter(
      (b) =>
        !b.kule &&
        b.h > 12 &&
        b.h < 80 &&
        b.w > 28 &&
        b.d > 28 &&
        Math.hypot(b.x - sokak.x, b.z - sokak.z) < 500 &&
        !z.BINALAR.some((o) => o !== b && o.h >= b.h && ustunde(b, o)),
    ).slice(0, 6);
    const turler = new Set();
    kapilar = z.BINALAR.filter((b) => b.kapi && z.ICTURLER[b.tur] && !turler.has(b.tur) && turler.add(b.tur));
    z.net.sunucuAyarla(ADRES);
  }

  function evreDegisti(yeni) {
    const z = window.__zirpa;
    const K = z.K;
    const eski = O.evre;
    O.evre = yeni;
    if (O.serit) tus('keyup', O.serit);
    O.serit = null;
    if (O.basili) z.ipBirak();
    O.basili = false;
    if (eski === 'oda' || eski === 'soygun') z.iceridenCik();
    if (eski === 'dovus' || eski === 'soygun') z.dusmanTemizle();
    if (yeni === 'sallan') {
      K.p.copy(sokak);
      K.v.set(0, 0, 0);
      z.kamera(Math.PI, 0.2);
      tus('keydown', 'w');
    } else if (yeni === 'dovus') {
      const b = catilar[O.dongu % catilar.length];
      O.cati = b;
      K.p.set(b.x, b.h + 0.1, b.z - b.d / 2 + 3);
      K.v.set(0, 0, 0);
      K.ip = null;
      K.duvar = null;
      K.can = 100;
      z.kamera(Math.PI, 0.2);
      const uyeler = z.catiyaHaydut(b, 10, 'serbest');
      uyeler.forEach((d, i) => d.p.set(b.x + ((i % 5) - 2) * 2.5, b.h, b.z - b.d / 2 + 8 + Math.floor(i / 5) * 3));
    } else if (yeni === 'oda') {
      odaGir(0);
    } else if (yeni === 'soygun') {
      z.soygunBaslat(true);
      if (z.SOYGUN) {
        z.iceGir(z.SOYGUN.b);
        O.sayac.soygun++;
      }
    } else if (yeni === 'gorev') {
      K.p.copy(sokak);
      K.v.set(0, 0, 0);
      K.can = 100;
      z.gorevBasla((O.dongu * GOREV_TUR) % z.GOREVLER.length);
      O.sayac.gorev++;
      O.gorevSira = 1;
      const k = z.figur.KOSTUMLER.length;
      B.sunucu.oyuncular = [0, 1, 2].map((i) => ({
        id: 'u' + O.dongu + '-' + i,
        ad: 'Oyuncu ' + i,
        kod: 'K' + i,
        k: (O.dongu + i) % k,
        p: [sokak.x + 6 * i, sokak.y + 2, sokak.z + 10],
        y: 0,
        h: 's',
        ip: null,
        e: 0,
        pu: 0,
        m: 0,
        mc: 0,
      }));
      O.sayac.uzak += 3;
    }
  }

  // Every kind of room and every mission comes within the first five cycles, then again in turn:
  // memory read after five minutes has met all of them, so the end held against it tells a leak
  // from a first visit.
  const ODA_TUR = 5; // rooms a cycle, 1.2 s each
  // The last mission of a cycle is still running when memory is read at its end. With three a cycle,
  // the nine come in turn every three cycles, so the readings after 2, 5 and 20 minutes find the same
  // mission running, and compare like with like.
  const GOREV_TUR = 3; // missions a cycle, 5 s apart
  function odaGir(i) {
    const z = window.__zirpa;
    if (i > 0) z.iceridenCik();
    O.oda = i;
    O.etkilesti = false;
    z.iceGir(kapilar[(O.dongu * ODA_TUR + i) % kapilar.length]);
    O.sayac.oda++;
  }

  const EVRELER = [
    [0, 'sallan'],
    [12, 'dovus'],
    [30, 'oda'],
    [36, 'soygun'],
    [44, 'gorev'],
  ];

  function adim(dt) {
    const z = window.__zirpa;
    const K = z.K;
    const t = O.zaman % 60;
    let evre = EVRELER[0][1];
    for (const [bas, ad] of EVRELER) if (t >= bas) evre = ad;
    if (evre !== O.evre) evreDegisti(evre);
    if (evre !== 'sallan') O.bekle += dt;

    if (evre === 'sallan') {
      sallanmaAdimi(O, sokak.x, dt);
    } else if (evre === 'dovus' || evre === 'soygun') {
      // Face the nearest member that is up; web it, strike it, pull it, now and then the shockwave.
      let en = null;
      let enU = Infinity;
      for (const d of z.DUSMAN) {
        if (d.durum === 'yerde' || d.agli || d.can <= 0 || d.sil) continue;
        const u = d.p.distanceTo(K.p);
        if (u < enU) {
          enU = u;
          en = d;
        }
      }
      // A faint every other cycle; otherwise the hero is kept standing.
      if (evre === 'dovus' && O.dongu % 2 === 1 && t > 26 && !O.bayildi) {
        O.bayildi = true;
        O.sayac.bayilma++;
        z.hasar(1e6);
      } else if (K.can < 40) K.can = 100;
      if (en && O.bekle > 0.4) {
        O.bekle = 0;
        z.kamera(Math.atan2(en.p.x - K.p.x, en.p.z - K.p.z) + Math.PI, 0.05);
        const i = Math.floor(O.zaman / 0.4) % 6;
        if (enU < 2.6) {
          z.vur();
          O.sayac.vurus++;
        } else if (i === 0) {
          z.ipCek();
          O.sayac.cekis++;
        } else if (i === 3 || i === 4) {
          z.agAt();
          O.sayac.ag++;
        } else {
          // Walk toward it.
          K.p.x += ((en.p.x - K.p.x) / enU) * 0.8;
          K.p.z += ((en.p.z - K.p.z) / enU) * 0.8;
        }
        if (Math.floor(O.zaman) % 6 === 0 && i === 1) {
          z.GUC = 100;
          z.sokDalgasi();
          O.sayac.sok++;
        }
      }
    } else if (evre === 'oda') {
      const i = Math.min(ODA_TUR - 1, Math.floor((t - 30) / 1.2));
      if (i !== O.oda) odaGir(i);
      else if (!O.etkilesti && t - 30 - i * 1.2 > 0.6) {
        O.etkilesti = true;
        z.etkiles();
      }
    } else if (evre === 'gorev') {
      // The others swing around the street, talk and send shockwaves; they leave before the cycle ends.
      const g = t - 44;
      if (g > 14) B.sunucu.oyuncular = [];
      if (O.gorevSira < GOREV_TUR && g > O.gorevSira * 5) {
        z.gorevBasla((O.dongu * GOREV_TUR + O.gorevSira) % z.GOREVLER.length);
        O.gorevSira++;
        O.sayac.gorev++;
      }
      for (const [i, o] of B.sunucu.oyuncular.entries()) {
        const a = g * 0.8 + i * 2;
        o.p = [sokak.x + Math.sin(a) * 30, 8 + 6 * Math.sin(a * 2), sokak.z + Math.cos(a) * 30];
        o.y = a;
        o.h = i === 0 ? 'i' : i === 1 ? 'k' : 'h';
        o.ip = i === 0 ? [sokak.x, 60, sokak.z] : null;
        if (Math.floor(g) % 4 === i && o.mc !== Math.floor(g)) {
          o.mc = Math.floor(g);
          o.m = 1 + (o.mc % 4);
          O.sayac.mesaj++;
        }
        if (i === 2 && Math.floor(g) % 5 === 0) o.e = Math.floor(g);
      }
      if (K.can < 40) K.can = 100;
    }
    if (K.can <= 0 && evre !== 'dovus') K.can = 100;
  }

  /** Materials and object kinds seen so far: a frame that brings a new one is drawn. */
  const gorulen = new Set();
  function yeniVarMi() {
    let yeni = false;
    window.__zirpa.sahne.traverseVisible((o) => {
      if (!o.material) return;
      const l = Array.isArray(o.material) ? o.material : [o.material];
      for (const m of l) {
        const k = m.uuid + (o.isSkinnedMesh ? 's' : '') + (o.isInstancedMesh ? 'i' : '') + (o.castShadow ? 'g' : '');
        if (!gorulen.has(k)) {
          gorulen.add(k);
          yeni = true;
        }
      }
    });
    return yeni;
  }

  const kanal = new MessageChannel();
  const bekleyen = [];
  kanal.port1.onmessage = () => bekleyen.shift()();
  const nefes = () => new Promise((r) => {
    bekleyen.push(r);
    kanal.port2.postMessage(0);
  });

  /**
   * Plays `saniye` s of game time at `dt`, drawing every `cizHer`-th frame and every frame that
   * brings a new material; lets the page's own tasks (the online replies) run every few frames.
   */
  B.oyna = async (saniye, { dt = 1 / 30, cizHer = 8 } = {}) => {
    if (!kurulu) kur();
    geometriIzle();
    const son = O.zaman + saniye;
    let i = 0;
    try {
      while (O.zaman < son) {
        adim(dt);
        const ciz = i % cizHer === 0 || yeniVarMi();
        B.kare(1, { dt, ciz });
        O.zaman += dt;
        if (Math.floor(O.zaman / 60) !== O.dongu) {
          O.dongu = Math.floor(O.zaman / 60);
          O.bayildi = false;
        }
        if (++i % 4 === 0) await nefes();
      }
    } catch (e) {
      O.hata = String(e && e.stack ? e.stack : e);
      throw e;
    }
    return O.sayac;
  };
}
