// Inside the buildings, played in the real page: a door walked up to and entered with F, the
// room, the exit ring, the tower's elevator, the services, a robbery fought to its end, and a
// faint inside. One page for the whole file; the test owns the frames.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc, webglVar } from './tarayici.js';

let tarayici;
let sayfa;
// Shader programs after the first frames of play, before any room.
let ilkProgram;

before(async () => {
  tarayici = await tarayiciAc();
  sayfa = await sayfaAc(tarayici, { elleKare: true, boyut: { width: 320, height: 180 } });
  await webglVar(sayfa);
  await sayfa.click('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi);
  // Robberies come when the tests call them, not by the clock; frames stepped by hand on a busy
  // machine must not walk the quality ladder down (shadows off would rebuild every material).
  await sayfa.evaluate(() => {
    window.__t = performance.now();
    window.__zirpa.ic.soygunBekle = 1e9;
    window.__zirpa.AYAR.kalite = 'yuksek';
  });
  await oyna(2);
  ilkProgram = await sayfa.evaluate(() => window.__zirpa.cizer.info.programs.length);
});
after(async () => {
  await tarayici.close();
});

/** Runs n frames 33 ms apart; with `cizmeden` without drawing. */
function oyna(n, cizmeden = false) {
  return sayfa.evaluate(
    ({ n, cizmeden }) => {
      const z = window.__zirpa;
      const ciz = z.cizer.render;
      if (cizmeden) z.cizer.render = () => {};
      try {
        for (let i = 0; i < n; i++) {
          window.__t = Math.max(window.__t + 33, performance.now());
          for (const cb of window.__kareler.splice(0)) cb(window.__t);
        }
      } finally {
        z.cizer.render = ciz;
      }
    },
    { n, cizmeden },
  );
}

/** Frames until `kosul` (a page function) holds, at most n; returns whether it did. */
async function oynaKadar(kosul, n, arg) {
  for (let i = 0; i < n; i++) {
    if (await sayfa.evaluate(kosul, arg)) return true;
    await oyna(1);
  }
  return sayfa.evaluate(kosul, arg);
}

const durum = () =>
  sayfa.evaluate(() => {
    const z = window.__zirpa;
    const b = document.getElementById('bildirim');
    const ipucu = document.getElementById('kapi-ipucu');
    const tus = document.getElementById('t-gir');
    const sis = z.sahne.fog;
    return {
      ic: z.IC ? z.IC.b.ad : null,
      p: z.K.p.toArray(),
      yer: z.K.yer,
      ip: !!z.K.ip,
      baslik: b.firstChild ? b.firstChild.textContent : '',
      alt: b.querySelector('small') ? b.querySelector('small').textContent : '',
      ipucu: ipucu.hidden ? null : ipucu.textContent,
      tus: tus.hidden ? null : tus.textContent,
      sis: [sis.near, sis.far],
      isik: z.ic.icIsik.intensity,
      parcalar: z.PARCALAR.filter((p) => p.visible).length,
      oda: !!(z.IC && z.IC.grup.parent === z.sahne),
      soygun: z.SOYGUN ? { ad: z.SOYGUN.b.ad, sure: z.SOYGUN.sure, icerde: z.SOYGUN.icerde } : null,
      soyguncu: z.DUSMAN.filter((d) => d.grup === 'soygun').length,
      puan: z.PUAN,
      can: z.K.can,
    };
  });

/** Program cache keys of the renderer, to see that no material was rebuilt. */
const programlar = () => sayfa.evaluate(() => window.__zirpa.cizer.info.programs.map((p) => p.cacheKey));

/** Puts the hero standing in the street `u` m out from building i's door, looking at it. */
function kapiOnune(i, u) {
  return sayfa.evaluate(
    ({ i, u }) => {
      const z = window.__zirpa;
      const k = z.BINALAR[i].kapi;
      z.K.p.set(k.x + k.nx * u, 0, k.z + k.nz * u);
      z.K.v.set(0, 0, 0);
      z.K.yer = true;
      // The camera looks along -(sin yaw, cos yaw): toward the door.
      z.kamera(Math.atan2(k.nx, k.nz), 0.2);
    },
    { i, u },
  );
}

/** Puts the hero inside the room `dx`, `dz` m from the ring labelled `ad`. */
function halkaYanina(ad, dx = 0.6, dz = 0) {
  return sayfa.evaluate(
    ({ ad, dx, dz }) => {
      const z = window.__zirpa;
      const n = z.IC.N.find((o) => o.ad === ad);
      z.K.p.set(n.x + dx, 0, n.z + dz);
      z.K.v.set(0, 0, 0);
    },
    { ad, dx, dz },
  );
}

const binaIndeksi = (f) => sayfa.evaluate(`window.__zirpa.BINALAR.findIndex(${f})`);
const yakin = (a, b, pay = 0.05) => a.every((v, i) => Math.abs(v - b[i]) < pay);

test('walk up to the tower door, F goes in: the lobby, warm light, the city hidden, no rope; the exit ring puts him back at the door', async () => {
  const kule = await binaIndeksi('(b) => b.kule');
  const oncekiProgramlar = await programlar();
  await kapiOnune(kule, 9);
  let d = await durum();
  assert.equal(d.ipucu, null, 'no hint 9 m out');

  await sayfa.keyboard.down('w');
  assert.ok(await oynaKadar(() => !document.getElementById('kapi-ipucu').hidden, 60), 'the hint comes up walking in');
  await sayfa.keyboard.up('w');
  d = await durum();
  assert.equal(d.ipucu, 'F · Gir: Liman Kulesi');
  const kapi = await sayfa.evaluate((i) => window.__zirpa.BINALAR[i].kapi, kule);
  assert.ok(Math.hypot(d.p[0] - kapi.x, d.p[2] - kapi.z) < 3.4);

  await sayfa.keyboard.press('f');
  await oyna(10);
  d = await durum();
  assert.equal(d.ic, 'Liman Kulesi');
  assert.equal(d.baslik, 'LIMAN KULESI');
  assert.equal(d.alt, 'Asansörle tepeye çık');
  assert.deepEqual(d.sis, [400, 1200]);
  assert.equal(d.isik, 0.55);
  assert.equal(d.parcalar, 0, 'every city chunk hidden');
  assert.ok(d.oda);
  assert.ok(yakin(d.p, [50000, 0, 50000 + 14 - 4.5], 0.5), `standing by the entrance: ${d.p}`);
  const lobi = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    return { sivil: z.IC.sivil.length, W: z.IC.W, D: z.IC.D, halkalar: z.IC.N.map((n) => n.ad) };
  });
  assert.deepEqual(lobi, { sivil: 7, W: 30, D: 28, halkalar: ['Asansör: kulenin tepesine', 'Çıkış'] });

  // Entering rebuilt nothing that was drawn before: every earlier program is still in use.
  const sonraProgramlar = await programlar();
  for (const k of oncekiProgramlar) assert.ok(sonraProgramlar.includes(k), 'a material was recompiled on entering');

  // The rope button does nothing indoors.
  await sayfa.mouse.move(160, 90);
  await sayfa.mouse.down();
  await oyna(5);
  await sayfa.mouse.up();
  assert.equal((await durum()).ip, false, 'no rope indoors');

  // Walking at the reception desk: it stops him in front of it.
  await sayfa.evaluate(() => window.__zirpa.kamera(0, 0.2));
  await sayfa.keyboard.down('w');
  await oyna(60, true);
  await sayfa.keyboard.up('w');
  await oyna(5, true);
  d = await durum();
  const masa = 50000 - 0.22 * 28 + 0.75 + 0.4;
  assert.ok(Math.abs(d.p[2] - masa) < 0.05, `stopped at the desk: z ${d.p[2] - 50000} instead of ${masa - 50000}`);

  // Back to the entrance: the exit ring.
  await halkaYanina('Çıkış', 0, -1.5);
  await oyna(5);
  d = await durum();
  assert.equal(d.ipucu, 'F · Çıkış');
  assert.equal(d.tus, 'Çık');
  await sayfa.keyboard.press('f');
  await oyna(10);
  d = await durum();
  assert.equal(d.ic, null);
  assert.ok(yakin(d.p, [kapi.x + kapi.nx * 2.2, 0, kapi.z + kapi.nz * 2.2], 0.3), `in front of the door: ${d.p}`);
  assert.deepEqual(d.sis, [120, 620]);
  assert.equal(d.isik, 0);
  assert.ok(d.parcalar > 0, 'the city is drawn again');
  const cikis = await sayfa.evaluate(() => ({ yaw: window.__zirpa.K.yon, sahne: window.__zirpa.sahne.children.length }));
  assert.ok(Math.abs(cikis.yaw - Math.atan2(kapi.nx, kapi.nz)) < 0.3, 'facing away from the door');
  assert.deepEqual(sayfa.hatalar, []);
});

