// Settings, key rebinding and the gamepad as a player meets them: the panel changes how the mouse
// turns the view, a rebound jump key, a scripted pad, and what survives a reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc, webglVar, gorunurluk } from './tarayici.js';

let tarayici;
let sayfa;
before(async () => {
  tarayici = await tarayiciAc();
  sayfa = await sayfaAc(tarayici, {
    // The test steps the frames: a live page would draw all the while the panel is worked.
    elleKare: true,
    // A pad the test moves by hand: the page reads it through the Gamepad API.
    hazirlik: () => {
      const dugmeler = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
      window.__kol = { connected: true, id: 'deneme', mapping: 'standard', axes: [0, 0, 0, 0], buttons: dugmeler };
      window.__kolVar = false;
      navigator.getGamepads = () => [window.__kolVar ? window.__kol : null];
    },
  });
  await webglVar(sayfa);
});
after(async () => {
  await tarayici.close();
});

const z = (fn, a) => sayfa.evaluate(fn, a);
/** Runs `n` frames 33 ms apart, never stamped before the page's clock (a resume reads it). */
const kareBekle = (n = 6) =>
  sayfa.evaluate((n) => {
    for (let i = 0; i < n; i++) {
      window.__t = Math.max((window.__t || 0) + 33, performance.now());
      for (const cb of window.__kareler.splice(0)) cb(window.__t);
    }
  }, n);
/** Waits on a condition in the page, polled on a timer: the page's own frames are held. */
const bekle = (f) => sayfa.waitForFunction(f, null, { polling: 20 });

/** A middle-button drag of 100 px right and 50 px down over the canvas; returns the view's turn. */
async function surukle() {
  const once = await z(() => [window.__zirpa.girdi.kamYaw, window.__zirpa.girdi.kamPitch]);
  await sayfa.mouse.move(400, 200);
  await sayfa.mouse.down({ button: 'middle' });
  await sayfa.mouse.move(500, 250, { steps: 5 });
  await sayfa.mouse.up({ button: 'middle' });
  const sonra = await z(() => [window.__zirpa.girdi.kamYaw, window.__zirpa.girdi.kamPitch]);
  return { yaw: sonra[0] - once[0], pitch: sonra[1] - once[1] };
}

async function panelAc() {
  await gorunurluk(sayfa, true);
  await gorunurluk(sayfa, false);
  assert.equal(await z(() => window.__zirpa.duraklat), true);
  await sayfa.click('#ayarlar-ac-durdu');
  await sayfa.waitForSelector('#ayarlar', { state: 'visible' });
}

async function panelKapat() {
  await sayfa.click('#ayar-kapat');
  await sayfa.click('#durdu .durdu-baslik');
  assert.equal(await z(() => window.__zirpa.duraklat), false);
}

test('sensitivity and inverted look change how far the same drag turns the view', async () => {
  await sayfa.click('#basla');
  await bekle(() => window.__zirpa.basladi);
  await z(() => window.__zirpa.kamera(0, 0.3));
  // Whether the browser grants the pointer lock or not, the same motion turns the view the same way.
  const once = await surukle();
  assert.ok(once.yaw < -0.1, `yaw ${once.yaw}`);
  assert.ok(once.pitch > 0);

  await panelAc();
  await sayfa.fill('#ayar-hassasiyet', '2');
  assert.equal(await sayfa.textContent('#ayar-hassasiyet-deger'), '2,00x');
  await sayfa.check('#ayar-ters');
  await panelKapat();
  await z(() => window.__zirpa.kamera(0, 0.3));
  const sonra = await surukle();
  assert.ok(Math.abs(sonra.yaw - 2 * once.yaw) < 1e-6, `yaw ${sonra.yaw} at twice the sensitivity`);
  assert.ok(Math.abs(sonra.pitch + 2 * once.pitch) < 1e-6, `pitch ${sonra.pitch} turned over`);
});

