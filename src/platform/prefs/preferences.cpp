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
// passing integrity_check at open vouches for every row the loader trusts. The text is compared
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
// longer would freeze the game; a write that gives up is held and written back later.
constexpr int kBusyTimeoutMs = 250;
constexpr auto kRetryInterval = std::chrono::seconds(2);

class OpenFailure : public std::runtime_error {
 public:
  OpenFailure(const std::string& what, bool isDamage) : std::runtime_error(what), damage(isDamage) {}
  // The file is not a sound store: the only reason ever to move it aside. Everything else (a
  // full disk, an I/O or permission error, a lock) leaves the file as it is.
  const bool damage;
};

bool isDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Failures that come from what is written, not from the file's state: retrying cannot help.
bool isRefusal(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CONSTRAINT || primary == SQLITE_TOOBIG || primary == SQLITE_MISMATCH ||
         primary == SQLITE_RANGE;
}

void logLine(std::string message) {
  // Each report is one line even when SQLite's text or a key spans several.
  std::replace(message.begin(), message.end(), '\n', ' ');
  // One fwrite so concurrent loggers cannot split the line.
  message = "[prefs] " + message + "\n";
  std::fwrite(message.data(), 1, message.size(), stderr);
}

void check(sqlite3* db, int rc) {
  if (rc == SQLITE_OK) return;
  throw OpenFailure(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), isDamage(rc));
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

// A file: URI for SQLite; the characters that URIs give a meaning are escaped.
std::string snapshotUri(const std::string& target) {
  std::string uri = "file:";
  for (const char c : target) {
    if (c == '%' || c == '?' || c == '#') {
      static const char hex[] = "0123456789ABCDEF";
      uri += '%';
      uri += hex[static_cast<unsigned char>(c) >> 4];
      uri += hex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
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

Preferences::Connection Preferences::connect(const std::string& target, Access access, bool onDisk,
                                             Cache& rows) {
  Connection c;
  sqlite3* rawDb = nullptr;
  const int flags = access == Access::ReadWrite  ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                    : access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                                                 : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  const std::string name = access == Access::Snapshot ? snapshotUri(target) : target;
  const int rc = sqlite3_open_v2(name.c_str(), &rawDb, flags, nullptr);
  c.db.reset(rawDb);  // SQLite returns a handle even on failure; it must still be closed
  check(rawDb, rc);
  sqlite3* db = c.db.get();
  check(db, sqlite3_busy_timeout(db, kBusyTimeoutMs));
  // A store rejected below is closed again, and closing must not checkpoint its WAL into it.
  check(db, sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr));

  // Validated before anything writes, so a file that is not ours is moved aside unaltered. Not
  // quick_check: it skips comparing the key index with the rows, and writes through an index
  // that disagrees with them go astray (a deleted key reads back, a key is stored twice). A
  // store of a few hundred keys is checked whole in well under a millisecond.
  if (const std::string verdict = queryText(db, "PRAGMA integrity_check"); verdict != "ok") {
    throw OpenFailure("integrity_check: " + verdict, true);
  }
  // Known only once the first page is read: a file or folder without write permission, or a
  // header that asks for a newer writer.
  c.readOnly = access != Access::ReadWrite || sqlite3_db_readonly(db, "main") == 1;
  const std::string schema = queryText(db, "SELECT group_concat(sql, ';') FROM sqlite_master");
  if (schema.empty()) {
    if (c.readOnly) return c;  // nothing saved yet, and nothing can be created
    check(db, sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr));
  } else if (schema != kCreateTable) {
    throw OpenFailure("unexpected schema: " + schema, true);
  }

  if (onDisk && !c.readOnly) {
    // Without WAL every write still survives a crash of the game, only power loss is riskier,
    // so a file system that refuses WAL is reported but not treated as a broken store.
    const std::string mode = queryText(db, "PRAGMA journal_mode=WAL");
    if (mode != "wal") logLine("WAL refused for " + target + ", journal mode is " + mode);
    // Per connection, so set on every open. NORMAL in WAL mode loses nothing on a crash of the
    // process and skips the fsync per write.
    check(db, sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr));
  }

  sqlite3_stmt* raw = nullptr;
  check(db, sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM prefs", -1, &raw, nullptr));
  const Stmt load(raw);
  int step;
  while ((step = sqlite3_step(load.get())) == SQLITE_ROW) {
    const auto column = [&load](int index) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(load.get(), index));
      return std::string(text, static_cast<size_t>(sqlite3_column_bytes(load.get(), index)));
    };
    Value value = sqlite3_column_type(load.get(), 1) == SQLITE_INTEGER
                      ? Value(static_cast<int32_t>(sqlite3_column_int(load.get(), 1)))
                      : Value(column(2));
    rows.insert_or_assign(column(0), std::move(value));
  }
  if (step != SQLITE_DONE) check(db, step);
  check(db, sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr));
  return c;
}

