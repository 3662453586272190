// Touch in Chromium (a phone): the joystick, the touch buttons and camera drags, driven by real touches.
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

async function telefon() {
  // The game's frames are held: the browser still hands finger moves to the page with frames of
  // its own, and the checks read what the input made of them.
  const sayfa = await sayfaAc(tarayici, { dokun: true, elleKare: true });
  await sayfa.tap('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi, null, { polling: 20 });
  await z(sayfa, () => {
    window.__son = {};
    document.addEventListener('pointermove', (e) => (window.__son[e.pointerId] = [e.clientX, e.clientY]), true);
  });
  await cagrilariKaydet(sayfa);
  const cdp = await sayfa.context().newCDPSession(sayfa);
  // Fingers by id → position; a start or a move carries every finger that is down.
  const parmaklar = new Map();
  const gonder = (type) =>
    cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: [...parmaklar].map(([id, [x, y]]) => ({ id, x, y })),
    });
  sayfa.dokun = {
    bas: (id, x, y) => (parmaklar.set(id, [x, y]), gonder('touchStart')),
    tasi: async (id, x, y) => {
      parmaklar.set(id, [x, y]);
      await gonder('touchMove');
      // Wait until the page has seen a pointer at that spot.
      await sayfa.waitForFunction(
        ([x, y]) => Object.values(window.__son).some(([a, b]) => Math.abs(a - x) < 1 && Math.abs(b - y) < 1),
        [x, y],
        { polling: 20 },
      );
    },
    // A touch end lists the fingers that lift.
    kaldir: async (id) => {
      const [x, y] = parmaklar.get(id);
      parmaklar.delete(id);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ id, x, y }] });
    },
  };
  return sayfa;
}

const merkez = (k) => [k.x + k.width / 2, k.y + k.height / 2];

const joy = (sayfa) =>
  z(sayfa, () => {
    const j = document.getElementById('joy').getBoundingClientRect();
    const t = document.getElementById('joy-top').getBoundingClientRect();
    return {
      ...window.__zirpa.girdi.JOY,
      topUzak: Math.hypot(t.x + t.width / 2 - (j.x + j.width / 2), t.y + t.height / 2 - (j.y + j.height / 2)),
      yaricap: j.width / 2,
    };
  });

test('the joystick knob never leaves its circle and a far touch gives a unit vector', async () => {
  const sayfa = await telefon();
  const [cx, cy] = merkez(await sayfa.locator('#joy').boundingBox());

  await sayfa.dokun.bas(1, cx + 20, cy - 30);
  let j = await joy(sayfa);
  assert.notEqual(j.id, null);
  assert.ok(Math.abs(j.x - 20 / 65) < 0.02 && Math.abs(j.y + 30 / 65) < 0.02, `inside: ${j.x}, ${j.y}`);
  assert.ok(Math.abs(j.topUzak - Math.hypot(20, 30)) < 1, 'the knob follows the finger inside the circle');

  const durumlar = [
    { ad: 'far right', dx: 300, dy: 0, x: 1, y: 0 },
    { ad: 'far up', dx: -60, dy: -300, x: -60 / Math.hypot(60, 300), y: -300 / Math.hypot(60, 300) },
    { ad: 'far down-right', dx: 200, dy: 80, x: 200 / Math.hypot(200, 80), y: 80 / Math.hypot(200, 80) },
  ];
  for (const d of durumlar) {
    await sayfa.dokun.tasi(1, cx + d.dx, cy + d.dy);
    j = await joy(sayfa);
    assert.ok(Math.abs(Math.hypot(j.x, j.y) - 1) < 1e-6, `${d.ad}: length ${Math.hypot(j.x, j.y)}`);
    assert.ok(Math.abs(j.x - d.x) < 0.02 && Math.abs(j.y - d.y) < 0.02, `${d.ad}: ${j.x}, ${j.y}`);
    assert.ok(j.topUzak <= j.yaricap + 0.5, `${d.ad}: knob ${j.topUzak} px out, circle ${j.yaricap}`);
  }

  await sayfa.dokun.kaldir(1);
  j = await joy(sayfa);
  assert.deepEqual([j.x, j.y, j.id], [0, 0, null]);
  assert.ok(j.topUzak < 0.5, 'the knob is back in the centre');
  await sayfa.close();
});

test('touch buttons press and release, also while the other thumb holds the joystick', async () => {
  const sayfa = await telefon();
  const [jx, jy] = merkez(await sayfa.locator('#joy').boundingBox());
  await sayfa.dokun.bas(1, jx, jy);
  await sayfa.dokun.tasi(1, jx + 100, jy);

  const durumlar = [
    ['t-vur', ['vur']],
    ['t-ag', ['agAt']],
    ['t-cek', ['ipCek']],
    ['t-guc', ['sokDalgasi']],
    ['t-zipla', ['zipla']],
    ['t-goz', ['kisiDegistir']],
  ];
  for (const [id, beklenen] of durumlar) {
    const [x, y] = merkez(await sayfa.locator('#' + id).boundingBox());
    await sayfa.dokun.bas(2, x, y);
    assert.equal(await z(sayfa, (id) => document.getElementById(id).classList.contains('basili'), id), true, id);
    await sayfa.dokun.kaldir(2);
    assert.equal(await z(sayfa, (id) => document.getElementById(id).classList.contains('basili'), id), false, id);
    assert.deepEqual(await z(sayfa, () => window.__cagri.splice(0)), beklenen, id);
  }

  const [x, y] = merkez(await sayfa.locator('#t-ip').boundingBox());
  await sayfa.dokun.bas(2, x, y);
  assert.equal(await z(sayfa, () => window.__zirpa.ipBasili), true);
  await sayfa.dokun.kaldir(2);
  assert.equal(await z(sayfa, () => window.__zirpa.ipBasili), false);
  assert.deepEqual(await z(sayfa, () => window.__cagri.splice(0)), ['ipBirak'], 'one release per press');

  assert.equal((await joy(sayfa)).x, 1, 'the joystick was held throughout');
  await sayfa.dokun.kaldir(1);
  await sayfa.close();
});

test('a finger dragged on the open view turns the camera and holds no rope', async () => {
  const sayfa = await telefon();
  await sayfa.dokun.bas(3, 400, 150);
  await sayfa.dokun.tasi(3, 450, 175);
  const g = await z(sayfa, () => ({ ...window.__zirpa.girdi, ip: window.__zirpa.ipBasili }));
  assert.ok(Math.abs(g.kamYaw - (Math.PI - 0.25)) < 1e-9, `yaw ${g.kamYaw}`);
  assert.ok(Math.abs(g.kamPitch - 0.32) < 1e-9, `pitch ${g.kamPitch}`);
  assert.equal(g.ip, false);
  await sayfa.dokun.kaldir(3);
  assert.equal(await z(sayfa, () => window.__zirpa.girdi.surukle), null);
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.close();
});
