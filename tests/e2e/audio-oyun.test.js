// Sound in the running game: opened by the start only, pause and resume, volume and mute,
// a refused context, the ambience read from the live graph, footsteps, gulls and the siren.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, SAYFA_URL, testSonundaKapat, kareler } from './tarayici.js';

let tarayici;
before(async () => {
  tarayici = await tarayiciAc();
});
after(async () => {
  await tarayici.close();
});

/** Counts audio contexts the page makes, and animation frames requested. */
function sayaclar() {
  window.__sesBaglam = 0;
  window.__kareSay = 0;
  const A = window.AudioContext;
  window.AudioContext = class extends A {
    constructor(...a) {
      super(...a);
      window.__sesBaglam += 1;
    }
  };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => {
    window.__kareSay += 1;
    return raf(cb);
  };
}

function reddet() {
  window.__kareSay = 0;
  window.AudioContext = function () {
    throw new Error('not allowed');
  };
  delete window.webkitAudioContext;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => {
    window.__kareSay += 1;
    return raf(cb);
  };
}

/** The game page with `betikler` run before its own script; `elleKare` as in the harness. */
async function ac(secenek = {}, ...betikler) {
  const baglam = testSonundaKapat(await tarayici.newContext({ viewport: { width: 800, height: 450 } }));
  // The city takes a while to build on a busy machine.
  baglam.setDefaultTimeout(120000);
  if (secenek.elleKare) {
    await baglam.addInitScript(() => {
      window.__kareler = [];
      window.requestAnimationFrame = (cb) => window.__kareler.push(cb);
    });
  }
  for (const b of betikler) await baglam.addInitScript(b);
  const sayfa = await baglam.newPage();
  sayfa.hatalar = [];
  sayfa.on('console', (m) => {
    if (m.type() === 'error') sayfa.hatalar.push(m.text());
  });
  sayfa.on('pageerror', (e) => sayfa.hatalar.push(String(e)));
  await sayfa.goto(SAYFA_URL);
  await bekle(sayfa, () => window.__zirpa && window.__zirpa.ses);
  return sayfa;
}

/** Waits until `saniye` seconds have passed on the sound clock, which the level ramps run on. */
async function sesBekle(sayfa, saniye) {
  const t0 = await sayfa.evaluate(() => window.__zirpa.ses.SES.currentTime);
  await sayfa.waitForFunction(([t0, s]) => window.__zirpa.ses.SES.currentTime >= t0 + s, [t0, saniye], { polling: 50 });
}

/** Runs `n` frames 33 ms apart, from now on the page's clock (the page's frames are held). */
async function kareAdimla(sayfa, n) {
  await kareler(sayfa, await sayfa.evaluate(() => performance.now()), n, 33);
}

/** Waits on a condition in the page, polled on a timer: the page's own frames are held. */
const bekle = (sayfa, f, a) => sayfa.waitForFunction(f, a, { polling: 20 });

async function basla(sayfa) {
  await sayfa.click('#basla');
  await bekle(sayfa, () => window.__zirpa.basladi);
}

const sesDurumu = (sayfa) =>
  sayfa.evaluate(() => {
    const s = window.__zirpa.ses;
    return { acik: !!s.SES, durum: s.SES && s.SES.state, sayac: { ...s.sayac }, baglam: window.__sesBaglam };
  });