test('a rebound jump answers to its new key, the old key does nothing, the help shows it', async () => {
  await panelAc();
  await sayfa.click('#ayar-tuslar button[data-eylem="zipla"]');
  await sayfa.keyboard.press('KeyJ');
  assert.equal(await sayfa.textContent('#ayar-tuslar button[data-eylem="zipla"]'), 'J');
  // A row that waits for a key gives up on Escape.
  await sayfa.click('#ayar-tuslar button[data-eylem="agAt"]');
  await sayfa.keyboard.press('Escape');
  assert.equal(await sayfa.textContent('#ayar-tuslar button[data-eylem="agAt"]'), 'E', 'Escape cancels');
  await panelKapat();
  assert.match(await sayfa.textContent('#durdu-yardim'), /J zıpla/);

  await z(() => {
    const K = window.__zirpa.K;
    K.p.y = 0;
    K.v.set(0, 0, 0);
    K.yer = true;
  });
  await kareBekle();
  await sayfa.keyboard.press('Space');
  await kareBekle(3);
  assert.equal(await z(() => window.__zirpa.K.yer), true, 'Space no longer jumps');
  await sayfa.keyboard.press('KeyJ');
  await kareBekle(3);
  assert.equal(await z(() => window.__zirpa.K.yer), false, 'J jumps');
});

test('a scripted pad moves, looks, swings and pauses, and says it came', async () => {
  await z(() => {
    window.__kolVar = true;
    window.dispatchEvent(new Event('gamepadconnected'));
  });
  assert.match(await sayfa.textContent('#akis'), /Oyun kolu bağlandı/);
  await z(() => {
    const K = window.__zirpa.K;
    K.ip = null;
    K.v.set(0, 0, 0);
    K.p.y = 0;
    K.yer = true;
  });
  await kareBekle();
  const once = await z(() => ({ x: window.__zirpa.K.p.x, z: window.__zirpa.K.p.z, yaw: window.__zirpa.girdi.kamYaw }));
  await z(() => (window.__kol.axes = [0, -1, 0.8, 0]));
  await kareBekle(20);
  await z(() => (window.__kol.axes = [0, 0, 0, 0]));
  const sonra = await z(() => ({ x: window.__zirpa.K.p.x, z: window.__zirpa.K.p.z, yaw: window.__zirpa.girdi.kamYaw }));
  assert.ok(Math.hypot(sonra.x - once.x, sonra.z - once.z) > 1, 'the left stick moved the hero');
  assert.ok(sonra.yaw < once.yaw, 'the right stick turned the view');

  await z(() => (window.__kol.buttons[7] = { pressed: true, value: 1 }));
  await kareBekle(3);
  assert.equal(await z(() => window.__zirpa.ipBasili), true, 'the right trigger is the rope button');
  await z(() => (window.__kol.buttons[7] = { pressed: false, value: 0 }));
  await kareBekle(3);
  assert.equal(await z(() => window.__zirpa.ipBasili), false);

  await z(() => (window.__kol.buttons[9] = { pressed: true, value: 1 }));
  await kareBekle(3);
  await z(() => (window.__kol.buttons[9] = { pressed: false, value: 0 }));
  assert.equal(await z(() => window.__zirpa.duraklat), true, 'Start pauses');
  await kareBekle(3);
  await z(() => (window.__kol.buttons[9] = { pressed: true, value: 1 }));
  await kareBekle(3);
  await z(() => (window.__kol.buttons[9] = { pressed: false, value: 0 }));
  assert.equal(await z(() => window.__zirpa.duraklat), false, 'and resumes');
});

test('settings survive a reload; a corrupt stored value starts with the defaults', async () => {
  await sayfa.reload();
  await bekle(() => window.__zirpa !== undefined);
  const ayar = await z(() => JSON.parse(JSON.stringify(window.__zirpa.AYAR)));
  assert.equal(ayar.hassasiyet, 2);
  assert.equal(ayar.tersY, true);
  assert.deepEqual(ayar.tuslar, { zipla: 'KeyJ' });
  assert.match(await sayfa.textContent('#kontrol-yazi'), /J zıpla/);

  await z(() => localStorage.setItem('zirpa-ayarlar', '{"hassasiyet":'));
  await sayfa.reload();
  await bekle(() => window.__zirpa !== undefined);
  assert.deepEqual(await z(() => JSON.parse(JSON.stringify(window.__zirpa.AYAR))), {
    hassasiyet: 1,
    tersY: false,
    gorus: 68,
    kalite: 'otomatik',
    azHareket: false,
    tuslar: {},
  });
  assert.match(await sayfa.textContent('#kontrol-yazi'), /WASD hareket · Boşluk zıpla · Sol tık \/ Shift basılı tut: sallan/);
  assert.deepEqual(sayfa.hatalar, []);
});