test('services: coffee fills power, treatment fills health, again and again; the vault and the police board answer', async () => {
  const gir = (k) =>
    sayfa.evaluate((k) => {
      const z = window.__zirpa;
      z.iceridenCik();
      z.iceGir(z.BINALAR.find((b) => b.kapi && z.ICTURLER[b.tur].k === k));
    }, k);
  const kullan = async (ad) => {
    await halkaYanina(ad);
    await oyna(4, true);
    await sayfa.keyboard.press('f');
    await oyna(1, true);
    return durum();
  };

  await gir('kafe');
  for (let i = 0; i < 2; i++) {
    await sayfa.evaluate(() => (window.__zirpa.GUC = 0));
    const d = await kullan('Kahve iç (güç dolar)');
    assert.equal(await sayfa.evaluate(() => window.__zirpa.GUC), 100);
    assert.deepEqual([d.baslik, d.alt], ['KAHVE', 'Güç doldu']);
  }

  await gir('hastane');
  for (let i = 0; i < 2; i++) {
    await sayfa.evaluate(() => (window.__zirpa.K.can = 35));
    const d = await kullan('Tedavi ol (can dolar)');
    assert.equal(d.can, 100);
    assert.deepEqual([d.baslik, d.alt], ['TEDAVİ', 'Canın doldu']);
  }

  await gir('spor');
  await sayfa.evaluate(() => {
    window.__zirpa.GUC = 10;
    window.__zirpa.K.can = 20;
  });
  let d = await kullan('Antrenman (güç dolar, can dolar)');
  assert.equal(d.can, 100);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.GUC), 100);
  assert.deepEqual([d.baslik, d.alt], ['ANTRENMAN', 'Güç ve can doldu']);

  await gir('banka');
  d = await kullan('Kasa dairesi');
  assert.deepEqual([d.baslik, d.alt], ['KASA', 'Kasa kilitli ve güvende']);

  await gir('karakol');
  d = await kullan('Görev panosu (soygun ihbarı)');
  assert.ok(d.soygun, 'the board called a robbery in');
  assert.match(d.baslik, /^(BANKA SOYGUNU!|SOYGUN!)$/);
  assert.equal(d.alt, `${d.soygun.ad} · turuncu ışığa git, kapıdan gir`);
  d = await kullan('Görev panosu (soygun ihbarı)');
  assert.deepEqual([d.baslik, d.alt], ['ZATEN BİR SOYGUN VAR', d.soygun.ad]);
  await sayfa.evaluate(() => {
    window.__zirpa.ic.soygunBitir();
    window.__zirpa.iceridenCik();
  });
  assert.deepEqual(sayfa.hatalar, []);
});

