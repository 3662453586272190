// Start-up of the page, in order. Each line is one step; the seeded city depends on this order.
import { dokunKur } from './temel/yardimci.js';
import { sahneKur, sahneOlaylari, boyut, webglYokGoster, baglamBekle, WEBGL_YOK, BAGLAM_KAYIP } from './temel/sahne.js';
import { duraklatmaOlaylari, oyunuBaslat, ilkKare, antenIsikBagla } from './shell/dongu.js';
import { basladi } from './temel/oyunDurumu.js';
import { bildir } from './temel/bildirim.js';
import { tutamacKur } from './shell/tutamac.js';
import { sehirKur } from './city/sehirKurulumu.js';
import { antenIsik } from './city/catilar.js';
import { parcala } from './city/parcalar.js';
import { isinKur } from './temel/isin.js';
import { hudKur } from './shell/hud.js';
import { girisKur } from './shell/giris.js';
import { adYukle } from './online/oyuncu-adi.js';
import { $ } from './temel/yardimci.js';
import { kahramanKur } from './characters/kahraman.js';
import { girdiKur } from './control/girdi.js';
import { kontrolKur } from './control/kontrol.js';
import { ayarlarYukle } from './control/ayarlar.js';
import { kolKur } from './control/oyunKolu.js';
import { ayarPaneliKur } from './shell/ayarPaneli.js';
import { sesKur } from './audio/arayuz.js';
import { dovusKur } from './combat/dovus.js';
import { gorevKur } from './missions/gorev.js';
import { icKur, icIsikKur } from './interiors/ic.js';
import { netKur } from './online/net.js';
import { kayitKur, devamTeklifi } from './shell/kayit.js';
import { programlariIsit, sonrakiProgramlariIsit } from './shell/isitma.js';

function baslat() {
  // Page helpers, scene, renderer and sky.
  dokunKur();
  try {
    sahneKur();
  } catch (e) {
    if (e.message === BAGLAM_KAYIP) {
      // Lost before we could use it: start once the browser gives it back.
      baglamBekle(baslat);
      return;
    }
    if (e.message !== WEBGL_YOK) throw e;
    webglYokGoster();
    return;
  }
  boyut();
  sahneOlaylari(() => {
    if (basladi) bildir('EKRAN KARTI YENİLENDİ', 'Görüntü geri yüklendi', 1500);
  });
  // The room light joins now, so the scene's lights are final: the programs of what comes after
  // the start are linked by the graphics process while the city is built.
  icIsikKur();
  sonrakiProgramlariIsit();

  // Window textures, seeded city, types and bodies, dressing, true random back, queries.
  sehirKur();
  antenIsikBagla(antenIsik);
  // Rig and hero.
  kahramanKur();
  // Input, movement, figure, camera.
  ayarlarYukle();
  girdiKur();
  kolKur();
  kontrolKur();
  // Sound.
  sesKur();
  // Banner, feed, score and marker beam.
  isinKur();
  // Gang, webs, strikes, bullets and damage.
  dovusKur();
  // Rings and batteries, van, missions, minimap.
  gorevKur();
  // Interiors.
  icKur();
  // Online play.
  netKur();
  // Chunking of the static batches.
  parcala();

  // Frame loop, HUD and costume picker.
  duraklatmaOlaylari();
  hudKur();
  adYukle();
  girisKur();
  ayarPaneliKur();
  $('basla').addEventListener('click', () => oyunuBaslat());

  // Save record and resume offer.
  kayitKur();
  const kayit = devamTeklifi();
  if (kayit) $('devam').addEventListener('click', () => oyunuBaslat(kayit));

  // The scene's own shader programs, compiled before the first frame.
  programlariIsit();
  ilkKare();
  tutamacKur();
}

baslat();
