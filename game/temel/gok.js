import * as THREE from 'three';

// Dusk sky: a back-faced sphere with a three-stop gradient computed per pixel.
export const GOK_RENK = { ust: 0x2b3d6b, orta: 0xf08a5d, alt: 0xffd29a };

const KOSE = /* glsl */ `
varying float vH;
void main() {
  vH = normalize(position).y;
  vec4 p = projectionMatrix * modelViewMatrix * vec4(position, 1.0);
  // Pin the dome to the far plane: it sits behind everything and is never clipped.
  gl_Position = p.xyww;
}`;

const PARCA = /* glsl */ `
uniform vec3 ust;
uniform vec3 orta;
uniform vec3 alt;
varying float vH;
void main() {
  vec3 c = vH > 0.08
    ? mix(orta, ust, smoothstep(0.08, 0.6, vH))
    : mix(alt, orta, smoothstep(-0.05, 0.08, vH));
  gl_FragColor = vec4(c, 1.0);
}`;

export function gokKureYap() {
  const malz = new THREE.ShaderMaterial({
    uniforms: {
      ust: { value: new THREE.Color(GOK_RENK.ust) },
      orta: { value: new THREE.Color(GOK_RENK.orta) },
      alt: { value: new THREE.Color(GOK_RENK.alt) },
    },
    vertexShader: KOSE,
    fragmentShader: PARCA,
    side: THREE.BackSide,
    depthWrite: false,
    fog: false,
  });
  const kure = new THREE.Mesh(new THREE.SphereGeometry(1300, 32, 16), malz);
  kure.frustumCulled = false;
  // Drawn after everything opaque, on the far plane: the depth test leaves the gradient to the
  // pixels nothing covers instead of running it under every building first.
  kure.renderOrder = 1000;
  return kure;
}