test('no sound before the start; the start opens one context; pause suspends it and the overlay resumes it', async () => {
  const sayfa = await ac({ elleKare: true }, sayaclar);
  await kareAdimla(sayfa, 3);
  await sayfa.evaluate(() => {
    const s = window.__zirpa.ses;
    for (const tur of ['ip', 'sok', 'ciglik']) s.ses(tur, { x: 1, y: 2, z: 3 });
    s.alarmBaslat({ x: 0, y: 1, z: 0 });
    s.ortamGuncelle(0.1);
  });
  await sayfa.keyboard.press('m');
  assert.deepEqual(await sesDurumu(sayfa), { acik: false, durum: null, sayac: {}, baglam: 0 });
  assert.equal(await sayfa.evaluate(() => window.__zirpa.ses.ayar.sessiz), false, 'M before the start does nothing');

  await basla(sayfa);
  await bekle(sayfa, () => window.__zirpa.ses.SES && window.__zirpa.ses.SES.state === 'running');
  await sayfa.evaluate(() => {
    const s = window.__zirpa.ses;
    s.ses('ip');
    s.ses('vur', { x: 3, y: 1, z: 0 });
    s.ses('gibi-bir-ses');
    s.sesAc();
  });
  const acik = await sesDurumu(sayfa);
  assert.deepEqual(acik.sayac, { ip: 1, vur: 1 });
  assert.equal(acik.baglam, 1, 'one context for the page');

  await sayfa.evaluate(() => dispatchEvent(new Event('blur')));
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), true);
  await bekle(sayfa, () => window.__zirpa.ses.SES.state === 'suspended');
  await sayfa.click('#durdu .durdu-baslik');
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), false);
  await bekle(sayfa, () => window.__zirpa.ses.SES.state === 'running');
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});

test('volume and mute: the settings panel keeps the game paused, M toggles, both persist', async () => {
  const sayfa = await ac({ elleKare: true });
  await basla(sayfa);
  await sayfa.evaluate(() => dispatchEvent(new Event('blur')));
  // The volume sits in the settings panel, opened from the pause overlay.
  await sayfa.click('#ayarlar-ac-durdu');
  await sayfa.waitForSelector('#ses-ayar', { state: 'visible' });

  await sayfa.click('#ses-sessiz');
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), true, 'the mute button does not resume');
  assert.equal(await sayfa.textContent('#ses-sessiz'), 'Sesi aç');
  assert.equal(await sayfa.textContent('#ses-deger'), 'Kapalı');
  await sayfa.fill('#ses-hacim', '40');
  let kayit = await sayfa.evaluate(() => JSON.parse(localStorage.getItem('zirpa-ses')));
  assert.deepEqual(kayit, { hacim: 0.4, sessiz: false }, 'moving the volume unmutes');
  assert.equal(await sayfa.textContent('#ses-deger'), '%40');
  // A click in the middle of the slider sets half volume and leaves the game paused.
  await sayfa.click('#ses-hacim');
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), true, 'the slider does not resume');
  kayit = await sayfa.evaluate(() => JSON.parse(localStorage.getItem('zirpa-ses')));
  assert.ok(Math.abs(kayit.hacim - 0.5) < 0.06, `volume ${kayit.hacim}`);

  await sayfa.click('#ayar-kapat');
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), true, 'closing the panel does not resume');
  await sayfa.click('#durdu .durdu-baslik');
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), false);
  const hacim = await sayfa.evaluate(() => window.__zirpa.ses.ayar.hacim);
  await bekle(sayfa, (h) => Math.abs(window.__zirpa.ses.SES_SEVIYE.gain.value - h) < 1e-3, hacim);

  await sayfa.keyboard.press('m');
  assert.equal(await sayfa.evaluate(() => window.__zirpa.ses.ayar.sessiz), true);
  await bekle(sayfa, () => window.__zirpa.ses.SES_SEVIYE.gain.value < 1e-3);
  // Typed into a text field, M is a letter, not the mute key.
  await sayfa.evaluate(() => {
    const g = document.createElement('input');
    g.id = 'deneme-yazi';
    document.body.append(g);
  });
  await sayfa.focus('#deneme-yazi');
  await sayfa.keyboard.press('m');
  assert.equal(await sayfa.evaluate(() => window.__zirpa.ses.ayar.sessiz), true);
  kayit = await sayfa.evaluate(() => JSON.parse(localStorage.getItem('zirpa-ses')));
  assert.equal(kayit.sessiz, true);

  // A new visit finds the settings on the overlay and in the graph.
  await sayfa.reload();
  await bekle(sayfa, () => window.__zirpa && window.__zirpa.ses);
  assert.equal(await sayfa.inputValue('#ses-hacim'), String(Math.round(hacim * 100)));
  assert.equal(await sayfa.textContent('#ses-sessiz'), 'Sesi aç');
  await basla(sayfa);
  await bekle(sayfa, () => window.__zirpa.ses.SES_SEVIYE);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.ses.SES_SEVIYE.gain.value), 0);
  await sayfa.keyboard.press('m');
  await bekle(sayfa, (h) => Math.abs(window.__zirpa.ses.SES_SEVIYE.gain.value - h) < 1e-3, hacim);
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});

