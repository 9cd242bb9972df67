#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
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
// - Each write is its own autocommit statement in a WAL database: once a setter returns,
//   the value survives a crash of the process. A write SQLite rejects is logged to stderr
//   (the game goes on with the cached value; the file keeps its previous one).
//
// Not thread-safe: one thread owns an instance.
class Preferences {
 public:
  // Opens or creates the store file (and its parent folder). Never throws for a bad file:
  // a file that cannot be opened or is not a sound store is renamed aside, never deleted, to
  // "<file>.corrupt-<YYYYmmdd-HHMMSS>[-N]" together with its -wal/-shm, one stderr line names
  // both paths, and a fresh store is used. When no file can be used at all the store lives
  // in memory for this run (also logged).
  static std::unique_ptr<Preferences> open(const std::filesystem::path& file);
  // A store without a file, for tests of other subsystems.
  static std::unique_ptr<Preferences> inMemory();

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
  using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

  // Transparent so lookups by string_view need no temporary std::string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  using Value = std::variant<int32_t, std::string>;
  using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  // Throws OpenFailure (defined in the .cpp) when target is not a usable store.
  Preferences(const std::string& target, bool onDisk);

  const Cache::value_type& remember(std::string_view key, Value value);
  void run(sqlite3_stmt* write, int bindResult, std::string_view key);

  // Declared first so it is destroyed after the statements that belong to it.
  std::unique_ptr<sqlite3, CloseDb> db_;
  Stmt put_;
  Stmt remove_;
  Cache cache_;
};

}  // namespace sd
