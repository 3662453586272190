// Save and resume as a player meets them: P saves, a reload offers to continue, the resume puts the
// hero, score and mission back; a room save resumes outside; refusals and corrupt records are harmless.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc, sayfaAc, webglVar, gorunurluk } from './tarayici.js';

let tarayici;
let sayfa;
before(async () => {
  tarayici = await tarayiciAc();
  // Saving needs no frames: the test holds the frame loop, so the city is not drawn meanwhile
  // (and waits poll on a timer, as no animation frame comes).
  sayfa = await sayfaAc(tarayici, { elleKare: true });
  await webglVar(sayfa);
});
after(async () => {
  await tarayici.close();
});

const kayit = () => sayfa.evaluate(() => JSON.parse(localStorage.getItem('zirpa-kayit')));
const akis = () => sayfa.evaluate(() => document.getElementById('akis').textContent);
/** Waits until the feed shows `metin`. */
const akistaBekle = (metin) =>
  sayfa.waitForFunction((m) => document.getElementById('akis').textContent.includes(m), metin, { polling: 20 });

async function yenidenYukle() {
  await sayfa.reload();
  await sayfa.waitForFunction(() => window.__zirpa !== undefined, null, { timeout: 120000, polling: 20 });
}

test('P saves with a feed line, a reload offers to continue, and the resume puts everything back', async () => {
  await sayfa.keyboard.press('KeyP');
  assert.equal(await kayit(), null, 'P before the start does nothing');
  await sayfa.click('#basla');
  await sayfa.waitForFunction(() => window.__zirpa.basladi, null, { polling: 20 });
  await sayfa.evaluate(() => {
    const z = window.__zirpa;
    z.puanEkle(25000);
    z.gorevBasla(2);
    z.K.p.set(120.456, 0, -60.5);
  });
  await sayfa.waitForTimeout(300);
  await sayfa.keyboard.press('KeyP');
  await akistaBekle('Oyun kaydedildi');
  const k = await kayit();
  assert.equal(k.v, 1);
  assert.equal(k.gorev, 2);
  assert.ok(k.puan >= 25000);

  await yenidenYukle();
  const teklif = await sayfa.evaluate(() => ({
    devam: document.getElementById('devam')?.textContent,
    basla: document.getElementById('basla').textContent,
    ikinci: document.getElementById('basla').classList.contains('ikinci'),
    sira: document.getElementById('devam')?.nextElementSibling?.id,
    ad: window.__zirpa.GOREVLER[2].ad,
  }));
  assert.ok(teklif.devam.startsWith('DEVAM ET'), teklif.devam);
  assert.match(teklif.devam, new RegExp(`\\d{2}\\.\\d{3} puan · ${teklif.ad} · az önce$`));
  assert.equal(teklif.basla, 'YENİ OYUN');
  assert.ok(teklif.ikinci);
  assert.equal(teklif.sira, 'basla');

  await sayfa.click('#devam');
  await sayfa.waitForFunction(() => window.__zirpa.basladi, null, { polling: 20 });
  const durum = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    return { x: z.K.p.x, z: z.K.p.z, gorev: z.GOREV_NO, puan: document.getElementById('puan').textContent };
  });
  assert.ok(Math.abs(durum.x - k.p[0]) < 1 && Math.abs(durum.z - k.p[2]) < 1, JSON.stringify(durum));
  assert.equal(durum.gorev, 2);
  assert.equal(durum.puan, (k.puan | 0).toLocaleString('tr-TR'));
  await akistaBekle('Kayıttan devam ediliyor');
});

