import { $ } from './yardimci.js';

// The big centred banner. A new banner replaces the one showing and restarts the clock.
let gizleZamani = 0;

export function bildir(baslik, alt = '', sure = 2600) {
  const el = $('bildirim');
  el.textContent = '';
  el.append(String(baslik));
  if (alt) {
    const k = document.createElement('small');
    k.textContent = String(alt);
    el.append(k);
  }
  el.classList.add('goster');
  clearTimeout(gizleZamani);
  gizleZamani = setTimeout(() => el.classList.remove('goster'), sure);
}
