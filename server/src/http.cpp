#include "http.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <chrono>
#include <csignal>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "metin.hpp"

namespace zirpa {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Saat = std::chrono::steady_clock;
using Sira = net::strand<net::io_context::executor_type>;

constexpr std::size_t AZAMI_BASLIK = 8 * 1024;
constexpr std::size_t AZAMI_SUZME = 1024 * 1024;  // bytes read and dropped before closing after an error
constexpr auto SUZME_SURESI = std::chrono::seconds(2);
constexpr std::string_view API = "/api/zirpa/";
constexpr std::size_t AZAMI_ACIK_ADRES = 200;  // characters

struct Ortak {
  Sunucu* sunucu = nullptr;
  HttpAyarlari ayar;
  std::function<void(const std::string&)> gunluk;
  std::mutex kilit;  // guards `sunucu`
  Saat::time_point baslangic = Saat::now();
  std::atomic<std::size_t> baglantilar{0};
  Saat::rep sonKabulHatasi = 0;                           // used on the acceptor's strand only
  std::vector<net::ip::address> guvenilir;                // trusted balancers
  std::mutex adresKilidi;                                 // guards `adresler`
  std::unordered_map<std::string, std::size_t> adresler;  // open connections by peer address
};

// The peer as the limits count it: an IPv4 address, or the /64 network of an IPv6 one (one host
// usually holds a whole /64).
std::string adresAnahtari(const net::ip::address& a) {
  if (a.is_v4()) return a.to_string();
  const auto v6 = a.to_v6();
  if (v6.is_v4_mapped()) return net::ip::make_address_v4(net::ip::v4_mapped, v6).to_string();
  auto baytlar = v6.to_bytes();
  std::fill(baytlar.begin() + 8, baytlar.end(), 0);
  return net::ip::address_v6(baytlar).to_string() + "/64";
}

// Counts a new connection of the peer; false when the peer already holds its share.
bool adresAl(Ortak& o, const std::string& adres) {
  std::lock_guard<std::mutex> kilit(o.adresKilidi);
  auto& n = o.adresler[adres];
  if (n >= o.ayar.adresBasinaBaglanti) {
    if (n == 0) o.adresler.erase(adres);
    return false;
  }
  ++n;
  return true;
}

void adresBirak(Ortak& o, const std::string& adres) {
  std::lock_guard<std::mutex> kilit(o.adresKilidi);
  const auto it = o.adresler.find(adres);
  if (it != o.adresler.end() && --it->second == 0) o.adresler.erase(it);
}

Ms simdi(const Ortak& o) {
  if (o.ayar.duvarSaati)
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  return std::chrono::duration_cast<std::chrono::milliseconds>(Saat::now() - o.baslangic).count();
}

// An accepted connection; it already counts against the limits, and gives its share back when it goes.
struct Baglanti {
  Baglanti(tcp::socket soket, Ortak& o, std::string a, bool g)
      : akis(std::move(soket)), ortak(o), adres(std::move(a)), guvenilir(g) {}
  ~Baglanti() {
    if (!guvenilir) adresBirak(ortak, adres);
    --ortak.baglantilar;
  }
  Baglanti(const Baglanti&) = delete;
  Baglanti& operator=(const Baglanti&) = delete;

