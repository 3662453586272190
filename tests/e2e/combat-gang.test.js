// The gang in the real page: a marksman on the hero's roof shoots and health comes back afterwards,
// a knocked-out member topples and leaves, and a blow that faints the hero empties the list mid-step.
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
  await sayfa.evaluate(() => {
    window.__t = performance.now();
    const z = window.__zirpa;
    // A free-standing roof near the start: nothing else stands over its centre.
    const ustunde = (a, b) => Math.abs(a.x - b.x) < b.w / 2 && Math.abs(a.z - b.z) < b.d / 2;
    window.__cati = z.BINALAR.find(
      (b) =>
        !b.kule &&
        b.h > 12 &&
        b.w > 24 &&
        b.d > 24 &&
        Math.hypot(b.x - z.K.p.x, b.z - z.K.p.z) < 300 &&
        !z.BINALAR.some((o) => o !== b && o.h >= b.h && ustunde(b, o)),
    );
    /** One member of type `tip` dx, dz from the roof's centre: the placement's first three draws scripted. */
    window.__uye = (tip, dx, dz) => {
      const b = window.__cati;
      const asil = Math.random;
      const ilk = [0.5 + dx / ((2 * b.w) / 3), 0.5 + dz / ((2 * b.d) / 3), { agir: 0.1, nisanci: 0.3, normal: 0.9 }[tip]];
      Math.random = () => (ilk.length ? ilk.shift() : asil());
      try {
        return z.catiyaHaydut(b, 1, 'serbest')[0];
      } finally {
        Math.random = asil;
      }
    };
    /** The gang gone and the hero standing on the roof at dx, dz, full health. */
    window.__hazirla = (dx = 0, dz = 0) => {
      for (const d of z.DUSMAN) if (d.model.parent) d.model.parent.remove(d.model);
      z.DUSMAN.length = 0;
      const b = window.__cati;
      z.K.p.set(b.x + dx, b.h, b.z + dz);
      z.K.v.set(0, 0, 0);
      z.K.can = 100;
    };
  });
  assert.ok(await sayfa.evaluate(() => !!window.__cati), 'a roof to fight on');
});
after(async () => {
  await tarayici.close();
});

/** Runs n frames 33 ms apart, without drawing unless `ciz`, and returns what the tests look at. */
function oyna(n, ciz = false) {
  return sayfa.evaluate(
    ({ n, ciz }) => {
      const z = window.__zirpa;
      const render = z.cizer.render;
      if (!ciz) z.cizer.render = () => {};
      try {
        for (let i = 0; i < n; i++) {
          window.__t = Math.max(window.__t + 33, performance.now());
          for (const cb of window.__kareler.splice(0)) cb(window.__t);
        }
      } finally {
        z.cizer.render = render;
      }
      return {
        can: z.K.can,
        p: z.K.p.toArray(),
        dusman: z.DUSMAN.length,
        mermi: z.MERMILER.length,
        mermiSahnede: z.MERMILER.filter((b) => b.m.parent === z.sahne).length,
        puan: z.PUAN,
        sayac: { ...z.ses.sayac },
      };
    },
    { n, ciz },
  );
}