test('a robbery: the beam over the door, the hint, robbers inside, a fresh set on coming back, beaten with strikes and webs for +600', async () => {
  await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const kule = z.BINALAR.find((b) => b.kule);
    z.K.p.set(kule.x + 30, 0, kule.z + 40);
    z.soygunBaslat(false);
  });
  let d = await durum();
  assert.ok(d.soygun, 'a robbery around the tower');
  const robbed = await sayfa.evaluate(() => window.__zirpa.BINALAR.indexOf(window.__zirpa.SOYGUN.b));
  const isik = await sayfa.evaluate(() => {
    const l = window.__zirpa.ic.soygunIsik;
    const k = window.__zirpa.SOYGUN.b.kapi;
    return { gorunur: l.visible, p: l.position.toArray(), kapi: [k.x, 110, k.z] };
  });
  assert.equal(isik.gorunur, true);
  assert.deepEqual(isik.p, isik.kapi);

  await kapiOnune(robbed, 2);
  await oyna(4, true);
  d = await durum();
  assert.equal(d.ipucu, `F · Gir: ${d.soygun.ad} (SOYGUN!)`);
  await sayfa.keyboard.press('f');
  await oyna(1, true);
  d = await durum();
  const banka = await sayfa.evaluate(() => window.__zirpa.IC.t.k === 'banka');
  assert.equal(d.soyguncu, banka ? 6 : 4);
  assert.equal(d.soygun.icerde, true);
  const yatik = await sayfa.evaluate(() => window.__zirpa.IC.sivil.every((s) => s.position.y === 0.3));
  assert.ok(yatik, 'the civilians lie on the floor');
  assert.equal(d.baslik, 'SOYGUNU DURDUR');

  // Out and back in: the robbers went with the room, a full set waits again, the clock ran on.
  await sayfa.evaluate(() => window.__zirpa.iceridenCik());
  d = await durum();
  assert.equal(d.soyguncu, 0);
  const sure = d.soygun.sure;
  await oyna(10, true);
  await sayfa.evaluate((i) => window.__zirpa.iceGir(window.__zirpa.BINALAR[i]), robbed);
  d = await durum();
  assert.equal(d.soyguncu, banka ? 6 : 4);
  assert.ok(d.soygun.sure < sure - 0.3, 'the 150 s keep running');

  // The fight: webs at whoever stands off, strikes at whoever comes close. Health is topped up so
  // that this case is about winning; fainting has a case of its own.
  const puan0 = d.puan;
  let bitti = false;
  for (let tur = 0; tur < 400 && !bitti; tur++) {
    const r = await sayfa.evaluate(() => {
      const z = window.__zirpa;
      z.K.can = 100;
      const p = z.K.p;
      let en = null;
      let enU = Infinity;
      for (const d of z.DUSMAN) {
        if (d.grup !== 'soygun' || d.durum === 'yerde' || d.agli || d.can <= 0) continue;
        const u = Math.hypot(d.p.x - p.x, d.p.z - p.z);
        if (u < enU) {
          en = d;
          enU = u;
        }
      }
      if (!en) return { bitti: !z.SOYGUN };
      const dx = en.p.x - p.x;
      const dz = en.p.z - p.z;
      // The view along the line to him, the crosshair a little down onto his chest.
      z.kamera(Math.atan2(-dx, -dz), 0.08);
      const h = z.nisanHedef(90);
      return { u: enU, nisan: !!h && h.dus === en };
    });
    if (r.bitti) {
      bitti = true;
      break;
    }
    if (r.u === undefined) {
      await oyna(1, true);
      continue;
    }
    if (r.u < 2.6) {
      await sayfa.keyboard.press('r');
      await oyna(4, true);
    } else if (r.nisan) {
      await sayfa.keyboard.press('e');
      await oyna(4, true);
    } else {
      await sayfa.keyboard.down('w');
      await oyna(3, true);
      await sayfa.keyboard.up('w');
    }
  }
  d = await durum();
  assert.ok(bitti, `the robbers were beaten (${d.soyguncu} left)`);
  assert.equal(d.soygun, null);
  assert.deepEqual([d.baslik, d.alt], ['SOYGUN DURDURULDU', '+600']);
  assert.ok(d.puan - puan0 >= 600);
  const son = await sayfa.evaluate(() => ({
    isik: window.__zirpa.ic.soygunIsik.visible,
    alarm: window.__zirpa.ses.ALARM,
    odada: window.__zirpa.IC.soygun,
    bekle: window.__zirpa.ic.soygunBekle,
  }));
  assert.deepEqual({ ...son, bekle: son.bekle >= 80 && son.bekle <= 140 }, { isik: false, alarm: null, odada: false, bekle: true });
  await halkaYanina('Çıkış');
  await oyna(4, true);
  await sayfa.keyboard.press('f');
  await oyna(1);
  assert.equal((await durum()).ic, null);
  assert.deepEqual(sayfa.hatalar, []);
});

