// Online benchmark: the game server on this machine with 50 simulated players (40 from the server's
// load generator walking the city, 10 from this script circling in front of the hero), and the page
// served by it. Prints the page's JavaScript per call of the online frame step `netGuncelle` (p50,
// p95), the draw calls of a drawn frame with the 10 remote players in view beside the same frame
// with them hidden (shadow pass included), and the server's p99 for the state exchange in the run.
//   node tools/bench-online.js [seconds]
// Needs the built page (npm run build, ZIRPA_SAYFA honoured) and Debian's Chromium. The server and
// the load generator come from ZIRPA_SUNUCU and ZIRPA_YUK, else from a Release build in
// build/sunucu-bench (the server benchmark's folder). The page clock ticks in 0.1 ms, so time
// figures are over windows of 10 calls.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { randomBytes } from 'node:crypto';
import { tarayiciAc, sayfaAc, KOK, SAYFA } from '../tests/e2e/tarayici.js';

const SURE = Number(process.argv[2]) || 20;
const YAPI = join(KOK, 'build', 'sunucu-bench');
let SUNUCU = process.env.ZIRPA_SUNUCU;
let YUK = process.env.ZIRPA_YUK;
if (!SUNUCU || !YUK) {
  execFileSync('cmake', ['-S', KOK, '-B', YAPI, '-DCMAKE_BUILD_TYPE=Release'], { stdio: 'ignore' });
  execFileSync('cmake', ['--build', YAPI, '--target', 'zirpa-sunucu', 'zirpa-yuk', '-j2'], { stdio: 'ignore' });
  SUNUCU ||= join(YAPI, 'server', 'zirpa-sunucu');
  YUK ||= join(YAPI, 'server', 'zirpa-yuk');
}
for (const f of [SUNUCU, YUK]) if (!existsSync(f)) throw new Error(`missing ${f}`);

const KLASOR = mkdtempSync(join(tmpdir(), 'zirpa-bench-online-'));
const sunucu = spawn(SUNUCU, [
  '--port', '0',
  '--db', join(KLASOR, 'b.db'),
  '--page', SAYFA,
  '--joins-per-minute', '100000',
]);
const adres = await new Promise((tamam, hata) => {
  let g = '';
  sunucu.stderr.on('data', (d) => {
    g += d;
    const m = /listening on (http:\/\/127\.0\.0\.1:\d+)\//.exec(g);
    if (m) tamam(m[1]);
  });
  sunucu.on('exit', (c) => hata(new Error(`server exited with ${c}: ${g}`)));
});

// ---------------------------------------------------------------- ten players in front of the hero

const ALFABE = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
const yerel = [];
let merkez = null; // the hero's position once the page has started
let yerelDur = false;

async function istek(yol, govde) {
  const r = await fetch(`${adres}/api/zirpa/${yol}`, {
    method: 'POST',
    headers: { 'Content-Type': 'text/plain' },
    body: JSON.stringify(govde),
  });
  return { durum: r.status, veri: await r.json().catch(() => ({})) };
}

async function yerelOyuncu(i) {
  const b = randomBytes(30);
  const kod = 'K' + [...b.subarray(0, 6)].map((x) => ALFABE[x % 32]).join('');
  const k = await istek('katil', { ad: 'Deneme' + i, k: i % 4, kod, anahtar: b.subarray(6).toString('hex'), ark: [] });
  if (k.durum !== 200) throw new Error(`join failed: ${k.durum}`);
  const o = { id: k.veri.id, gizli: k.veri.gizli, faz: i };
  yerel.push(o);
  while (!yerelDur) {
    const t = Date.now();
    o.faz += 0.125;
    // A small circle each, in two rows 10 and 16 m in front of the hero (the camera looks along +z).
    const c = merkez || { x: 0, y: 0, z: 0 };
    const x = c.x + ((i % 5) - 2) * 3 + Math.sin(o.faz) * 0.8;
    const z = c.z + (i < 5 ? 10 : 16) + Math.cos(o.faz) * 0.8;
    await istek('durum', {
      id: o.id,
      gizli: o.gizli,
      s: { p: [x, c.y, z], y: o.faz, h: i % 3 === 0 ? 'i' : 'k', ip: i % 3 === 0 ? [x, c.y + 30, z + 5] : null, e: 0, pu: i * 10, m: 0, mc: 0 },
    }).catch(() => {});
    await new Promise((r) => setTimeout(r, Math.max(0, 125 - (Date.now() - t))));
  }
}

function sayac() {
  const o = (window.__cizim = { cagri: 0 });
  for (const P of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
    for (const ad of ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced']) {
      const asil = P[ad];
      if (!asil) continue;
      P[ad] = function () {
        o.cagri++;
        return asil.apply(this, arguments);
      };
    }
  }
}

