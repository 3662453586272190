/*
 * Keeps sessions, live friend sets, queues and rate buckets in Redis over one hiredis connection.
 * Commands are queued by `ekle` and sent by `al`, which reads the outstanding replies and hands
 * back the last; `bekleyen_` counts the unread ones, so the two must stay in step. Changes that
 * span several keys run as Lua scripts, called by the SHA that `baglan` stored on loading them. A
 * broken connection is dropped in `kopar` and reported as DepoYok, and a later request reconnects
 * through `baglanti`; an error answered to a script becomes a runtime_error and leaves the
 * connection open.
 */
#include "redis.hpp"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace zirpa {

namespace {

using Saat = std::chrono::steady_clock;

constexpr int ZAMAN_ASIMI_MS = 2000;  // to connect, and for one reply
constexpr auto YENIDEN_DENEME = std::chrono::milliseconds(500);
// The state script applies this factor both to positions and to the search radius, so the two stay
// comparable: a radius of 64 game metres is searched as 320 m. Entries already in `konum` keep the
// factor they were written with, so a new value needs a fresh index.
constexpr double OLCEK = 5;     // ground metres per game metre in the geo index (finer geohash cells)
// Redis runs nothing else while a script runs, so the sweep is bounded. Sessions beyond the bound
// wait for a later request, but the count in the same reply leaves them out already because it
// applies the same limit of silence.
constexpr int SUPURME = 32;     // silent sessions removed by one state request
constexpr int TEMIZLIK = 1000;  // by one clean-up call

// Keys, all under the prefix P:
//   o:<id>        session hash (gizli kod ad adres k son katilma hal x y z kayit), PEXPIRE = silence
//   q:<id>:<0-2>  queued acceptances, messages, removals (JSON records)
//   zaman         sorted set: session id -> last heard (ms); the count and the sweep read it
//   yer           hash: session id -> its code
//   konum         geo index (sorted set) of the sessions that reported a state: x, z near 0 N 0 E
//   kayit, yer3   hashes: session id -> its entry of `o` (JSON), and "x y z" exactly
//   koto:<kod>    set of a code's session ids
//   kisi:<kod>    hash (ad son) of an online code; kodlar: hash code -> name of every online code
//   ark:<kod>     set of its mutual friends; gelen:<kod> sorted set (by arrival) and gelenad:<kod>
//                 hash of the codes that asked it
//   kova:<t>:<k>  token bucket (j tokens, s time), expiring when full again
const char* const ORTAK = R"(
local P = ARGV[1]
local function yerOku(id)
  return redis.call('HGET', P..'yer', id)
end
local function oturumuSil(id)
  local kod = yerOku(id)
  redis.call('ZREM', P..'konum', id)
  redis.call('HDEL', P..'kayit', id)
  redis.call('HDEL', P..'yer3', id)
  if kod then
    redis.call('HDEL', P..'yer', id)
    redis.call('SREM', P..'koto:'..kod, id)
    if redis.call('SCARD', P..'koto:'..kod) == 0 then
      redis.call('DEL', P..'kisi:'..kod, P..'ark:'..kod, P..'gelen:'..kod, P..'gelenad:'..kod)
      redis.call('HDEL', P..'kodlar', kod)
    end
  end
  redis.call('ZREM', P..'zaman', id)
  redis.call('DEL', P..'o:'..id, P..'q:'..id..':0', P..'q:'..id..':1', P..'q:'..id..':2')
end
local function supur(sinir, adet)
  local eski = redis.call('ZRANGEBYSCORE', P..'zaman', '-inf', sinir, 'LIMIT', 0, adet)
  for _, id in ipairs(eski) do oturumuSil(id) end
end
local function cevrimici(kod) return redis.call('SCARD', P..'koto:'..kod) > 0 end
)";

// `ad` is the key under which the SHA is kept in `sha_`; `govde` is not complete alone, as it uses
// `P` and the helper functions of ORTAK, which is put in front of it on loading.
struct BetikTanimi {
  const char* ad;
  const char* govde;
};