  beast::tcp_stream akis;
  Ortak& ortak;
  std::string adres;
  bool guvenilir;  // a trusted balancer's connection
  beast::flat_buffer tampon;
  std::optional<http::request_parser<http::string_body>> ayristirici;
  std::shared_ptr<void> cevap;  // the reply being written
  std::array<char, 4096> suzme{};
  std::size_t suzulen = 0;
};

using BaglantiP = std::shared_ptr<Baglanti>;

void oku(BaglantiP b);

void kapat(const BaglantiP& b) {
  beast::error_code ec;
  b->akis.socket().shutdown(tcp::socket::shutdown_both, ec);
  b->akis.socket().close(ec);
}

// After an error reply the rest of the request is read and dropped for a short while, so the client
// gets the reply instead of a reset.
void suz(BaglantiP b) {
  b->akis.async_read_some(net::buffer(b->suzme), [b](beast::error_code ec, std::size_t n) {
    b->suzulen += n;
    if (ec || b->suzulen > AZAMI_SUZME) return kapat(b);
    suz(b);
  });
}

void bitir(const BaglantiP& b) {
  beast::error_code ec;
  b->akis.socket().shutdown(tcp::socket::shutdown_send, ec);
  if (ec) return kapat(b);
  b->akis.expires_after(SUZME_SURESI);
  suz(b);
}

template <class Govde>
void ortakBasliklar(http::response<Govde>& r) {
  r.set(http::field::access_control_allow_origin, "*");
}

template <class Govde>
void gonder(const BaglantiP& b, http::response<Govde>&& r, bool surdur) {
  ortakBasliklar(r);
  r.keep_alive(surdur);
  auto cevap = std::make_shared<http::response<Govde>>(std::move(r));
  b->cevap = cevap;
  b->akis.expires_after(std::chrono::seconds(b->ortak.ayar.zamanAsimi));
  http::async_write(b->akis, *cevap, [b, surdur](beast::error_code ec, std::size_t) {
    b->cevap.reset();
    if (ec) return kapat(b);
    if (!surdur) return bitir(b);
    oku(b);
  });
}

http::response<http::string_body> jsonCevap(unsigned surum, int durum, std::string govde) {
  http::response<http::string_body> r{static_cast<http::status>(durum), surum};
  r.set(http::field::content_type, "application/json; charset=utf-8");
  r.set(http::field::cache_control, "no-store");
  r.body() = std::move(govde);
  r.prepare_payload();
  return r;
}

http::response<http::string_body> hataCevabi(unsigned surum, int durum, const char* metin) {
  return jsonCevap(surum, durum, std::string("{\"hata\":\"") + metin + "\"}");
}

void sayfaGonder(const BaglantiP& b, const http::request<http::string_body>& istek) {
  const auto& yol = b->ortak.ayar.sayfa;
  http::file_body::value_type dosya;
  beast::error_code ec;
  if (!yol.empty()) dosya.open(yol.c_str(), beast::file_mode::scan, ec);
  if (yol.empty() || ec) {
    auto r = hataCevabi(istek.version(), 404, "Oyun sayfası bulunamadı");
    return gonder(b, std::move(r), istek.keep_alive());
  }
  const auto boyut = dosya.size();
  if (istek.method() == http::verb::head) {
    http::response<http::empty_body> r{http::status::ok, istek.version()};
    r.set(http::field::content_type, "text/html; charset=utf-8");
    r.content_length(boyut);
    return gonder(b, std::move(r), istek.keep_alive());
  }
  http::response<http::file_body> r{std::piecewise_construct, std::make_tuple(std::move(dosya)),
                                    std::make_tuple(http::status::ok, istek.version())};
  r.set(http::field::content_type, "text/html; charset=utf-8");
  r.set(http::field::cache_control, "no-cache");
  r.content_length(boyut);
  gonder(b, std::move(r), istek.keep_alive());
}

void onIzin(const BaglantiP& b, const http::request<http::string_body>& istek) {
  http::response<http::empty_body> r{http::status::no_content, istek.version()};
  r.set(http::field::access_control_allow_methods, "GET, POST, OPTIONS");
  r.set(http::field::access_control_allow_headers, "Content-Type");
  r.set(http::field::access_control_max_age, "600");
  // Pages opened from a file or a public address may ask before reaching a local server.
  const auto ozel = istek.find("Access-Control-Request-Private-Network");
  if (ozel != istek.end() && beast::iequals(ozel->value(), "true"))
    r.set("Access-Control-Allow-Private-Network", "true");
  gonder(b, std::move(r), istek.keep_alive());
}

void isle(const BaglantiP& b, http::request<http::string_body>&& istek) {
  const unsigned surum = istek.version();
  const bool surdur = istek.keep_alive();
  std::string_view yol(istek.target().data(), istek.target().size());
  if (const auto soru = yol.find('?'); soru != std::string_view::npos) yol = yol.substr(0, soru);
  const auto yontem = istek.method();

  if (yontem == http::verb::options) return onIzin(b, istek);

  if (yol.substr(0, API.size()) == API) {
    if (yontem != http::verb::post) {
      auto r = hataCevabi(surum, 405, "Geçersiz yöntem");
      r.set(http::field::allow, "POST, OPTIONS");
      return gonder(b, std::move(r), surdur);
    }
    std::string adres = b->adres;
    if (b->guvenilir) {
      std::string ileten;
      const auto [bas, son] = istek.equal_range("X-Forwarded-For");
      for (auto it = bas; it != son; ++it) {
        if (!ileten.empty()) ileten += ',';
        ileten.append(it->value().data(), it->value().size());
      }
      if (auto a = yonlendirilenAdres(ileten)) adres = std::move(*a);
    }
    Yanit y;
    {
      std::lock_guard<std::mutex> kilit(b->ortak.kilit);
      y = yanitla(*b->ortak.sunucu, yol.substr(API.size()), istek.body(), adres, simdi(b->ortak));
    }
    return gonder(b, jsonCevap(surum, y.durum, std::move(y.govde)), surdur);
  }

  const bool okuma = yontem == http::verb::get || yontem == http::verb::head;
  if (yol == "/" || yol == "/saglik") {
    if (!okuma) {
      auto r = hataCevabi(surum, 405, "Geçersiz yöntem");
      r.set(http::field::allow, "GET, HEAD, OPTIONS");
      return gonder(b, std::move(r), surdur);
    }
    if (yol == "/") return sayfaGonder(b, istek);
    Yanit y;
    {
      std::lock_guard<std::mutex> kilit(b->ortak.kilit);
      y = saglik(*b->ortak.sunucu, simdi(b->ortak));
    }
    auto r = jsonCevap(surum, y.durum, std::move(y.govde));
    if (yontem == http::verb::head) r.body().clear();
    return gonder(b, std::move(r), surdur);
  }
  gonder(b, hataCevabi(surum, 404, "Bulunamadı"), surdur);
}

void okundu(BaglantiP b, beast::error_code ec) {
  if (ec) {
    const unsigned surum = 11;
    if (ec == http::error::body_limit) return gonder(b, hataCevabi(surum, 413, "İstek çok büyük"), false);
    if (ec == http::error::header_limit) return gonder(b, hataCevabi(surum, 431, "Başlık çok büyük"), false);
    // A request the parser refuses gets a 400; a client that left gets nothing.
    if (ec.category() == http::make_error_code(http::error::bad_target).category() &&
        ec != http::error::end_of_stream && ec != http::error::partial_message)
      return gonder(b, hataCevabi(surum, 400, "Geçersiz istek"), false);
    return kapat(b);  // closed, reset or timed out
  }
  isle(b, b->ayristirici->release());
}

// The head arrived; the body gets the request timer, unless it is already here.
void basOkundu(BaglantiP b, beast::error_code ec) {
  if (ec) return okundu(b, ec);
  auto& p = *b->ayristirici;
  while (!p.is_done() && b->tampon.size() > 0) {
    beast::error_code hata;
    const std::size_t n = p.put(b->tampon.data(), hata);
    b->tampon.consume(n);
    if (hata == http::error::need_more) break;
    if (hata) return okundu(b, hata);
    if (n == 0) break;
  }
  if (p.is_done()) return okundu(b, {});
  b->akis.expires_after(std::chrono::seconds(b->ortak.ayar.zamanAsimi));
  http::async_read(b->akis, b->tampon, p, [b](beast::error_code hata, std::size_t) { okundu(b, hata); });
}

// Waits for the next request. Its head has a short deadline of its own, so a peer that sends
// nothing or dribbles holds a connection for seconds, not for the whole request timer.
void oku(BaglantiP b) {
  b->ayristirici.emplace();
  b->ayristirici->header_limit(AZAMI_BASLIK);
  b->ayristirici->body_limit(AZAMI_GOVDE);
  const auto& a = b->ortak.ayar;
  b->akis.expires_after(std::chrono::seconds(std::min(a.basZamanAsimi, a.zamanAsimi)));
  http::async_read_header(b->akis, b->tampon, *b->ayristirici,
                          [b](beast::error_code ec, std::size_t) { basOkundu(b, ec); });
}

// The acceptor, its retry timer, the clean-up timer and the signal set live on one strand.
struct Dinleyici {
  Dinleyici(net::io_context& i, Ortak& o)
      : ioc(i), ortak(o), sira(net::make_strand(i)), alici(sira), temizlik(sira), sinyaller(sira) {}
  net::io_context& ioc;
  Ortak& ortak;
  Sira sira;
  tcp::acceptor alici;
  net::steady_timer temizlik;
  net::signal_set sinyaller;
  std::string neden;  // why it stopped
};

void kabulEt(Dinleyici& d) {
  d.alici.async_accept(net::make_strand(d.ioc), [&d](beast::error_code ec, tcp::socket soket) {
    Ortak& o = d.ortak;
    if (ec == net::error::operation_aborted || !d.alici.is_open()) return;
    if (ec) {
      // Out of descriptors or similar: say so at most every ten seconds and try again shortly.
      const auto simdiki = Saat::now().time_since_epoch().count();
      if (simdiki - o.sonKabulHatasi >
          std::chrono::duration_cast<Saat::duration>(std::chrono::seconds(10)).count()) {
        o.sonKabulHatasi = simdiki;
        o.gunluk("error: accept: " + ec.message());
      }
      auto bekle = std::make_shared<net::steady_timer>(d.sira, std::chrono::milliseconds(100));
      bekle->async_wait([&d, bekle](beast::error_code hata) {
        if (!hata && d.alici.is_open()) kabulEt(d);
      });
      return;
    }
    beast::error_code hata;
    const auto uc = soket.remote_endpoint(hata);
    const std::string adres = hata ? std::string() : adresAnahtari(uc.address());
    const bool guvenilir =
        !hata && std::find(o.guvenilir.begin(), o.guvenilir.end(), uc.address()) != o.guvenilir.end();
    // Over a limit the connection is closed at once: no peer address holds more than its share.
    if (hata || o.baglantilar.load() >= o.ayar.azamiBaglanti || (!guvenilir && !adresAl(o, adres))) {
      soket.close(hata);
    } else {
      ++o.baglantilar;
      oku(std::make_shared<Baglanti>(std::move(soket), o, adres, guvenilir));
    }
    kabulEt(d);
  });
}

void temizlikKur(Dinleyici& d) {
  d.temizlik.expires_after(std::chrono::seconds(1));
  d.temizlik.async_wait([&d](beast::error_code ec) {
    if (ec) return;
    {
      std::lock_guard<std::mutex> kilit(d.ortak.kilit);
      temizle(*d.ortak.sunucu, simdi(d.ortak));
    }
    temizlikKur(d);
  });
}

// Runs on the strand: stops accepting and ends the event loop.
void durdur(Dinleyici& d, const char* neden) {
  if (!d.neden.empty()) return;
  d.neden = neden;
  beast::error_code yok;
  d.alici.close(yok);
  d.temizlik.cancel();
  d.sinyaller.cancel(yok);
  d.ioc.stop();
}

void kolaBildir(HttpKolu* kol, unsigned short port, bool bitti) {
  if (!kol) return;
  {
    std::lock_guard<std::mutex> k(kol->kilit);
    if (port) kol->port = port;
    kol->bitti = bitti;
    if (bitti) kol->durdurucu = nullptr;
  }
  kol->degisti.notify_all();
}

// This machine's first non-loopback IPv4 address that is up, if any.
std::optional<std::string> ilkAgAdresi() {
  ifaddrs* liste = nullptr;
  if (getifaddrs(&liste) != 0) return std::nullopt;
  std::optional<std::string> bulunan;
  for (const ifaddrs* i = liste; i && !bulunan; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || (i->ifa_flags & IFF_LOOPBACK) ||
        !(i->ifa_flags & IFF_UP))
      continue;
    const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    net::ip::address_v4 ip(ntohl(a->sin_addr.s_addr));
    if (!ip.is_loopback()) bulunan = ip.to_string();
  }
  freeifaddrs(liste);
  return bulunan;
}

}  // namespace

