// Two players against the real game server on loopback: one page served by the server, one opened
// from a file that is pointed at the server through the list's address field. Presence, quick
// messages, a friendship, chat, teleport, a restart of the server, leaving, and the server gone.
// Frames are stepped by hand; the online steps are driven through the debug handle so every
// exchange is awaited instead of timed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { tarayiciAc, sayfaAc, kare, KOK, SAYFA } from './tarayici.js';

const SUNUCU = process.env.ZIRPA_SUNUCU || join(KOK, 'build', 'cmake', 'server', 'zirpa-sunucu');
const KLASOR = mkdtempSync(join(tmpdir(), 'zirpa-online-'));
const DB = join(KLASOR, 'sunucu.db');

/** Starts the server on `port` (0: a free one) and resolves with its process and origin. */
async function sunucuBaslat(port = 0) {
  if (!existsSync(SUNUCU)) throw new Error(`game server missing at ${SUNUCU}: build it or set ZIRPA_SUNUCU`);
  const p = spawn(SUNUCU, [
    '--host', '127.0.0.1',
    '--port', String(port),
    '--db', DB,
    '--page', SAYFA,
    '--joins-per-minute', '600',
  ]);
  const adres = await new Promise((tamam, hata) => {
    let gunluk = '';
    p.stderr.on('data', (d) => {
      gunluk += d;
      const m = /listening on (http:\/\/127\.0\.0\.1:\d+)\//.exec(gunluk);
      if (m) tamam(m[1]);
    });
    p.on('exit', (c) => hata(new Error(`server exited with ${c}: ${gunluk}`)));
  });
  return { p, adres };
}

async function sunucuDurdur(s) {
  if (s.p.exitCode !== null) return;
  s.p.kill('SIGTERM');
  await once(s.p, 'exit');
}

let tarayici;
let sunucu;
let A; // served by the server
let B; // opened from a file
let bIstekleri; // http(s) requests page B made

/** Feed lines as they arrive (a line leaves the feed after 6 s). */
function akisKaydet(sayfa) {
  return sayfa.evaluate(() => {
    window.__akis = [];
    new MutationObserver((ms) => {
      for (const m of ms) for (const n of m.addedNodes) window.__akis.push(n.textContent);
    }).observe(document.getElementById('akis'), { childList: true });
  });
}
const akis = (sayfa) => sayfa.evaluate(() => window.__akis.slice());

/** One whole online step (join if needed, then a state exchange), awaited. */
const adim = (sayfa) =>
  sayfa.evaluate(async () => {
    const n = window.__zirpa.net;
    // A step the frame work started on its own finishes first.
    while (n.NET.gidiyor) await new Promise((r) => setTimeout(r, 10));
    await n.netAdim();
  });
/** The per-frame online work for dt seconds: glide, pose, balloons, the HUD status. */
const guncelle = (sayfa, dt) => sayfa.evaluate((dt) => window.__zirpa.net.netGuncelle(dt), dt);
async function ikisi(n = 1) {
  for (let i = 0; i < n; i++) {
    await adim(A);
    await adim(B);
  }
}
const konumla = (sayfa, x, y, z) => sayfa.evaluate(([x, y, z]) => window.__zirpa.K.p.set(x, y, z), [x, y, z]);
/** The one remote player a page shows, as plain data. */
const uzak = (sayfa) =>
  sayfa.evaluate(() => {
    const rs = [...window.__zirpa.net.NET.digerleri.values()];
    return rs.map((r) => ({
      ad: r.ad,
      kod: r.kod,
      k: r.k,
      p: r.p.toArray(),
      hedef: r.hedef.toArray(),
      model: r.model.position.toArray(),
      sahnede: r.model.parent === window.__zirpa.sahne,
      etiket: r.etiket.position.toArray(),
      etiketGorunur: r.etiket.visible && r.etiket.parent === window.__zirpa.sahne,
      balon: !!r.balon && r.balon.parent === window.__zirpa.sahne,
    }));
  });
