// The mission chain played in the real page: the tower climbed with keys, the ring race begun
// 3.2 s later and flown through in order, a rooftop knock-out on the card, the van stopped by
// pulls, a battery on the free-roam card, and the minimap's pixels.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc, webglVar } from './tarayici.js';

let tarayici;
let sayfa;
before(async () => {
  tarayici = await tarayiciAc();
  // A small view keeps software rendering quick; the test owns the frames.
  sayfa = await sayfaAc(tarayici, { elleKare: true, boyut: { width: 320, height: 180 } });
  await webglVar(sayfa);
  await sayfa.click('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi);
  await sayfa.evaluate(() => (window.__t = performance.now()));
});
after(async () => {
  await tarayici.close();
});

/** Runs n frames 33 ms apart (never behind the page clock); `cizmeden` skips drawing. Returns the mission view. */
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
          // The moment of the first "GÖREV TAMAM" banner, to time the next mission by.
          const b = document.getElementById('bildirim').firstChild;
          if (!window.__tamam && b && b.textContent === 'GÖREV TAMAM') window.__tamam = performance.now();
        }
      } finally {
        z.cizer.render = ciz;
      }
      const b = document.querySelector('#gorev b');
      const bildirim = document.getElementById('bildirim');
      const alt = bildirim.querySelector('small');
      return {
        no: z.GOREV_NO,
        baslik: b ? b.textContent : null,
        kart: document.getElementById('gorev').textContent,
        banner: [bildirim.firstChild ? bildirim.firstChild.textContent : '', alt ? alt.textContent : ''],
        puan: z.PUAN,
        p: z.K.p.toArray(),
        yer: z.K.yer,
        duvar: !!z.K.duvar,
      };
    },
    { n, cizmeden },
  );
}

/** The mission beam: position and visibility. */
function isin() {
  return sayfa.evaluate(() => {
    const g = window.__zirpa.sahne.children.find(
      (o) =>
        o.isGroup &&
        o.children[0] &&
        o.children[0].geometry &&
        o.children[0].geometry.parameters.height === 260 &&
        o.children[0].material.color.getHex() === 0x1fd1c1,
    );
    return { gorunur: g.visible, p: g.position.toArray() };
  });
}

/** Puts the hero at p, still; one frame later he is there. */
const koy = (p) =>
  sayfa.evaluate((p) => {
    const K = window.__zirpa.K;
    K.p.set(p[0], p[1], p[2]);
    K.v.set(0, 0, 0);
    K.ip = null;
    K.duvar = null;
  }, p);

test('start: mission 0 on the card and the banner, the beam on the tower top', async () => {
  const d = await oyna(2);
  assert.equal(d.no, 0);
  assert.equal(d.baslik, 'Liman Kulesi');
  assert.equal(d.kart, 'Liman Kulesi' + 'Şehrin en yüksek binasının tepesine çık. Zirpayla sallan, duvara gelince tırman.');
  assert.deepEqual(d.banner, ['Liman Kulesi', 'Şehrin en yüksek binasının tepesine çık']);
  const kule = await sayfa.evaluate(() => window.__zirpa.BINALAR.find((b) => b.kule));
  assert.deepEqual(await isin(), { gorunur: true, p: [kule.x, kule.h, kule.z] });
});