void Preferences::useConnection(Db db) {
  put_.reset();
  remove_.reset();
  db_ = std::move(db);
  const auto prepare = [this](const char* sql) {
    sqlite3_stmt* raw = nullptr;
    check(db_.get(), sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr));
    return Stmt(raw);
  };
  put_ = prepare("INSERT OR REPLACE INTO prefs(key, int_value, text_value) VALUES(?1, ?2, ?3)");
  remove_ = prepare("DELETE FROM prefs WHERE key = ?1");
}

Preferences::~Preferences() {
  if (held_.empty() || writeBack()) return;
  logLine(std::to_string(held_.size()) + " changed values could not be written to " + file_ +
          " and are lost");
}

std::unique_ptr<Preferences> Preferences::inMemory() {
  std::unique_ptr<Preferences> prefs(new Preferences(""));
  prefs->useConnection(connect(":memory:", Access::ReadWrite, false, prefs->cache_).db);
  return prefs;
}

std::unique_ptr<Preferences> Preferences::open(const fs::path& file) {
  const std::string name = utf8(file);
  std::error_code ignored;  // a missing parent shows up below as a store that cannot be created
  fs::create_directories(file.parent_path(), ignored);
  std::unique_ptr<Preferences> prefs(new Preferences(name));

  std::string reason;
  bool damaged = false;
  try {
    Connection c = connect(name, Access::ReadWrite, true, prefs->cache_);
    if (!c.readOnly) {
      prefs->useConnection(std::move(c.db));
      return prefs;
    }
    reason = "the file is read-only";
  } catch (const OpenFailure& failure) {
    reason = failure.what();
    // A folder in place of the file is no store either; SQLite only says it cannot open it.
    damaged = failure.damage || fs::is_directory(fs::symlink_status(file, ignored));
    prefs->cache_.clear();  // rows read before a late failure are not trusted
  }

  if (!damaged) {
    if (!fs::exists(fs::symlink_status(file, ignored))) {
      prefs->startHolding("cannot create " + name + " (" + reason + ")");
      return prefs;
    }
    // The values as far as they can be read, without writing to the file or needing to.
    if (prefs->cache_.empty()) {
      for (const Access access : {Access::ReadOnly, Access::Snapshot}) {
        try {
          connect(name, access, true, prefs->cache_);
          break;
        } catch (const OpenFailure&) {
          prefs->cache_.clear();
        }
      }
    }
    prefs->startHolding("cannot write " + name + " (" + reason + "); it is left as it is, with " +
                        std::to_string(prefs->cache_.size()) + " saved values read");
    return prefs;
  }

  fs::path aside;
  try {
    aside = moveAside(file);
  } catch (const fs::filesystem_error& error) {
    prefs->startHolding("cannot use " + name + " (" + reason + ") nor move it aside (" + error.what() + ")");
    return prefs;
  }
  logLine("unusable store " + name + " (" + reason + ") moved aside to " + utf8(aside) + "; starting fresh");

  try {
    prefs->useConnection(connect(name, Access::ReadWrite, true, prefs->cache_).db);
  } catch (const OpenFailure& failure) {
    prefs->cache_.clear();
    prefs->startHolding("cannot create " + name + " (" + failure.what() + ")");
  }
  return prefs;
}