test('a refused audio context leaves the game running and silent', async () => {
  const sayfa = await ac({ elleKare: true }, reddet);
  await basla(sayfa);
  const kare0 = await sayfa.evaluate(() => window.__kareSay);
  await sayfa.evaluate(() => {
    const s = window.__zirpa.ses;
    s.sesAc();
    s.ses('ip');
    s.ses('inis');
    s.alarmBaslat({ x: 0, y: 1, z: 0 });
    s.alarmDurdur();
    s.ortamGuncelle(0.016);
  });
  await sayfa.evaluate(() => dispatchEvent(new Event('blur')));
  await sayfa.click('#durdu .durdu-baslik');
  await sayfa.keyboard.press('m');
  await kareAdimla(sayfa, 2);
  const s = await sayfa.evaluate(() => ({
    acik: !!window.__zirpa.ses.SES,
    sayac: { ...window.__zirpa.ses.sayac },
    alarm: window.__zirpa.ses.ALARM,
    basladi: window.__zirpa.basladi,
    duraklat: window.__zirpa.duraklat,
  }));
  assert.deepEqual(s, { acik: false, sayac: {}, alarm: null, basladi: true, duraklat: false });
  // The frame loop goes on: every frame asks for the next.
  await kareAdimla(sayfa, 4);
  assert.ok((await sayfa.evaluate(() => window.__kareSay)) > kare0 + 5, 'the frame loop stopped');
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});

// Frames are stepped by hand (none here), so nothing moves the hero while the ambience is read.
test('ambience levels follow speed and height on the live graph', async () => {
  const sayfa = await ac({ elleKare: true });
  await basla(sayfa);
  await bekle(sayfa, () => window.__zirpa.ses.SES && window.__zirpa.ses.SES.state === 'running');
  const oku = async (hiz, y) => {
    await sayfa.evaluate(
      ({ hiz, y }) => {
        const K = window.__zirpa.K;
        K.v.set(hiz, 0, 0);
        K.p.y = y;
        K.yer = true;
        window.__zirpa.ses.ortamGuncelle(0.016);
      },
      { hiz, y },
    );
    await sesBekle(sayfa, 2.7);
    return sayfa.evaluate(() => {
      const s = window.__zirpa.ses;
      return {
        ruzgar: s.RUZGAR.g.gain.value,
        ruzgarFrekans: s.RUZGAR.f.frequency.value,
        ust: s.RUZGAR.ust.g.gain.value,
        sehir: s.ORTAM.sehir.g.gain.value,
        ic: s.ORTAM.ic.g.gain.value,
        ugul: s.ORTAM.ugul.gain.value,
      };
    });
  };
  const durumlar = [
    ['standing on the street', 0, 0, { ruzgar: 0, ust: 0, sehir: 0.12, ruzgarFrekans: 350 }],
    ['swinging at 40 m/s, 100 m up', 40, 100, { ruzgar: 0.15, ust: 0.0225, sehir: 0.04, ruzgarFrekans: 990 }],
    ['standing on a 100 m roof', 0, 100, { ruzgar: 0, ust: 0, sehir: 0.04 }],
    ['far above the tower', 0, 400, { sehir: 0.02 }],
  ];
  for (const [ad, hiz, y, beklenen] of durumlar) {
    const d = await oku(hiz, y);
    for (const [alan, deger] of Object.entries(beklenen)) {
      const pay = alan === 'ruzgarFrekans' ? 15 : 0.003;
      assert.ok(Math.abs(d[alan] - deger) < pay, `${ad}: ${alan} ${d[alan]} instead of ${deger}`);
    }
    assert.ok(d.ic < 1e-3 && d.ugul < 1e-3, `${ad}: no room tone or hum outside`);
  }

  // The listener sits at the camera; the steady ambience builds no nodes.
  const sabit = await sayfa.evaluate(() => {
    const s = window.__zirpa.ses;
    const c = s.SES;
    let yeni = 0;
    for (const ad of ['createGain', 'createOscillator', 'createBufferSource', 'createBiquadFilter', 'createPanner']) {
      const asil = c[ad];
      c[ad] = function () {
        yeni += 1;
        return asil.apply(this, arguments);
      };
    }
    window.__zirpa.K.p.y = 20;
    window.__zirpa.kam.position.set(12, 34, 56);
    s.ortamZamanAyarla(1000, 1000);
    for (let i = 0; i < 300; i++) s.ortamGuncelle(0.016);
    const l = c.listener;
    return { yeni, dinleyici: [l.positionX.value, l.positionY.value, l.positionZ.value] };
  });
  assert.deepEqual(sabit, { yeni: 0, dinleyici: [12, 34, 56] });
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});

