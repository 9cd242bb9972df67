#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sd {

// The saved game state: 32-bit signed integers and texts under case-sensitive keys.
//
// Invariants:
// - The cache holds exactly what callers last asked for, so reads never touch SQLite.
// - Each write is its own autocommit statement in a WAL database: once a setter returns while
//   saving() holds, the value survives a crash of the process.
// - The file is moved aside only when it is damaged (not a sound store). A file that cannot be
//   written for any other reason (read-only, a full disk, an I/O error, locked by another
//   program, a folder that cannot be entered) is never touched: its values are used if they can
//   be read, writes are held in memory, and they are written back as soon as the file takes
//   them again in the same run. Nothing held is ever reported as saved.
// - A write SQLite rejects for its content (a trigger, a constraint) is logged and not retried;
//   the file keeps its previous value.
//
// Not thread-safe: one thread owns an instance.
class Preferences {
 public:
  // Opens or creates the store file (and its parent folder). Never throws for a bad file.
  // A damaged file is renamed aside, never deleted, to "<file>.corrupt-<YYYYmmdd-HHMMSS>[-N]"
  // together with its -wal/-shm, one stderr line names both paths, and a fresh store is used.
  // A file that cannot be written, or cannot be created, is held (see above) after one line.
  static std::unique_ptr<Preferences> open(const std::filesystem::path& file);
  // A store without a file, for tests of other subsystems.
  static std::unique_ptr<Preferences> inMemory();

  // Tries a last write-back of held values; one line says how many are lost if it fails.
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // Absent keys and keys holding the other type read as 0 and "". Reads do not allocate.
  int32_t getInt(std::string_view key) const;
  // The reference stays valid until the key is next written or deleted.
  const std::string& getString(std::string_view key) const;

  // A key holds one value of one type: setting replaces whatever the key held.
  void setInt(std::string_view key, int32_t value);
  void setString(std::string_view key, std::string_view value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);

  // False while the file cannot be written: writes are then held in memory.
  bool saving() const { return !holding_; }
  // Keys written (or deleted) since the file stopped taking writes.
  size_t heldWrites() const { return held_.size(); }
  // Writes the held keys now if the file takes them (one line says so); true when nothing is
  // held any more.
  bool writeBack();
  // writeBack() at most every two seconds of wall time, and only when something is held; the
  // world calls it every frame, so held values reach the file soon after it can take them.
  void retryHeld();

  // intValue is 0 for texts, textValue is empty for ints.
  struct Entry {
    std::string key;
    bool isText;
    int32_t intValue;
    std::string textValue;
  };
  // Sorted by key (bytewise), for state dumps.
  std::vector<Entry> entries() const;

 private:
  struct CloseDb {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStmt {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Db = std::unique_ptr<sqlite3, CloseDb>;
  using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

  // Transparent so lookups by string_view need no temporary std::string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  using Value = std::variant<int32_t, std::string>;
  using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  // How connect() opens a file: for writing (created when missing), for reading, or as a
  // snapshot that takes no locks and needs no shared-memory file (read when nothing else works).
  enum class Access { ReadWrite, ReadOnly, Snapshot };
  struct Connection {
    Db db;
    bool readOnly = false;  // SQLite opened it but will refuse every write
  };
  // Opens, validates and reads `target` into `rows`. Throws OpenFailure (defined in the .cpp).
  static Connection connect(const std::string& target, Access access, bool onDisk, Cache& rows);

  explicit Preferences(std::string file) : file_(std::move(file)) {}
  // Takes a writable connection and prepares the write statements on it.
  void useConnection(Db db);
  // Holds the file: logs `why` once and keeps writes in memory from now on.
  void startHolding(const std::string& why);
  const Cache::value_type& remember(std::string_view key, Value value);
  // Puts the key's cached value (or its absence) into the file; an SQLite result code.
  int writeRow(std::string_view key);
  // A write of the cached state of `key`: to the file while saving, else held.
  void save(std::string_view key);

  std::string file_;  // empty for a store without a file
  // Declared first so it is destroyed after the statements that belong to it.
  Db db_;
  Stmt put_;
  Stmt remove_;
  Cache cache_;
  bool holding_ = false;
  // Written while holding; ordered so a write-back runs in a fixed order.
  std::set<std::string, std::less<>> held_;
  std::chrono::steady_clock::time_point lastTry_{};
};

}  // namespace sd
