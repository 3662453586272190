// Movement, figure and camera in the real page, played with keys and the mouse: a swing down a
// street with releases and flips, a fall the page was hidden through, the tower climbed, first person.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc, gorunurluk } from './tarayici.js';

let tarayici;
before(async () => {
  tarayici = await tarayiciAc();
});
after(async () => {
  await tarayici.close();
});

// A small view keeps software rendering quick; the test owns the frames.
const SECENEK = { elleKare: true, boyut: { width: 320, height: 180 } };

async function basla(sayfa) {
  await sayfa.click('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi);
  // Frame times follow the page clock from here on, 33 ms apart, and so do the input moments (the
  // rope's time on the rope and its cooldown): how fast the machine steps the frames changes nothing.
  await sayfa.evaluate(() => {
    window.__t = performance.now();
    window.__zirpa.saatAyarla(() => window.__t);
  });
}

/**
 * Runs n frames 33 ms apart (never behind the page clock) and returns the hero's state after the
 * last one. With `cizmeden` the frames run without drawing, for long stretches of plain climbing.
 */
function oyna(sayfa, n, cizmeden = false) {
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
      const K = z.K;
      const ip = z.sahne.children.find((o) => o.isLine && o.material.color.getHex() === 0xe8f3f5);
      const uc = ip.geometry.attributes.position.array;
      return {
        p: K.p.toArray(),
        hiz: Math.hypot(K.v.x, K.v.z),
        vy: K.v.y,
        ip: K.ip ? K.ip.nokta.toArray() : null,
        yer: K.yer,
        duvar: !!K.duvar,
        takla: K.takla,
        model: K.model.position.toArray(),
        gorunur: K.model.visible,
        cizgi: ip.visible ? [Array.from(uc.slice(0, 3)), Array.from(uc.slice(3, 6))] : null,
        kam: z.kam.position.toArray(),
        yaw: z.girdi.kamYaw,
      };
    },
    { n, cizmeden },
  );
}

const uzak = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

test('a swing down the street: high and fast, the rope from the hand, flips; a hidden fall lands', async () => {
  const sayfa = await sayfaAc(tarayici, SECENEK);
  await basla(sayfa);
  await sayfa.keyboard.down('w');
  let d = await oyna(sayfa, 15);
  assert.equal(d.yer, true);
  assert.ok(d.hiz > 9, `running at ${d.hiz}`);

  // The left mouse button is the rope. Hold, let go on the upswing, press again, keep to the street.
  await sayfa.mouse.move(SECENEK.boyut.width / 2, SECENEK.boyut.height / 2);
  await sayfa.mouse.down();
  let basili = true;
  let kareSay = 0;
  let ipte = 0;
  let yuksekHizli = 0;
  let takla = 0;
  let cizgi = 0;
  let serit = null;
  for (let i = 0; i < 150; i++) {
    d = await oyna(sayfa, 2);
    kareSay += 2;
    if (d.p[1] > 10 && d.hiz > 20) yuksekHizli++;
    if (d.takla > 0.3) takla++;
    if (d.ip) {
      ipte += 2;
      // The rope line runs from the right hand to the anchor.
      assert.ok(d.cizgi, 'the rope line shows while he hangs on the rope');
      assert.ok(uzak(d.cizgi[1], d.ip) < 1e-3, 'it ends at the anchor');
      // The hand is held up over his head: well above his feet, within an arm's reach of them.
      const el = d.cizgi[0];
      assert.ok(uzak(el, d.model) < 2.7 && el[1] - d.model[1] > 1.2, `it starts at his hand: ${el} / ${d.model}`);
      cizgi++;
    } else {
      ipte = 0;
      assert.equal(d.cizgi, null, 'no rope, no line');
    }
    if (d.duvar) break;
    // Steer back toward the middle of the street (with the view along +z, "a" is +x).
    serit = d.p[0] < 60 ? 'a' : d.p[0] > 66 ? 'd' : null;
    for (const k of ['a', 'd']) if (k !== serit) await sayfa.keyboard.up(k);
    if (serit) await sayfa.keyboard.down(serit);
    if (basili && d.ip && ipte >= 16 && d.vy > 4) {
      await sayfa.mouse.up();
      basili = false;
      kareSay = 0;
    } else if (basili && !d.ip && kareSay > 16) {
      await sayfa.mouse.up(); // let go after a release that came by itself
      basili = false;
      kareSay = 0;
    } else if (!basili && kareSay >= 10) {
      await sayfa.mouse.down();
      basili = true;
      kareSay = 0;
    }
    if (yuksekHizli > 10 && takla > 3 && !d.ip && !d.yer && d.vy < 0) break;
  }
  assert.ok(cizgi > 10, `frames on the rope: ${cizgi}`);
  assert.ok(yuksekHizli > 10, `frames above 10 m at more than 20 m/s: ${yuksekHizli}`);
  assert.ok(takla > 3, `frames mid-flip: ${takla}`);

  // Falling: the page is hidden for 3 s; on return the fall has happened and the hero stands.
  await sayfa.mouse.up();
  for (const k of ['w', 'a', 'd']) await sayfa.keyboard.up(k);
  d = await oyna(sayfa, 1);
  assert.equal(d.yer || d.duvar, false, 'in the air when the page goes');
  await gorunurluk(sayfa, true);
  await sayfa.waitForTimeout(3000);
  await gorunurluk(sayfa, false);
  const sonra = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    return { yer: z.K.yer, duvar: !!z.K.duvar, ip: z.K.ip, duraklat: z.duraklat, kamAtla: z.kamAtla, y: z.K.p.y };
  });
  assert.ok(sonra.yer || sonra.duvar, `landed: ${JSON.stringify(sonra)}`);
  assert.equal(sonra.ip, null);
  assert.equal(sonra.duraklat, true, 'still paused until a click');
  assert.equal(sonra.kamAtla, true, 'the camera will snap');
  await sayfa.click('#durdu .durdu-baslik');
  d = await oyna(sayfa, 1);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.kamAtla), false, 'the snap is used up');
  assert.ok(uzak(d.kam, d.p) < 20, 'the camera is back at the hero in the first frame');
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});