test('fainting inside a robbed room: he wakes at the tower foot, the room gone, the robbery still on', async () => {
  await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const kule = z.BINALAR.find((b) => b.kule);
    z.K.p.set(kule.x + 30, 0, kule.z + 40);
    z.soygunBaslat(true);
    z.iceGir(z.SOYGUN.b);
    z.K.can = 4;
  });
  let d = await durum();
  assert.ok(d.soyguncu > 0);
  const sure = d.soygun.sure;
  // He stands in the back half among them and lets them hit.
  await sayfa.evaluate(() => window.__zirpa.K.p.set(50000, 0, 49998));
  const bayildi = await oynaKadar(() => !window.__zirpa.IC, 300, null);
  assert.ok(bayildi, 'a blow or a bullet made him faint');
  await oyna(10);
  d = await durum();
  const kule = await sayfa.evaluate(() => window.__zirpa.BINALAR.find((b) => b.kule));
  assert.ok(yakin(d.p, [kule.x + 30, 0, kule.z + 40], 0.5), `at the tower foot: ${d.p}`);
  assert.equal(d.oda, false);
  assert.deepEqual(d.sis, [120, 620]);
  assert.equal(d.isik, 0);
  assert.equal(d.soyguncu, 0);
  assert.equal(d.can, 100);
  assert.ok(d.soygun && d.soygun.sure < sure, 'the robbery goes on with its own clock');
  assert.ok(d.parcalar > 0);
  await sayfa.evaluate(() => window.__zirpa.ic.soygunBitir());
  assert.deepEqual(sayfa.hatalar, []);
});

