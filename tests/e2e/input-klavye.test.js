// Keyboard and wheel in Chromium: held keys, the rope key, action keys, text fields, zoom.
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

// Input needs no frames: the test holds the frame loop, so nothing renders meanwhile.
const SECENEK = { elleKare: true };
const z = (sayfa, f, a) => sayfa.evaluate(f, a);
const bekle = (sayfa, f) => sayfa.waitForFunction(f, null, { polling: 20 });

const cagrilar = (sayfa) => z(sayfa, () => window.__cagri.splice(0));
const tuslar = (sayfa) => z(sayfa, () => window.__zirpa.girdi.TUS.sort());

test('held keys: lower-cased characters in, out on key up, emptied on focus loss', async () => {
  const sayfa = await sayfaAc(tarayici, SECENEK);
  await cagrilariKaydet(sayfa);
  // Before the start the held state is kept up to date too.
  await sayfa.keyboard.down('Shift');
  assert.equal(await z(sayfa, () => window.__zirpa.ipBasili), true, 'Shift holds the rope button');
  await sayfa.keyboard.down('W'); // with Shift held the key gives "W"
  await sayfa.keyboard.down('ArrowUp');
  await sayfa.keyboard.down(' ');
  assert.deepEqual(await tuslar(sayfa), [' ', 'arrowup', 'shift', 'w']);
  await sayfa.keyboard.up('Shift');
  assert.equal(await z(sayfa, () => window.__zirpa.ipBasili), false, 'letting go of Shift releases the rope');
  await sayfa.keyboard.up('w');
  assert.deepEqual(await tuslar(sayfa), [' ', 'arrowup']);
  assert.deepEqual(await cagrilar(sayfa), ['zipla', 'ipBirak']);

  await z(sayfa, () => window.dispatchEvent(new Event('blur')));
  assert.deepEqual(await tuslar(sayfa), []);
  assert.deepEqual(await cagrilar(sayfa), ['ipBirak']);
  await sayfa.close();
});

test('a key pressed in a text field never enters; its key up still leaves', async () => {
  const sayfa = await sayfaAc(tarayici, SECENEK);
  await cagrilariKaydet(sayfa);
  await sayfa.keyboard.down('d');
  await sayfa.focus('#oyuncu-adi');
  for (const k of ['a', 'Shift', ' ', 'KeyR', 'KeyE', 'Equal']) await sayfa.keyboard.down(k);
  assert.deepEqual(await tuslar(sayfa), ['d']);
  assert.equal(await z(sayfa, () => window.__zirpa.ipBasili), false);
  assert.equal(await z(sayfa, () => window.__zirpa.girdi.kamUzakHedef), 8.5);
  await sayfa.keyboard.up('d');
  assert.deepEqual(await tuslar(sayfa), []);
  assert.deepEqual((await cagrilar(sayfa)).filter((c) => c !== 'ipBirak'), [], 'no action from the field');
  assert.match(await sayfa.inputValue('#oyuncu-adi'), /a /, 'the field got its text');
  await sayfa.close();
});

test('action keys go by key position, once per press; Space and Shift act on repeats too', async () => {
  const sayfa = await sayfaAc(tarayici, SECENEK);
  await sayfa.click('#basla');
  await cagrilariKaydet(sayfa);
  const durumlar = [
    ['KeyR', 'vur'],
    ['Digit1', 'vur'],
    ['KeyE', 'agAt'],
    ['Digit2', 'agAt'],
    ['KeyQ', 'ipCek'],
    ['Digit3', 'ipCek'],
    ['KeyV', 'kisiDegistir'],
    ['KeyG', 'sokDalgasi'],
    ['Digit4', 'sokDalgasi'],
  ];
  for (const [kod, eylem] of durumlar) {
    await sayfa.keyboard.down(kod);
    await sayfa.keyboard.down(kod); // auto-repeat: no second action
    await sayfa.keyboard.up(kod);
    assert.deepEqual(await cagrilar(sayfa), [eylem], kod);
  }
  // F uses what is near; with nothing to use it strikes.
  await sayfa.keyboard.press('KeyF');
  assert.deepEqual(await cagrilar(sayfa), ['etkiles', 'vur']);
  await z(sayfa, () => {
    window.__zirpa.girdi.EYLEM.etkiles = () => (window.__cagri.push('etkiles'), true);
  });
  await sayfa.keyboard.press('KeyF');
  assert.deepEqual(await cagrilar(sayfa), ['etkiles']);

  await sayfa.keyboard.down(' ');
  await sayfa.keyboard.down(' ');
  await sayfa.keyboard.up(' ');
  assert.deepEqual(await cagrilar(sayfa), ['zipla', 'zipla']);

  // A repeat of a held Shift sets the rope button again after something cleared it.
  await sayfa.keyboard.down('Shift');
  await z(sayfa, () => (window.__zirpa.ipBasili = false));
  await sayfa.keyboard.down('Shift');
  assert.equal(await z(sayfa, () => window.__zirpa.ipBasili), true);
  await sayfa.keyboard.up('Shift');
  await sayfa.close();
});