std::optional<std::string> acikAdresOku(std::string_view adres) {
  std::size_t onek = 0;
  for (const std::string_view sema : {"http://", "https://"}) {
    if (adres.size() < sema.size()) continue;
    bool ayni = true;
    for (std::size_t i = 0; i < sema.size(); ++i)
      ayni = ayni && static_cast<char>(std::tolower(static_cast<unsigned char>(adres[i]))) == sema[i];
    if (ayni) onek = sema.size();
  }
  // As long as the page allows, and valid UTF-8: every join's reply carries it.
  if (onek == 0 || karakterSayisi(adres) > AZAMI_ACIK_ADRES) return std::nullopt;
  const std::string_view geri = adres.substr(onek);
  if (geri.empty() || geri[0] == '/' || geri[0] == ':' || geri[0] == '?' || geri[0] == '#')
    return std::nullopt;
  for (const char c : geri) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '`')
      return std::nullopt;
  }
  std::string sonuc(adres);
  if (sonuc.back() != '/') sonuc += '/';
  return sonuc;
}

std::optional<std::string> yonlendirilenAdres(std::string_view basliklar) {
  const auto virgul = basliklar.rfind(',');
  std::string_view son = virgul == std::string_view::npos ? basliklar : basliklar.substr(virgul + 1);
  while (!son.empty() && (son.front() == ' ' || son.front() == '\t')) son.remove_prefix(1);
  while (!son.empty() && (son.back() == ' ' || son.back() == '\t')) son.remove_suffix(1);
  if (son.empty() || son.size() > 64) return std::nullopt;
  beast::error_code ec;
  const auto a = net::ip::make_address(std::string(son), ec);
  if (ec) return std::nullopt;
  return adresAnahtari(a);
}