test('a marksman on the roof shoots, health drops, and comes back once the shooting stops', async () => {
  await sayfa.evaluate(() => {
    window.__hazirla(-6, 0);
    window.__nisanci = window.__uye('nisanci', 6, 0);
  });
  let d = await oyna(1, true);
  assert.equal(d.dusman, 1);
  const gorunum = await sayfa.evaluate(() => {
    const n = window.__nisanci;
    return { sahnede: n.model.parent === window.__zirpa.sahne, tip: n.tip, gorunur: n.model.visible };
  });
  assert.deepEqual(gorunum, { sahnede: true, tip: 'nisanci', gorunur: true });

  // Within 2 s its first shot is out; the bullet is in the scene and the hero is hit.
  let ucusta = 0;
  for (let i = 0; i < 20 && d.can === 100; i++) {
    d = await oyna(5, i % 4 === 0);
    ucusta = Math.max(ucusta, d.mermiSahnede);
  }
  assert.ok(d.can < 100 && d.can >= 94, `health ${d.can}`);
  assert.ok(ucusta > 0 || d.sayac.ates > 0, 'a bullet flew');
  const yon = await sayfa.evaluate(() => {
    const n = window.__nisanci;
    const K = window.__zirpa.K;
    return [n.yon, Math.atan2(K.p.x - n.p.x, K.p.z - n.p.z)];
  });
  assert.ok(Math.abs(yon[0] - yon[1]) < 1e-6, 'it faces the hero');

  // Out of its range: no more hits, and 3 s later health climbs at 6 a second.
  await sayfa.evaluate(() => {
    const K = window.__zirpa.K;
    K.p.set(window.__cati.x + 80, 0, window.__cati.z + 80);
    K.v.set(0, 0, 0);
  });
  // Bullets already in flight land or pass within 1.6 s; the wait of 3 s is not over by then.
  const dusuk = (await oyna(50)).can;
  d = await oyna(100);
  assert.ok(d.can >= Math.min(100, dusuk + 6) && d.can > dusuk, `health came back: ${dusuk} -> ${d.can}`);
});

test('a knocked-out member scores 150, topples and leaves the scene 2.5 s later', async () => {
  await sayfa.evaluate(() => {
    window.__hazirla(-10, -10);
    window.__hedef = window.__uye('normal', 6, 6);
  });
  const once = await oyna(2);
  await sayfa.evaluate(() => (window.__hedef.can = 0));
  let d = await oyna(1, true);
  assert.equal(d.puan - once.puan, 150);
  assert.equal(await sayfa.evaluate(() => window.__hedef.durum), 'yerde');
  assert.ok(d.sayac.haydutAh > (once.sayac.haydutAh || 0), 'the cry sounded');
  d = await oyna(20, true);
  const devrik = await sayfa.evaluate(() => window.__hedef.model.rotation.x);
  assert.equal(devrik, Math.PI / 2, 'toppled flat');
  assert.equal(d.dusman, 1);
  d = await oyna(60);
  assert.equal(d.dusman, 0);
  assert.equal(await sayfa.evaluate(() => window.__hedef.model.parent), null);
});

test('a blow that faints the hero empties the list in the middle of the step without an error', async () => {
  await sayfa.evaluate(() => {
    window.__hazirla(0, 0);
    const z = window.__zirpa;
    const cete = [window.__uye('nisanci', -8, 0), window.__uye('normal', 1, 0), window.__uye('agir', 0, 1), window.__uye('normal', -1, 0)];
    for (const d of cete) d.saldiri = 0.001;
    window.__cete = cete;
    z.K.can = 1;
    // Every banner shown from here on (a restarted mission may put up its own right after).
    window.__bannerlar = [];
    const el = document.getElementById('bildirim');
    new MutationObserver((kayitlar) => {
      for (const k of kayitlar) for (const n of k.addedNodes) window.__bannerlar.push(n.textContent);
    }).observe(el, { childList: true });
  });
  const hatalar = sayfa.hatalar.length;
  const d = await oyna(1, true);
  assert.equal(sayfa.hatalar.length, hatalar, sayfa.hatalar.slice(hatalar).join('\n'));
  const kule = await sayfa.evaluate(() => window.__zirpa.BINALAR.find((b) => b.kule));
  assert.deepEqual(d.p, [kule.x + 30, 0, kule.z + 40]);
  assert.equal(d.can, 100);
  const kalan = await sayfa.evaluate(() => window.__cete.filter((d) => d.model.parent).length);
  assert.equal(kalan, 0, 'every figure out of the scene');
  const bannerlar = await sayfa.evaluate(() => window.__bannerlar);
  const i = bannerlar.indexOf('BAYILDIN');
  assert.ok(i >= 0 && bannerlar[i + 1] === "Liman Kulesi'nin dibinde uyandın", bannerlar.join(' | '));
  // The game goes on.
  await oyna(30, true);
  assert.equal(sayfa.hatalar.length, hatalar);
});