test('run into the tower, cling, climb to its roof; V switches to the eyes and back', async () => {
  const sayfa = await sayfaAc(tarayici, SECENEK);
  await basla(sayfa);
  const kule = await sayfa.evaluate(() => window.__zirpa.BINALAR.find((b) => b.kule));
  // Look from the start point toward the tower's +z face, then run at it.
  let d = await oyna(sayfa, 1);
  const hedef = [kule.x + 5, kule.z + kule.d / 2];
  const yaw = Math.atan2(d.p[0] - hedef[0], d.p[2] - hedef[1]);
  await sayfa.evaluate((yaw) => window.__zirpa.kamera(yaw, 0.3), yaw);
  await sayfa.keyboard.down('w');
  for (let i = 0; i < 40 && !d.duvar; i++) d = await oyna(sayfa, 5);
  assert.equal(d.duvar, true, 'clinging to the tower');
  assert.ok(Math.abs(d.p[2] - (kule.z + kule.d / 2 + 0.45)) < 1e-6, 'on its +z face');

  // W climbs at 14 m/s: the 210 m take about 15 s.
  for (let i = 0; i < 60 && d.duvar; i++) d = await oyna(sayfa, 10, true);
  assert.equal(d.duvar, false);
  await sayfa.keyboard.up('w');
  d = await oyna(sayfa, 5);
  assert.equal(d.yer, true);
  assert.equal(d.p[1], 210, 'standing on the roof');
  assert.ok(Math.abs(d.p[0] - kule.x) < kule.w / 2 && Math.abs(d.p[2] - kule.z) < kule.d / 2);

  // First person: the figure goes, the camera sits at the eyes; V again brings both back.
  await sayfa.keyboard.press('v');
  d = await oyna(sayfa, 2);
  assert.equal(d.gorunur, false);
  assert.ok(Math.abs(d.kam[1] - (210 + 1.62)) < 1e-6, `eye height ${d.kam[1]}`);
  assert.ok(Math.hypot(d.kam[0] - d.p[0], d.kam[2] - d.p[2]) < 0.3);
  await sayfa.keyboard.press('v');
  d = await oyna(sayfa, 2);
  assert.equal(d.gorunur, true);
  assert.ok(uzak(d.kam, d.p) > 5, 'back over the shoulder');
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});
