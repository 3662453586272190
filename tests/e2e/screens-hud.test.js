// Banner, feed and score in Chromium, on a clock the test moves by hand.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc, kareler } from './tarayici.js';

let tarayici;
before(async () => {
  tarayici = await tarayiciAc();
});
after(async () => {
  await tarayici.close();
});

// Frames are stepped by hand (none here), so moving the clock runs timers only, not the renderer.
async function saatliSayfa() {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  await sayfa.clock.install();
  // The installed clock still runs on its own until paused.
  await sayfa.clock.pauseAt((await sayfa.evaluate(() => Date.now())) + 60000);
  await sayfa.click('#basla');
  return sayfa;
}

const z = (sayfa, f, a) => sayfa.evaluate(f, a);

test('a second banner within 2.6 s replaces the first at once and stays its full time', async () => {
  const sayfa = await saatliSayfa();
  const banner = () =>
    z(sayfa, () => {
      const b = document.getElementById('bildirim');
      const alt = b.querySelector('small');
      return { goster: b.classList.contains('goster'), baslik: b.firstChild?.textContent, alt: alt && alt.textContent };
    });
  // The start announces the first mission; its banner goes after 3.2 s.
  assert.equal((await banner()).goster, true, 'the first mission is announced');
  await sayfa.clock.runFor(3200);
  assert.equal((await banner()).goster, false, 'the mission banner is gone');

  await z(sayfa, () => window.__zirpa.bildir('DUVARA YAPIŞTI', '+100'));
  assert.deepEqual(await banner(), { goster: true, baslik: 'DUVARA YAPIŞTI', alt: '+100' });
  await sayfa.clock.runFor(1500);
  await z(sayfa, () => window.__zirpa.bildir('AĞA YAKALANDI'));
  assert.deepEqual(await banner(), { goster: true, baslik: 'AĞA YAKALANDI', alt: null }, 'an empty sub-line is left out');

  // The first banner's hide would fall at 2600 ms; the second lasts until 1500 + 2600.
  await sayfa.clock.runFor(1500);
  assert.equal((await banner()).goster, true);
  await sayfa.clock.runFor(1099);
  assert.equal((await banner()).goster, true);
  await sayfa.clock.runFor(2);
  assert.equal((await banner()).goster, false);

  // A given duration is honoured.
  await z(sayfa, () => window.__zirpa.bildir('IŞINLANDIN', 'Ali yanında', 1200));
  await sayfa.clock.runFor(1199);
  assert.equal((await banner()).goster, true);
  await sayfa.clock.runFor(2);
  assert.equal((await banner()).goster, false);
  await sayfa.context().close();
});

test('the feed keeps five lines and every line leaves 6 s after it came', async () => {
  const sayfa = await saatliSayfa();
  const satirlar = () => z(sayfa, () => [...document.getElementById('akis').children].map((d) => d.textContent));
  const ekle = (m) => z(sayfa, (m) => window.__zirpa.akisEkle(m), m);

  for (const m of ['1', '2', '3', '4', '5']) {
    await ekle(m);
    await sayfa.clock.runFor(500);
  }
  assert.deepEqual(await satirlar(), ['1', '2', '3', '4', '5']);
  await ekle('6');
  assert.deepEqual(await satirlar(), ['2', '3', '4', '5', '6'], 'the sixth pushes the oldest out');

  // Line 3 came at 1000 ms: it leaves at 7000 ms although a newer line came in between.
  await sayfa.clock.runFor(3000);
  await ekle('7');
  assert.deepEqual(await satirlar(), ['3', '4', '5', '6', '7']);
  await sayfa.clock.runFor(1499);
  assert.deepEqual(await satirlar(), ['3', '4', '5', '6', '7']);
  await sayfa.clock.runFor(2);
  assert.deepEqual(await satirlar(), ['4', '5', '6', '7'], 'line 3 left at 7000 ms');
  await sayfa.clock.runFor(6000);
  assert.deepEqual(await satirlar(), []);
  await sayfa.context().close();
});

test('the score uses Turkish grouping; banner and feed show markup as plain text', async () => {
  const sayfa = await sayfaAc(tarayici, { elleKare: true });
  await sayfa.click('#basla');
  const puan = () => z(sayfa, () => [window.__zirpa.PUAN, document.getElementById('puan').textContent]);
  assert.deepEqual(await puan(), [0, '0']);
  await z(sayfa, () => window.__zirpa.puanEkle(999));
  assert.deepEqual(await puan(), [999, '999']);
  await z(sayfa, () => window.__zirpa.puanEkle(1234567 - 999));
  assert.deepEqual(await puan(), [1234567, '1.234.567']);
  await z(sayfa, () => window.__zirpa.puanEkle(1));
  assert.deepEqual(await puan(), [1234568, '1.234.568']);

  const kotu = '<img src=x onerror="window.__kotu=1">';
  await z(sayfa, (kotu) => {
    window.__zirpa.bildir(kotu, kotu);
    window.__zirpa.akisEkle(kotu);
  }, kotu);
  // Two frames of the HUD over them.
  await kareler(sayfa, await z(sayfa, () => performance.now()), 2, 33);
  assert.equal(await sayfa.textContent('#bildirim'), kotu + kotu);
  assert.equal(await sayfa.textContent('#akis'), kotu);
  assert.equal(await z(sayfa, () => document.querySelectorAll('img').length), 0);
  assert.equal(await z(sayfa, () => window.__kotu), undefined);
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});