const yakin = (a, b, e = 1e-6) => a.every((v, i) => Math.abs(v - b[i]) < e);
/**
 * A mouse click on the element. Frames are stepped by hand here, and the usual wait for an element
 * to hold still across animation frames would stall for seconds; the page itself is not animated.
 */
async function tikla(sayfa, secici) {
  await sayfa.waitForSelector(secici, { state: 'visible' });
  await sayfa.click(secici, { force: true });
}

before(async () => {
  sunucu = await sunucuBaslat();
  tarayici = await tarayiciAc();
  const boyut = { width: 480, height: 270 };
  [A, B] = await Promise.all([
    sayfaAc(tarayici, { url: sunucu.adres + '/', elleKare: true, boyut }),
    sayfaAc(tarayici, { elleKare: true, boyut }),
  ]);
  bIstekleri = [];
  B.on('request', (r) => {
    if (/^https?:/.test(r.url())) bIstekleri.push(r.url());
  });
  await Promise.all([akisKaydet(A), akisKaydet(B)]);
  // The first frames compile the shaders and take long; the server drops a player silent for 15 s,
  // so they are drawn before anyone joins.
  for (const t of [100, 200]) await Promise.all([kare(A, t), kare(B, t)]);
});

after(async () => {
  if (tarayici) await tarayici.close();
  if (sunucu) await sunucuDurdur(sunucu);
  rmSync(KLASOR, { recursive: true, force: true });
});

test('a page opened from a file with no server address asks nobody, before and after the start', async () => {
  await B.fill('#oyuncu-adi', 'Bora');
  await tikla(B, '.kostum:nth-child(3)');
  await tikla(B, '#basla');
  for (let i = 0; i < 3; i++) {
    await adim(B);
    await guncelle(B, 0.2);
  }
  const loaded = await B.evaluate(() =>
    performance.getEntriesByType('resource').filter((e) => /^https?:/.test(e.name)).length,
  );
  assert.equal(loaded, 0, 'the page loaded nothing over the network');
  assert.deepEqual(bIstekleri, []);
  assert.equal(await B.textContent('#cevrim'), 'çevrimdışı (tek kişilik)');
  assert.equal(await B.evaluate(() => window.__zirpa.net.NET.adres), null);
});

test('alone on the server: online with 1 player and the invitation with the address to send', async () => {
  await A.fill('#oyuncu-adi', 'Ayla');
  await tikla(A, '#basla');
  await konumla(A, 100, 0, 100);
  await adim(A);
  await guncelle(A, 0.01);
  assert.equal(await A.textContent('#cevrim'), '● çevrimiçi · 1 oyuncu');
  assert.equal(await A.evaluate(() => document.getElementById('cevrim').classList.contains('acik')), true);
  await A.keyboard.press('Tab');
  assert.equal(await A.isVisible('#liste'), true);
  assert.equal(await A.textContent('#liste h3'), 'Bu şehirde 1 oyuncu');
  assert.equal(
    await A.textContent('#liste p'),
    `Şehirde şimdilik sadece sen varsın. Arkadaşına ${sunucu.adres}/ adresini gönder.`,
  );
  // Served by the server: the address field shows this origin and cannot be changed.
  assert.equal(await A.inputValue('#sunucu-adres'), sunucu.adres);
  assert.equal(await A.isDisabled('#sunucu-adres'), true);
  await A.keyboard.press('Tab');
  assert.equal(await A.isVisible('#liste'), false);
});

