// The window pattern of the stone facades and its glow map. Drawn from the page's true
// random source, before the seeded city, so the lit windows differ from start to start.
import * as THREE from 'three';

export let pencereDoku = null;
export let isikDoku = null;

const EN = 128;
const BOY = 256;

function tuvalYap(renk) {
  const t = document.createElement('canvas');
  t.width = EN;
  t.height = BOY;
  const c = t.getContext('2d');
  c.fillStyle = renk;
  c.fillRect(0, 0, EN, BOY);
  return [t, c];
}

function dokuYap(tuval) {
  const d = new THREE.CanvasTexture(tuval);
  d.wrapS = d.wrapT = THREE.RepeatWrapping;
  d.anisotropy = 4;
  return d;
}

export function pencereDokulariYap() {
  const [renkTuval, r] = tuvalYap('#ffffff');
  const [isikTuval, i] = tuvalYap('#000');
  r.fillStyle = '#d9dde3';
  for (let y = 0; y < BOY; y += 32) r.fillRect(0, y + 26, EN, 6);
  for (let y = 6; y < BOY; y += 32) {
    for (let x = 6; x < EN; x += 30) {
      const yanik = Math.random() < 0.3;
      r.fillStyle = yanik ? '#ffd79a' : '#33465c';
      r.fillRect(x, y, 20, 18);
      r.fillStyle = 'rgba(255,255,255,.18)';
      r.fillRect(x, y, 20, 4);
      if (yanik) {
        i.fillStyle = '#ffc070';
        i.fillRect(x, y, 20, 18);
      }
    }
  }
  pencereDoku = dokuYap(renkTuval);
  isikDoku = dokuYap(isikTuval);
}
