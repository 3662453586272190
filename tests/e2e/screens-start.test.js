// The start screen in Chromium: texts, costume picker, name field, layouts, touch controls, the start itself.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc, kare } from './tarayici.js';

let tarayici;
before(async () => {
  tarayici = await tarayiciAc();
});
after(async () => {
  await tarayici.close();
});

// The screens need no frames: the test holds the frame loop, so the city behind them is not drawn
// meanwhile (on software WebGL that takes both cores), and waits poll on a timer.
const ELLE = { elleKare: true };
const z = (sayfa, f, a) => sayfa.evaluate(f, a);
const gorunur = (sayfa, secici) => sayfa.isVisible(secici);

/** Puts text into the name field the way a paste or an autofill does (past the field's length limit). */
function adYaz(sayfa, metin) {
  return z(
    sayfa,
    (metin) => {
      const a = document.getElementById('oyuncu-adi');
      a.value = metin;
      a.dispatchEvent(new Event('input', { bubbles: true }));
    },
    metin,
  );
}

async function basla(sayfa) {
  await sayfa.click('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi, null, { polling: 20 });
}

async function yenile(sayfa) {
  await sayfa.reload();
  await sayfa.waitForFunction(() => window.__zirpa !== undefined, null, { polling: 20 });
}

/** Notes when the start-up first asks for the WebGL context, the first step of building the scene. */
function baglamZamani() {
  const asil = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (tur, ...a) {
    if (/webgl/.test(tur) && window.__baglamZamani === undefined) window.__baglamZamani = performance.now();
    return asil.call(this, tur, ...a);
  };
}

test('start screen: painted before the city is built, which is done by the load event; texts, the four costumes in order, picking one, then the start shows the HUD', async () => {
  const sayfa = await sayfaAc(tarayici, { ...ELLE, boyut: { width: 1280, height: 720 }, hazirlik: baglamZamani });
  const [boya, baglam, yukleme] = await z(sayfa, () => [
    performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
    window.__baglamZamani,
    performance.getEntriesByType('navigation')[0].loadEventStart,
  ]);
  assert.ok(boya <= baglam, `the start screen painted at ${boya} ms, the start-up began at ${baglam} ms`);
  // The game's debug handle and the city are there when the page says it has loaded.
  assert.ok(yukleme > baglam, `loaded at ${yukleme} ms, the start-up began at ${baglam} ms`);
  assert.equal(await sayfa.textContent('.baslik'), 'ZIRPA');
  assert.equal(await sayfa.textContent('.baslik span'), 'PA');
  assert.match(await sayfa.textContent('#giris'), /Liman Şehri'nin gökdelenleri arasında zirpa tabancanla sallan\./);
  assert.equal(await sayfa.textContent('#basla'), 'BAŞLA');
  assert.equal(await sayfa.textContent('.surum'), 'sürüm 1.5.3');
  assert.equal(await sayfa.textContent('#surum-etiket'), 'Zirpa 1.5.3');
  const yardim = await sayfa.textContent('#kontrol-yazi');
  assert.match(yardim, /WASD hareket · Boşluk zıpla · Sol tık \/ Shift basılı tut: sallan/);
  assert.match(yardim, /fare: kamera \(oyuna tıkla, Esc fareyi bırakır\) · tekerlek yakınlaş\/uzaklaş · Oyun kolu: /);

  const kostumler = () =>
    z(sayfa, () =>
      [...document.querySelectorAll('#kostumler > button')].map((b) => ({
        metin: b.innerText.replace(/\s+/g, ' ').trim(),
        secili: b.classList.contains('secili'),
        renk: getComputedStyle(b.querySelector('.kostum-renk')).backgroundImage,
      })),
    );
  let k = await kostumler();
  assert.deepEqual(
    k.map((b) => b.metin),
    ['Klasik Dengeli', 'Gölge %30 daha hızlı', 'Kızıl Zırh Vuruş ×1.7', 'Titan Zırhı Hasar %60 az'],
  );
  assert.deepEqual(
    k.map((b) => b.secili),
    [true, false, false, false],
  );
  // Swatch: suit colour up to 55 %, stripe colour from 56 %.
  assert.match(k[2].renk, /135deg, rgb\(107, 18, 24\) 55%, rgb\(255, 194, 61\) 56%/);
  assert.equal(await z(sayfa, () => window.__zirpa.KST.ad), 'Klasik');

  await sayfa.click('#kostumler > button:nth-child(3)');
  k = await kostumler();
  assert.deepEqual(
    k.map((b) => b.secili),
    [false, false, true, false],
  );
  assert.equal(await z(sayfa, () => window.__zirpa.KST.ad), 'Kızıl Zırh');
  assert.equal(await z(sayfa, () => window.__zirpa.KST.hiz), 1);

  for (const id of ['ust', 'sag', 'nisan']) assert.equal(await gorunur(sayfa, '#' + id), false, id);
  assert.equal(await sayfa.textContent('#cevrim'), 'çevrimdışı');
  await basla(sayfa);
  assert.equal(await sayfa.$('#giris'), null, 'the start screen is gone for good');
  for (const id of ['ust', 'sag', 'nisan']) assert.equal(await gorunur(sayfa, '#' + id), true, id);
  assert.equal(await sayfa.textContent('#puan'), '0');
  assert.equal(await sayfa.textContent('#hiz'), '0 KM/S');
  // The first online step of play writes the full status; no server is set here.
  await kare(sayfa, await z(sayfa, () => performance.now()));
  const cevrim = () => document.getElementById('cevrim').textContent === 'çevrimdışı (tek kişilik)';
  await sayfa.waitForFunction(cevrim, null, { polling: 20 });
  assert.equal(await z(sayfa, () => document.getElementById('cevrim').classList.contains('acik')), false);
  assert.equal(await z(sayfa, () => document.body.classList.contains('oyunda')), true);
  assert.equal(await z(sayfa, () => window.__zirpa.KST.ad), 'Kızıl Zırh', 'the pick holds into the game');
  assert.equal(await gorunur(sayfa, '#dokun'), false, 'no touch controls on a desktop');
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});

test('the keyboard reaches the costumes and the start button, and Enter presses them', async () => {
  const sayfa = await sayfaAc(tarayici, ELLE);
  const odak = () => z(sayfa, () => document.activeElement.id || document.activeElement.textContent);
  await sayfa.keyboard.press('Tab');
  await sayfa.keyboard.press('Tab');
  assert.match(await odak(), /Gölge/);
  await sayfa.keyboard.press('Enter');
  assert.equal(await z(sayfa, () => window.__zirpa.KST.ad), 'Gölge');
  for (let i = 0; i < 4; i++) await sayfa.keyboard.press('Tab');
  assert.equal(await odak(), 'basla');
  await sayfa.keyboard.press('Enter');
  await sayfa.waitForFunction(() => window.__zirpa.basladi, null, { polling: 20 });
  await sayfa.context().close();
});

test('player name: default, cleaned on start, stored and shown again after a reload', async () => {
  const sayfa = await sayfaAc(tarayici, ELLE);
  const alan = () => sayfa.inputValue('#oyuncu-adi');
  const kayitli = () => z(sayfa, () => localStorage.getItem('zirpa-ad'));
  assert.match(await alan(), /^Kahraman[1-9]\d\d$/);

  const kotu = '<img src=x onerror="window.__kotu=1">';
  const durumlar = [
    ['a plain Turkish name', 'Ayşe Öztürk', 'Ayşe Öztürk'],
    ['symbols only keep the earlier name', '!!! *** ???', 'Ayşe Öztürk'],
    ['outer spaces only are trimmed', '   Kara_Kedi-7 x  ', 'Kara_Kedi-7 x'],
    ['punctuation and emoji are dropped', 'Dr. Şule, Çağ! 😀🚀', 'Dr Şule Çağ'],
    ['20 letters are cut to 16', 'abcdefghijklmnopqrst', 'abcdefghijklmnop'],
    ['Turkish capitals kept, other accents dropped', 'İĞÜŞÖÇ ñé', 'İĞÜŞÖÇ'],
    ['markup is taken apart', kotu, 'img srcx onerror'],
  ];
  for (const [ad, girdi, beklenen] of durumlar) {
    await adYaz(sayfa, girdi);
    await basla(sayfa);
    assert.equal(await kayitli(), beklenen, ad);
    await yenile(sayfa);
    assert.equal(await alan(), beklenen, ad + ' (after a reload)');
  }

  // A stored name put there by hand is shown as plain text, cleaned.
  await z(sayfa, (kotu) => localStorage.setItem('zirpa-ad', kotu), kotu);
  await yenile(sayfa);
  assert.equal(await alan(), 'img srcx onerror');
  assert.equal(await z(sayfa, () => document.querySelectorAll('img').length), 0);
  assert.equal(await z(sayfa, () => window.__kotu), undefined);
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});

test('start screen layouts: wide, narrow (two columns), short (compact, four columns), and scrolling', async () => {
  const sayfa = await sayfaAc(tarayici, ELLE);
  const durumlar = [
    { boyut: { width: 1280, height: 720 }, sutun: 4, baslik: '150px', renk: '26px', tus: '28px' },
    { boyut: { width: 500, height: 844 }, sutun: 2, baslik: '90px', renk: '26px', tus: '28px' },
    { boyut: { width: 800, height: 500 }, sutun: 4, baslik: '65px', renk: '12px', tus: '22px' },
    { boyut: { width: 500, height: 500 }, sutun: 4, baslik: '65px', renk: '12px', tus: '22px' },
  ];
  const olc = () =>
    z(sayfa, () => {
      const cs = (s) => getComputedStyle(document.querySelector(s));
      const g = document.getElementById('giris');
      return {
        sutun: cs('#kostumler').gridTemplateColumns.split(' ').length,
        baslik: cs('.baslik').fontSize,
        renk: cs('.kostum-renk').height,
        tus: cs('#basla').fontSize,
        kolonUst: document.querySelector('#giris .kolon').getBoundingClientRect().top,
        tasma: g.scrollHeight > g.clientHeight,
      };
    });
  for (const d of durumlar) {
    await sayfa.setViewportSize(d.boyut);
    const o = await olc();
    const ad = `${d.boyut.width}×${d.boyut.height}`;
    assert.equal(o.sutun, d.sutun, ad + ' columns');
    assert.equal(o.baslik, d.baslik, ad + ' title');
    assert.equal(o.renk, d.renk, ad + ' swatch');
    assert.equal(o.tus, d.tus, ad + ' start button');
    if (d.boyut.height <= 560) assert.equal(o.kolonUst, 10, ad + ' content from the top');
  }
  // Too small for the column: it scrolls, its top is never cut off, and start is still reachable.
  await sayfa.setViewportSize({ width: 360, height: 400 });
  const o = await olc();
  assert.ok(o.tasma);
  assert.ok(o.kolonUst >= 0);
  await basla(sayfa);
  await sayfa.context().close();
});

test('touch device: touch help, controls only after the start, feed higher up', async () => {
  const sayfa = await sayfaAc(tarayici, { ...ELLE, dokun: true, boyut: { width: 390, height: 844 } });
  assert.match(await sayfa.textContent('#kontrol-yazi'), /^Sol daire: hareket · Sallan basılı tut: ipe tutun/);
  assert.equal(await gorunur(sayfa, '#kontrol-yazi'), true);
  assert.equal(await gorunur(sayfa, '#joy'), false);
  assert.equal(await gorunur(sayfa, '#t-ip'), false);
  await z(sayfa, () => window.__zirpa.akisEkle('bir'));
  const akisAlt = () => z(sayfa, () => innerHeight - document.getElementById('akis').getBoundingClientRect().bottom);
  assert.equal(await akisAlt(), 190);

  await sayfa.tap('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi, null, { polling: 20 });
  assert.equal(await gorunur(sayfa, '#joy'), true);
  const tuslar = await z(sayfa, () =>
    [...document.querySelectorAll('#tuslar .tus')].filter((b) => b.offsetParent).map((b) => b.textContent),
  );
  assert.deepEqual(tuslar, ['Güç', 'Ağ', 'İp çek', 'Vur', 'Zıpla', 'Göz', 'Sallan']);
  const yer = await z(sayfa, () => {
    const r = (id) => document.getElementById(id).getBoundingClientRect();
    return { joy: r('joy'), ip: r('t-ip'), tuslar: r('tuslar') };
  });
  assert.deepEqual([yer.joy.left, 844 - yer.joy.bottom, yer.joy.width], [20, 20, 130]);
  assert.deepEqual([390 - yer.tuslar.right, 844 - yer.tuslar.bottom, yer.tuslar.width], [16, 18, 166]);
  assert.equal(yer.ip.width, 166, 'the rope button spans both columns');
  assert.equal(await akisAlt(), 190);
  await sayfa.context().close();

  // On a desktop the feed sits 28 px above the bottom.
  const masa = await sayfaAc(tarayici, ELLE);
  await z(masa, () => window.__zirpa.akisEkle('bir'));
  assert.equal(await z(masa, () => innerHeight - document.getElementById('akis').getBoundingClientRect().bottom), 28);
  await masa.context().close();
});