test('the tower climbed with keys completes mission 0; 3.2 s later the ring race; the minimap shows its target on the rim', async () => {
  const kule = await sayfa.evaluate(() => window.__zirpa.BINALAR.find((b) => b.kule));
  let d = await oyna(1);
  const puan0 = d.puan;
  // Look from the start point toward the tower's +z face, run at it, and climb with W held.
  const yaw = Math.atan2(d.p[0] - (kule.x + 5), d.p[2] - (kule.z + kule.d / 2));
  await sayfa.evaluate((yaw) => window.__zirpa.kamera(yaw, 0.3), yaw);
  await sayfa.keyboard.down('w');
  for (let i = 0; i < 40 && !d.duvar; i++) d = await oyna(5, true);
  assert.equal(d.duvar, true, 'clinging to the tower');
  for (let i = 0; i < 60 && d.duvar; i++) d = await oyna(10, true);
  await sayfa.keyboard.up('w');
  for (let i = 0; i < 20 && d.banner[0] !== 'GÖREV TAMAM'; i++) d = await oyna(1);
  const tamam = await sayfa.evaluate(() => window.__tamam);
  assert.equal(d.p[1], kule.h, 'standing on the roof');
  assert.deepEqual(d.banner, ['GÖREV TAMAM', 'Liman Kulesi · +500']);
  assert.equal(d.puan - puan0, 500);
  assert.equal(d.no, 0);

  await sayfa.waitForFunction(() => window.__zirpa.GOREV_NO === 1 && (window.__yeni = performance.now()), null, {
    timeout: 30000,
    polling: 10,
  });
  // Timers are never early; on a loaded machine they may be late.
  const gecen = (await sayfa.evaluate(() => window.__yeni)) - tamam;
  assert.ok(gecen > 3150, `the next mission came after ${gecen} ms`);
  d = await oyna(4);
  assert.equal(d.banner[0], 'Halka Yarışı');
  assert.match(d.baslik, /^Halka Yarışı · 1(19|20) sn · 8 halka$/);
  const halkalar = await sayfa.evaluate(() => window.__zirpa.HALKALAR.map((h) => h.position.toArray()));
  assert.equal(halkalar.length, 8);
  assert.ok(halkalar.every((h, i) => h[2] === 64 && (i === 0 || h[0] - halkalar[i - 1][0] === 48)), 'along one street, in order');
  assert.deepEqual((await isin()).p, halkalar[0]);

  // The first ring lies about 190 m off: its disc sits on the rim, in its true direction.
  const mini = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const h = z.HALKALAR[0].position;
    const s = 280 / 300;
    let ox = (h.x - z.K.p.x) * s;
    let oy = (h.z - z.K.p.z) * s;
    const u = Math.hypot(ox, oy);
    const yaw = z.girdi.kamYaw;
    const c = document.getElementById('mini').getContext('2d');
    const renk = (x, y) => Array.from(c.getImageData(Math.round(x), Math.round(y), 1, 1).data);
    const yer = (r) => {
      const x = (ox / u) * r;
      const y = (oy / u) * r;
      return [140 + x * Math.cos(yaw) - y * Math.sin(yaw), 140 + x * Math.sin(yaw) + y * Math.cos(yaw)];
    };
    const kenar = yer(130);
    const karsi = [280 - kenar[0], 280 - kenar[1]];
    return { u, kenar: renk(...kenar), karsi: renk(...karsi), ok: renk(140, 132) };
  });
  assert.ok(mini.u > 130, `the ring is ${mini.u} px out`);
  assert.deepEqual(mini.kenar, [31, 209, 193, 255], 'the teal target on the rim');
  assert.notDeepEqual(mini.karsi.slice(0, 3), [31, 209, 193], 'and not on the other side');
  assert.deepEqual(mini.ok, [255, 255, 255, 255], 'the white arrow at the centre');
  assert.deepEqual(sayfa.hatalar, []);
});

test('the rings count only in order; after the eighth the race is won the next frame', async () => {
  const halkalar = await sayfa.evaluate(() => window.__zirpa.HALKALAR.map((h) => h.position.toArray()));
  let d = await oyna(1);
  await koy(halkalar[2]);
  d = await oyna(1);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.HALKALAR.length), 8, 'the third ring first counts nothing');
  const puan0 = d.puan;
  for (let i = 0; i < 8; i++) {
    await koy(halkalar[i]);
    d = await oyna(1);
    const kalan = await sayfa.evaluate(() => window.__zirpa.HALKALAR.map((h) => h.position.toArray()));
    assert.deepEqual(kalan, halkalar.slice(i + 1), `ring ${i} passed`);
  }
  assert.equal(d.puan - puan0, 800);
  assert.notEqual(d.banner[0], 'GÖREV TAMAM');
  d = await oyna(1);
  assert.equal(d.banner[0], 'GÖREV TAMAM');
  assert.match(d.banner[1], /^Halka Yarışı · \+\d+$/);
  const odul = Number(d.banner[1].split('+')[1]);
  assert.ok(odul > 800 + 20 * 100 && odul <= 800 + 20 * 120, `reward ${odul}`);
  assert.equal(d.puan - puan0, 800 + odul);
  assert.deepEqual((await isin()).gorunur, false, 'no target while it completes');
});

