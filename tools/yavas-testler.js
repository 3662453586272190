// A reporter for node's test runner: after the run, the ten slowest tests with their files, and the
// time each file's tests took together, so a slow run shows where its time went.
import { relative } from 'node:path';

export default async function* yavasTestler(kaynak) {
  const testler = [];
  const dosyalar = new Map(); // file -> its top-level tests' time, ms
  for await (const { type, data } of kaynak) {
    if (type !== 'test:pass' && type !== 'test:fail') continue;
    const dosya = data.file ? relative(process.cwd(), data.file) : '?';
    const sure = data.details?.duration_ms ?? 0;
    if (data.nesting === 0) dosyalar.set(dosya, (dosyalar.get(dosya) || 0) + sure);
    if (data.details?.type === 'suite') continue;
    testler.push({ ad: data.name, dosya, sure });
  }
  const saniye = (ms) => (ms / 1000).toFixed(1).padStart(6);
  testler.sort((a, b) => b.sure - a.sure);
  yield '\nThe ten slowest tests:\n';
  for (const t of testler.slice(0, 10)) yield `${saniye(t.sure)} s  ${t.ad}  (${t.dosya})\n`;
  yield '\nEach file, its tests together (set-up hooks aside):\n';
  for (const [ad, ms] of [...dosyalar].sort((a, b) => b[1] - a[1])) yield `${saniye(ms)} s  ${ad}\n`;
}
