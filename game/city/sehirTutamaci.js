// The city's corner of the debug handle: the dressing's batches (the sources as built, before
// they were cut into chunks), the city update and the chunk step, for tests and the benchmark.
import * as catilar from './catilar.js';
import { canliEkle } from '../temel/canli.js';
import * as sokaklar from './sokaklar.js';
import * as hayat from './sokakHayati.js';
import * as parcalar from './parcalar.js';
import * as govdeler from './govdeler.js';
import { REKLAMLAR } from './reklamlar.js';
import { ortulmeAyarla } from './ortulme.js';

export function sehirTutamaci() {
  const t = {
    REKLAMLAR,
    CIZGILER: sokaklar.CIZGILER,
    CIMLER: sokaklar.CIMLER,
    PARK_AGACLARI: sokaklar.PARK_AGACLARI,
    sehirGuncelle: hayat.sehirGuncelle,
    parcaGorunurluk: parcalar.parcaGorunurluk,
    ayiklamaAyarla: parcalar.ayiklamaAyarla,
    ortulmeAyarla,
    parcaGorunur: parcalar.parcaGorunur,
  };
  const canli = {
    korkuluk: () => catilar.korkulukMesh,
    klima: () => catilar.klimaMesh,
    tank: () => catilar.tankMesh,
    ayak: () => catilar.ayakMesh,
    tas: () => govdeler.tasMesh,
    cam: () => govdeler.camMesh,
    anten: () => catilar.anten,
    antenIsik: () => catilar.antenIsik,
    agacGovde: () => sokaklar.agacGovdeMesh,
    agacTac: () => sokaklar.agacTacMesh,
    kaldirim: () => sokaklar.kaldirimMesh,
    direk: () => sokaklar.direkMesh,
    lamba: () => sokaklar.lambaMesh,
    parkAraba: () => sokaklar.parkAraba,
    parkKabin: () => sokaklar.parkKabin,
    araba: () => hayat.arabaMesh,
    kabin: () => hayat.kabinMesh,
    yaya: () => hayat.yayaMesh,
    bas: () => hayat.basMesh,
    parcaZaman: () => parcalar.parcaZaman,
    parcalamaSuresi: () => parcalar.parcalamaSuresi,
  };
  return canliEkle(t, canli);
}
