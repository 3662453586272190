import { $ } from './yardimci.js';

// The big centred banner. A new banner replaces the one showing and restarts the clock.
let gizleZamani = 0;

export function bildir(baslik, alt = '', sure = 2600) {
  const el = $('bildirim');
  el.textContent = String(baslik);
  const ikinci = alt == null ? '' : String(alt);
  if (ikinci) {
    const k = document.createElement('small');
    k.textContent = ikinci;
    el.append(k);
  }
  el.classList.add('goster');
  clearTimeout(gizleZamani);
  gizleZamani = setTimeout(() => el.classList.remove('goster'), sure);
}