test('the file page joins through the address field; both see each other move, the count reads 2', async () => {
  await B.keyboard.press('Tab');
  assert.equal(await B.textContent('#liste h3'), 'Çevrimdışı: sunucuya bağlanılamadı');
  await B.fill('#sunucu-adres', sunucu.adres.replace('http://', '') + '/yol');
  await tikla(B, '#liste .sunucu button');
  assert.equal(await B.evaluate(() => localStorage.getItem('zirpa-sunucu')), sunucu.adres);
  await B.keyboard.press('Tab');

  await konumla(B, 130, 0, 100);
  await ikisi(2);
  for (const s of [A, B]) {
    await guncelle(s, 0.01);
    assert.equal(await s.textContent('#cevrim'), '● çevrimiçi · 2 oyuncu');
  }
  assert.ok(bIstekleri.length > 0 && bIstekleri.every((u) => u.startsWith(sunucu.adres + '/api/zirpa/')));

  let [b] = await uzak(A);
  assert.equal(b.ad, 'Bora');
  assert.equal(b.k, 2, 'in the costume Bora picked');
  assert.ok(b.sahnede && b.etiketGorunur);
  assert.deepEqual(b.hedef, [130, 0, 100]);
  const [a] = await uzak(B);
  assert.equal(a.ad, 'Ayla');
  assert.deepEqual(a.hedef, [100, 0, 100]);

  // Bora moves 5 m; Ayla's page glides the figure and its tag there (half way after 0.05 s).
  await konumla(B, 135, 0, 104);
  await adim(B);
  await adim(A);
  await guncelle(A, 0.05);
  [b] = await uzak(A);
  assert.deepEqual(b.hedef, [135, 0, 104]);
  assert.ok(yakin(b.p, [132.5, 0, 102]), `glides: ${b.p}`);
  assert.ok(yakin(b.model, b.p), 'the figure stands at the shown position');
  assert.ok(yakin(b.etiket, [b.p[0], b.p[1] + 2.7, b.p[2]]), 'the tag floats 2.7 m above');

  // Ayla jumps more than 40 m: Bora's page puts her there at once.
  await konumla(A, 100, 0, 150);
  await adim(A);
  await adim(B);
  const [a2] = await uzak(B);
  assert.deepEqual(a2.p, [100, 0, 150]);
  await guncelle(B, 0.01);
  assert.ok((await uzak(B))[0].etiketGorunur);
  await konumla(A, 100, 0, 100);
  await ikisi();
  // A few frames with the remote figures in the scene draw without error.
  await kare(A, 1000);
  await kare(B, 1000);
  assert.deepEqual([A.hatalar, B.hatalar], [[], []]);
});

test('quick message 5: a balloon over the sender at once, on the other page a balloon and a feed line', async () => {
  await B.keyboard.press('5');
  assert.equal(await B.evaluate(() => window.__zirpa.net.BEN.balon?.parent === window.__zirpa.sahne), true);
  // The balloons' textures went up at start-up: the first one drawn adds none mid-play.
  const yuklu = await B.evaluate(() => {
    const z = window.__zirpa;
    return z.cizer.properties.get(z.net.BEN.balon.material.map).__webglInit === true;
  });
  assert.equal(yuklu, true, 'the balloon texture is on the graphics context before its first frame');
  await adim(B);
  await adim(A);
  const [b] = await uzak(A);
  assert.equal(b.balon, true);
  assert.ok((await akis(A)).includes('Bora: Selam!'));
  // The balloon ages out after 3.2 s; the next reply does not bring it back.
  await guncelle(A, 3.3);
  await ikisi();
  assert.equal((await uzak(A))[0].balon, false);
});