test('zoom keys and the wheel move the zoom target within 3.5..30', async () => {
  const sayfa = await sayfaAc(tarayici, SECENEK);
  const hedef = () => z(sayfa, () => window.__zirpa.girdi.kamUzakHedef);
  await sayfa.keyboard.press('Equal');
  assert.ok(Math.abs((await hedef()) - 8.5 * 0.85) < 1e-9);
  await sayfa.keyboard.press('NumpadSubtract');
  assert.ok(Math.abs((await hedef()) - 8.5 * 0.85 * 1.18) < 1e-9);
  for (let i = 0; i < 30; i++) await sayfa.keyboard.press('Minus');
  assert.equal(await hedef(), 30);
  await sayfa.mouse.move(400, 200);
  await sayfa.mouse.wheel(0, 100); // step 1.5: ×1.18, clamped
  assert.equal(await hedef(), 30);
  await sayfa.mouse.wheel(0, -100);
  await bekle(sayfa, () => window.__zirpa.girdi.kamUzakHedef < 30);
  assert.ok(Math.abs((await hedef()) - 30 * 0.82) < 1e-9);
  await sayfa.close();
});

test('the wheel never scrolls the page, the start screen included', async () => {
  const sayfa = await sayfaAc(tarayici, { ...SECENEK, boyut: { width: 800, height: 300 } });
  await z(sayfa, () => {
    window.__engel = [];
    addEventListener('wheel', (e) => window.__engel.push(e.defaultPrevented));
  });
  const giris = () => z(sayfa, () => {
    const g = document.getElementById('giris');
    const sayfa = scrollY + document.scrollingElement.scrollTop;
    return { kayar: g.scrollHeight > g.clientHeight, ust: g.scrollTop, sayfa };
  });
  assert.ok((await giris()).kayar, 'the start screen overflows at this size');
  await sayfa.mouse.move(400, 150);
  for (let i = 0; i < 4; i++) await sayfa.mouse.wheel(0, 300);
  await sayfa.waitForTimeout(150);
  assert.deepEqual(await giris(), { kayar: true, ust: 0, sayfa: 0 });
  assert.deepEqual(await z(sayfa, () => window.__engel), [true, true, true, true]);
  await sayfa.close();
});

test('a scrolling panel keeps its wheel and the camera does not zoom behind it', async () => {
  const sayfa = await sayfaAc(tarayici, SECENEK);
  await sayfa.click('#basla');
  await z(sayfa, () => {
    const l = document.getElementById('liste');
    l.hidden = false;
    const ic = document.createElement('div');
    ic.style.height = '2000px';
    l.append(ic);
  });
  const kutu = await sayfa.locator('#liste').boundingBox();
  await sayfa.mouse.move(kutu.x + kutu.width / 2, kutu.y + kutu.height / 2);
  await sayfa.mouse.wheel(0, 200);
  await bekle(sayfa, () => document.getElementById('liste').scrollTop > 0);
  assert.equal(await z(sayfa, () => window.__zirpa.girdi.kamUzakHedef), 8.5);
  await sayfa.close();
});

test('zooming in to 3.5 m enters first person only once the camera is under 3.8 m', async () => {
  const sayfa = await sayfaAc(tarayici, SECENEK);
  await sayfa.click('#basla');
  await cagrilariKaydet(sayfa);
  await z(sayfa, () => {
    // A stand-in for the camera's first-person flag.
    window.__birinci = false;
    const E = window.__zirpa.girdi.EYLEM;
    const kaydet = E.kisiDegistir;
    E.kisiDegistir = () => {
      kaydet();
      window.__birinci = !window.__birinci;
    };
    E.birinciKisiMi = () => window.__birinci;
  });
  const g = () => z(sayfa, () => window.__zirpa.girdi);
  await sayfa.mouse.move(400, 200);
  for (let i = 0; i < 8; i++) await sayfa.mouse.wheel(0, -100);
  await bekle(sayfa, () => window.__zirpa.girdi.kamUzakHedef === 3.5);
  assert.equal((await g()).kamUzak, 8.5, 'the camera has not moved yet');
  assert.deepEqual(await cagrilar(sayfa), []);

  await z(sayfa, () => (window.__zirpa.girdi.kamUzak = 3.9));
  await sayfa.mouse.wheel(0, -100);
  await sayfa.waitForTimeout(100);
  assert.deepEqual(await cagrilar(sayfa), [], 'not yet under 3.8 m');

  await z(sayfa, () => (window.__zirpa.girdi.kamUzak = 3.7));
  await sayfa.mouse.wheel(0, -100);
  await bekle(sayfa, () => window.__birinci);
  await sayfa.mouse.wheel(0, -100);
  await sayfa.waitForTimeout(100);
  assert.deepEqual(await cagrilar(sayfa), ['kisiDegistir'], 'entered once, further zoom-in stays');

  // A step outward from first person goes back to third person at 4.5 m.
  await sayfa.mouse.wheel(0, 100);
  await bekle(sayfa, () => !window.__birinci);
  assert.deepEqual(await cagrilar(sayfa), ['kisiDegistir']);
  assert.equal((await g()).kamUzakHedef, 4.5);
  await sayfa.close();
});
