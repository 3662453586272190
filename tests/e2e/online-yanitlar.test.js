// The client against a stand-in server in this process: replies a test writes itself, odd or hostile
// ones too. Identity renewal on a refused join, who gets a "şehre katıldı" line, what a reply may
// make the page keep, and removing a friend. One page for the file; online steps are driven through
// the debug handle and awaited, and no frame runs on its own.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { once } from 'node:events';
import { readFileSync } from 'node:fs';
import { tarayiciAc, sayfaAc, SAYFA } from './tarayici.js';

let tarayici;
let sunucu;
let sayfa;
/** Every call the page made: { yol, govde }. */
const ISTEKLER = [];
/** What the stand-in answers: (yol, govde) => { durum, veri }. */
let cevap = () => ({ durum: 404, veri: {} });

const oyuncu = (i, ek = {}) => ({
  id: 'p' + i,
  ad: 'Oyuncu' + i,
  kod: 'K' + String(i).padStart(6, '0'),
  k: 0,
  p: [i, 0, 0],
  y: 0,
  h: 's',
  ip: null,
  e: 0,
  pu: 0,
  m: 0,
  mc: 0,
  ...ek,
});
const kodAd = (i, ad = 'Arkadas' + i) => ({ kod: 'KF' + String(i).padStart(5, '0'), ad });
/** A state reply: the players and friend fields given, nothing else. */
const durum = (ek = {}) => ({ o: [], n: 1, ark: [], gelen: [], kabul: [], msj: [], ...ek });
/** Joins answer alike; state replies come from `durumCevabi`. */
function sunucuOl(durumCevabi) {
  cevap = (yol) => {
    if (yol === 'katil') return { durum: 200, veri: { id: 'ben', gizli: 'g', davet: 'http://127.0.0.1/' } };
    if (yol === 'durum') return { durum: 200, veri: durumCevabi() };
    return { durum: 200, veri: {} };
  };
}

/** One whole online step, awaited. */
const adim = () => sayfa.evaluate(() => window.__zirpa.net.netAdim());
const akis = () => sayfa.evaluate(() => window.__akis.splice(0));
const sayac = (tur) => sayfa.evaluate((tur) => window.__zirpa.ses.sayac[tur] || 0, tur);

