import * as THREE from 'three';

// The sun's soft shadow edge, the same picture for about half the texture reads.
//
// The renderer's filter reads the shadow map 17 times a pixel: at the centre and at whole and half
// texels to each side. The map is sampled nearest, so those 17 taps land on the 3 x 3 texels around
// the centre (a half-texel tap lands on the centre texel or on its neighbour, depending on which
// half of its texel the centre lies in). Here each of the nine texels is read and compared once,
// and counted as often as taps land on it: the same sum of the same comparisons, divided by 17.
// On software rendering this filter was the largest single cost of a frame.
//
// Only WebGL 2 fetches single texels; WebGL 1 and any filter radius other than one keep the
// renderer's taps, as does a shader that defines GOLGE_17_DOKUNUS (the comparison in the tests).

/** The nine-texel form of the 17-tap filter (GLSL ES 3.00), for a radius of one texel. */
export const DOKUZ_TEKSEL = /* glsl */ `
#if __VERSION__ >= 300
	float tekselKarsilastir( sampler2D harita, ivec2 t, ivec2 enSon, float z ) {
		return step( z, unpackRGBAToDepth( texelFetch( harita, clamp( t, ivec2( 0 ), enSon ), 0 ) ) );
	}

	float dokuzTekselGolge( sampler2D harita, vec2 boyut, vec3 k ) {
		vec2 st = k.xy * boyut;
		vec2 taban = floor( st );
		// 1 where the half-texel taps move one texel on (the centre in the upper half of its texel).
		vec2 yari = step( 0.5, st - taban );
		ivec2 t = ivec2( taban );
		ivec2 enSon = ivec2( boyut ) - 1;
		float a0 = tekselKarsilastir( harita, t + ivec2( -1, -1 ), enSon, k.z );
		float a1 = tekselKarsilastir( harita, t + ivec2( 0, -1 ), enSon, k.z );
		float a2 = tekselKarsilastir( harita, t + ivec2( 1, -1 ), enSon, k.z );
		float b0 = tekselKarsilastir( harita, t + ivec2( -1, 0 ), enSon, k.z );
		float b1 = tekselKarsilastir( harita, t, enSon, k.z );
		float b2 = tekselKarsilastir( harita, t + ivec2( 1, 0 ), enSon, k.z );
		float c0 = tekselKarsilastir( harita, t + ivec2( -1, 1 ), enSon, k.z );
		float c1 = tekselKarsilastir( harita, t + ivec2( 0, 1 ), enSon, k.z );
		float c2 = tekselKarsilastir( harita, t + ivec2( 1, 1 ), enSon, k.z );
		// Per row: the three taps at whole texels, and the three at -1/2, 0 and +1/2 texel.
		vec3 tam = vec3( a0 + a1 + a2, b0 + b1 + b2, c0 + c1 + c2 );
		vec3 yarim = vec3(
			mix( a0, a1, yari.x ) + a1 + mix( a1, a2, yari.x ),
			mix( b0, b1, yari.x ) + b1 + mix( b1, b2, yari.x ),
			mix( c0, c1, yari.x ) + c1 + mix( c1, c2, yari.x )
		);
		// Rows at -1, -1/2, 0 (five taps), +1/2 and +1 texel: 3 + 3 + 5 + 3 + 3 taps.
		float toplam = tam.x + mix( yarim.x, yarim.y, yari.y ) + tam.y + ( yarim.y - b1 ) +
			mix( yarim.y, yarim.z, yari.y ) + tam.z;
		return toplam * ( 1.0 / 17.0 );
	}
#endif
`;

const FILTRE_BASI = '#if defined( SHADOWMAP_TYPE_PCF )\n';
const FILTRE_SONU = '#elif defined( SHADOWMAP_TYPE_PCF_SOFT )';
const GOLGE_ISLEVI = 'float getShadow(';

/**
 * The shadow chunk with the nine-texel form in front of the renderer's filter, or null when the
 * chunk is not the one this was written against.
 */
export function dokuzTekselliParca(parca) {
  const bas = parca.indexOf(FILTRE_BASI);
  const son = parca.indexOf(FILTRE_SONU);
  const islev = parca.indexOf(GOLGE_ISLEVI);
  const birKez = (s) => parca.indexOf(s) === parca.lastIndexOf(s);
  if (bas < 0 || son < bas || islev < 0 || islev > bas || ![FILTRE_BASI, FILTRE_SONU, GOLGE_ISLEVI].every(birKez)) return null;
  const govde = bas + FILTRE_BASI.length;
  return (
    parca.slice(0, islev) +
    DOKUZ_TEKSEL +
    parca.slice(islev, govde) +
    '#if __VERSION__ >= 300 && !defined( GOLGE_17_DOKUNUS )\nshadow = dokuzTekselGolge( shadowMap, shadowMapSize, shadowCoord.xyz );\n#else\n' +
    parca.slice(govde, son) +
    '#endif\n' +
    parca.slice(son)
  );
}

/** Puts the nine-texel filter in place; before the first material is compiled. */
export function golgeSuzgeciKur() {
  const yeni = dokuzTekselliParca(THREE.ShaderChunk.shadowmap_pars_fragment);
  if (yeni) THREE.ShaderChunk.shadowmap_pars_fragment = yeni;
}
