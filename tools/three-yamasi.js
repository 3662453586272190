// One change to three.js, made while the page is bundled (the installed package stays as it is).
//
// three.js 0.128 points every instanced mesh's vertex attributes again before each of its draws
// (bind and point position, normal, the four matrix columns and the colour), although each
// geometry keeps a vertex array object that remembers them. The city is drawn as ~100 instanced
// chunks, each with a geometry of its own, so that is most of the WebGL calls of a frame. With the
// change, a vertex array object also remembers which buffers held the instance matrices and
// colours when it was set up, and the attributes are pointed again only when those buffers, the
// geometry's attributes or the program change. The index buffer is still bound before each
// instanced draw, as before: a buffer created while this vertex array object was bound could
// have replaced it.
//
// The build fails if the text to change is not found exactly once, so a different three.js
// version cannot slip through unchanged.
import { readFile } from 'node:fs/promises';

export const YAMA = {
  dosya: /[\\/]three[\\/]build[\\/]three\.module\.js$/,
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

/** Applies the change to the text of three's module; throws unless the old text is there exactly once. */
export function yamala(metin) {
  const ilk = metin.indexOf(YAMA.eski);
  if (ilk < 0 || metin.indexOf(YAMA.eski, ilk + 1) >= 0) {
    throw new Error('three.js: the instanced attribute set-up to change was not found exactly once');
  }
  return metin.slice(0, ilk) + YAMA.yeni + metin.slice(ilk + YAMA.eski.length);
}

/** The esbuild plugin that loads three's module with the change. */
export function threeYamasi() {
  return {
    name: 'three-yamasi',
    setup(b) {
      b.onLoad({ filter: YAMA.dosya }, async (a) => ({ contents: yamala(await readFile(a.path, 'utf8')), loader: 'js' }));
    },
  };
}
