// Stand-in driver for machines without libFuzzer: replays the seeds, then feeds a fixed number of
// deterministic mutations of them to the target. Usage: istek_fuzz_surucu RUNS SEED_DIR
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// The entry point libFuzzer would call, so the target links with this driver unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut);

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const long tur = std::atol(argv[1]);
  std::vector<std::string> tohumlar;
  for (const auto& e : std::filesystem::directory_iterator(argv[2])) {
    std::ifstream f(e.path(), std::ios::binary);
    tohumlar.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  // Without seeds the modulo that picks one below would divide by zero.
  if (tohumlar.empty()) return 2;
  const auto calistir = [](const std::string& s) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  for (const auto& t : tohumlar) calistir(t);
  std::mt19937 rastgele(12345);
  // JSON punctuation, awkward values, a lone UTF-8 lead byte and the target's session
  // placeholders, which random bytes would rarely produce.
  const std::string parcalar[] = {"[",    "]",       "{",       "}",       "\"",    ":",      ",",
                                  "null", "1e400",   "-0",      "\\u0000", "\xC3",  "@I",     "@G",
                                  "@K",   "KAAAAA1", "\"kod\"", "\"s\"",   "\"p\"", "[1,2,3]"};
  for (long i = 0; i < tur; ++i) {
    std::string s = tohumlar[rastgele() % tohumlar.size()];
    const int adim = 1 + static_cast<int>(rastgele() % 8);
    // One to eight edits build on each other; an input erased to nothing ends them early.
    for (int k = 0; k < adim && !s.empty(); ++k) {
      // May equal the size so that an insertion can append; the overwrite and erase cases must
      // therefore check it first.
      const std::size_t yer = rastgele() % (s.size() + 1);
      switch (rastgele() % 4) {
        case 0:
          if (yer < s.size()) s[yer] = static_cast<char>(rastgele());
          break;
        case 1:
          if (yer < s.size()) s.erase(yer, 1 + rastgele() % 8);
          break;
        case 2:
          s.insert(yer, parcalar[rastgele() % std::size(parcalar)]);
          break;
        default:
          s.insert(yer, std::string(rastgele() % 64, static_cast<char>(rastgele())));
      }
    }
    calistir(s);
  }
  // Reached just when no input made the target abort, so 0 means that the run passed.
  return 0;
}
