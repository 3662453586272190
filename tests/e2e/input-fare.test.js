// The mouse on the game canvas in Chromium: rope and web buttons, drags, pointer lock, locked looking.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc, cagrilariKaydet } from './tarayici.js';

let tarayici;
before(async () => {
  tarayici = await tarayiciAc();
});
after(async () => {
  await tarayici.close();
});

const z = (sayfa, f, a) => sayfa.evaluate(f, a);
const bekle = (sayfa, f) => sayfa.waitForFunction(f, null, { polling: 20 });

/** A started game with the frame loop held (input needs no frames) and every action call recorded. */
async function oyun(kilitYok) {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  if (kilitYok) {
    // A browser that never grants the lock: the camera is turned by drags.
    await z(sayfa, () => {
      HTMLCanvasElement.prototype.requestPointerLock = () => {};
    });
  }
  await sayfa.click('#basla');
  await bekle(sayfa, () => window.__zirpa.basladi);
  await cagrilariKaydet(sayfa);
  await z(sayfa, () => {
    window.__menu = [];
    document.addEventListener('contextmenu', (e) => window.__menu.push(e.defaultPrevented));
  });
  return sayfa;
}

const durum = (sayfa) =>
  z(sayfa, () => {
    const g = window.__zirpa.girdi;
    return {
      cagri: window.__cagri.splice(0),
      ip: window.__zirpa.ipBasili,
      surukle: g.surukle,
      yaw: g.kamYaw,
      pitch: g.kamPitch,
      sonFare: g.sonFare,
    };
  });
const yakin = (a, b) => Math.abs(a - b) < 1e-9;

test('right button throws a web and never drags; left holds the rope and drags', async () => {
  const sayfa = await oyun(true);
  await sayfa.mouse.move(400, 200);
  await sayfa.mouse.down({ button: 'right' });
  let d = await durum(sayfa);
  assert.deepEqual(d.cagri, ['agAt']);
  assert.equal(d.ip, false);
  assert.equal(d.surukle, null);
  await sayfa.mouse.move(450, 260);
  d = await durum(sayfa);
  assert.equal(d.yaw, Math.PI, 'a right-button move turns nothing');
  await sayfa.mouse.up({ button: 'right' });
  assert.deepEqual(await z(sayfa, () => window.__menu), [true], 'no context menu');

  await sayfa.mouse.move(400, 200);
  await sayfa.mouse.down({ button: 'left' });
  d = await durum(sayfa);
  assert.equal(d.ip, true);
  assert.equal(d.surukle.x, 400);
  await sayfa.mouse.move(500, 300);
  d = await durum(sayfa);
  assert.ok(yakin(d.yaw, Math.PI - 0.5), `yaw ${d.yaw}`);
  assert.ok(yakin(d.pitch, 0.22 + 0.4), `pitch ${d.pitch}`);
  assert.ok(d.sonFare > 0);
  await sayfa.mouse.move(500, 449);
  assert.equal((await durum(sayfa)).pitch, 1.1, 'drag pitch stops at 1.1');

  // Right while left is held still throws; letting go of left releases the rope and ends the drag.
  await sayfa.mouse.down({ button: 'right' });
  assert.deepEqual((await durum(sayfa)).cagri, ['agAt']);
  await sayfa.mouse.up({ button: 'left' });
  d = await durum(sayfa);
  assert.deepEqual(d.cagri, ['ipBirak']);
  assert.equal(d.ip, false);
  assert.equal(d.surukle, null);
  await sayfa.mouse.up({ button: 'right' });
  assert.deepEqual((await durum(sayfa)).cagri, [], 'the last button up releases nothing more');

  // The middle button drags without touching the rope.
  await sayfa.mouse.down({ button: 'middle' });
  d = await durum(sayfa);
  assert.ok(d.surukle && d.ip === false);
  await sayfa.mouse.move(400, 449);
  assert.ok(yakin((await durum(sayfa)).yaw, Math.PI - 0.5 + 0.5));
  await sayfa.mouse.up({ button: 'middle' });
  d = await durum(sayfa);
  assert.equal(d.surukle, null);
  assert.deepEqual(d.cagri, []);
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.close();
});

test('a click locks the pointer; locked movement turns the view within its own pitch range', async () => {
  const sayfa = await oyun(false);
  await sayfa.mouse.click(400, 200);
  await bekle(sayfa, () => document.pointerLockElement === document.getElementById('sahne'));
  let d = await durum(sayfa);
  assert.deepEqual(d.cagri, ['ipBirak'], 'the click was a rope press and release');
  await sayfa.mouse.move(500, 250); // movement (100, 50)
  d = await durum(sayfa);
  assert.ok(yakin(d.yaw, Math.PI - 0.26), `yaw ${d.yaw}`);
  assert.ok(yakin(d.pitch, 0.32), `pitch ${d.pitch}`);
  assert.ok(d.sonFare > 0);
  await sayfa.mouse.move(500, 2000);
  assert.equal((await durum(sayfa)).pitch, 1.2);
  await sayfa.mouse.move(500, -2000);
  assert.equal((await durum(sayfa)).pitch, -0.35);

  // Released (Esc): the cursor moves freely and turns nothing; the next click locks again.
  await z(sayfa, () => document.exitPointerLock());
  await bekle(sayfa, () => !document.pointerLockElement);
  const yaw = (await durum(sayfa)).yaw;
  await sayfa.mouse.move(300, 200);
  assert.equal((await durum(sayfa)).yaw, yaw);
  await sayfa.mouse.click(300, 200);
  await bekle(sayfa, () => document.pointerLockElement === document.getElementById('sahne'));
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.close();
});

test('a refused pointer lock leaves the game playable and the next click asks again', async () => {
  const sayfa = await oyun(false);
  await z(sayfa, () => {
    const asil = HTMLCanvasElement.prototype.requestPointerLock;
    window.__istek = 0;
    HTMLCanvasElement.prototype.requestPointerLock = function () {
      window.__istek += 1;
      if (window.__istek > 1) return asil.call(this);
      document.dispatchEvent(new Event('pointerlockerror'));
      return Promise.reject(new DOMException('refused', 'NotAllowedError'));
    };
  });
  await sayfa.mouse.move(400, 200);
  await sayfa.mouse.down();
  let d = await durum(sayfa);
  assert.equal(d.ip, true, 'the press still holds the rope');
  assert.ok(d.surukle, 'and drags instead of locking');
  await sayfa.mouse.up();
  await sayfa.waitForTimeout(100);
  assert.equal(await z(sayfa, () => document.pointerLockElement), null);
  await sayfa.mouse.click(400, 200);
  await bekle(sayfa, () => document.pointerLockElement === document.getElementById('sahne'));
  assert.equal(await z(sayfa, () => window.__istek), 2);
  assert.deepEqual(sayfa.hatalar, [], 'the refusal is not an error on the page');
  await sayfa.close();
});

test('a pause (the page hidden) lets go of held keys and the rope button', async () => {
  const sayfa = await oyun(true);
  await sayfa.keyboard.down('w');
  await sayfa.mouse.move(400, 200);
  await sayfa.mouse.down();
  assert.equal((await durum(sayfa)).ip, true);
  await z(sayfa, () => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  assert.equal(await z(sayfa, () => window.__zirpa.duraklat), true);
  const d = await durum(sayfa);
  assert.equal(d.ip, false);
  assert.deepEqual(d.cagri, [], 'cleared by the pause itself, not by a release');
  assert.deepEqual(await z(sayfa, () => window.__zirpa.girdi.TUS), []);
  await sayfa.close();
});