const tarayici = await tarayiciAc();
let yuk = null;
try {
  const sayfa = await sayfaAc(tarayici, {
    url: adres + '/',
    elleKare: true,
    boyut: { width: 800, height: 450 },
    hazirlik: sayac,
  });
  await sayfa.click('#basla', { force: true });
  merkez = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    z.kamera(Math.PI, 0.2);
    for (const cb of window.__kareler.splice(0)) cb(performance.now());
    return { x: z.K.p.x, y: z.K.p.y, z: z.K.p.z };
  });
  const yereller = Array.from({ length: 10 }, (_, i) =>
    yerelOyuncu(i).catch((e) => console.error(`simulated player ${i}: ${e.message}`)),
  );

  // The load generator's 40 walkers; its line comes at the end of its measured window.
  let satir = '';
  yuk = spawn(YUK, ['--port', new URL(adres).port, '--players', '40', '--seconds', String(SURE), '--warmup', '5', '--pid', String(sunucu.pid)]);
  yuk.stdout.on('data', (d) => (satir += d));
  const yukBitti = new Promise((r) => yuk.on('exit', r));

  // The online step as the frame loop runs it, 60 times a second; replies arrive in between.
  // First until everyone is listed and has been seen moving for a few seconds, then measured.
  const olcum = await sayfa.evaluate(async ({ sure, hepsi }) => {
    const n = window.__zirpa.net;
    const bekle = () => new Promise((r) => setTimeout(r, 16));
    let onceki = performance.now();
    const adim = () => {
      const s = performance.now();
      n.netGuncelle(Math.min(0.033, (s - onceki) / 1000));
      onceki = s;
      return performance.now() - s;
    };
    const son = performance.now() + 120000;
    while (n.NET.digerleri.size < hepsi && performance.now() < son) {
      adim();
      await bekle();
    }
    const isinma = performance.now() + 3000;
    while (performance.now() < isinma) {
      adim();
      await bekle();
    }
    const sureler = [];
    const uzaklar = [];
    const bitis = performance.now() + sure * 1000;
    while (performance.now() < bitis) {
      sureler.push(adim());
      uzaklar.push(n.NET.digerleri.size);
      await bekle();
    }
    return { sureler, uzaklar, hata: n.NET.hata };
  }, { sure: SURE, hepsi: 50 });

  // Draw calls of one drawn frame with the ten in view, and with every remote figure hidden.
  const cizim = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const kare = () => {
      const c0 = window.__cizim.cagri;
      for (const cb of window.__kareler.splice(0)) cb(performance.now());
      return window.__cizim.cagri - c0;
    };
    const rs = [...z.net.NET.digerleri.values()];
    const gorunur = rs.filter((r) => r.p.distanceTo(z.K.p) < 25).length;
    kare();
    const ile = kare();
    const gizle = (v) => {
      for (const r of rs) r.model.visible = r.etiket.visible = r.ipCizgi.visible = v;
    };
    gizle(false);
    kare();
    const olmadan = kare();
    gizle(true);
    return { ile, olmadan, gorunur, toplam: rs.length };
  });

  yerelDur = true;
  await Promise.allSettled(yereller);
  await yukBitti;

  const pencereler = (a) => {
    const p = [];
    for (let i = 0; i + 10 <= a.length; i += 10) p.push(a.slice(i, i + 10).reduce((s, x) => s + x, 0) / 10);
    return p.sort((x, y) => x - y);
  };
  const yuzde = (p, q) => p[Math.min(p.length - 1, Math.floor(q * p.length))];
  const p = pencereler(olcum.sureler);
  const enCok = Math.max(...olcum.uzaklar);
  const alan = (ad) => (new RegExp(`${ad}=(\\S+)`).exec(satir) || [])[1] || '?';
  console.log(`zirpa online benchmark, ${SURE} s, loopback, load average ${(await import('node:os')).loadavg().map((x) => x.toFixed(1)).join(' ')}`);
  console.log(
    `netGuncelle with ${enCok} remote players: p50 ${(yuzde(p, 0.5) * 1000).toFixed(0)} µs, ` +
      `p95 ${(yuzde(p, 0.95) * 1000).toFixed(0)} µs per call (${olcum.sureler.length} calls, failed steps at the end ${olcum.hata})`,
  );
  console.log(
    `draw calls per frame (shadow pass included): ${cizim.ile} with ${cizim.gorunur} remote players near the hero ` +
      `(${cizim.toplam} listed), ${cizim.olmadan} with them hidden`,
  );
  console.log(`server, 40 generated players at 8/s: durum p50 ${alan('p50_ms')} ms, p99 ${alan('p99_ms')} ms, ${alan('rps')} requests/s`);
  console.log(`load generator: ${satir.trim()}`);
} finally {
  yerelDur = true;
  if (yuk && yuk.exitCode === null) yuk.kill();
  await tarayici.close();
  sunucu.kill('SIGTERM');
  rmSync(KLASOR, { recursive: true, force: true });
}