test('a save made inside a building resumes on the street outside its door; hiding the page saves', async () => {
  const disari = await sayfa.evaluate(() => {
    const z = window.__zirpa;
    const b = z.BINALAR.find((b) => b.kapi && !b.kule) || z.BINALAR.find((b) => b.kapi);
    z.iceGir(b);
    return z.IC && z.IC.disari && { x: z.IC.disari.x, z: z.IC.disari.z };
  });
  assert.ok(disari, 'entered a room');
  const once = (await kayit()).t;
  await sayfa.waitForTimeout(20);
  await gorunurluk(sayfa, true);
  const k = await kayit();
  assert.ok(k.t > once, 'hiding the page saved');
  assert.deepEqual([k.p[0], k.p[1], k.p[2]], [Number(disari.x.toFixed(2)), 0, Number(disari.z.toFixed(2))]);
  await gorunurluk(sayfa, false);
});

test('refused storage: P says so and the game goes on; a corrupt record leaves the start screen alone', async () => {
  // Back from the hidden page, the game waits on the pause overlay.
  await sayfa.click('#durdu .durdu-baslik');
  await sayfa.evaluate(() => {
    window.__setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = () => {
      throw new DOMException('full', 'QuotaExceededError');
    };
  });
  await sayfa.keyboard.press('KeyP');
  await akistaBekle('Kaydedilemedi (tarayıcı depolamaya izin vermiyor)');
  assert.ok((await akis()).length > 0);
  assert.equal(await sayfa.evaluate(() => window.__zirpa.duraklat), false);

  assert.deepEqual(sayfa.hatalar, []);

  // Storage works again; the reload leaves the running game, which would save as the page goes,
  // for the start screen, which saves nothing.
  await sayfa.evaluate(() => (Storage.prototype.setItem = window.__setItem));
  await yenidenYukle();
  for (const bozuk of ['{"v":1,"p":[1,2', '{"v":1,"p":[1,"iki",3]}', '{"v":2,"p":[1,2,3]}']) {
    await sayfa.evaluate((b) => localStorage.setItem('zirpa-kayit', b), bozuk);
    await yenidenYukle();
    const durum = await sayfa.evaluate(() => ({
      devam: !!document.getElementById('devam'),
      basla: document.getElementById('basla').textContent,
    }));
    assert.deepEqual(durum, { devam: false, basla: 'BAŞLA' }, bozuk);
  }
});

test('a resume applies costume, health, power and heading; P in a focused text field does not save', async () => {
  // The page is on its start screen, which saves nothing.
  await sayfa.evaluate(() =>
    localStorage.setItem(
      'zirpa-kayit',
      JSON.stringify({ v: 1, p: [100, 0, 50], puan: 10, gorev: 1, kostum: 2, can: 10, guc: 40, yaw: 1.25, t: Date.now() }),
    ),
  );
  await yenidenYukle();
  const secili = () => sayfa.evaluate(() => window.__zirpa.figur.KOSTUMLER.indexOf(window.__zirpa.KST));
  assert.equal(await secili(), 2, 'the picker starts on the saved costume');
  // Pressed and read in one go: no frame runs between.
  const d = await sayfa.evaluate(() => {
    document.getElementById('devam').click();
    const z = window.__zirpa;
    return { basladi: z.basladi, can: z.K.can, guc: z.GUC, yaw: z.kamYaw, p: z.K.p.toArray(), gorev: z.GOREV_NO };
  });
  assert.deepEqual(d, { basladi: true, can: 30, guc: 40, yaw: 1.25, p: [100, 0.5, 50], gorev: 1 });
  assert.equal(await secili(), 2);

  const once = await kayit();
  await sayfa.evaluate(() => {
    document.getElementById('sohbet').hidden = false;
    document.getElementById('sohbet-yaz').focus();
  });
  await sayfa.keyboard.press('KeyP');
  assert.equal(await sayfa.evaluate(() => document.getElementById('sohbet-yaz').value), 'p', 'typed into the field');
  assert.deepEqual(await kayit(), once, 'not saved');
  await sayfa.evaluate(() => {
    document.getElementById('sohbet-yaz').blur();
    document.getElementById('sohbet').hidden = true;
  });
  await sayfa.keyboard.press('KeyP');
  await akistaBekle('Oyun kaydedildi');
  assert.equal((await kayit()).kostum, 2);
  assert.deepEqual(sayfa.hatalar, []);
});