test('Ayla finds Bora by name and asks; Bora accepts; both list each other online', async () => {
  const bKod = await B.evaluate(() => window.__zirpa.net.kod);
  const aKod = await A.evaluate(() => window.__zirpa.net.kod);
  await A.keyboard.press('o');
  assert.equal(await A.isVisible('#arkadas'), true);
  assert.equal(await A.textContent('#arkadas .kimlik b'), aKod);
  await A.fill('#ark-ara', 'B');
  await A.press('#ark-ara', 'Enter');
  assert.equal(await A.textContent('#ark-sonuc'), '', 'one character searches nothing');
  await A.fill('#ark-ara', 'bor');
  await A.press('#ark-ara', 'Enter');
  await A.waitForSelector('#ark-sonuc .satir');
  assert.equal(await A.textContent('#ark-sonuc .satir b'), 'Bora');
  await tikla(A, '#ark-sonuc .satir button');
  await A.waitForSelector('#ark-sonuc .satir button:disabled:text("Gönderildi")');
  assert.ok((await akis(A)).includes('Bora kişisine istek gönderildi'));

  await adim(B);
  await adim(B);
  const bAkis = await akis(B);
  assert.equal(bAkis.filter((l) => l === 'Ayla arkadaşlık isteği gönderdi (Arkadaşlar)').length, 1, 'announced once');
  assert.equal(await B.textContent('#ark-ac'), 'Arkadaşlar (1)');
  await tikla(B, '#ark-ac');
  await tikla(B, '#arkadas .satir >> text=Kabul');
  assert.ok((await akis(B)).includes('Ayla artık arkadaşın'));
  assert.equal(await B.textContent('#ark-ac'), 'Arkadaşlar');

  await ikisi(2);
  for (const [s, kod, ad] of [
    [A, bKod, 'Bora'],
    [B, aKod, 'Ayla'],
  ]) {
    const satir = `#arkadas .satir.acik[data-kod="${kod}"]`;
    assert.equal(await s.textContent(`${satir} b`), ad);
    assert.equal(await s.textContent(`${satir} span`), '● çevrimiçi');
    const kayitli = await s.evaluate(() => JSON.parse(localStorage.getItem('zirpa-arkadas')));
    assert.deepEqual(kayitli, [{ kod, ad }]);
  }
  assert.ok((await akis(A)).includes('Bora arkadaşlık isteğini kabul etti'));
  // In the player list a friend's row offers the go-to.
  await B.evaluate(() => window.__zirpa.net.listeAc());
  assert.equal(await B.textContent(`#liste .satir[data-id] button`), 'Yanına git');
  await B.evaluate(() => window.__zirpa.net.listeKapat());
});

test('chat with markup arrives as text, counts as unread until Bora opens it; Ayla teleports to Bora', async () => {
  const bKod = await B.evaluate(() => window.__zirpa.net.kod);
  const aKod = await A.evaluate(() => window.__zirpa.net.kod);
  const metin = '<img src=x onerror="window.__xss=1"><b>merhaba</b>';
  await tikla(A, `#arkadas .satir[data-kod="${bKod}"] >> text=Sohbet`);
  assert.equal(await A.isVisible('#sohbet'), true);
  assert.equal(await A.textContent('#sohbet-ad'), 'Bora');
  await A.waitForFunction(() => document.activeElement?.id === 'sohbet-yaz', null, { polling: 50 });
  await A.keyboard.type(metin);
  await A.keyboard.press('Enter');
  await A.waitForSelector('#sohbet-liste .ben');
  assert.equal(await A.textContent('#sohbet-liste .ben'), metin);
  assert.equal(await A.inputValue('#sohbet-yaz'), '');

  await adim(B);
  assert.ok((await akis(B)).includes('Ayla: ' + metin));
  assert.equal(await B.textContent('#ark-ac'), 'Arkadaşlar (1)');
  // Bora's friends panel is still open from accepting the request.
  await tikla(B, `#arkadas .satir[data-kod="${aKod}"] >> text=Sohbet`);
  assert.equal(await B.textContent('#sohbet-liste > div'), metin);
  assert.equal(await B.textContent('#ark-ac'), 'Arkadaşlar');
  for (const s of [A, B]) {
    assert.equal(await s.evaluate(() => document.querySelectorAll('img').length), 0);
    assert.equal(await s.evaluate(() => window.__xss), undefined);
  }
  await B.press('#sohbet-yaz', 'Escape');
  assert.equal(await B.isVisible('#sohbet'), false);

  // Ayla goes next to Bora: 2 m off on x and z, 0.5 m above his reported point, in the air.
  await A.press('#sohbet-yaz', 'Escape');
  await konumla(B, 160, 20, 90);
  await adim(B);
  await tikla(A, '#ark-ac');
  await tikla(A, `#arkadas .satir[data-kod="${bKod}"] >> text=Yanına git`);
  await A.waitForFunction(() => window.__zirpa.K.p.x === 162, null, { polling: 50, timeout: 60000 }).catch(async (e) => {
    console.log('feed', await akis(A));
    throw e;
  });
  const K = await A.evaluate(() => ({ p: window.__zirpa.K.p.toArray(), yer: window.__zirpa.K.yer }));
  assert.deepEqual(K, { p: [162, 20.5, 92], yer: false });
  assert.equal(await A.isVisible('#arkadas'), false);
  assert.equal(await A.textContent('#bildirim'), 'IŞINLANDINBora yanında');
});

