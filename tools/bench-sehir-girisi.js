// The page's start-up up to the city and nothing after it, for the start-up benchmark: the scene,
// the programs of the later pieces, the seeded city with its dressing, the chunking and the
// scene's programs, then one frame of the city. No hero, controls, sound, gang, missions, rooms,
// online play, screens or save. It shows how much of the game's first frame the city alone takes.
import { dokunKur } from '../game/temel/yardimci.js';
import { sahneKur, boyut, cizer, sahne, kamera, gokKure } from '../game/temel/sahne.js';
import { sehirKur } from '../game/city/sehirKurulumu.js';
import { parcala, parcaGorunurluk } from '../game/city/parcalar.js';
import { sehirGuncelle } from '../game/city/sokakHayati.js';
import { icIsikKur } from '../game/interiors/ic.js';
import { programlariIsit, sonrakiProgramlariIsit } from '../game/shell/isitma.js';

dokunKur();
sahneKur();
boyut();
icIsikKur();
sonrakiProgramlariIsit();
sehirKur();
parcala();
programlariIsit();
// One frame of the game's loop before the start: city life, chunk visibility, the orbit's view.
requestAnimationFrame((t) => {
  sehirGuncelle(1 / 60);
  parcaGorunurluk(1 / 60);
  const u = t / 9000;
  kamera.position.set(260 * Math.sin(u), 150, 260 * Math.cos(u));
  kamera.lookAt(0, 60, 0);
  gokKure.position.copy(kamera.position);
  cizer.render(sahne, kamera);
});
