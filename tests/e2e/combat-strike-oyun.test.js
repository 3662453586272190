// The fight in the real page, played with keys: the crosshair turns red over a gang member, E
// cocoons one, R and F strike a combo, Q pulls, the power bar glows when full and G sends the
// shockwave. One page, one roof; every case puts its own gang members in front of the hero.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc, webglVar } from './tarayici.js';

let tarayici;
let sayfa;

before(async () => {
  tarayici = await tarayiciAc();
  sayfa = await sayfaAc(tarayici, { elleKare: true, boyut: { width: 320, height: 180 } });
  await webglVar(sayfa);
  await sayfa.click('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi);
  // A wide roof: the hero in its middle looking along +z, the camera behind him above the roof.
  await sayfa.evaluate(() => {
    window.__t = performance.now();
    const z = window.__zirpa;
    const b = z.BINALAR.find((b) => !b.kule && b.w > 30 && b.d > 36 && b.h > 20 && b.h < 70);
    window.__cati = b;
    z.K.p.set(b.x, b.h, b.z);
    z.K.v.set(0, 0, 0);
    z.K.yer = true;
    z.kamera(Math.PI, 0.1);
  });
  await oyna(40);
});

after(async () => {
  await tarayici.close();
});

/** n frames 33 ms apart (never behind the page clock). */
function oyna(n) {
  return sayfa.evaluate((n) => {
    for (let i = 0; i < n; i++) {
      window.__t = Math.max(window.__t + 33, performance.now());
      for (const cb of window.__kareler.splice(0)) cb(window.__t);
    }
  }, n);
}

/**
 * The gang gone, the hero back in the roof's middle facing +z, then one member of each given
 * type placed `ileri` metres ahead and `yan` to the side on the roof; their indices in DUSMAN.
 */
function yerlestir(uyeler) {
  return sayfa.evaluate((uyeler) => {
    const z = window.__zirpa;
    const b = window.__cati;
    for (const d of z.DUSMAN) if (d.model.parent) d.model.parent.remove(d.model);
    z.DUSMAN.length = 0;
    z.K.p.set(b.x, b.h, b.z);
    z.K.v.set(0, 0, 0);
    z.K.yon = 0;
    z.kamera(Math.PI, 0.1);
    const TIP = { agir: 0.1, nisanci: 0.3, normal: 0.9 };
    const asil = Math.random;
    return uyeler.map(([tip, ileri, yan]) => {
      let n = 0;
      Math.random = () => (n++ === 2 ? TIP[tip] : 0.5);
      const [d] = z.catiyaHaydut(b, 1, 'serbest');
      Math.random = asil;
      d.p.set(b.x + (yan || 0), b.h, b.z + ileri);
      d.yon = Math.PI;
      d.saldiri = 5;
      d.atis = 5;
      return z.DUSMAN.indexOf(d);
    });
  }, uyeler);
}

const uye = (i) =>
  sayfa.evaluate((i) => {
    const d = window.__zirpa.DUSMAN[i];
    return {
      p: d.p.toArray(),
      v: d.v.toArray(),
      can: d.can,
      durum: d.durum,
      agli: !!d.agli,
      sersem: d.sersem,
      koza: d.model.children.some((c) => c.isMesh && c.geometry.type === 'SphereGeometry' && c.scale.y === 1.9),
      rx: d.model.rotation.x,
    };
  }, i);
const durum = () =>
  sayfa.evaluate(() => {
    const z = window.__zirpa;
    const b = document.getElementById('bildirim');
    return {
      puan: z.PUAN,
      guc: z.GUC,
      kombo: z.vurus.kombo,
      izler: z.IZLER.length,
      aglar: z.AGLAR.length,
      dalgalar: z.DALGALAR.length,
      // The text stays after the banner hides, so a slow frame cannot hide what was shown.
      banner: b.firstChild ? b.firstChild.textContent : null,
      alt: b.querySelector('small') ? b.querySelector('small').textContent : '',
      sayac: { ...z.ses.sayac },
      nisan: document.getElementById('nisan').className,
      gucGenislik: document.getElementById('guc-i').style.width,
      gucDolu: document.getElementById('guc-i').classList.contains('dolu'),
    };
  });
const sayi = (s, ad) => s.sayac[ad] || 0;

test('the crosshair turns red over a gang member and E wraps him in a cocoon', async () => {
  const [i] = await yerlestir([['normal', 14]]);
  // The crosshair is looked at every 120 ms of page time.
  await sayfa.waitForTimeout(150);
  await oyna(1);
  let s = await durum();
  assert.match(s.nisan, /\bdus\b/, 'red over the member');
  const adi = await sayfa.evaluate((i) => window.__zirpa.nisanHedef(60).dus === window.__zirpa.DUSMAN[i], i);
  assert.ok(adi, 'the handle names him too');

  const once = s;
  await sayfa.keyboard.press('e');
  s = await durum();
  assert.equal(s.aglar, 1, 'a web is in flight');
  await oyna(1);
  await sayfa.keyboard.press('e');
  assert.equal((await durum()).aglar, 1, 'a second press inside 0.35 s throws nothing');
  for (let k = 0; k < 30 && !(await uye(i)).agli; k++) await oyna(1);
  const d = await uye(i);
  assert.ok(d.agli && d.koza, 'cocooned');
  s = await durum();
  assert.ok(['AĞA YAKALANDI', 'DUVARA YAPIŞTI'].includes(s.banner), s.banner);
  assert.equal(s.puan - once.puan, s.banner === 'AĞA YAKALANDI' ? 120 : 180);
  assert.equal(s.izler - once.izler, 1, 'a splat under or behind him');
  assert.equal(sayi(s, 'ag') - sayi(once, 'ag'), 1);
  assert.ok(sayi(s, 'agvur') > sayi(once, 'agvur'));
  // Webbed, he no longer turns the crosshair red.
  await sayfa.waitForTimeout(150);
  await oyna(1);
  assert.doesNotMatch((await durum()).nisan, /\bdus\b/);
});

test('R, F, R strike a combo that knocks a member down; a strike at nothing swings', async () => {
  const [i] = await yerlestir([['normal', 1]]);
  await oyna(1);
  const puanlar = [];
  let s = await durum();
  const bas = s;
  for (const tus of ['r', 'f', 'r']) {
    const p0 = (await durum()).puan;
    await sayfa.keyboard.press(tus);
    s = await durum();
    puanlar.push([s.kombo, s.puan - p0]);
    await oyna(3);
  }
  assert.deepEqual(puanlar, [
    [1, 20],
    [2, 40],
    [3, 60],
  ]);
  let d = await uye(i);
  assert.equal(d.durum, 'yerde', 'down after 34 + 34 + 55');
  assert.equal((await durum()).puan - bas.puan, 20 + 40 + 60 + 150, 'the knock-out pays 150');
  s = await durum();
  assert.equal(sayi(s, 'vur') - sayi(bas, 'vur'), 2);
  assert.equal(sayi(s, 'agirvur') - sayi(bas, 'agirvur'), 1);
  await oyna(20);
  d = await uye(i);
  assert.ok(d.rx > 1.4, 'he topples');

  await oyna(30);
  const once = await durum();
  await sayfa.keyboard.press('r');
  s = await durum();
  assert.equal(s.kombo, 1, 'a window that lapsed starts the combo again');
  assert.equal(s.puan, once.puan);
  assert.equal(sayi(s, 'savur') - sayi(once, 'savur'), 1);
});

test("Q pulls the member under the crosshair toward the hero, with the rope's flash", async () => {
  const [i] = await yerlestir([['agir', 15]]);
  await oyna(2);
  const once = await durum();
  await sayfa.keyboard.press('q');
  const d = await uye(i);
  const s = await durum();
  assert.ok(d.v[2] < -20, `pulled toward the hero: ${d.v}`);
  assert.equal(d.v[1], 6);
  assert.equal(d.sersem, 1.6);
  assert.equal(s.puan - once.puan, 15);
  const cizgi = () =>
    sayfa.evaluate(() => {
      const z = window.__zirpa;
      const ip = z.sahne.children.find((o) => o.isLine && o.material.color.getHex() === 0xe8f3f5 && o.geometry.attributes.position.count === 2 && o !== undefined && o.visible);
      return ip ? Array.from(ip.geometry.attributes.position.array) : null;
    });
  const uc = await cizgi();
  const k = await sayfa.evaluate(() => window.__zirpa.K.p.toArray());
  assert.ok(uc, 'the rope line shows');
  assert.deepEqual(uc.slice(0, 3).map((v) => +v.toFixed(3)), [k[0], k[1] + 1.8, k[2]].map((v) => +v.toFixed(3)));
  assert.deepEqual(uc.slice(3).map((v) => +v.toFixed(3)), [d.p[0], d.p[1] + 1.2, d.p[2]].map((v) => +v.toFixed(3)));
  await oyna(9);
  assert.equal(await cizgi(), null, 'gone after 0.25 s');
  await oyna(30);
  const sonra = await uye(i);
  assert.ok(sonra.p[2] < d.p[2] - 5, 'he came flying in');
});

test('the power bar glows at 100 and G sends the shockwave that throws the gang back', async () => {
  const [yakinUye, agir, uzak] = await yerlestir([
    ['normal', 5],
    ['agir', -6, 8],
    ['normal', 17],
  ]);
  await sayfa.evaluate(() => (window.__zirpa.GUC = 50));
  await oyna(1);
  let once = await durum();
  await sayfa.keyboard.press('g');
  let s = await durum();
  assert.equal(s.banner, 'GÜÇ DOLMADI');
  assert.equal(s.alt, 'Vur ve ağla, güç dolsun');
  assert.equal(s.dalgalar, once.dalgalar);
  assert.equal((await uye(yakinUye)).can, 100);

  await sayfa.evaluate(() => (window.__zirpa.GUC = 99.5));
  await oyna(1);
  s = await durum();
  assert.equal(s.gucDolu, false);
  assert.equal(s.gucGenislik, '99%');
  await oyna(8);
  s = await durum();
  assert.equal(s.guc, 100);
  assert.equal(s.gucDolu, true, 'full: the bar pulses');
  assert.equal(s.gucGenislik, '100%');

  once = s;
  await sayfa.keyboard.press('g');
  s = await durum();
  assert.equal(s.guc, 0);
  assert.equal(s.banner, 'ŞOK DALGASI');
  assert.equal(s.dalgalar - once.dalgalar, 2, 'two rings');
  assert.equal(s.puan - once.puan, 80, '40 for each of the two within 15 m');
  assert.equal(sayi(s, 'sok') - sayi(once, 'sok'), 1);
  const a = await uye(yakinUye);
  const h = await uye(agir);
  const u = await uye(uzak);
  assert.deepEqual([a.can, h.can, u.can], [30, 170, 100]);
  assert.ok(a.v[2] > 17 && a.v[1] === 9, `thrown out: ${a.v}`);
  assert.ok(h.sersem === 2 && h.v[0] > 0 && h.v[2] < 0);
  await oyna(1);
  assert.equal((await durum()).gucDolu, false);
  await oyna(25);
  assert.equal((await durum()).dalgalar, 0, 'the rings are gone after 0.7 s');
  assert.deepEqual(sayfa.hatalar, []);
});