test('a name carrying markup shows as text in the feed and the list', async () => {
  // The server keeps only plain letters in names, so one reply gets an extra entry on the way.
  // (Names are at most 16 characters.)
  const ad = '<img src=x>Zed';
  await ikisi();
  await A.route(
    '**/api/zirpa/durum',
    async (route) => {
      const yanit = await route.fetch();
      const j = await yanit.json();
      if (Array.isArray(j.o)) j.o.push({ id: 'sahte', ad, k: 99, kod: 'KZZZZZZ', p: [150, 0, 90], y: 0, h: 's', ip: null, e: 0, pu: 7, m: 0, mc: 0 });
      await route.fulfill({ response: yanit, json: j });
    },
    { times: 1 },
  );
  await adim(A);
  assert.ok((await akis(A)).includes(ad + ' şehre katıldı'));
  await A.evaluate(() => window.__zirpa.net.listeAc());
  assert.equal(await A.textContent('#liste .satir[data-id="sahte"] b'), ad);
  await A.evaluate(() => window.__zirpa.net.listeKapat());
  await adim(A);
  assert.ok((await akis(A)).includes(ad + ' ayrıldı'));
  assert.equal(await A.evaluate(() => document.querySelectorAll('img').length), 0);
});

test('after a server restart both come back online with the friendship kept', async () => {
  const port = new URL(sunucu.adres).port;
  await sunucuDurdur(sunucu);
  sunucu = await sunucuBaslat(port);
  // The first exchange meets an unknown id (404), the next step joins again.
  await ikisi(3);
  for (const s of [A, B]) {
    const d = await s.evaluate(() => ({ n: window.__zirpa.net.NET.n, cevrim: window.__zirpa.net.ARK.cevrim.size }));
    assert.deepEqual(d, { n: 2, cevrim: 1 });
  }
});

test('when Ayla closes her page, Bora hears she left', async () => {
  // Closing the tab the way a player does runs the page's leave handlers.
  const kapandi = once(A, 'close');
  await A.close({ runBeforeUnload: true });
  await kapandi;
  // The beacon goes out in the background: give it a moment.
  let n = 2;
  for (let i = 0; i < 50 && n !== 1; i++) {
    await new Promise((r) => setTimeout(r, 100));
    n = (await (await fetch(sunucu.adres + '/saglik')).json()).n;
  }
  assert.equal(n, 1, 'the leave beacon reached the server');
  await adim(B);
  assert.ok((await akis(B)).includes('Ayla ayrıldı'));
  assert.deepEqual(await uzak(B), []);
});

test('server gone: waits of 0.5, 1, 1.5, 2 s, offline after the fourth failure, the game plays on', async () => {
  await sunucuDurdur(sunucu);
  const bekle = [];
  const yazi = [];
  for (let i = 0; i < 4; i++) {
    await adim(B);
    bekle.push(await B.evaluate(() => window.__zirpa.net.NET.bekle));
    await guncelle(B, 0.01);
    yazi.push(await B.textContent('#cevrim'));
  }
  assert.deepEqual(bekle, [0.5, 1, 1.5, 2]);
  assert.deepEqual(yazi, [...Array(3).fill('● çevrimiçi · 1 oyuncu'), 'çevrimdışı (tek kişilik)']);
  await B.keyboard.press('5');
  assert.ok((await akis(B)).includes('Çevrimdışısın, mesajı kimse görmüyor'));
  // Commands say why they cannot go.
  assert.deepEqual(await B.evaluate(() => window.__zirpa.net.netKomut('ara', { q: 'ab' })), { hata: 'Bağlantı hatası' });
  await kare(B, 2000);
  await kare(B, 2100);
  // Refused connections show up as the browser's own network lines, never as page errors.
  assert.deepEqual(
    B.hatalar.filter((h) => !/Failed to load resource|ERR_CONNECTION_REFUSED/.test(h)),
    [],
  );
});
