// Recorded takes (cekim) of the crowd's cues. Twenty gang members set off blows, shots and grunts
// many times a second, and every live start builds a dozen audio nodes on the main thread. The first
// start of a crowd cue on a graph that keeps takes plays live and records a few takes of it
// offline (each take draws its own pitches and noise offsets, as a live start does); later starts
// play one take, picked at random, into the same output chain, so panning, level and reverb stay
// exactly as they were. Graphs without a take store (the offline renders) always play live.

/** Takes recorded per cue. */
export const CEKIM_SAYISI = 4;
/** Seconds of room per take: a crowd cue's voices are over in well under half of it. */
export const YUVA_SN = 1;
/** Below this a sample counts as silence when a take is trimmed. */
const SESSIZ = 1e-5;
/** A take still sounding this close to the end of its room ran into the next: none are kept. */
const KUYRUK_SN = 0.01;

/** Whether cue row `k` is played from takes on a graph that keeps them. */
export const kayitli = (k) => !!k.kalabalik;

/** The recording of n samples cut into its takes, each trimmed after its last sound; null when one ran over. */
function cekimlereBol(c, tampon, n) {
  const d = tampon.getChannelData(0);
  const kuyruk = Math.ceil(KUYRUK_SN * tampon.sampleRate);
  const cekimler = [];
  for (let i = 0; i < CEKIM_SAYISI; i++) {
    const bas = i * n;
    let son = -1;
    for (let j = bas + n - 1; j >= bas; j--) {
      if (Math.abs(d[j]) > SESSIZ) {
        son = j;
        break;
      }
    }
    if (son < 0 || son >= bas + n - kuyruk) return null;
    const t = c.createBuffer(1, son - bas + 1, tampon.sampleRate);
    t.getChannelData(0).set(d.subarray(bas, son + 1));
    cekimler.push(t);
  }
  return cekimler;
}

/**
 * Records the takes of cue `tur` (table row `k`) for graph `g`. Until they are ready the cue's
 * entry is null (starts keep playing live); a recording that cannot be made or runs over leaves
 * false there for good. Resolves to the takes or false.
 */
export function kayitAl(g, tur, k) {
  const kayitlar = g.kayitlar;
  kayitlar.set(tur, null);
  const bitir = (cekimler) => {
    const sonuc = cekimler || false;
    kayitlar.set(tur, sonuc);
    return sonuc;
  };
  try {
    const Cevrimdisi = globalThis.OfflineAudioContext || globalThis.webkitOfflineAudioContext;
    if (!Cevrimdisi) return Promise.resolve(bitir(null));
    const hiz = g.c.sampleRate;
    const n = Math.ceil(YUVA_SN * hiz);
    const kayit = new Cevrimdisi(1, n * CEKIM_SAYISI, hiz);
    // The voice builders read only the context and the noise; the live graph's noise buffers serve
    // any context of the same rate.
    const kg = { c: kayit, gurultu: g.gurultu };
    for (let i = 0; i < CEKIM_SAYISI; i++) k.cal({ g: kg, hedef: kayit.destination, b: (i * n) / hiz });
    return kayit.startRendering().then(
      (tampon) => bitir(cekimlereBol(g.c, tampon, n)),
      () => bitir(null),
    );
  } catch (e) {
    return Promise.resolve(bitir(null));
  }
}

/**
 * Plays voice record v (graph, output chain, start time) of cue `tur` from a take when the graph
 * keeps takes and this cue has them; asks for the recording on its first start. Returns whether a
 * take was played (otherwise the caller builds the voices live).
 */
export function kayittanCal(v, tur, k) {
  const kayitlar = v.g.kayitlar;
  if (!kayitlar || !kayitli(k)) return false;
  const cekimler = kayitlar.get(tur);
  if (cekimler === undefined) {
    kayitAl(v.g, tur, k);
    return false;
  }
  if (!cekimler) return false;
  const s = v.g.c.createBufferSource();
  s.buffer = cekimler[Math.floor(Math.random() * cekimler.length)];
  s.connect(v.hedef);
  s.start(v.b);
  return true;
}
