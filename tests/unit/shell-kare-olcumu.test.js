import { test } from 'node:test';
import assert from 'node:assert/strict';
import { olcumYap, olcumEkle } from '../../game/shell/kareOlcumu.js';
import { ADIM_SINIRI } from '../../game/temel/adim.js';

/** Frames `araliklar` ms apart (one list repeated): each closed window as [frame number, fps]. */
function pencereler(araliklar, n) {
  const o = olcumYap();
  const sonuc = [];
  for (let i = 1; i <= n; i++) {
    const a = araliklar[(i - 1) % araliklar.length];
    const fps = olcumEkle(o, Math.min(ADIM_SINIRI, a / 1000), a / 1000);
    if (fps > 0) sonuc.push([i, fps]);
  }
  return sonuc;
}

/** The window as it was measured on clamped steps alone. */
function kirpilmisPencereler(aralik, n) {
  let kare = 0;
  let zaman = 0;
  const sonuc = [];
  for (let i = 1; i <= n; i++) {
    kare += 1;
    zaman += Math.min(ADIM_SINIRI, aralik / 1000);
    if (zaman > 2.5) {
      sonuc.push([i, kare / zaman]);
      kare = 0;
      zaman = 0;
    }
  }
  return sonuc;
}

test('at 30 frames a second and above the windows close and read exactly as on clamped steps alone', () => {
  for (let fps = 30; fps <= 144; fps += 0.5) {
    const aralik = 1000 / fps;
    assert.deepEqual(pencereler([aralik], 600), kirpilmisPencereler(aralik, 600), `${fps} fps`);
  }
});

test('below 30 frames a second a window closes after 2.5 s of real time and reads the real rate', () => {
  const durumlar = [
    // [frame intervals in ms, the first window's closing frame, its fps]
    [[1000], 3, 1],
    [[800], 4, 1.25],
    [[333], 8, 1000 / 333],
    [[40], 63, 25],
    [[34], 74, 1000 / 34],
    // Uneven frames: two fast, one slow.
    [[20, 20, 500], 15, 15 / 2.7],
  ];
  for (const [araliklar, kare, fps] of durumlar) {
    const [ilk, ikinci] = pencereler(araliklar, 3 * kare);
    assert.equal(ilk[0], kare, `${araliklar}: closing frame`);
    assert.ok(Math.abs(ilk[1] - fps) < 1e-9, `${araliklar}: ${ilk[1]} fps`);
    assert.equal(ikinci[0], 2 * kare, `${araliklar}: the next window starts afresh`);
  }
});

test('one stall in a fast window does not close it early; the window reads as on clamped steps', () => {
  // 100 frames at 60 fps, one of them a second long: 2.65 s of real time at 38 frames a second.
  const araliklar = Array(100).fill(1000 / 60);
  araliklar[50] = 1000;
  const o = olcumYap();
  let kapandi = 0;
  let kare = 0;
  let zaman = 0;
  for (const a of [...araliklar, ...araliklar]) {
    const dt = Math.min(ADIM_SINIRI, a / 1000);
    kare += 1;
    zaman += dt;
    const fps = olcumEkle(o, dt, a / 1000);
    if (fps > 0) {
      assert.ok(zaman > 2.5, 'closed only by the clamped time');
      assert.ok(Math.abs(fps - kare / zaman) < 1e-9);
      kapandi++;
      kare = 0;
      zaman = 0;
    }
  }
  assert.equal(kapandi, 1);
});
