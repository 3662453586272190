// Frame pacing on a slow renderer.
//
// The page's frame clock does not wait for the graphics process. On a renderer that takes longer
// than a few display frames per picture (software WebGL on a weak machine), the page gets a frame
// ahead, then waits for two: pictures come in pairs of a short one and one twice as long, and a
// canvas resize waits behind every queued picture. So, once frames are slow, a frame starts only
// when the graphics process has finished the picture before (a fence set after each picture) and
// pictures come evenly. On a fast renderer nothing is held: waiting there would round every
// picture up to whole display frames.
//
// Only frames the browser's own clock starts are held. A frame stepped by hand inside one task
// never sees a fence finish (its status changes only between tasks), so it is drawn at once.

/** Frames slower than this on average (s, under 20 a second) are paced. */
export const YAVAS_KARE = 0.05;
/**
 * A fence that holds frames this long (ms) is taken for a broken one: frames go on, never paced
 * again. A picture on a busy weak machine can take seconds, so this is far longer than any picture.
 */
export const EN_UZUN_BEKLEYIS = 10000;
// The average frame: each new frame moves it this much of the way.
const ORTALAMA_PAYI = 0.2;

let cit = null;
/** When the first frame was held for the present fence (0: none yet). */
let tutulduSiden = 0;
let ortalama = 0;
let citBozuk = false;
/** Work that waits for the graphics process to be idle (a canvas resize): run at the next frame. */
const bosta = [];

// (A fence of a context lost since, restored or not, is no longer one: `isSync` says so without an error.)
function citSil(gl) {
  if (cit && gl.isSync(cit)) gl.deleteSync(cit);
  cit = null;
}

/**
 * At the start of a frame: whether it may run now. `s` is the frame's time, `gl` the renderer's
 * context. False only for a paced frame whose previous picture is not yet done.
 */
export function kareBaslasin(gl, s) {
  if (!cit) return true;
  const tarayicininKaresi = document.timeline && s === document.timeline.currentTime;
  if (tarayicininKaresi && ortalama > YAVAS_KARE && gl.isSync(cit) && gl.getSyncParameter(cit, gl.SYNC_STATUS) === gl.UNSIGNALED) {
    // Counted from the first frame held, not from the picture: a page hidden meanwhile held nothing.
    const simdi = performance.now();
    if (!tutulduSiden) tutulduSiden = simdi;
    if (simdi - tutulduSiden <= EN_UZUN_BEKLEYIS) return false;
    citBozuk = true;
  }
  citSil(gl);
  return true;
}

/** Once a frame may run: the work held for an idle graphics process, then the frame's real length. */
export function kareBasladi(gercek) {
  if (bosta.length) for (const f of bosta.splice(0)) f();
  if (gercek > 0) ortalama += (Math.min(gercek, 1) - ortalama) * (ortalama ? ORTALAMA_PAYI : 1);
}

/** After the frame's picture is sent: on a slow renderer, a fence behind it (where the context has fences). */
export function resimGonderildi(gl) {
  citSil(gl);
  if (ortalama <= YAVAS_KARE || citBozuk || typeof gl.fenceSync !== 'function' || gl.isContextLost()) return;
  cit = gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0);
  tutulduSiden = 0;
}

/**
 * Runs `f` when the graphics process has no picture queued: now if none is, otherwise at the start
 * of the next frame. A canvas resize waits for every queued picture; there it costs nothing.
 */
export function grafikBostayken(f) {
  if (cit) bosta.push(f);
  else f();
}
