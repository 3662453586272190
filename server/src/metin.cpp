/*
 * Checks and rewrites UTF-8 text one code point at a time, and checks the form of codes, keys and
 * JSON nesting. The text functions share one loop: kodNoktasi decodes at an index and moves it on,
 * a predicate or kucuk decides about the character, and yaz encodes what stays. They differ on
 * broken bytes: the two cleaners skip them, turkceKucuk copies them, karakterSayisi gives npos and
 * gorunurVar answers true. No state is kept between calls.
 */
#include "metin.hpp"

#include <unicode/uchar.h>
#include <unicode/utf.h>

#include <cstdint>

namespace zirpa {

namespace {

// Decodes one code point at i; returns false on invalid UTF-8 (overlong forms and surrogates included).
bool kodNoktasi(std::string_view s, std::size_t& i, char32_t& c) {
  // Needs i < s.size(). On failure i stays where it was, so a caller that goes on must move it
  // itself or it would loop forever.
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    c = b0;
    ++i;
    return true;
  }
  std::size_t uzunluk;
  // The smallest value that needs this many bytes. It catches overlong forms: C0 80 decodes to 0,
  // which is below 0x80.
  char32_t enAz;
  if ((b0 & 0xE0) == 0xC0) {
    uzunluk = 2;
    c = b0 & 0x1F;
    enAz = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    uzunluk = 3;
    c = b0 & 0x0F;
    enAz = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    uzunluk = 4;
    c = b0 & 0x07;
    enAz = 0x10000;
  } else {
    return false;
  }
  if (s.size() - i < uzunluk) return false;
  // Each continuation byte adds six bits: for C3 A7, c starts as 3 and becomes (3 << 6) | 0x27 =
  // 0xE7, the letter ç.
  for (std::size_t j = 1; j < uzunluk; ++j) {
    const auto b = static_cast<unsigned char>(s[i + j]);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < enAz || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  i += uzunluk;
  return true;
}

// The reverse of kodNoktasi: 0xE7 becomes C3 A7 again. It does not check c, so it must be given
// values that came from valid text.
void yaz(std::string& cikti, char32_t c) {
  if (c < 0x80) {
    cikti += static_cast<char>(c);
  } else if (c < 0x800) {
    cikti += static_cast<char>(0xC0 | (c >> 6));
    cikti += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    cikti += static_cast<char>(0xE0 | (c >> 12));
    cikti += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    cikti += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    cikti += static_cast<char>(0xF0 | (c >> 18));
    cikti += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    cikti += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    cikti += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Only composed Turkish letters match: a g followed by the combining breve U+0306 is two code
// points, of which the g passes and the mark does not.
bool adKarakteri(char32_t c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  if (c == ' ' || c == '_' || c == '-') return true;
  switch (c) {
    case U'Ç':
    case U'Ğ':
    case U'İ':
    case U'Ö':
    case U'Ş':
    case U'Ü':
    case U'ç':
    case U'ğ':
    case U'ı':
    case U'ö':
    case U'ş':
    case U'ü':
      return true;
    default:
      return false;
  }
}

char32_t kucuk(char32_t c) {
  switch (c) {
    case U'I':
      return U'ı';
    case U'İ':
      return U'i';
    case U'Ç':
      return U'ç';
    case U'Ğ':
      return U'ğ';
    case U'Ö':
      return U'ö';
    case U'Ş':
      return U'ş';
    case U'Ü':
      return U'ü';
    default:
      return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
  }
}

// Invisible by Unicode's own data: format characters (Cf) and default-ignorable code points.
bool unicodeGorunmez(char32_t c) {
  const auto k = static_cast<UChar32>(c);
  return u_charType(k) == U_FORMAT_CHAR || u_hasBinaryProperty(k, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// Invisible, yet part of what a reader sees: emoji and script joiners, variation selectors, tags
// (subdivision flags), the grapheme joiner and the Hangul fillers of composed syllables.
bool birlestirici(char32_t c) {
  return c == 0x200C || c == 0x200D || c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x3164 ||
         c == 0xFFA0 || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0020 && c <= 0xE007F) ||
         (c >= 0xE0100 && c <= 0xE01EF);
}

// Dropped from chat texts: controls, noncharacters and every other invisible character.
bool atilir(char32_t c) {
  const auto k = static_cast<UChar32>(c);
  if (u_charType(k) == U_CONTROL_CHAR || U_IS_UNICODE_NONCHAR(k)) return true;
  // The joiner U+200D is a format character but birlestirici spares it; the zero-width space
  // U+200B is not in that list and goes.
  return unicodeGorunmez(c) && !birlestirici(c);
}

// Kept in a chat text, yet nothing a reader sees on its own.
bool gorunmez(char32_t c) {
  return u_isUWhiteSpace(static_cast<UChar32>(c)) || unicodeGorunmez(c) || c == 0x2800;  // blank Braille
}

}  // namespace

std::string sohbetTemizle(std::string_view metin) {
  std::string cikti;
  cikti.reserve(metin.size());
  for (std::size_t i = 0; i < metin.size();) {
    char32_t c;
    if (!kodNoktasi(metin, i, c)) {
      ++i;  // skip a broken byte
      continue;
    }
    // Must come before atilir, which would drop tabs and line breaks as controls and so join the
    // words around them. Each gives its own space: CR LF becomes two.
    if (c == '\t' || c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x2028 || c == 0x2029)
      cikti += ' ';
    else if (!atilir(c))
      yaz(cikti, c);
  }
  return cikti;
}

bool gorunurVar(std::string_view metin) {
  for (std::size_t i = 0; i < metin.size();) {
    char32_t c;
    if (!kodNoktasi(metin, i, c)) return true;
    // Both tests are needed: gorunmez covers spaces and joiners, atilir adds controls and
    // noncharacters. A lone U+200D therefore does not count as visible.
    if (!gorunmez(c) && !atilir(c)) return true;
  }
  return false;
}

std::size_t karakterSayisi(std::string_view metin) {
  std::size_t n = 0;
  // kodNoktasi moves i while the loop header counts, so "ağ", three bytes long, gives 2. An emoji
  // sequence counts once for each code point in it.
  for (std::size_t i = 0; i < metin.size(); ++n) {
    char32_t c;
    if (!kodNoktasi(metin, i, c)) return std::string_view::npos;
  }
  return n;
}

std::string adTemizle(std::string_view ham) {
  // Collected as code points so that the length limit counts letters, not bytes: 16 Turkish
  // letters take 32 bytes.
  std::u32string kalan;
  for (std::size_t i = 0; i < ham.size();) {
    char32_t c;
    if (!kodNoktasi(ham, i, c)) {
      ++i;  // skip a broken byte
      continue;
    }
    if (adKarakteri(c)) kalan += c;
  }
  // Trimming follows the filter because dropped characters can bare a space: "! Ali" is " Ali" by
  // now and ends as "Ali".
  std::size_t bas = 0, son = kalan.size();
  while (bas < son && kalan[bas] == ' ') ++bas;
  while (son > bas && kalan[son - 1] == ' ') --son;
  std::string cikti;
  for (std::size_t i = bas; i < son && i - bas < AD_UZUNLUK; ++i) yaz(cikti, kalan[i]);
  return cikti;
}

std::string turkceKucuk(std::string_view metin) {
  std::string cikti;
  cikti.reserve(metin.size());
  for (std::size_t i = 0; i < metin.size();) {
    char32_t c;
    if (!kodNoktasi(metin, i, c)) {
      // A broken byte is copied as it is, so no input is lost here, unlike in the cleaners.
      cikti += metin[i++];
      continue;
    }
    yaz(cikti, kucuk(c));
  }
  return cikti;
}

// The result points into the caller's buffer and is valid only as long as that is.
std::string_view kirp(std::string_view metin) {
  const auto bosluk = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!metin.empty() && bosluk(metin.front())) metin.remove_prefix(1);
  while (!metin.empty() && bosluk(metin.back())) metin.remove_suffix(1);
  return metin;
}

// The array text built by dizi in pg.cpp relies on this alphabet: allowing a comma, brace, quote
// or backslash here would break it.
bool kodGecerli(std::string_view kod) {
  if (kod.size() != 7 || kod[0] != 'K') return false;
  for (std::size_t i = 1; i < kod.size(); ++i) {
    const char c = kod[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

bool anahtarGecerli(std::string_view anahtar) {
  if (anahtar.size() != 48) return false;
  for (const char c : anahtar) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A single pass without recursion, so deep input costs no stack. It does not check that the JSON
// is well formed.
bool cokDerin(std::string_view json, int sinir) {
  int derinlik = 0;
  bool dizgide = false, kacis = false;
  for (const char c : json) {
    if (dizgide) {
      if (kacis)
        kacis = false;
      else if (c == '\\')
        kacis = true;
      else if (c == '"')
        dizgide = false;
      continue;
    }
    if (c == '"') {
      dizgide = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, "[[1]]" passes and "[[[" stops at the third bracket.
      if (++derinlik > sinir) return true;
    } else if (c == ']' || c == '}') {
      --derinlik;
    }
  }
  return false;
}

}  // namespace zirpa
