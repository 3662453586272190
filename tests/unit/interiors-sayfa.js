// Stand-in page for the room tests: the few elements the rooms, banner, feed and score touch,
// the touch-device switch, and the city with its types and doors.
import { tohumluRastgeleKur, asilRastgeleGeriKoy } from '../../game/city/tohum.js';
import { BINALAR, yerlesimKur } from '../../game/city/yerlesim.js';
import { turlerVeKapilarKur } from '../../game/city/turler.js';

function oge() {
  let metin = '';
  const e = {
    hidden: false,
    children: [],
    siniflar: new Set(),
    // Setting the text drops the children, as on the page.
    get textContent() {
      return metin;
    },
    set textContent(v) {
      metin = String(v);
      e.children.length = 0;
    },
    append(...c) {
      e.children.push(...c);
    },
    remove() {},
    get firstElementChild() {
      return e.children[0] || null;
    },
  };
  e.classList = { add: (c) => e.siniflar.add(c), remove: (c) => e.siniflar.delete(c) };
  return e;
}

/** The elements by id; `sayfaYenile` makes them afresh. */
export const SAYFA = {};
export function sayfaYenile() {
  for (const id of ['kapi-ipucu', 't-gir', 'bildirim', 'akis', 'puan']) SAYFA[id] = oge();
  SAYFA['kapi-ipucu'].hidden = true;
  SAYFA['t-gir'].hidden = true;
}
sayfaYenile();

let dokunmatik = false;
globalThis.window = globalThis;
globalThis.document = {
  getElementById: (id) => SAYFA[id] || null,
  createElement: () => oge(),
  body: { classList: { add() {} } },
};
globalThis.matchMedia = () => ({ matches: dokunmatik });

/** The banner's title and sub-line as they stand. */
export function afis() {
  const b = SAYFA.bildirim;
  const alt = b.children[b.children.length - 1];
  return [b.textContent, alt ? alt.textContent : ''];
}

/** Makes the page a touch device or not (the flag is read by `dokunKur`). */
export async function dokunmatikYap(v) {
  dokunmatik = v;
  const { dokunKur } = await import('../../game/temel/yardimci.js');
  dokunKur();
}

if (BINALAR.length === 0) {
  tohumluRastgeleKur();
  yerlesimKur();
  turlerVeKapilarKur();
  asilRastgeleGeriKoy();
}
