// Which server the page asks, and one call to it: status, reply, the 4 s abort, commands.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { once } from 'node:events';
import { NET } from '../../game/online/netDurum.js';
import { sunucuSec, adresDuzelt, davetAdresi, yanitCoz, netIstek, netKomut } from '../../game/online/sunucu.js';

test('origin rule: a page served over HTTP(S) asks its own origin, a file page the setting or nobody', () => {
  const dosya = { protocol: 'file:', origin: 'null' };
  const durumlar = [
    [dosya, '', null],
    [dosya, null, null],
    [dosya, '   ', null],
    [dosya, 'http://127.0.0.1:8787', 'http://127.0.0.1:8787'],
    [dosya, '192.168.1.20:8787', 'http://192.168.1.20:8787'],
    [dosya, 'https://oyun.example.com/yol/', 'https://oyun.example.com'],
    [dosya, 'ftp://192.168.1.20', null],
    [dosya, 'javascript:alert(1)', null],
    [{ protocol: 'http:', origin: 'http://localhost:8787' }, '', ''],
    [{ protocol: 'http:', origin: 'http://127.0.0.1:8787' }, 'http://10.0.0.9:1', ''],
    [{ protocol: 'http:', origin: 'http://192.168.1.20:8787' }, '', ''],
    [{ protocol: 'https:', origin: 'https://oyun.example.com' }, '', ''],
  ];
  for (const [konum, ayar, beklenen] of durumlar) {
    assert.equal(sunucuSec(konum, ayar), beklenen, `${konum.protocol} ${ayar}`);
  }
});

test('typed addresses: origins kept, empty allowed, anything else refused', () => {
  const durumlar = [
    ['', ''],
    ['localhost:8787', 'http://localhost:8787'],
    [' http://[::1]:8787/ ', 'http://[::1]:8787'],
    ['http://user:pw@host:1', null],
    ['data:text/html,x', null],
    ['http://', null],
  ];
  for (const [g, b] of durumlar) assert.equal(adresDuzelt(g), b, g);
  assert.equal(davetAdresi('http://192.168.1.20:8787/'), 'http://192.168.1.20:8787/');
  for (const kotu of ['javascript:alert(1)', 'yok', 5, null, 'http://x/' + 'a'.repeat(300)]) {
    assert.equal(davetAdresi(kotu), null, String(kotu));
  }
});

test('a reply that is not a JSON object reads as an empty record', () => {
  for (const [m, b] of [
    ['{"a":1}', { a: 1 }],
    ['<html>', {}],
    ['[1,2]', {}],
    ['7', {}],
    ['null', {}],
    ['', {}],
  ]) {
    assert.deepEqual(yanitCoz(m), b, m);
  }
});

test('one call against a local server: text/plain POST, status and reply, refusal, 4 s abort', async () => {
  const gelen = [];
  const sunucu = createServer((istek, yanit) => {
    let govde = '';
    istek.on('data', (p) => (govde += p));
    istek.on('end', () => {
      gelen.push({ yontem: istek.method, yol: istek.url, tur: istek.headers['content-type'], govde });
      if (istek.url.endsWith('/bekle')) return; // never answers
      const buyuk = /\/buyuk-(\d+)-(uzunluklu|parcali)$/.exec(istek.url);
      if (buyuk) {
        // A JSON object of exactly n bytes, its length announced or streamed in pieces.
        const n = Number(buyuk[1]);
        const metin = '{"a":"' + 'x'.repeat(n - 8) + '"}';
        const uzunluklu = buyuk[2] === 'uzunluklu';
        yanit.writeHead(200, uzunluklu ? { 'Content-Length': n } : {});
        for (let i = 0; i < n; i += 8192) yanit.write(metin.slice(i, i + 8192));
        return yanit.end();
      }
      if (istek.url.endsWith('/html')) {
        yanit.writeHead(502, { 'Content-Type': 'text/html' });
        return yanit.end('<h1>bad gateway</h1>');
      }
      yanit.writeHead(200, { 'Content-Type': 'application/json' });
      yanit.end(JSON.stringify({ tamam: true }));
    });
  });
  sunucu.listen(0, '127.0.0.1');
  await once(sunucu, 'listening');
  const adres = `http://127.0.0.1:${sunucu.address().port}`;
  try {
    assert.deepEqual(await netIstek('durum', { id: 'x' }, adres), { durum: 200, veri: { tamam: true } });
    assert.deepEqual(gelen[0], { yontem: 'POST', yol: '/api/zirpa/durum', tur: 'text/plain', govde: '{"id":"x"}' });
    assert.deepEqual(await netIstek('html', {}, adres), { durum: 502, veri: {} });

    const t0 = Date.now();
    assert.deepEqual(await netIstek('bekle', {}, adres), { durum: 0, veri: {} });
    const sure = Date.now() - t0;
    assert.ok(sure >= 3900 && sure < 6000, `aborted after ${sure} ms`);

    assert.deepEqual(await netIstek('durum', {}, null), { durum: 0, veri: {} }, 'no server, no request');
    assert.equal(gelen.length, 3);

    // A body over 256 KiB fails the call, whether its length is announced or not.
    for (const [n, gecer] of [
      [256 * 1024, true],
      [256 * 1024 + 1, false],
      [3 * 1024 * 1024, false],
    ]) {
      for (const tur of ['uzunluklu', 'parcali']) {
        const r = await netIstek(`buyuk-${n}-${tur}`, {}, adres);
        assert.equal(r.durum, gecer ? 200 : 0, `${n} bytes, ${tur}`);
        assert.equal(gecer ? r.veri.a.length : Object.keys(r.veri).length, gecer ? n - 8 : 0);
      }
    }
    gelen.splice(3);

    // Commands: nothing without a joined id, id and secret added, a network failure named.
    NET.adres = adres;
    NET.id = null;
    assert.deepEqual(await netKomut('ara', { q: 'ab' }), { hata: 'Sunucuya bağlı değilsin' });
    assert.equal(gelen.length, 3);
    NET.id = 'i1';
    NET.gizli = 'g1';
    assert.deepEqual(await netKomut('ara', { q: 'ab', id: 'sahte' }), { tamam: true });
    assert.deepEqual(JSON.parse(gelen[3].govde), { q: 'ab', id: 'i1', gizli: 'g1' });
  } finally {
    sunucu.closeAllConnections();
    sunucu.close();
  }
  NET.adres = 'http://127.0.0.1:1';
  assert.deepEqual(await netKomut('ara', { q: 'ab' }), { hata: 'Bağlantı hatası' });
  NET.adres = null;
  NET.id = null;
});
