// The buildings on top of the layout, in their fixed order: types, names, doors and top
// marks; doors, awnings and signs; stone and glass bodies.
import { turlerVeKapilarKur } from './turler.js';
import { kapilariKur } from './kapilar.js';
import { govdeleriKur } from './govdeler.js';

export function binalariKur() {
  turlerVeKapilarKur();
  kapilariKur();
  govdeleriKur();
}