void Preferences::startHolding(const std::string& why) {
  holding_ = true;
  lastTry_ = std::chrono::steady_clock::now();
  logLine(why + "; changes are held in memory and written when the file takes them again");
}

bool Preferences::writeBack() {
  if (!holding_) return true;
  lastTry_ = std::chrono::steady_clock::now();
  if (!db_) {
    std::error_code ignored;
    fs::create_directories(fs::path(file_).parent_path(), ignored);
    try {
      Cache fileRows;  // the cache stays as the run has it; only held keys are written
      Connection c = connect(file_, Access::ReadWrite, true, fileRows);
      if (c.readOnly) return false;
      useConnection(std::move(c.db));
    } catch (const OpenFailure&) {
      return false;  // still unusable (also when damaged meanwhile: never moved during a run)
    }
  }
  // All held keys in one transaction: the file takes every one of them or none.
  if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  for (const std::string& key : held_) {
    const int rc = writeRow(key);
    if (rc == SQLITE_DONE) continue;
    if (isRefusal(rc)) {
      logLine("write of key \"" + key + "\" failed: " + sqlite3_errmsg(db_.get()));
      continue;
    }
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  if (sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  logLine(file_ + " takes writes again; " + std::to_string(held_.size()) + " held values written");
  held_.clear();
  holding_ = false;
  return true;
}

void Preferences::retryHeld() {
  if (held_.empty() || std::chrono::steady_clock::now() - lastTry_ < kRetryInterval) return;
  writeBack();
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
// and still report success. Binds take the cached entry, not the caller's views: those may
// point into the value just replaced, as in setString(key, getString(key)).
int Preferences::writeRow(std::string_view key) {
  const auto it = cache_.find(key);
  sqlite3_stmt* write = it == cache_.end() ? remove_.get() : put_.get();
  int rc = bindText(write, 1, it == cache_.end() ? key : std::string_view(it->first));
  if (it != cache_.end()) {
    if (const auto* text = std::get_if<std::string>(&it->second)) {
      if (rc == SQLITE_OK) rc = sqlite3_bind_null(write, 2);
      if (rc == SQLITE_OK) rc = bindText(write, 3, *text);
    } else {
      if (rc == SQLITE_OK) rc = sqlite3_bind_int(write, 2, std::get<int32_t>(it->second));
      if (rc == SQLITE_OK) rc = sqlite3_bind_null(write, 3);
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(write);
  sqlite3_reset(write);
  sqlite3_clear_bindings(write);
  return rc;
}

void Preferences::save(std::string_view key) {
  if (!holding_) {
    const int rc = writeRow(key);
    if (rc == SQLITE_DONE) return;
    const std::string why = sqlite3_errmsg(db_.get());
    if (isRefusal(rc)) {
      logLine("write of key \"" + std::string(key) + "\" failed: " + why);
      return;
    }
    startHolding("write of key \"" + std::string(key) + "\" to " + file_ + " failed (" + why + ")");
  }
  if (const auto it = held_.find(key); it == held_.end()) held_.emplace(key);
  retryHeld();
}

void Preferences::setInt(std::string_view key, int32_t value) { save(remember(key, value).first); }

void Preferences::setString(std::string_view key, std::string_view value) {
  save(remember(key, std::string(value)).first);
}

void Preferences::deleteKey(std::string_view key) {
  // key may point into the cached text that erasing frees.
  const std::string owned(key);
  if (const auto it = cache_.find(owned); it != cache_.end()) cache_.erase(it);
  save(owned);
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
