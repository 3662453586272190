// Sound benchmark: audio nodes alive during steady play (they must not grow) and the
// JavaScript time of the ambience update per frame. Run after `npm run build`:
//   node tools/bench-audio.js        (SURE=seconds of play, default 40)
import { tarayiciAc, SAYFA_URL } from '../tests/e2e/tarayici.js';

const SURE = Number(process.env.SURE || 40);

// The page's own frames are held back (rendering the city would only load the machine);
// a 60 Hz timer drives the sound instead.
function kareleriTut() {
  window.__kareler = [];
  window.requestAnimationFrame = (cb) => window.__kareler.push(cb);
}

// In the page, 60 times a second: the hero runs along the street (footsteps), the
// ambience update is timed, and a gameplay cue sounds about twice a second.
function oyunSur() {
  const z = window.__zirpa;
  const s = z.ses;
  const K = z.K;
  const o = (window.__olcum = { sureler: [], ipucu: 0 });
  const IPUCLARI = ['vur', 'ip', 'ag', 'zipla', 'agvur', 'savur', 'mermi', 'ates', 'haydutAh', 'inis'];
  let onceki = performance.now();
  let birikim = 0;
  const adim = () => {
    const t = performance.now();
    const dt = Math.min(0.033, (t - onceki) / 1000);
    onceki = t;
    K.p.y = 0;
    K.yer = true;
    K.v.set(6, 0, 2);
    K.faz += dt * 9;
    // The camera follows him.
    K.p.x += 6 * dt;
    K.p.z += 2 * dt;
    z.kam.position.set(K.p.x - 7, 3, K.p.z - 2);
    z.kam.lookAt(K.p.x, 1.5, K.p.z);
    const b = performance.now();
    s.ortamGuncelle(dt);
    o.sureler.push(performance.now() - b);
    birikim += dt;
    if (birikim >= 0.5) {
      birikim = 0;
      s.ses(IPUCLARI[o.ipucu++ % IPUCLARI.length], { x: K.p.x + 8, y: 1, z: K.p.z });
    }
    setTimeout(adim, 16);
  };
  setTimeout(adim, 16);
}

// A tight loop with a changing speed and a moving, turning camera: every call sets the
// listener and schedules new targets.
function sikiDongu() {
  const s = window.__zirpa.ses;
  const K = window.__zirpa.K;
  s.ortamZamanAyarla(1e9, 1e9);
  const N = 20000;
  const b = performance.now();
  const kam = window.__zirpa.kam;
  for (let i = 0; i < N; i++) {
    K.v.set(5 + (i % 50), 0, 0);
    kam.position.x += 0.1;
    kam.rotation.y += 0.001;
    K.yer = false;
    s.ortamGuncelle(0.016);
  }
  return ((performance.now() - b) / N) * 1000;
}

const yuzdelik = (a, p) => {
  const s = [...a].sort((x, y) => x - y);
  return s[Math.min(s.length - 1, Math.floor(s.length * p))];
};

async function ana() {
  const tarayici = await tarayiciAc();
  try {
    const baglam = await tarayici.newContext({ viewport: { width: 800, height: 450 } });
    baglam.setDefaultTimeout(180000);
    await baglam.addInitScript(kareleriTut);
    const sayfa = await baglam.newPage();
    const cdp = await baglam.newCDPSession(sayfa);
    const canli = new Set();
    let olusan = 0;
    cdp.on('WebAudio.audioNodeCreated', (e) => {
      olusan += 1;
      canli.add(e.node.nodeId);
    });
    cdp.on('WebAudio.audioNodeWillBeDestroyed', (e) => canli.delete(e.nodeId));
    await cdp.send('WebAudio.enable');

    await sayfa.goto(SAYFA_URL);
    await sayfa.waitForFunction(() => window.__zirpa && window.__zirpa.ses);
    await sayfa.click('#basla');
    await sayfa.waitForFunction(() => window.__zirpa.ses.SES && window.__zirpa.ses.SES.state === 'running');
    const acilista = canli.size;
    await sayfa.evaluate(oyunSur);

    const ornekler = [];
    for (let i = 0; i < SURE; i++) {
      await sayfa.waitForTimeout(1000);
      await cdp.send('HeapProfiler.collectGarbage');
      await sayfa.waitForTimeout(50);
      ornekler.push(canli.size);
    }
    const olcum = await sayfa.evaluate(() => ({
      sureler: window.__olcum.sureler,
      sayac: { ...window.__zirpa.ses.sayac },
    }));
    const siki = await sayfa.evaluate(sikiDongu);
    const yari = Math.floor(ornekler.length / 2);
    const ilkYari = ornekler.slice(0, yari);
    const ikinciYari = ornekler.slice(yari);
    const sureler = olcum.sureler;
    const ort = sureler.reduce((a, b) => a + b, 0) / sureler.length;

    console.log(`Audio nodes alive after opening the sound (graph and loops): ${acilista}`);
    console.log(`Steady play for ${SURE} s (hero running, a cue every 0.5 s, no rendering): ${olusan} nodes created in all`);
    console.log(`  alive each second after GC: ${ornekler.join(' ')}`);
    console.log(
      `  first half max ${Math.max(...ilkYari)}, second half max ${Math.max(...ikinciYari)}, ` +
        `second half min ${Math.min(...ikinciYari)} (the graph alone: ${acilista})`,
    );
    console.log(`  cues sounded: ${JSON.stringify(olcum.sayac)}`);
    console.log(
      `sesOrtamGuncelle per frame over ${sureler.length} frames: mean ${(ort * 1000).toFixed(1)} us, ` +
        `p50 ${(yuzdelik(sureler, 0.5) * 1000).toFixed(0)} us, p95 ${(yuzdelik(sureler, 0.95) * 1000).toFixed(0)} us, ` +
        `max ${(Math.max(...sureler) * 1000).toFixed(0)} us (the page timer's resolution is coarse)`,
    );
    console.log(`sesOrtamGuncelle in a tight loop, listener and targets changing on every call: ${siki.toFixed(2)} us per call`);
  } finally {
    await tarayici.close();
  }
}

ana().catch((e) => {
  console.error(e);
  process.exit(1);
});
