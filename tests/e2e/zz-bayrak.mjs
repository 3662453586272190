import { tarayiciAc, sayfaAc } from './tarayici.js';
const setler = JSON.parse(process.argv[2]);
for (const ek of setler) {
  const t = await tarayiciAc(ek);
  const b0 = Date.now();
  const s = await sayfaAc(t, { elleKare: true });
  const yuk = Date.now() - b0;
  await s.click('#basla'); await s.waitForFunction(() => window.__zirpa.basladi);
  const r = [];
  for (let k = 0; k < 3; k++) r.push(await s.evaluate(() => {
      const z = window.__zirpa;
      let t = performance.now(); const b = t;
      for (let i = 0; i < 15; i++) { t = Math.max(t + 33, performance.now()); for (const cb of window.__kareler.splice(0)) cb(t); }
      const gl = z.cizer.getContext(); const px = new Uint8Array(4); gl.readPixels(0,0,1,1,gl.RGBA,gl.UNSIGNED_BYTE,px);
      return Math.round((performance.now() - b) / 15);
  }));
  console.log(JSON.stringify(ek), 'load', yuk, 'ms/frame', r.join(' '));
  await t.close();
}