test('a bullet that faints him indoors takes the room down in that same frame', async () => {
  await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const b = z.BINALAR.find((o) => o.kapi && !o.kule);
    z.iceGir(b);
    z.K.can = 1;
    const V = z.K.p.constructor;
    // A bullet at his chest, already past its whiz.
    z.MERMILER.push({
      p: new V(z.K.p.x, z.K.p.y + 1, z.K.p.z),
      v: new V(0, 0, 0),
      omur: 1,
      m: { position: { copy() {} }, parent: null },
      viz: true,
    });
  });
  assert.ok((await durum()).oda);
  await oyna(1);
  const d = await durum();
  assert.equal(d.can, 100, 'he fainted');
  assert.equal(d.ic, null);
  assert.equal(d.oda, false);
  assert.equal(d.isik, 0);
  const kule = await sayfa.evaluate(() => window.__zirpa.BINALAR.find((b) => b.kule));
  assert.ok(yakin(d.p, [kule.x + 30, 0, kule.z + 40], 0.5), `at the tower foot: ${d.p}`);
  assert.deepEqual(sayfa.hatalar, []);
});

test('a teleport from inside a room takes the room down first', async () => {
  await sayfa.evaluate(() => {
    const z = window.__zirpa;
    z.iceGir(z.BINALAR.find((o) => o.kapi && !o.kule));
  });
  assert.ok((await durum()).oda);
  await sayfa.evaluate(() => window.__zirpa.net.yaninaGit({ p: { x: 10, y: 40, z: -20 }, ad: 'Deniz' }));
  const d = await durum();
  assert.equal(d.ic, null);
  assert.equal(d.oda, false);
  assert.equal(d.isik, 0);
  assert.deepEqual(d.sis, [120, 620]);
  assert.deepEqual(d.p, [12, 40.5, -18]);
  assert.deepEqual([d.baslik, d.alt], ['IŞINLANDIN', 'Deniz yanında']);
  await oyna(2);
  assert.equal((await durum()).oda, false);
  assert.deepEqual(sayfa.hatalar, []);
});