before(async () => {
  const sayfaMetni = readFileSync(SAYFA);
  sunucu = createServer((istek, yanit) => {
    if (istek.method === 'GET' && istek.url === '/') {
      yanit.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      return yanit.end(sayfaMetni);
    }
    let govde = '';
    istek.on('data', (p) => (govde += p));
    istek.on('end', () => {
      const m = /^\/api\/zirpa\/(\w+)$/.exec(istek.url);
      if (!m) {
        yanit.writeHead(404);
        return yanit.end();
      }
      let json = {};
      try {
        json = JSON.parse(govde);
      } catch {
        // a beacon or an odd body
      }
      ISTEKLER.push({ yol: m[1], govde: json });
      const { durum, veri } = cevap(m[1], json);
      yanit.writeHead(durum, { 'Content-Type': 'application/json' });
      yanit.end(JSON.stringify(veri));
    });
  });
  sunucu.listen(0, '127.0.0.1');
  await once(sunucu, 'listening');
  tarayici = await tarayiciAc();
  sayfa = await sayfaAc(tarayici, {
    url: `http://127.0.0.1:${sunucu.address().port}/`,
    elleKare: true,
    boyut: { width: 320, height: 180 },
  });
  await sayfa.click('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi);
  await sayfa.evaluate(() => {
    window.__akis = [];
    new MutationObserver((ms) => {
      for (const m of ms) for (const n of m.addedNodes) window.__akis.push(n.textContent);
    }).observe(document.getElementById('akis'), { childList: true });
  });
});

after(async () => {
  if (tarayici) await tarayici.close();
  if (sunucu) {
    sunucu.closeAllConnections();
    sunucu.close();
  }
});

test('a 409 and a 400 "Geçersiz kimlik" join each store a new identity that the next join uses', async () => {
  const ilk = await sayfa.evaluate(() => window.__zirpa.net.kod);
  const kodlar = [ilk];
  for (const red of [
    { durum: 409, veri: { hata: 'Bu kimlik başka bir anahtara bağlı' } },
    { durum: 400, veri: { hata: 'Geçersiz kimlik' } },
  ]) {
    ISTEKLER.length = 0;
    cevap = () => red;
    await adim();
    const kod = await sayfa.evaluate(() => window.__zirpa.net.kod);
    assert.notEqual(kod, kodlar[kodlar.length - 1], `${red.durum}: a new identity`);
    assert.deepEqual(ISTEKLER.map((i) => i.yol), ['katil']);
    assert.equal(ISTEKLER[0].govde.kod, kodlar[kodlar.length - 1], 'the refused join sent the old one');
    const kayitli = await sayfa.evaluate(() => JSON.parse(localStorage.getItem('zirpa-kimlik')));
    assert.equal(kayitli.kod, kod, 'stored');
    assert.match(kayitli.anahtar, /^[0-9a-f]{48}$/);
    kodlar.push(kod);
  }
  // Another refusal leaves the identity alone; the next join sends the stored one.
  ISTEKLER.length = 0;
  cevap = () => ({ durum: 400, veri: { hata: 'Geçersiz istek' } });
  await adim();
  sunucuOl(() => durum());
  await adim();
  assert.deepEqual(
    ISTEKLER.map((i) => [i.yol, i.govde.kod]),
    [
      ['katil', kodlar[2]],
      ['katil', kodlar[2]],
      ['durum', undefined],
    ],
  );
  assert.equal(await sayfa.evaluate(() => window.__zirpa.net.NET.id), 'ben');
  // The refusals' statuses are logged by the browser itself.
  assert.ok(sayfa.hatalar.every((h) => /status of 40[09]/.test(h)), sayfa.hatalar.join('\n'));
  sayfa.hatalar.length = 0;
});

test('players there at the first successful step come without "şehre katıldı"; later arrivals get one', async () => {
  await sayfa.evaluate(() => (window.__zirpa.net.NET.ilk = true));
  let oyuncular = [oyuncu(1), oyuncu(2)];
  sunucuOl(() => durum({ o: oyuncular }));
  await akis();
  await adim();
  assert.deepEqual((await akis()).filter((s) => s.includes('şehre katıldı')), []);
  oyuncular = [oyuncu(1), oyuncu(2), oyuncu(3)];
  await adim();
  assert.deepEqual(await akis(), ['Oyuncu3 şehre katıldı']);
  oyuncular = [oyuncu(3)];
  await adim();
  assert.deepEqual((await akis()).sort(), ['Oyuncu1 ayrıldı', 'Oyuncu2 ayrıldı']);
  oyuncular = [];
  await adim();
  await akis();
});

test('a reply keeps no more than our server sends: 64 players, 200 friends, one cue per kind', async () => {
  await sayfa.evaluate(() => {
    const n = window.__zirpa.net;
    n.ARKADASLAR.length = 0;
    n.ARK.gelen = [];
  });
  const istek0 = await sayac('istek');
  const mesaj0 = await sayac('mesaj');
  const ark = Array.from({ length: 260 }, (_, i) => kodAd(i));
  sunucuOl(() =>
    durum({
      o: Array.from({ length: 100 }, (_, i) => oyuncu(100 + i)),
      ark,
      gelen: Array.from({ length: 60 }, (_, i) => kodAd(1000 + i, 'Isteyen' + i)),
      msj: Array.from({ length: 120 }, (_, i) => ({ ...kodAd(i), metin: 'merhaba ' + i })),
    }),
  );
  await adim();
  const d = await sayfa.evaluate(() => {
    const n = window.__zirpa.net;
    return {
      oyuncu: n.NET.digerleri.size,
      arkadas: n.ARKADASLAR.length,
      kayitli: JSON.parse(localStorage.getItem('zirpa-arkadas')).length,
      cevrim: n.ARK.cevrim.size,
      gelen: n.ARK.gelen.length,
      sohbet: [...n.ARK.sohbet.values()].reduce((t, s) => t + s.length, 0),
    };
  });
  assert.deepEqual(d, { oyuncu: 64, arkadas: 200, kayitli: 200, cevrim: 200, gelen: 50, sohbet: 100 });
  assert.equal((await sayac('istek')) - istek0, 1);
  assert.equal((await sayac('mesaj')) - mesaj0, 1);
  // The same reply again: nothing new, no cue.
  await adim();
  assert.equal((await sayac('istek')) - istek0, 1);
  sunucuOl(() => durum());
  await adim();
  await sayfa.evaluate(() => {
    const n = window.__zirpa.net;
    n.ARKADASLAR.length = 0;
    n.ARK.gelen = [];
    n.ARK.sohbet.clear();
    n.ARK.okunmamis = 0;
  });
  await akis();
  assert.deepEqual(sayfa.hatalar, []);
});

/** Opens the friends panel and removes the friend with code `kod` through its two buttons. */
async function sil(kod) {
  await sayfa.evaluate(() => window.__zirpa.net.arkadasAc());
  const satir = `#arkadas .satir[data-kod="${kod}"]`;
  await sayfa.click(`${satir} button:text-is("Sil")`, { force: true });
  await sayfa.click(`${satir} button:text-is("Evet, sil")`, { force: true });
  // Frames are the test's: the waits poll on a timer.
  await sayfa.waitForFunction((k) => !window.__zirpa.net.ARKADASLAR.some((a) => a.kod === k), kod, { polling: 50 });
  // The command's reply is awaited: its feed line marks it.
  await sayfa.waitForFunction(() => window.__akis.some((s) => / (çıkarıldı|silinemedi)/.test(s)), null, {
    polling: 50,
  });
}

test('a removed friend stays out while a reply built before the removal lists them, and may come back later', async () => {
  const f = kodAd(7, 'Bora');
  await sayfa.evaluate((f) => {
    const n = window.__zirpa.net;
    n.ARKADASLAR.push({ ...f });
  }, f);
  let listele = true;
  sunucuOl(() => durum({ ark: listele ? [f] : [] }));
  await adim();
  assert.deepEqual(await sayfa.evaluate(() => [...window.__zirpa.net.ARK.cevrim.keys()]), [f.kod]);
  await akis();
  await sil(f.kod);
  assert.deepEqual(await akis(), ['Bora arkadaşlarından çıkarıldı']);
  assert.ok(ISTEKLER.some((i) => i.yol === 'sil' && i.govde.kod === f.kod));
  const durumu = () =>
    sayfa.evaluate((k) => {
      const n = window.__zirpa.net;
      return {
        listede: n.ARKADASLAR.some((a) => a.kod === k),
        kayitli: JSON.parse(localStorage.getItem('zirpa-arkadas') || '[]').some((a) => a.kod === k),
        cevrim: n.ARK.cevrim.has(k),
        satir: !!document.querySelector(`#arkadas .satir[data-kod="${k}"]`),
      };
    }, f.kod);
  const yok = { listede: false, kayitli: false, cevrim: false, satir: false };
  // Replies the server built before it took the removal.
  await adim();
  await adim();
  assert.deepEqual(await durumu(), yok);
  // Once it stops listing them, a later listing (a new friendship) counts again.
  listele = false;
  await adim();
  assert.deepEqual(await durumu(), yok);
  listele = true;
  await adim();
  assert.deepEqual(await durumu(), { listede: true, kayitli: true, cevrim: true, satir: true });
  listele = false;
  await adim();
  await sayfa.evaluate(() => {
    window.__zirpa.net.arkadasKapat();
    window.__zirpa.net.ARKADASLAR.length = 0;
  });
});

test('removing a friend while not joined says the friendship goes on at the server', async () => {
  const f = kodAd(8, 'Ceren');
  await sayfa.evaluate((f) => {
    const n = window.__zirpa.net;
    n.ARKADASLAR.push({ ...f });
    n.NET.id = null;
  }, f);
  await akis();
  const once = ISTEKLER.length;
  await sil(f.kod);
  assert.deepEqual(await akis(), [
    'Ceren bu cihazdaki listeden çıkarıldı; sunucuya ulaşılamadı, arkadaşlığınız orada sürüyor',
  ]);
  assert.equal(ISTEKLER.length, once, 'nothing was sent');
  // Joined again, the server still lists the friendship: it is back.
  sunucuOl(() => durum({ ark: [f] }));
  await adim();
  assert.ok(await sayfa.evaluate((k) => window.__zirpa.net.ARKADASLAR.some((a) => a.kod === k), f.kod));
  await sayfa.evaluate(() => window.__zirpa.net.arkadasKapat());
  assert.deepEqual(sayfa.hatalar, []);
});