// A Lua `false` reaches the client as a nil reply, which is how `kisi`, `gorunen` and `durum` say
// that there is nothing to return. Arguments are read by position, so the order in each ARGV line
// must match the vector built by the calling method, shifted by one for the prefix.
const BetikTanimi BETIKLER[] = {
    // ARGV: P, rate per ms, burst, now, key
    {"kova", R"(
local k = P..ARGV[5]
local hiz, patlama, simdi = tonumber(ARGV[2]), tonumber(ARGV[3]), tonumber(ARGV[4])
local v = redis.call('HMGET', k, 'j', 's')
local j, s = tonumber(v[1]), tonumber(v[2])
if not j then j, s = patlama, simdi end
if simdi > s then j = math.min(patlama, j + (simdi - s) * hiz); s = simdi end
local tamam = 0
if j >= 1 then j = j - 1; tamam = 1 end
redis.call('HSET', k, 'j', string.format('%.17g', j), 's', string.format('%d', s))
redis.call('PEXPIRE', k, math.ceil((patlama - j) / hiz) + 1000)
return tamam
)"},
    // ARGV: P, id, gizli, kod, ad, adres, k, now, silence, friend count, friends..., request count,
    // (code, name)...
    {"ekle", R"(
local id, kod, ad, simdi = ARGV[2], ARGV[4], ARGV[5], ARGV[8]
local o = P..'o:'..id
redis.call('HSET', o, 'gizli', ARGV[3], 'kod', kod, 'ad', ad, 'adres', ARGV[6], 'k', ARGV[7],
           'son', simdi, 'katilma', simdi, 'hal', '0')
redis.call('PEXPIRE', o, ARGV[9])
redis.call('ZADD', P..'zaman', simdi, id)
redis.call('HSET', P..'yer', id, kod)
local i = 10
if not cevrimici(kod) then
  redis.call('DEL', P..'ark:'..kod, P..'gelen:'..kod, P..'gelenad:'..kod)
  local n = tonumber(ARGV[i]); i = i + 1
  for _ = 1, n do redis.call('SADD', P..'ark:'..kod, ARGV[i]); i = i + 1 end
  local g = tonumber(ARGV[i]); i = i + 1
  for _ = 1, g do
    redis.call('ZADD', P..'gelen:'..kod, redis.call('INCR', P..'sira'), ARGV[i])
    redis.call('HSET', P..'gelenad:'..kod, ARGV[i], ARGV[i + 1])
    i = i + 2
  end
end
redis.call('SADD', P..'koto:'..kod, id)
redis.call('HSET', P..'kisi:'..kod, 'ad', ad, 'son', simdi)
redis.call('HSET', P..'kodlar', kod, ad)
return 1
)"},
    // ARGV: P, id, now, silence
    {"dokun", R"(
local id, simdi = ARGV[2], tonumber(ARGV[3])
local o = P..'o:'..id
local v = redis.call('HMGET', o, 'son', 'kod')
if not v[2] then return 0 end
if simdi > tonumber(v[1]) then
  redis.call('HSET', o, 'son', ARGV[3])
  redis.call('ZADD', P..'zaman', ARGV[3], id)
  redis.call('HSET', P..'kisi:'..v[2], 'son', ARGV[3])
end
redis.call('PEXPIRE', o, ARGV[4])
return 1
)"},
    // ARGV: P, id
    {"sil", R"(
oturumuSil(ARGV[2])
return 1
)"},
    // ARGV: P, limit of silence (last heard at or before it), count
    {"supur", R"(
supur(ARGV[2], tonumber(ARGV[3]))
return 1
)"},
    // ARGV: P, kod
    {"kisi", R"(
local kod = ARGV[2]
if not cevrimici(kod) then return false end
local gelen = {}
for _, g in ipairs(redis.call('ZRANGE', P..'gelen:'..kod, 0, -1)) do
  gelen[#gelen + 1] = g
  gelen[#gelen + 1] = redis.call('HGET', P..'gelenad:'..kod, g) or ''
end
return {redis.call('HGET', P..'kisi:'..kod, 'ad') or '', redis.call('SMEMBERS', P..'ark:'..kod), gelen}
)"},
    // ARGV: P, a, b, 1 to make friends / 0 to end it
    {"arkadas", R"(
local yap = ARGV[4] == '1'
local vardi = 0
for _, c in ipairs({{ARGV[2], ARGV[3]}, {ARGV[3], ARGV[2]}}) do
  local ben, o = c[1], c[2]
  if cevrimici(ben) then
    if yap then redis.call('SADD', P..'ark:'..ben, o) else vardi = vardi + redis.call('SREM', P..'ark:'..ben, o) end
    redis.call('ZREM', P..'gelen:'..ben, o)
    redis.call('HDEL', P..'gelenad:'..ben, o)
  end
end
return vardi
)"},
    // ARGV: P, kod, sender code, sender name
    {"gelen", R"(
local kod = ARGV[2]
if not cevrimici(kod) or redis.call('ZSCORE', P..'gelen:'..kod, ARGV[3]) then return 0 end
redis.call('ZADD', P..'gelen:'..kod, redis.call('INCR', P..'sira'), ARGV[3])
redis.call('HSET', P..'gelenad:'..kod, ARGV[3], ARGV[4])
return 1
)"},
    // ARGV: P, kod, queue number, record, most kept
    {"gonder", R"(
local azami = tonumber(ARGV[5])
for _, id in ipairs(redis.call('SMEMBERS', P..'koto:'..ARGV[2])) do
  local q = P..'q:'..id..':'..ARGV[3]
  redis.call('RPUSH', q, ARGV[4])
  redis.call('LTRIM', q, -azami, -1)
end
return 1
)"},
    // ARGV: P, kod, limit of silence
    {"gorunen", R"(
local sinir = tonumber(ARGV[3])
local secilen, enYeni = nil, -1
for _, id in ipairs(redis.call('SMEMBERS', P..'koto:'..ARGV[2])) do
  local v = redis.call('HMGET', P..'o:'..id, 'hal', 'son', 'katilma', 'x', 'y', 'z')
  if v[1] == '1' and tonumber(v[2]) > sinir and tonumber(v[3]) >= enYeni then
    enYeni = tonumber(v[3])
    secilen = {v[4], v[5], v[6]}
  end
end
return secilen or false
)"},
    // ARGV: P, id, now, silence, nearest, pending listed, scale, has state, x, y, z, entry, sweep
    {"durum", R"(
local id, simdi = ARGV[2], tonumber(ARGV[3])
local sinir = simdi - tonumber(ARGV[4])
local K, azamiGelen, olcek = tonumber(ARGV[5]), tonumber(ARGV[6]), tonumber(ARGV[7])
supur(sinir, tonumber(ARGV[13]))
local o = P..'o:'..id
local kod = redis.call('HGET', o, 'kod')
if not kod then return false end
-- Game metres as degrees near 0 N 0 E (a degree of Redis's sphere is 111,226 m).
local function derece(m) return m * olcek / 111226.3 end
local x, y, z
if ARGV[8] == '1' then
  x, y, z = tonumber(ARGV[9]), tonumber(ARGV[10]), tonumber(ARGV[11])
  redis.call('HSET', o, 'hal', '1', 'x', ARGV[9], 'y', ARGV[10], 'z', ARGV[11])
  redis.call('HSET', P..'kayit', id, ARGV[12])
  redis.call('HSET', P..'yer3', id, ARGV[9]..' '..ARGV[10]..' '..ARGV[11])
  redis.call('GEOADD', P..'konum', derece(x), derece(z), id)
else
  local v = redis.call('HMGET', o, 'hal', 'x', 'y', 'z')
  if v[1] == '1' then x, y, z = tonumber(v[2]), tonumber(v[3]), tonumber(v[4]) else x, y, z = 0, 0, 0 end
end

-- The nearest others on the ground from the geo index: a circle that doubles until it holds enough
-- (a few more than asked, as the index rounds positions to about 10 cm), starting from the radius
-- this session needed last time, a little smaller; then ordered by their exact distance.
local toplam = redis.call('ZCARD', P..'konum')
local yaricap, bulunan = tonumber(redis.call('HGET', o, 'yr') or '64'), {}
while true do
  bulunan = redis.call('GEOSEARCH', P..'konum', 'FROMLONLAT', derece(x), derece(z), 'BYRADIUS',
                       yaricap * olcek, 'm', 'ASC', 'COUNT', K + 9)
  if #bulunan >= K + 9 or #bulunan >= toplam or yaricap > 4000000 then break end
  yaricap = yaricap * 2
end
if #bulunan >= K + 9 then yaricap = math.max(8, yaricap * 0.85) end
redis.call('HSET', o, 'yr', string.format('%.1f', yaricap))
local adaylar, idler = {}, {}
for _, cid in ipairs(bulunan) do
  if cid ~= id then idler[#idler + 1] = cid end
end
if #idler > 0 then
  local yerler = redis.call('HMGET', P..'yer3', unpack(idler))
  local kayitlar = redis.call('HMGET', P..'kayit', unpack(idler))
  for i, cid in ipairs(idler) do
    if yerler[i] and kayitlar[i] then
      local cx, cy, cz = string.match(yerler[i], '^(%S+) (%S+) (%S+)$')
      local dx, dy, dz = tonumber(cx) - x, tonumber(cy) - y, tonumber(cz) - z
      adaylar[#adaylar + 1] = {dx * dx + dy * dy + dz * dz, cid, kayitlar[i]}
    end
  end
end
table.sort(adaylar, function(a, b)
  if a[1] ~= b[1] then return a[1] < b[1] end
  return a[2] < b[2]
end)
local yakin = {}
for i = 1, math.min(K, #adaylar) do yakin[i] = adaylar[i][3] end

local ark = {}
for _, f in ipairs(redis.call('SMEMBERS', P..'ark:'..kod)) do
  local v = redis.call('HMGET', P..'kisi:'..f, 'ad', 'son')
  if v[1] and tonumber(v[2]) > sinir then ark[#ark + 1] = f; ark[#ark + 1] = v[1] end
end
local gelen = {}
for _, g in ipairs(redis.call('ZRANGE', P..'gelen:'..kod, -azamiGelen, -1)) do
  gelen[#gelen + 1] = g
  gelen[#gelen + 1] = redis.call('HGET', P..'gelenad:'..kod, g) or ''
end
local q = {}
for i = 0, 2 do
  local k = P..'q:'..id..':'..i
  q[i + 1] = redis.call('LRANGE', k, 0, -1)
  redis.call('DEL', k)
end
local n = redis.call('ZCOUNT', P..'zaman', '('..ARGV[3] - ARGV[4], '+inf')
return {yakin, n, ark, gelen, q[1], q[2], q[3]}
)"},
};

// Seventeen significant digits bring any finite double back unchanged when Lua or strtod reads it;
// the longest such text is well below 32 characters.
std::string sayi(double d) {
  char t[32];
  std::snprintf(t, sizeof t, "%.17g", d);
  return t;
}

// Copies by length, so bytes after an embedded NUL are kept. A nil, integer or error reply gives
// an empty text.
std::string metin(const redisReply* r) {
  if (!r || (r->type != REDIS_REPLY_STRING && r->type != REDIS_REPLY_STATUS)) return {};
  return std::string(r->str, r->len);
}

// A missing or nil reply counts as 0, which the callers read as "no" or "none".
long long tamsayi(const redisReply* r) {
  if (!r) return 0;
  if (r->type == REDIS_REPLY_INTEGER) return r->integer;
  if (r->type == REDIS_REPLY_STRING) return std::atoll(r->str);
  return 0;
}

// Anything but an array gives an empty list. An element that is not text becomes an empty string
// instead of being skipped, so the positions that `ciftler` pairs up do not shift.
std::vector<std::string> metinler(const redisReply* r) {
  std::vector<std::string> v;
  if (r && r->type == REDIS_REPLY_ARRAY)
    for (std::size_t i = 0; i < r->elements; ++i) v.push_back(metin(r->element[i]));
  return v;
}

// Reads a flat list two by two: KA00001, Ali, KB00001, Banu becomes two entries. A last element
// without a partner is dropped.
std::vector<KodAd> ciftler(const redisReply* r) {
  const auto v = metinler(r);
  std::vector<KodAd> c;
  for (std::size_t i = 0; i + 1 < v.size(); i += 2) c.push_back({v[i], v[i + 1]});
  return c;
}

// Each kind has its own key space, so one address or code can hold a separate bucket per kind. A
// new kind needs its own case, or it would share the buckets of `istek`.
const char* kovaAdi(KovaTuru t) {
  switch (t) {
    case KovaTuru::katil:
      return "kova:katil:";
    case KovaTuru::sohbet:
      return "kova:sohbet:";
    case KovaTuru::istek:
      break;
  }
  return "kova:istek:";
}

}  // namespace

// Peels the text from the outside in: database after the slash, credentials before the last @,
// then host and port. Parts that are left out keep the defaults of RedisAdresi; a malformed part
// refuses the whole URL.
std::optional<RedisAdresi> redisAdresiOku(std::string_view url) {
  constexpr std::string_view SEMA = "redis://";
  if (url.substr(0, SEMA.size()) != SEMA) return std::nullopt;
  std::string_view geri = url.substr(SEMA.size());
  RedisAdresi a;
  if (const auto kuyruk = geri.find('/'); kuyruk != std::string_view::npos) {
    const auto db = geri.substr(kuyruk + 1);
    if (!db.empty()) {
      // Digits alone rule out a sign, and five of them at most keep atoi within the range of int.
      if (db.size() > 5 || db.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
      a.db = std::atoi(std::string(db).c_str());
    }
    geri = geri.substr(0, kuyruk);
  }
  // Searching from the right lets a password contain an @ itself.
  if (const auto et = geri.rfind('@'); et != std::string_view::npos) {
    const auto kimlik = geri.substr(0, et);
    geri = geri.substr(et + 1);
    const auto iki = kimlik.find(':');
    // Without a colon the whole text is the password. With one, the user name may be empty, and
    // `baglan` then authenticates with the password alone.
    if (iki == std::string_view::npos) {
      a.parola = std::string(kimlik);
    } else {
      a.kullanici = std::string(kimlik.substr(0, iki));
      a.parola = std::string(kimlik.substr(iki + 1));
    }
  }
  std::string_view host = geri;
  // A bracketed IPv6 host has colons of its own, so the port is looked for only after the closing
  // bracket.
  if (!geri.empty() && geri.front() == '[') {
    const auto kapa = geri.find(']');
    if (kapa == std::string_view::npos) return std::nullopt;
    host = geri.substr(1, kapa - 1);
    geri = geri.substr(kapa + 1);
    if (!geri.empty() && geri.front() != ':') return std::nullopt;
    if (!geri.empty())
      geri.remove_prefix(1);
    else
      geri = {};
  } else if (const auto iki = geri.rfind(':'); iki != std::string_view::npos) {
    host = geri.substr(0, iki);
    geri = geri.substr(iki + 1);
  } else {
    geri = {};
  }
  // All branches above leave just the port text in `geri`, empty when none was given. A value such
  // as 70000 passes the five-digit test and is refused by the range test below.
  if (!geri.empty()) {
    if (geri.size() > 5 || geri.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    a.port = std::atoi(std::string(geri).c_str());
    if (a.port < 1 || a.port > 65535) return std::nullopt;
  }
  if (!host.empty()) a.host = std::string(host);
  return a;
}

// Frees the nested elements as well, so a pointer taken from `element` is valid only while its
// Cevap lives; the readers above therefore copy.
void RedisVarlik::Silici::operator()(redisReply* r) const { freeReplyObject(r); }

RedisVarlik::RedisVarlik(RedisAdresi adres, std::string onek)
    : adres_(std::move(adres)), onek_(std::move(onek)) {}

// Closing does not send what is still queued, so a queued touch is lost unless `bitir` or another
// command has run.
RedisVarlik::~RedisVarlik() {
  if (c_) redisFree(c_);
}

// Does not return. The reason arrives as a std::string, so text taken from the context's `errstr`
// is copied before the context is freed. The queued commands die with the connection, hence the
// reset of `bekleyen_`; leaving it would make `al` wait for replies that cannot come.
void RedisVarlik::kopar(const std::string& neden) {
  if (c_) redisFree(c_);
  c_ = nullptr;
  bekleyen_ = 0;
  throw DepoYok("redis " + adres_.host + ":" + std::to_string(adres_.port) + ": " + neden);
}

// The order matters: the password has to be accepted before other commands, and the database
// chosen before keys are used. `c_` is set before the first `komut`, whose `ekle` calls
// `baglanti`; that returns at once because of it instead of connecting again.
void RedisVarlik::baglan() {
  if (c_) return;
  // Taken before the attempt, so a failed connection also starts the pause that `baglanti` checks.
  sonDeneme_ = Saat::now();
  // Split into whole seconds and microseconds: 2000 ms gives 2 and 0, 2500 ms would give 2 and
  // 500000.
  timeval tv{ZAMAN_ASIMI_MS / 1000, (ZAMAN_ASIMI_MS % 1000) * 1000};
  c_ = redisConnectWithTimeout(adres_.host.c_str(), adres_.port, tv);
  // hiredis returns null only when it cannot allocate; other failures come as a context with `err`
  // set, which still has to be freed.
  if (!c_) kopar("out of memory");
  if (c_->err) kopar(c_->errstr);
  redisSetTimeout(c_, tv);
  // The password only goes to Redis, never to the log.
  if (!adres_.parola.empty()) {
    std::vector<std::string> arg = {"AUTH"};
    if (!adres_.kullanici.empty()) arg.push_back(adres_.kullanici);
    arg.push_back(adres_.parola);
    // `komut` hands back an error reply for AUTH and SELECT instead of throwing, so that the
    // connection is closed here. Left open, a half-prepared one would pass for ready in
    // `baglanti`.
    auto r = komut(arg);
    if (r->type == REDIS_REPLY_ERROR) kopar("authentication refused");
  }
  if (adres_.db) {
    auto r = komut({"SELECT", std::to_string(adres_.db)});
    if (r->type == REDIS_REPLY_ERROR) kopar("cannot select database " + std::to_string(adres_.db));
  }
  // Repeated on each connection, since a restarted Redis has lost its scripts. The SHA covers
  // ORTAK and the body together, so it is taken from the reply.
  for (const auto& b : BETIKLER) {
    auto r = komut({"SCRIPT", "LOAD", std::string(ORTAK) + b.govde});
    if (r->type != REDIS_REPLY_STRING)
      kopar("cannot load script " + std::string(b.ad) + ": " + metin(r.get()));
    sha_[b.ad] = metin(r.get());
  }
}

void RedisVarlik::baglanti() {
  // An existing context counts as connected; a link that broke meanwhile is noticed by the next
  // read, which calls `kopar`. With an attempt started at 0 ms, a request at 300 ms throws below
  // and one at 500 ms tries again.
  if (c_) return;
  // While Redis is away, a request fails at once instead of waiting for a connection each time.
  if (Saat::now() - sonDeneme_ < YENIDEN_DENEME)
    throw DepoYok("redis " + adres_.host + ":" + std::to_string(adres_.port) + ": not reachable");
  baglan();
}

// The vectors hold pointers into `arg`, which is enough because hiredis formats the command into
// its own buffer before returning. Passing the lengths keeps values with spaces or NUL bytes
// intact.
void RedisVarlik::ekle(const std::vector<std::string>& arg) {
  baglanti();
  std::vector<const char*> v;
  std::vector<std::size_t> u;
  for (const auto& a : arg) {
    v.push_back(a.data());
    u.push_back(a.size());
  }
  if (redisAppendCommandArgv(c_, static_cast<int>(v.size()), v.data(), u.data()) != REDIS_OK)
    kopar(c_->errstr);
  // Each appended command brings exactly one reply, so it must be counted here for `al` to read
  // it.
  ++bekleyen_;
  ++komutSayisi;
}

// The first read also flushes the queue. After a touch and a state script two replies arrive in
// order: the first is freed and the second returned. Among errors in the earlier replies just
// NOSCRIPT is noticed. With nothing queued the result is null.
RedisVarlik::Cevap RedisVarlik::al() {
  Cevap son;
  bool betikYok = false;
  ++gidisDonus;
  while (bekleyen_ > 0) {
    void* r = nullptr;
    // A timeout lands here too. The context cannot be used again after a read error, and a late
    // reply would be taken for that of the next command, so the connection is dropped.
    if (redisGetReply(c_, &r) != REDIS_OK || !r) kopar(c_->err ? c_->errstr : "no reply");
    --bekleyen_;
    son.reset(static_cast<redisReply*>(r));
    betikYok = betikYok ||
               (son->type == REDIS_REPLY_ERROR && std::string(son->str, son->len).rfind("NOSCRIPT", 0) == 0);
  }
  // Reached with the queue drained, which matters because `komut` below calls `al` again and must
  // read its own reply.
  if (betikYok) {
    // Redis lost its scripts (SCRIPT FLUSH): load them again; this request fails once.
    for (const auto& b : BETIKLER)
      sha_[b.ad] = metin(komut({"SCRIPT", "LOAD", std::string(ORTAK) + b.govde}).get());
    throw std::runtime_error("redis had forgotten the scripts; loaded again");
  }
  return son;
}

// Commands queued earlier travel in the same round trip; the result and the error check concern
// this command alone.
RedisVarlik::Cevap RedisVarlik::komut(const std::vector<std::string>& arg) {
  ekle(arg);
  auto r = al();
  if (r->type == REDIS_REPLY_ERROR) {
    const std::string hata(r->str, r->len);
    if (arg[0] == "AUTH" || arg[0] == "SELECT") return r;
    throw std::runtime_error("redis: " + hata);
  }
  return r;
}

// `baglanti` comes first because `sha_` is filled on connecting and `at` throws for an unknown
// name. The "0" declares no KEYS, so the prefix becomes ARGV[1] and the first element of `arg`
// becomes ARGV[2].
void RedisVarlik::betikEkle(const char* ad, std::vector<std::string> arg) {
  baglanti();
  arg.insert(arg.begin(), {"EVALSHA", sha_.at(ad), "0", onek_});
  ekle(arg);
}

RedisVarlik::Cevap RedisVarlik::betik(const char* ad, std::vector<std::string> arg) {
  betikEkle(ad, std::move(arg));
  auto r = al();
  if (r->type == REDIS_REPLY_ERROR) throw std::runtime_error("redis: " + std::string(r->str, r->len));
  return r;
}

// Takes one token if the bucket holds at least one. At one per second with a burst of 5, the
// script gets 0.001 per ms: an emptied bucket gains one token after 1000 ms, and its key expires
// after about 6000 ms, when it would be full again and equal to a new one.
bool RedisVarlik::kovaAl(KovaTuru tur, const std::string& anahtar, double saniyeBasina, double patlama,
                         Ms simdi) {
  return tamsayi(betik("kova", {sayi(saniyeBasina / 1000.0), sayi(patlama), std::to_string(simdi),
                                std::string(kovaAdi(tur)) + anahtar})
                     .get()) == 1;
}

// The bracket excludes the limit itself, matching the sweep, which includes it. With a silence of
// 15000 ms at time 100000, a session last heard at 85000 is gone and one heard at 85001 counts.
std::size_t RedisVarlik::oturumSayisi(Ms simdi) {
  return static_cast<std::size_t>(tamsayi(
      komut({"ZCOUNT", onek_ + "zaman", "(" + std::to_string(simdi - ayar.sessizlik), "+inf"}).get()));
}

// Removes the longest silent first, up to TEMIZLIK; a larger backlog needs further calls.
void RedisVarlik::temizle(Ms simdi) {
  betik("supur", {std::to_string(simdi - ayar.sessizlik), std::to_string(TEMIZLIK)});
}

// A session whose key expired reads as an empty hash and gives nullopt. Of the state just the
// position is filled in; the rest lives in the JSON entry of `kayit`. Fields not named here, such
// as the stored search radius, are skipped.
std::optional<Oturum> RedisVarlik::oturum(const std::string& id) {
  auto r = komut({"HGETALL", onek_ + "o:" + id});
  const auto v = metinler(r.get());
  if (v.empty()) return std::nullopt;
  Oturum o;
  o.id = id;
  for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
    const auto& a = v[i];
    const auto& d = v[i + 1];
    if (a == "gizli")
      o.gizli = d;
    else if (a == "kod")
      o.kod = d;
    else if (a == "ad")
      o.ad = d;
    else if (a == "adres")
      o.adres = d;
    else if (a == "k")
      o.k = std::atoi(d.c_str());
    else if (a == "son")
      o.son = std::atoll(d.c_str());
    else if (a == "katilma")
      o.katilma = std::atoll(d.c_str());
    else if (a == "hal")
      o.halVar = d == "1";
    else if (a == "x")
      o.hal.p[0] = std::strtod(d.c_str(), nullptr);
    else if (a == "y")
      o.hal.p[1] = std::strtod(d.c_str(), nullptr);
    else if (a == "z")
      o.hal.p[2] = std::strtod(d.c_str(), nullptr);
  }
  if (o.kod.empty() || o.gizli.empty()) return std::nullopt;
  return o;
}

// The script moves the last-heard time forward but not back, so a server with a slower clock
// cannot age a session; the expiry is renewed either way. Being queued ahead of the state script,
// the touch is in place before that script sweeps.
void RedisVarlik::dokun(const Oturum& o, Ms simdi) {
  // Sent with the next command: a state request's touch and its script share one round trip.
  betikEkle("dokun", {o.id, std::to_string(simdi), std::to_string(ayar.sessizlik)});
}

// For a request that ends after a touch with no further command. The replies are thrown away.
void RedisVarlik::bitir() {
  if (bekleyen_ > 0) al();
}

// When this was the last session of its code, the script also drops the live friends, requests and
// name, so the code goes offline in the same step. An unknown id changes nothing.
void RedisVarlik::oturumSil(const std::string& id) { betik("sil", {id}); }

// Counts precede their lists because the script walks ARGV by index. With two friends, ARGV[10] is
// 2, the codes are 11 and 12, the request count is 13 and the pairs start at 14. The lists are
// used only for the first session of a code; a further one keeps the live copy, which may be
// newer.
void RedisVarlik::oturumEkle(const Oturum& o, const Kisi& kisi) {
  std::vector<std::string> arg = {o.id,
                                  o.gizli,
                                  o.kod,
                                  o.ad,
                                  o.adres,
                                  std::to_string(o.k),
                                  std::to_string(o.son),
                                  std::to_string(ayar.sessizlik),
                                  std::to_string(kisi.arkadaslar.size())};
  arg.insert(arg.end(), kisi.arkadaslar.begin(), kisi.arkadaslar.end());
  arg.push_back(std::to_string(kisi.gelen.size()));
  for (const auto& g : kisi.gelen) {
    arg.push_back(g.kod);
    arg.push_back(g.ad);
  }
  betik("ekle", std::move(arg));
}

// nullopt means that the code has no session here, not that it is unknown. Friends come from an
// unordered set and are sorted for a stable result; requests keep their order of arrival.
std::optional<Kisi> RedisVarlik::kisi(const std::string& kod) {
  auto r = betik("kisi", {kod});
  if (r->type != REDIS_REPLY_ARRAY || r->elements != 3) return std::nullopt;
  Kisi k;
  k.ad = metin(r->element[0]);
  k.arkadaslar = metinler(r->element[1]);
  std::sort(k.arkadaslar.begin(), k.arkadaslar.end());
  k.gelen = ciftler(r->element[2]);
  return k;
}

// Friend sets exist just while a code is online, so an offline `kod` gives false whatever the
// accounts say.
bool RedisVarlik::arkadasMi(const std::string& kod, const std::string& diger) {
  return tamsayi(komut({"SISMEMBER", onek_ + "ark:" + kod, diger}).get()) == 1;
}

void RedisVarlik::arkadasIsle(const std::string& a, const std::string& b) { betik("arkadas", {a, b, "1"}); }

// The script counts the removals on both sides, 0 to 2, skipping a side that is offline. It also
// clears pending requests in both directions.
bool RedisVarlik::arkadasBitir(const std::string& a, const std::string& b) {
  return tamsayi(betik("arkadas", {a, b, "0"}).get()) > 0;
}

// A sender already waiting is left as it is and keeps its place in the order.
void RedisVarlik::gelenEkle(const std::string& kod, const KodAd& gonderen) {
  betik("gelen", {kod, gonderen.kod, gonderen.ad});
}

// Both commands share one round trip but are not atomic. The listed code goes first, so a reader
// in between does not meet a request without its name.
void RedisVarlik::gelenSil(const std::string& kod, const std::string& gonderen) {
  ekle({"ZREM", onek_ + "gelen:" + kod, gonderen});
  komut({"HDEL", onek_ + "gelenad:" + kod, gonderen});
}

// Each session of the code gets its own copy, trimmed to the newest `azamiBekleyen`. Nothing is
// stored for an offline code. The number of the queue must stay within 0 to 2, as the scripts read
// and delete just those.
void RedisVarlik::kodaGonder(const std::string& kod, Kuyruk k, const std::string& kayit) {
  betik("gonder", {kod, std::to_string(static_cast<int>(k)), kayit, std::to_string(ayar.azamiBekleyen)});
}

// With several sessions for one code, the script picks the latest joined among those that reported
// a state and are not silent. Its three texts are x, y, z; a nil reply has none and gives nullopt.
std::optional<Hal> RedisVarlik::gorunenHal(const std::string& kod, Ms simdi) {
  auto r = betik("gorunen", {kod, std::to_string(simdi - ayar.sessizlik)});
  const auto v = metinler(r.get());
  if (v.size() != 3) return std::nullopt;
  Hal h;
  for (int i = 0; i < 3; ++i) h.p[i] = std::strtod(v[static_cast<std::size_t>(i)].c_str(), nullptr);
  return h;
}

std::vector<KodAd> RedisVarlik::cevrimici() { return ciftler(komut({"HGETALL", onek_ + "kodlar"}).get()); }

// Without `yeni` the script ignores the zeros and `kayit`, and measures from the stored position,
// or from the origin if there is none. It empties the three queues while reading them, so a
// message is handed out once, and is gone if the reply gets lost. The seven parts below follow the
// order of the script's return.
DurumParcalari RedisVarlik::durum(const Oturum& o, const Hal* yeni, const std::string& kayit, Ms simdi) {
  std::vector<std::string> arg = {o.id,
                                  std::to_string(simdi),
                                  std::to_string(ayar.sessizlik),
                                  std::to_string(ayar.enYakin),
                                  std::to_string(ayar.azamiGelen),
                                  sayi(OLCEK),
                                  yeni ? "1" : "0",
                                  sayi(yeni ? yeni->p[0] : 0),
                                  sayi(yeni ? yeni->p[1] : 0),
                                  sayi(yeni ? yeni->p[2] : 0),
                                  kayit,
                                  std::to_string(SUPURME)};
  auto r = betik("durum", std::move(arg));
  DurumParcalari d;
  // A nil reply means that the session vanished before the script ran; the caller then gets empty
  // parts.
  if (r->type != REDIS_REPLY_ARRAY || r->elements != 7) return d;
  d.yakinlar = metinler(r->element[0]);
  d.n = static_cast<std::size_t>(tamsayi(r->element[1]));
  d.ark = ciftler(r->element[2]);
  std::sort(d.ark.begin(), d.ark.end(), [](const KodAd& a, const KodAd& b) { return a.kod < b.kod; });
  d.gelen = ciftler(r->element[3]);
  d.kabul = metinler(r->element[4]);
  d.msj = metinler(r->element[5]);
  d.silindi = metinler(r->element[6]);
  return d;
}

}  // namespace zirpa