test('rooms of every kind come and go, freeing their geometry and compiling nothing new', async () => {
  const sayac = () =>
    sayfa.evaluate(() => {
      const c = window.__zirpa.cizer.info;
      return { program: c.programs.length, cagri: c.render.calls };
    });
  /** Leaves the room; how many of its geometries there were and how many were freed. */
  const cik = () =>
    sayfa.evaluate(() => {
      const z = window.__zirpa;
      const g = new Set();
      z.IC.grup.traverse((o) => o.geometry && g.add(o.geometry));
      let birakilan = 0;
      for (const x of g) x.addEventListener('dispose', () => birakilan++);
      z.iceridenCik();
      return { geometri: g.size, birakilan };
    });
  const icGir = (tur) =>
    sayfa.evaluate((tur) => {
      const z = window.__zirpa;
      z.iceGir(z.BINALAR.find((b) => b.kapi && b.tur === tur));
    }, tur);

  // One visit first: what the first room compiles, it compiles once.
  await icGir(0);
  await oyna(2);
  await cik();
  await oyna(2);
  const ilk = await sayac();
  const cagri = [];
  const turSayisi = await sayfa.evaluate(() => window.__zirpa.ICTURLER.length);
  for (let tur = 0; tur < turSayisi; tur++) {
    await icGir(tur);
    await oyna(2);
    cagri.push((await sayac()).cagri);
    const c = await cik();
    assert.ok(c.geometri > 10, `kind ${tur}: ${c.geometri} geometries`);
    assert.equal(c.birakilan, c.geometri, `kind ${tur}: every geometry freed`);
  }
  await oyna(2);
  assert.equal((await sayac()).program, ilk.program, 'no material compiled anew');
  assert.equal(ilk.program, ilkProgram, 'the rooms use only programs compiled before the first frame');
  for (const n of cagri) assert.ok(n > 10 && n < 150, `${cagri} draw calls in the rooms`);
  assert.deepEqual(sayfa.hatalar, []);
});

// Last: reaching the tower top completes the first mission, whose next one moves the hero.
test('the tower elevator: the lobby ring puts him on the roof at 210 m with "ÇATI"', async () => {
  const kule = await binaIndeksi('(b) => b.kule');
  await sayfa.evaluate((i) => window.__zirpa.iceGir(window.__zirpa.BINALAR[i]), kule);
  await halkaYanina('Asansör: kulenin tepesine');
  await oyna(4);
  let d = await durum();
  assert.equal(d.ipucu, 'F · Asansör: kulenin tepesine');
  assert.equal(d.tus, 'Kullan');
  await sayfa.keyboard.press('f');
  d = await durum();
  assert.equal(d.ic, null);
  assert.deepEqual([d.baslik, d.alt], ['ÇATI', '210 m']);
  assert.ok(yakin(d.p, [d.p[0], 210.2, d.p[2]], 1e-6) && !d.yer, 'let go 0.2 m above the roof');
  await oyna(15, true);
  d = await durum();
  assert.ok(Math.abs(d.p[1] - 210) < 0.01 && d.yer, `standing on the roof: ${d.p}`);
  assert.deepEqual(d.sis, [120, 620]);
  // No door is offered from a roof, even straight above one.
  assert.equal(d.ipucu, null);
  assert.deepEqual(sayfa.hatalar, []);
});
