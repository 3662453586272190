#include "http.hpp"

#include <array>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <csignal>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zirpa {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Saat = std::chrono::steady_clock;

constexpr std::size_t AZAMI_BASLIK = 8 * 1024;
constexpr std::size_t AZAMI_SUZME = 1024 * 1024;  // bytes read and dropped before closing after an error
constexpr auto SUZME_SURESI = std::chrono::seconds(2);
constexpr std::string_view API = "/api/zirpa/";

struct Ortak {
  Sunucu* sunucu = nullptr;
  HttpAyarlari ayar;
  std::function<void(const std::string&)> gunluk;
  std::mutex kilit;  // guards `sunucu`
  Saat::time_point baslangic = Saat::now();
  std::atomic<std::size_t> baglantilar{0};
  std::atomic<Saat::rep> sonKabulHatasi{0};
};

Ms simdi(const Ortak& o) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Saat::now() - o.baslangic).count();
}

struct Baglanti {
  Baglanti(tcp::socket soket, Ortak& o) : akis(std::move(soket)), ortak(o) {
    ++ortak.baglantilar;
    beast::error_code ec;
    const auto uc = akis.socket().remote_endpoint(ec);
    if (!ec) adres = uc.address().to_string();
  }
  ~Baglanti() { --ortak.baglantilar; }
  Baglanti(const Baglanti&) = delete;
  Baglanti& operator=(const Baglanti&) = delete;

  beast::tcp_stream akis;
  Ortak& ortak;
  std::string adres;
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
    Yanit y;
    {
      std::lock_guard<std::mutex> kilit(b->ortak.kilit);
      y = yanitla(*b->ortak.sunucu, yol.substr(API.size()), istek.body(), b->adres, simdi(b->ortak));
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
    std::string govde;
    {
      std::lock_guard<std::mutex> kilit(b->ortak.kilit);
      govde = saglik(*b->ortak.sunucu);
    }
    auto r = jsonCevap(surum, 200, std::move(govde));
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

void oku(BaglantiP b) {
  b->ayristirici.emplace();
  b->ayristirici->header_limit(AZAMI_BASLIK);
  b->ayristirici->body_limit(AZAMI_GOVDE);
  b->akis.expires_after(std::chrono::seconds(b->ortak.ayar.zamanAsimi));
  http::async_read(b->akis, b->tampon, *b->ayristirici,
                   [b](beast::error_code ec, std::size_t) { okundu(b, ec); });
}

void kabulEt(Ortak& o, net::io_context& ioc, tcp::acceptor& alici) {
  alici.async_accept(net::make_strand(ioc), [&o, &ioc, &alici](beast::error_code ec, tcp::socket soket) {
    if (ec == net::error::operation_aborted || !alici.is_open()) return;
    if (ec) {
      // Out of descriptors or similar: say so at most every ten seconds and try again shortly.
      const auto simdiki = Saat::now().time_since_epoch().count();
      auto onceki = o.sonKabulHatasi.load();
      if (simdiki - onceki > std::chrono::duration_cast<Saat::duration>(std::chrono::seconds(10)).count() &&
          o.sonKabulHatasi.compare_exchange_strong(onceki, simdiki))
        o.gunluk("error: accept: " + ec.message());
      auto bekle = std::make_shared<net::steady_timer>(ioc, std::chrono::milliseconds(100));
      bekle->async_wait([&o, &ioc, &alici, bekle](beast::error_code) { kabulEt(o, ioc, alici); });
      return;
    }
    if (o.baglantilar.load() >= o.ayar.azamiBaglanti) {
      beast::error_code yok;
      soket.close(yok);
    } else {
      oku(std::make_shared<Baglanti>(std::move(soket), o));
    }
    kabulEt(o, ioc, alici);
  });
}

void temizlikKur(Ortak& o, net::steady_timer& saat) {
  saat.expires_after(std::chrono::seconds(1));
  saat.async_wait([&o, &saat](beast::error_code ec) {
    if (ec) return;
    {
      std::lock_guard<std::mutex> kilit(o.kilit);
      temizle(*o.sunucu, simdi(o));
    }
    temizlikKur(o, saat);
  });
}

}  // namespace

int httpCalistir(Sunucu& s, const HttpAyarlari& a, const std::function<void(const std::string&)>& gunluk) {
  Ortak o;
  o.sunucu = &s;
  o.ayar = a;
  o.gunluk = gunluk;
  s.gunluk = [&gunluk](const std::string& satir) { gunluk("error: " + satir); };

  const int parca = std::max(1, a.isParcacigi);
  net::io_context ioc(parca);
  tcp::acceptor alici(ioc);
  beast::error_code ec;
  const auto ip = net::ip::make_address(a.adres, ec);
  if (ec) {
    gunluk("error: bad listen address " + a.adres);
    return 1;
  }
  const tcp::endpoint uc(ip, a.port);
  alici.open(uc.protocol(), ec);
  if (!ec) alici.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) alici.bind(uc, ec);
  if (!ec) alici.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    gunluk("error: cannot listen on " + a.adres + ":" + std::to_string(a.port) + ": " + ec.message());
    return 1;
  }
  const auto gercek = alici.local_endpoint(ec);
  const std::string host = ip.is_v6() ? "[" + a.adres + "]" : a.adres;
  gunluk("listening on http://" + host + ":" + std::to_string(gercek.port()) + "/" + a.baslangicNotu);

  net::signal_set sinyaller(ioc, SIGINT, SIGTERM);
  net::steady_timer temizlik(ioc);
  std::string neden;
  sinyaller.async_wait([&](beast::error_code hata, int sinyal) {
    if (hata) return;
    neden = sinyal == SIGINT ? "SIGINT" : "SIGTERM";
    beast::error_code yok;
    alici.close(yok);
    temizlik.cancel();
    ioc.stop();
  });
  kabulEt(o, ioc, alici);
  temizlikKur(o, temizlik);

  std::vector<std::thread> isciler;
  for (int i = 1; i < parca; ++i) isciler.emplace_back([&ioc] { ioc.run(); });
  ioc.run();
  ioc.stop();
  for (auto& t : isciler) t.join();
  gunluk("stopped (" + (neden.empty() ? std::string("event loop ended") : neden) + ")");
  return 0;
}

}  // namespace zirpa
