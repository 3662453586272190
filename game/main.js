// Start-up of the page, in order. Each line is one step; the seeded city depends on this order.
import { dokunKur } from './shell/yardimci.js';
import { sahneKur, sahneOlaylari, boyut, webglYokGoster, WEBGL_YOK } from './shell/sahne.js';
import { basladi, duraklatmaOlaylari, oyunuBaslat, ilkKare } from './shell/dongu.js';
import { bildir } from './shell/bildirim.js';
import { tutamacKur } from './shell/tutamac.js';
import { $ } from './shell/yardimci.js';

function baslat() {
  // Page helpers, scene, renderer and sky.
  dokunKur();
  try {
    sahneKur();
  } catch (e) {
    if (e.message !== WEBGL_YOK) throw e;
    webglYokGoster();
    return;
  }
  boyut();
  sahneOlaylari(() => {
    if (basladi) bildir('EKRAN KARTI YENİLENDİ', 'Görüntü geri yüklendi', 1500);
  });

  // Window textures, seeded city, types and bodies, dressing, true random back, queries.
  // Rig and hero.
  // Input, movement, figure, camera.
  // Sound.
  // Banner, feed, score and marker beam.
  // Gang, webs, strikes, bullets and damage.
  // Rings and batteries, van, missions, minimap.
  // Interiors.
  // Online play.
  // Chunking of the static batches.

  // Frame loop, HUD and costume picker.
  duraklatmaOlaylari();
  $('basla').addEventListener('click', () => oyunuBaslat());

  // Save record and resume offer.

  ilkKare();
  tutamacKur();
}

baslat();
