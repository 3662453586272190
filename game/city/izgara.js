// The city grid: 42 x 42 blocks of 46 m with 18 m streets, centred on the origin.
export const BLOK = 46;
export const SOKAK = 18;
export const IZGARA = 42;
export const ADIM = BLOK + SOKAK;
export const YARI = (IZGARA * ADIM) / 2;
export const MERKEZ = Math.floor(IZGARA / 2);

/** The nine stone tints, handed out by record index. */
export const RENKLER = [0x8d99ae, 0xa8b2bf, 0x6c7a89, 0xc9b79c, 0x9a8c98, 0x7f8c8d, 0xb0a99f, 0x5d6d7e, 0xd5c4a1];

/** Centre coordinate of block index i (the same along x and z). */
export function blokMerkezi(i) {
  return -YARI + i * ADIM + ADIM / 2;
}

/** Block index of a world coordinate (the same along x and z). */
export function blokIndeksi(v) {
  return Math.floor((v + YARI) / ADIM);
}

/** Key of block (i, j) in the park set and the building grid: "i,j". */
export function blokAnahtari(i, j) {
  return i + ',' + j;
}

/** Chunk side of the chunked drawing: 8 blocks. */
export const PARCA = ADIM * 8;

/** Chunk key of a world point: its 512 m square from the grid corner, "i,j". */
export function parcaAnahtari(x, z) {
  return Math.floor((x + YARI) / PARCA) + ',' + Math.floor((z + YARI) / PARCA);
}
