// Talking to the game server: which origin, one call, one command, the leave beacon.
import { NET } from './netDurum.js';

export const SUNUCU_ANAHTAR = 'zirpa-sunucu';
const API = '/api/zirpa/';
const ZAMAN_ASIMI = 4000;
/** A reply body larger than this is no reply of our server: the call fails. */
export const YANIT_EN_COK = 256 * 1024;

export const BAGLI_DEGIL = 'Sunucuya bağlı değilsin';
export const BAGLANTI_HATASI = 'Bağlantı hatası';

/**
 * A typed server address as an origin: "host:port" gets http://, a path is dropped.
 * '' for an empty text, null for something that is not an http(s) address.
 */
export function adresDuzelt(metin) {
  const s = String(metin ?? '').trim();
  if (!s) return '';
  const tam = /^[a-z][a-z0-9+.-]*:\/\//i.test(s) ? s : 'http://' + s;
  let u;
  try {
    u = new URL(tam);
  } catch {
    return null;
  }
  if ((u.protocol !== 'http:' && u.protocol !== 'https:') || !u.hostname || u.username || u.password) return null;
  return u.origin;
}

/**
 * Where requests go. A page served over HTTP(S), by whatever host, asks its own origin (''); a page
 * opened from a file asks the stored server address, and with none set it asks nobody (null).
 */
export function sunucuSec(konum, ayar) {
  if (konum && (konum.protocol === 'http:' || konum.protocol === 'https:')) return '';
  const a = adresDuzelt(ayar);
  return a ? a : null;
}

/** The invitation address from a server reply: an http(s) address, else null. */
export function davetAdresi(v) {
  if (typeof v !== 'string' || v.length > 200) return null;
  let u;
  try {
    u = new URL(v);
  } catch {
    return null;
  }
  if (u.protocol !== 'http:' && u.protocol !== 'https:') return null;
  return u.href;
}

/** JSON text as an object; anything else (not JSON, an array, a number) as {}. */
export function yanitCoz(metin) {
  try {
    const v = JSON.parse(metin);
    return v && typeof v === 'object' && !Array.isArray(v) ? v : {};
  } catch {
    return {};
  }
}

/** The reply's body as text, read no further than 256 KiB; null when it is larger. */
async function govdeOku(r) {
  if (Number(r.headers.get('content-length')) > YANIT_EN_COK) return null;
  if (!r.body || typeof r.body.getReader !== 'function') {
    const metin = await r.text();
    return metin.length > YANIT_EN_COK ? null : metin;
  }
  const okuyucu = r.body.getReader();
  const parcalar = [];
  let boy = 0;
  for (;;) {
    const { done, value } = await okuyucu.read();
    if (done) break;
    boy += value.byteLength;
    if (boy > YANIT_EN_COK) {
      okuyucu.cancel().catch(() => {});
      return null;
    }
    parcalar.push(value);
  }
  const tum = new Uint8Array(boy);
  let i = 0;
  for (const p of parcalar) {
    tum.set(p, i);
    i += p.byteLength;
  }
  return new TextDecoder().decode(tum);
}

/**
 * One call: POST origin + "/api/zirpa/" + yol with the JSON of `govde` as text/plain.
 * Resolves to { durum, veri }; durum 0 on a network error, a refusal, the 4 s abort or a reply
 * body over 256 KiB. Never rejects.
 */
export async function netIstek(yol, govde, adres = NET.adres) {
  if (adres === null || typeof fetch !== 'function') return { durum: 0, veri: {} };
  const iptal = new AbortController();
  const saat = setTimeout(() => iptal.abort(), ZAMAN_ASIMI);
  try {
    const r = await fetch(adres + API + yol, {
      method: 'POST',
      headers: { 'Content-Type': 'text/plain' },
      body: JSON.stringify(govde),
      signal: iptal.signal,
      credentials: 'omit',
      cache: 'no-store',
    });
    const metin = await govdeOku(r);
    if (metin === null) return { durum: 0, veri: {} };
    return { durum: r.status, veri: yanitCoz(metin) };
  } catch {
    return { durum: 0, veri: {} };
  } finally {
    clearTimeout(saat);
  }
}

/**
 * A command of a joined player: `id`, `gizli` and the fields of `ek`. The reply's data, or
 * { hata } when not joined or the call failed. The status is not read.
 */
export async function netKomut(yol, ek = {}) {
  if (!NET.id) return { hata: BAGLI_DEGIL };
  const r = await netIstek(yol, { ...ek, id: NET.id, gizli: NET.gizli });
  if (r.durum === 0) return { hata: BAGLANTI_HATASI };
  const v = r.veri;
  if (v.hata !== undefined && typeof v.hata !== 'string') v.hata = String(v.hata);
  return v;
}

/** The leave message as a beacon; anything that goes wrong is ignored. */
export function ayrilGonder(adres = NET.adres, id = NET.id, gizli = NET.gizli) {
  if (adres === null || !id) return;
  try {
    const govde = new Blob([JSON.stringify({ id, gizli })], { type: 'text/plain' });
    navigator.sendBeacon(adres + API + 'ayril', govde);
  } catch {
    // Leaving is a courtesy: the server drops silent players anyway.
  }
}
