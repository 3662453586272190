// A reporter for node's test runner: after the run, the ten slowest tests with their files, so a
// slow run shows where its time went.
import { relative } from 'node:path';

export default async function* yavasTestler(kaynak) {
  const testler = [];
  for await (const { type, data } of kaynak) {
    if (type !== 'test:pass' && type !== 'test:fail') continue;
    if (data.details?.type === 'suite') continue;
    testler.push({ ad: data.name, dosya: data.file ? relative(process.cwd(), data.file) : '?', sure: data.details?.duration_ms ?? 0 });
  }
  testler.sort((a, b) => b.sure - a.sure);
  yield '\nThe ten slowest tests:\n';
  for (const t of testler.slice(0, 10)) yield `${(t.sure / 1000).toFixed(1).padStart(6)} s  ${t.ad}  (${t.dosya})\n`;
}