std::string davetAdresi(const std::string& dinlenen, unsigned short port) {
  beast::error_code ec;
  const auto ip = net::ip::make_address(dinlenen, ec);
  std::string host = dinlenen;
  if (!ec && ip.is_unspecified())
    host = ilkAgAdresi().value_or("127.0.0.1");
  else if (!ec && ip.is_v6())
    host = "[" + dinlenen + "]";
  return "http://" + host + ":" + std::to_string(port) + "/";
}

void httpDurdur(HttpKolu& k) {
  std::lock_guard<std::mutex> kilit(k.kilit);
  k.durdurIstendi = true;
  if (k.durdurucu) k.durdurucu();
}

unsigned short httpPortBekle(HttpKolu& k) {
  std::unique_lock<std::mutex> kilit(k.kilit);
  k.degisti.wait(kilit, [&] { return k.port != 0 || k.bitti; });
  return k.port;
}

int httpCalistir(Sunucu& s, const HttpAyarlari& a, std::function<void(const std::string&)> gunluk,
                 HttpKolu* kol) {
  Ortak o;
  o.sunucu = &s;
  o.ayar = a;
  o.gunluk = gunluk;
  for (const auto& v : a.guvenilirVekiller) {
    beast::error_code ec;
    const auto ip = net::ip::make_address(v, ec);
    if (ec) {
      gunluk("error: bad trusted proxy address " + v);
      kolaBildir(kol, 0, true);
      return 1;
    }
    o.guvenilir.push_back(ip);
  }
  {
    std::lock_guard<std::mutex> kilit(o.kilit);
    s.gunluk = [gunluk](const std::string& satir) { gunluk("error: " + satir); };
  }

  const int parca = std::max(1, a.isParcacigi);
  net::io_context ioc(parca);
  Dinleyici d(ioc, o);
  const auto basaramadi = [&](const std::string& satir) {
    gunluk(satir);
    kolaBildir(kol, 0, true);
    return 1;
  };
  beast::error_code ec;
  const auto ip = net::ip::make_address(a.adres, ec);
  if (ec) return basaramadi("error: bad listen address " + a.adres);
  const tcp::endpoint uc(ip, a.port);
  d.alici.open(uc.protocol(), ec);
  if (!ec) d.alici.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) d.alici.bind(uc, ec);
  if (!ec) d.alici.listen(net::socket_base::max_listen_connections, ec);
  if (ec)
    return basaramadi("error: cannot listen on " + a.adres + ":" + std::to_string(a.port) + ": " +
                      ec.message());
  const auto gercek = d.alici.local_endpoint(ec);
  const std::string host = ip.is_v6() ? "[" + a.adres + "]" : a.adres;
  gunluk("listening on http://" + host + ":" + std::to_string(gercek.port()) + "/" + a.baslangicNotu);
  const std::string davet = a.acikAdres.empty() ? davetAdresi(a.adres, gercek.port()) : a.acikAdres;
  {
    std::lock_guard<std::mutex> kilit(o.kilit);
    s.davet = davet;
  }
  gunluk("players open " + davet);

  if (a.sinyaller) {
    d.sinyaller.add(SIGINT);
    d.sinyaller.add(SIGTERM);
    d.sinyaller.async_wait([&d](beast::error_code hata, int sinyal) {
      if (!hata) durdur(d, sinyal == SIGINT ? "SIGINT" : "SIGTERM");
    });
  }
  kabulEt(d);
  temizlikKur(d);
  if (kol) {
    {
      std::lock_guard<std::mutex> k(kol->kilit);
      kol->durdurucu = [&d] { net::post(d.sira, [&d] { durdur(d, "stop requested"); }); };
      if (kol->durdurIstendi) kol->durdurucu();
    }
    kolaBildir(kol, gercek.port(), false);
  }

  std::vector<std::thread> isciler;
  for (int i = 1; i < parca; ++i) isciler.emplace_back([&ioc] { ioc.run(); });
  ioc.run();
  ioc.stop();
  for (auto& t : isciler) t.join();
  kolaBildir(kol, 0, true);
  gunluk("stopped (" + (d.neden.empty() ? std::string("event loop ended") : d.neden) + ")");
  return 0;
}

}  // namespace zirpa
