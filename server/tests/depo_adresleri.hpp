// The throw-away Redis and PostgreSQL that the test command starts (tests/depolar.sh): where they
// listen, and a schema of one's own in the PostgreSQL so tests may run side by side.
#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>

namespace depo_adresleri {

// Redis's URL on the file's first line, PostgreSQL's on the second; nothing (and why, in `neden`)
// when the stores were not started.
inline std::optional<std::pair<std::string, std::string>> oku(const std::string& dosya, std::string& neden) {
  std::ifstream f(dosya);
  std::string redis, pg;
  if (!std::getline(f, redis) || !std::getline(f, pg)) {
    std::ifstream n(dosya + ".neden");
    std::getline(n, neden);
    if (neden.empty()) neden = "no store addresses in " + dosya;
    return std::nullopt;
  }
  return std::pair{redis, pg};
}

// A fresh schema `sema` of the PostgreSQL at `url`, as a URL that selects it.
inline std::string sema(const std::string& url, const std::string& sema) {
  PGconn* c = PQconnectdb(url.c_str());
  EXPECT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
  PGresult* r = PQexec(c, ("SET client_min_messages = warning; DROP SCHEMA IF EXISTS " + sema +
                           " CASCADE; CREATE SCHEMA " + sema)
                              .c_str());
  EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
  PQclear(r);
  PQfinish(c);
  return url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + sema;
}

}  // namespace depo_adresleri
