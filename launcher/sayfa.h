// The embedded game page (see sayfa.S.in).
#pragma once

extern "C" const unsigned char zirpa_sayfa[];
extern "C" const unsigned char zirpa_sayfa_sonu[];