test('footsteps follow the running phase and stop in the air, on walls, in the crouch and when slow; gulls only above 30 m', async () => {
  const sayfa = await ac({ elleKare: true });
  await basla(sayfa);
  const adimlar = (durum) =>
    sayfa.evaluate((durum) => {
      const z = window.__zirpa;
      const K = z.K;
      K.v.set(durum.hiz, 0, 0);
      K.yer = durum.yer;
      K.duvar = durum.duvar ? { b: null, n: { x: 1, y: 0, z: 0 } } : null;
      K.inis = durum.inis;
      const once = z.ses.sayac.adim || 0;
      // Two full running cycles in quarter steps: four half cycles.
      for (let i = 0; i < 16; i++) {
        K.faz += Math.PI / 4;
        z.ses.ortamGuncelle(0.016);
      }
      return (z.ses.sayac.adim || 0) - once;
    }, durum);
  const kosu = { hiz: 4, yer: true, duvar: false, inis: 0 };
  assert.equal(await adimlar(kosu), 4, 'running: one step per half cycle');
  for (const [ad, durum] of [
    ['in the air', { ...kosu, yer: false }],
    ['on a wall', { ...kosu, duvar: true }],
    ['in the landing crouch', { ...kosu, inis: 0.4 }],
    ['at 1.5 m/s', { ...kosu, hiz: 1.5 }],
  ]) {
    assert.equal(await adimlar(durum), 0, ad);
  }
  assert.equal(await adimlar(kosu), 4, 'running again');

  const martilar = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const sonuc = [];
    z.K.v.set(0, 0, 0);
    for (const y of [20, 30, 45]) {
      z.K.p.y = y;
      z.ses.ortamZamanAyarla(1000, 0);
      z.ses.ortamGuncelle(0.016);
      sonuc.push([y, z.ses.sayac.marti || 0, z.ses.martiZaman]);
    }
    return sonuc;
  });
  assert.deepEqual(martilar.map(([y, n]) => [y, n]), [[20, 0], [30, 0], [45, 1]]);
  for (const [, , zaman] of martilar) assert.ok(zaman >= 8 && zaman <= 22, `next gull check in ${zaman} s`);

  const ciglik = await sayfa.evaluate(() => {
    const s = window.__zirpa.ses;
    const once = s.ciglikZaman;
    s.ortamGuncelle(0.25);
    return once - s.ciglikZaman;
  });
  assert.ok(Math.abs(ciglik - 0.25) < 1e-9, 'the scream cool-down counts down');
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});

