#include "platform/prefs/preferences.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <system_error>

namespace sd {
namespace fs = std::filesystem;

namespace {

// The CHECKs make SQLite keep the one-value-per-key and 32-bit invariants itself, so a
// passing quick_check at open vouches for every row the loader trusts. The text is compared
// verbatim against the stored schema: any other shape is not a store this code wrote. Changing
// it therefore needs a migration, or every existing store would be moved aside.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs("
    "key TEXT PRIMARY KEY CHECK(typeof(key) = 'text'), "
    "int_value INTEGER CHECK(typeof(int_value) IN ('integer', 'null') "
    "AND int_value BETWEEN -2147483648 AND 2147483647), "
    "text_value TEXT CHECK(typeof(text_value) IN ('text', 'null')), "
    "CHECK((int_value IS NULL) <> (text_value IS NULL)))";

// Only another process (a second copy of the game, a backup tool) can hold the lock. Waiting
// longer would freeze the game; a write that gives up is logged and the cache stays right.
constexpr int kBusyTimeoutMs = 250;

class OpenFailure : public std::runtime_error {
 public:
  OpenFailure(const std::string& what, bool isBusy) : std::runtime_error(what), busy(isBusy) {}
  // A locked store is healthy and in use elsewhere: it must not be moved aside.
  const bool busy;
};

void logLine(std::string message) {
  // Each report is one line even when SQLite's text or a key spans several.
  std::replace(message.begin(), message.end(), '\n', ' ');
  // One fwrite so concurrent loggers cannot split the line.
  message = "[prefs] " + message + "\n";
  std::fwrite(message.data(), 1, message.size(), stderr);
}

void check(sqlite3* db, int rc) {
  if (rc == SQLITE_OK) return;
  const int primary = rc & 0xff;
  throw OpenFailure(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc),
                    primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
}

// First column of the first row; "" when there is no row or it is NULL.
std::string queryText(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  check(db, sqlite3_prepare_v2(db, sql, -1, &raw, nullptr));
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
  const int rc = sqlite3_step(raw);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(raw, 0))) : std::string();
  }
  if (rc != SQLITE_DONE) check(db, rc);
  return {};
}

// A null data pointer would bind SQL NULL; an empty view must bind an empty text.
int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

// SQLite takes UTF-8 file names on every platform.
std::string utf8(const fs::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

bool taken(const fs::path& aside) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::path candidate = aside;
    candidate += suffix;
    if (fs::exists(fs::symlink_status(candidate))) return true;
  }
  return false;
}

// Moves the file and its -wal/-shm to an unused "<file>.corrupt-<stamp>[-N]" and returns that
// path. The -wal goes too because SQLite would replay a leftover log into the fresh store.
// Throws fs::filesystem_error when the file cannot be moved.
fs::path moveAside(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

  fs::path base = file;
  base += std::string(".corrupt-") + stamp;
  fs::path aside = base;
  for (int n = 1; taken(aside); ++n) {
    aside = base;
    aside += "-" + std::to_string(n);
  }
  fs::rename(file, aside);
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path from = file;
    from += suffix;
    if (!fs::exists(fs::symlink_status(from))) continue;
    fs::path to = aside;
    to += suffix;
    fs::rename(from, to);
  }
  return aside;
}

}  // namespace

void Preferences::CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void Preferences::FinalizeStmt::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

Preferences::Preferences(const std::string& target, bool onDisk) {
  sqlite3* rawDb = nullptr;
  const int rc = sqlite3_open_v2(target.c_str(), &rawDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(rawDb);  // SQLite returns a handle even on failure; it must still be closed
  check(rawDb, rc);
  sqlite3* db = db_.get();
  check(db, sqlite3_busy_timeout(db, kBusyTimeoutMs));
  // A store rejected below is closed again, and closing must not checkpoint its WAL into it.
  check(db, sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr));

  // Validated before anything writes, so a file that is not ours is moved aside unaltered.
  if (const std::string verdict = queryText(db, "PRAGMA quick_check"); verdict != "ok") {
    throw OpenFailure("quick_check: " + verdict, false);
  }
  const std::string schema = queryText(db, "SELECT group_concat(sql, ';') FROM sqlite_master");
  if (schema.empty()) {
    check(db, sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr));
  } else if (schema != kCreateTable) {
    throw OpenFailure("unexpected schema: " + schema, false);
  }

  if (onDisk) {
    // Without WAL every write still survives a crash of the game, only power loss is riskier,
    // so a file system that refuses WAL is reported but not treated as a broken store.
    const std::string mode = queryText(db, "PRAGMA journal_mode=WAL");
    if (mode != "wal") logLine("WAL refused for " + target + ", journal mode is " + mode);
    // Per connection, so set on every open. NORMAL in WAL mode loses nothing on a crash of the
    // process and skips the fsync per write.
    check(db, sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr));
  }

  const auto prepare = [db](const char* sql) {
    sqlite3_stmt* raw = nullptr;
    check(db, sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr));
    return Stmt(raw);
  };
  put_ = prepare("INSERT OR REPLACE INTO prefs(key, int_value, text_value) VALUES(?1, ?2, ?3)");
  remove_ = prepare("DELETE FROM prefs WHERE key = ?1");

  const Stmt load = prepare("SELECT key, int_value, text_value FROM prefs");
  int step;
  while ((step = sqlite3_step(load.get())) == SQLITE_ROW) {
    const auto column = [&load](int index) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(load.get(), index));
      return std::string(text, static_cast<size_t>(sqlite3_column_bytes(load.get(), index)));
    };
    Value value = sqlite3_column_type(load.get(), 1) == SQLITE_INTEGER
                      ? Value(static_cast<int32_t>(sqlite3_column_int(load.get(), 1)))
                      : Value(column(2));
    cache_.emplace(column(0), std::move(value));
  }
  if (step != SQLITE_DONE) check(db, step);
  check(db, sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr));
}

