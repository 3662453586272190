// Two changes to three.js, made while the page is bundled (the installed package stays as it is).
//
// Instanced meshes keep their vertex set-up. three.js 0.128 points every instanced mesh's vertex
// attributes again before each of its draws (bind and point position, normal, the four matrix
// columns and the colour), although each geometry keeps a vertex array object that remembers
// them. The city is drawn as ~100 instanced chunks, each with a geometry of its own, so that is
// most of the WebGL calls of a frame. With the change, a vertex array object also remembers which
// buffers held the instance matrices and colours when it was set up, and the attributes are
// pointed again only when those buffers, the geometry's attributes or the program change. The
// index buffer is still bound before each instanced draw, as before: a buffer created while this
// vertex array object was bound could have replaced it.
//
// Data textures refill their storage. A data texture whose contents change every frame (each
// animated figure's bone matrices) was specified again on every upload: its parameters set anew
// and its storage made anew. With the change, a plain 2D data texture without mipmaps that keeps
// its size, format and sampling since its last full upload only has its texels replaced.
//
// The build fails if a text to change is not found exactly once, so a different three.js
// version cannot slip through unchanged.
import { readFile } from 'node:fs/promises';

export const DOSYA = /[\\/]three[\\/]build[\\/]three\.module\.js$/;

const ORNEK_YERLESIMI = {
  ad: 'the instanced attribute set-up',
  eski: `		if ( object.isInstancedMesh === true ) {

			updateBuffers = true;

		}

		if ( index !== null ) {

			attributes.update( index, 34963 );

		}

		if ( updateBuffers ) {

			setupVertexAttributes( object, material, program, geometry );

			if ( index !== null ) {

				gl.bindBuffer( 34963, attributes.get( index ).buffer );

			}

		}
`,
  yeni: `		if ( object.isInstancedMesh === true ) {

			const matrixData = attributes.get( object.instanceMatrix );
			const colorData = object.instanceColor !== null ? attributes.get( object.instanceColor ) : undefined;
			const matrixBuffer = matrixData !== undefined ? matrixData.buffer : null;
			const colorBuffer = colorData !== undefined ? colorData.buffer : null;

			if ( updateBuffers || vaoAvailable === false || currentState.instanceMatrixBuffer !== matrixBuffer || currentState.instanceColorBuffer !== colorBuffer ) {

				updateBuffers = true;
				currentState.instanceMatrixBuffer = matrixBuffer;
				currentState.instanceColorBuffer = colorBuffer;

			}

		}

		if ( index !== null ) {

			attributes.update( index, 34963 );

		}

		if ( updateBuffers ) {

			setupVertexAttributes( object, material, program, geometry );

		}

		if ( index !== null && ( updateBuffers || object.isInstancedMesh === true ) ) {

			gl.bindBuffer( 34963, attributes.get( index ).buffer );

		}
`,
};

// What a data texture's last full upload fixed: while it holds, replacing the texels is enough.
const VERI_ANAHTARI = `	function dataTextureKey( texture ) {

		if ( texture.isDataTexture !== true || texture.mipmaps.length > 0 || ! texture.image.data ) return undefined;
		if ( texture.generateMipmaps && texture.minFilter !== NearestFilter && texture.minFilter !== LinearFilter ) return undefined;

		const image = texture.image;
		return image.width + ',' + image.height + ',' + texture.format + ',' + texture.type + ',' + texture.internalFormat + ',' +
			texture.wrapS + ',' + texture.wrapT + ',' + texture.magFilter + ',' + texture.minFilter + ',' + texture.anisotropy + ',' +
			texture.generateMipmaps;

	}

`;

const VERI_DOLDURMA = [
  {
    ad: 'the data texture key',
    eski: `	function uploadTexture( textureProperties, texture, slot ) {
`,
    yeni: `${VERI_ANAHTARI}	function uploadTexture( textureProperties, texture, slot ) {
`,
  },
  {
    ad: 'the data texture refill',
    eski: `		_gl.pixelStorei( 37443, 0 );

		const needsPowerOfTwo = textureNeedsPowerOfTwo( texture ) && isPowerOfTwo$1( texture.image ) === false;
`,
    yeni: `		_gl.pixelStorei( 37443, 0 );

		const dataKey = dataTextureKey( texture );

		if ( dataKey !== undefined && textureProperties.__dataKey === dataKey ) {

			const image = texture.image;
			_gl.texSubImage2D( 3553, 0, 0, 0, image.width, image.height, utils.convert( texture.format ), utils.convert( texture.type ), image.data );
			textureProperties.__version = texture.version;
			if ( texture.onUpdate ) texture.onUpdate( texture );
			return;

		}

		const needsPowerOfTwo = textureNeedsPowerOfTwo( texture ) && isPowerOfTwo$1( texture.image ) === false;
`,
  },
  {
    ad: 'the data texture record',
    eski: `		textureProperties.__version = texture.version;

		if ( texture.onUpdate ) texture.onUpdate( texture );

	}

	function uploadCubeTexture( textureProperties, texture, slot ) {
`,
    yeni: `		textureProperties.__version = texture.version;
		textureProperties.__dataKey = dataKey;

		if ( texture.onUpdate ) texture.onUpdate( texture );

	}

	function uploadCubeTexture( textureProperties, texture, slot ) {
`,
  },
];

/** Every change, each an old text found exactly once and its replacement. */
export const YAMALAR = [ORNEK_YERLESIMI, ...VERI_DOLDURMA];

/** Applies the changes to the text of three's module; throws unless each old text is there exactly once. */
export function yamala(metin) {
  for (const { ad, eski, yeni } of YAMALAR) {
    const ilk = metin.indexOf(eski);
    if (ilk < 0 || metin.indexOf(eski, ilk + 1) >= 0) {
      throw new Error(`three.js: ${ad} to change was not found exactly once`);
    }
    metin = metin.slice(0, ilk) + yeni + metin.slice(ilk + eski.length);
  }
  return metin;
}

/** The esbuild plugin that loads three's module with the changes. */
export function threeYamasi() {
  return {
    name: 'three-yamasi',
    setup(b) {
      b.onLoad({ filter: DOSYA }, async (a) => ({ contents: yamala(await readFile(a.path, 'utf8')), loader: 'js' }));
    },
  };
}