test('a rooftop knock-out counts on the card; the race\'s pending next start does not replace it', async () => {
  // Started by hand while the race above is completing: its delayed start must not act on this one.
  await sayfa.evaluate(() => window.__zirpa.gorevBasla(2));
  let d = await oyna(1);
  assert.equal(d.baslik, 'Çatı Temizliği · kalan 5');
  const hedef = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    return z.DUSMAN.findIndex((x) => x.grup === 'gorev' && x.tip !== 'agir' && !x.sil);
  });
  const puan0 = d.puan;
  for (let i = 0; i < 12 && d.baslik !== 'Çatı Temizliği · kalan 4'; i++) {
    const p = await sayfa.evaluate((i) => {
      const m = window.__zirpa.DUSMAN[i];
      return [m.p.x + 1, m.p.y, m.p.z];
    }, hedef);
    await koy(p);
    await sayfa.keyboard.press('r');
    d = await oyna(2);
  }
  assert.equal(d.baslik, 'Çatı Temizliği · kalan 4');
  assert.ok(d.puan - puan0 >= 150, 'the knock-out paid');
  assert.equal(await sayfa.evaluate(() => window.__zirpa.DUSMAN[0].grup), 'gorev');
  const bina = await sayfa.evaluate(() => window.__zirpa.gorevVeri().bina);
  await sayfa.waitForTimeout(3300);
  d = await oyna(1);
  assert.equal(d.no, 2, 'still the rooftop fight');
  assert.deepEqual(await sayfa.evaluate(() => window.__zirpa.gorevVeri().bina), bina);
});

test('the van: the card counts down and measures; three pulls from 25 m stop it and complete the mission', async () => {
  await sayfa.evaluate(() => window.__zirpa.gorevBasla(4));
  let d = await oyna(1);
  const van = await sayfa.evaluate(() => window.__zirpa.araba.p.toArray());
  await koy([van[0], 0, van[2] + 25]);
  d = await oyna(1);
  assert.match(d.baslik, /^Kaçan Hırsız · 120 sn · 2\d m$/);
  const puan0 = d.puan;
  for (let i = 0; i < 3; i++) await sayfa.keyboard.press('q');
  assert.deepEqual(await sayfa.evaluate(() => [window.__zirpa.araba.durum, window.__zirpa.araba.darbe]), ['durdu', 3]);
  d = await oyna(1);
  assert.deepEqual(d.banner, ['GÖREV TAMAM', 'Kaçan Hırsız · +1500']);
  assert.ok(d.puan - puan0 >= 800 + 1500);
});

test('a battery taken in free roam moves the card\'s counter', async () => {
  await sayfa.evaluate(() => window.__zirpa.gorevBasla(8));
  let d = await oyna(1);
  const n = await sayfa.evaluate(() => window.__zirpa.PILLER.length);
  assert.equal(d.baslik, `Serbest Dolaşım · pil ${30 - n} / 30`);
  // One lying in the open (a battery on a part under an upper tier sits inside that tier).
  const pil = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const icinde = (p) => z.BINALAR.some((b) => Math.abs(p.x - b.x) < b.w / 2 && Math.abs(p.z - b.z) < b.d / 2 && p.y < b.h);
    return z.PILLER.find((m) => !icinde(m.position)).position.toArray();
  });
  await koy(pil);
  const puan0 = d.puan;
  // The card is written before the batteries are looked at: the count shows a frame later.
  d = await oyna(2);
  assert.equal(d.baslik, `Serbest Dolaşım · pil ${31 - n} / 30`);
  assert.equal(d.puan - puan0, 50);
  assert.deepEqual(sayfa.hatalar, []);
});