test('indoors: wind 0, rumble 0.015, room tone 0.04, hum 0.012, robbed building siren 0.06; no horns', async () => {
  const sayfa = await ac({ elleKare: true });
  await basla(sayfa);
  await bekle(sayfa, () => window.__zirpa.ses.SES && window.__zirpa.ses.SES.state === 'running');
  const seviyeler = () =>
    sayfa.evaluate(() => {
      const s = window.__zirpa.ses;
      return {
        ruzgar: s.RUZGAR.g.gain.value,
        sehir: s.ORTAM.sehir.g.gain.value,
        ic: s.ORTAM.ic.g.gain.value,
        ugul: s.ORTAM.ugul.gain.value,
        alarm: s.ALARM ? s.ALARM.g.gain.value : null,
      };
    });
  const yakin = (d, beklenen, ad) => {
    for (const [alan, deger] of Object.entries(beklenen)) {
      assert.ok(Math.abs(d[alan] - deger) < 0.003, `${ad}: ${alan} ${d[alan]} instead of ${deger}`);
    }
  };

  // A robbery is called in, and the hero walks into the robbed building running fast.
  const girdi = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    z.soygunBaslat(true);
    const ilk = z.ses.ALARM;
    z.iceGir(z.SOYGUN.b);
    z.K.v.set(30, 0, 0);
    z.ses.ortamZamanAyarla(0.01, 0.01);
    const korna = z.ses.sayac.korna || 0;
    z.ses.ortamGuncelle(1);
    return { tasindi: z.ses.ALARM !== ilk && !!z.ses.ALARM, kornaZaman: z.ses.kornaZaman, korna: (z.ses.sayac.korna || 0) - korna };
  });
  assert.deepEqual(girdi, { tasindi: true, kornaZaman: 0.01, korna: 0 }, 'the siren moved inside; horns wait indoors');
  await sesBekle(sayfa, 2.7);
  yakin(await seviyeler(), { ruzgar: 0, sehir: 0.015, ic: 0.04, ugul: 0.012, alarm: 0.06 }, 'in the robbed room');

  // Out through the door: the city's levels and the full siren from the street.
  await sayfa.evaluate(() => {
    const z = window.__zirpa;
    z.iceridenCik();
    z.K.v.set(0, 0, 0);
    z.ses.ortamGuncelle(0.016);
  });
  await sesBekle(sayfa, 2.7);
  yakin(await seviyeler(), { ruzgar: 0, sehir: 0.12, ic: 0, ugul: 0, alarm: 0.11 }, 'back on the street');
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});

test('one siren at a time; stopping fades it out; stopping none does nothing', async () => {
  const sayfa = await ac({ elleKare: true });
  await basla(sayfa);
  await bekle(sayfa, () => window.__zirpa.ses.SES && window.__zirpa.ses.SES.state === 'running');
  const ikinci = await sayfa.evaluate(() => {
    const s = window.__zirpa.ses;
    s.alarmDurdur();
    s.alarmBaslat({ x: 10, y: 2, z: -5 });
    const ilk = s.ALARM;
    let yeni = 0;
    const asil = s.SES.createOscillator;
    s.SES.createOscillator = function () {
      yeni += 1;
      return asil.apply(this, arguments);
    };
    s.alarmBaslat({ x: -40, y: 2, z: 0 });
    s.SES.createOscillator = asil;
    window.__ilkAlarm = ilk;
    return { ayni: s.ALARM === ilk, yeni };
  });
  assert.deepEqual(ikinci, { ayni: true, yeni: 0 });
  await sesBekle(sayfa, 0.7);
  const acik = await sayfa.evaluate(() => window.__zirpa.ses.ALARM.g.gain.value);
  assert.ok(Math.abs(acik - 0.11) < 0.005, `siren level ${acik}`);

  await sayfa.evaluate(() => window.__zirpa.ses.alarmDurdur());
  assert.equal(await sayfa.evaluate(() => window.__zirpa.ses.ALARM), null);
  await sesBekle(sayfa, 1.2);
  const sonra = await sayfa.evaluate(() => window.__ilkAlarm.g.gain.value);
  assert.ok(sonra < 0.001, `after stopping ${sonra}`);
  await sayfa.evaluate(() => {
    const s = window.__zirpa.ses;
    s.alarmDurdur();
    s.alarmBaslat({ x: 0, y: 2, z: 0 });
  });
  assert.equal(await sayfa.evaluate(() => window.__zirpa.ses.ALARM !== null && window.__zirpa.ses.ALARM !== window.__ilkAlarm), true);
  assert.deepEqual(sayfa.hatalar, []);
  await sayfa.context().close();
});