Preferences::~Preferences() = default;

std::unique_ptr<Preferences> Preferences::inMemory() {
  return std::unique_ptr<Preferences>(new Preferences(":memory:", false));
}

std::unique_ptr<Preferences> Preferences::open(const fs::path& file) {
  const std::string name = utf8(file);
  std::error_code ignored;  // a missing parent shows up below as a store that cannot be created
  fs::create_directories(file.parent_path(), ignored);

  std::string reason;
  try {
    return std::unique_ptr<Preferences>(new Preferences(name, true));
  } catch (const OpenFailure& failure) {
    if (failure.busy) {
      logLine(name + " is locked by another process (" + failure.what() + "); using an in-memory store");
      return inMemory();
    }
    reason = failure.what();
  }

  if (!fs::exists(fs::symlink_status(file, ignored))) {
    logLine("cannot create " + name + " (" + reason + "); using an in-memory store");
    return inMemory();
  }
  fs::path aside;
  try {
    aside = moveAside(file);
  } catch (const fs::filesystem_error& error) {
    logLine("cannot use " + name + " (" + reason + ") nor move it aside (" + error.what() +
            "); using an in-memory store");
    return inMemory();
  }
  logLine("unusable store " + name + " (" + reason + ") moved aside to " + utf8(aside) + "; starting fresh");

  try {
    return std::unique_ptr<Preferences>(new Preferences(name, true));
  } catch (const OpenFailure& failure) {
    logLine("cannot create " + name + " (" + failure.what() + "); using an in-memory store");
    return inMemory();
  }
}

int32_t Preferences::getInt(std::string_view key) const {
  const auto it = cache_.find(key);
  if (it == cache_.end()) return 0;
  const auto* value = std::get_if<int32_t>(&it->second);
  return value ? *value : 0;
}

const std::string& Preferences::getString(std::string_view key) const {
  static const std::string none;
  const auto it = cache_.find(key);
  if (it == cache_.end()) return none;
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : none;
}

bool Preferences::hasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

// The cache is updated before the write so it reflects the request even if SQLite refuses it.
// Writes bind the returned entry, not the caller's views: those may point into the value just
// replaced, as in setString(key, getString(key)).
const Preferences::Cache::value_type& Preferences::remember(std::string_view key, Value value) {
  if (const auto it = cache_.find(key); it != cache_.end()) {
    it->second = std::move(value);
    return *it;
  }
  return *cache_.emplace(std::string(key), std::move(value)).first;
}

// Binds are checked too: a failed bind leaves NULL, which would make a DELETE match nothing
// and still report success.
void Preferences::run(sqlite3_stmt* write, int bindResult, std::string_view key) {
  const int rc = bindResult == SQLITE_OK ? sqlite3_step(write) : bindResult;
  if (rc != SQLITE_DONE) {
    logLine("write of key \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(db_.get()));
  }
  sqlite3_reset(write);
}

void Preferences::setInt(std::string_view key, int32_t value) {
  const std::string& storedKey = remember(key, value).first;
  sqlite3_stmt* put = put_.get();
  int rc = bindText(put, 1, storedKey);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(put, 2, value);
  if (rc == SQLITE_OK) rc = sqlite3_bind_null(put, 3);
  run(put, rc, storedKey);
}

void Preferences::setString(std::string_view key, std::string_view value) {
  const auto& [storedKey, stored] = remember(key, std::string(value));
  sqlite3_stmt* put = put_.get();
  int rc = bindText(put, 1, storedKey);
  if (rc == SQLITE_OK) rc = sqlite3_bind_null(put, 2);
  if (rc == SQLITE_OK) rc = bindText(put, 3, std::get<std::string>(stored));
  run(put, rc, storedKey);
}

void Preferences::deleteKey(std::string_view key) {
  // The row goes first: key may point into the cached text that erasing frees.
  run(remove_.get(), bindText(remove_.get(), 1, key), key);
  if (const auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
}

std::vector<Preferences::Entry> Preferences::entries() const {
  std::vector<Entry> out;
  out.reserve(cache_.size());
  for (const auto& [key, value] : cache_) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      out.push_back({key, true, 0, *text});
    } else {
      out.push_back({key, false, std::get<int32_t>(value), {}});
    }
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return out;
}

}  // namespace sd
