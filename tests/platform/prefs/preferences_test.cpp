/*
 * Tests Preferences through its public interface, on stores in memory and in files. StoreDir gives
 * each test its own temporary folder, and the suites built on it cover ordinary reads and writes,
 * a process killed while writing, damaged files, files that cannot be written and writes that
 * SQLite refuses. Most file tests follow one path: prepare or damage the file, open it with stderr
 * captured, check the log and the values, then close and reopen to see what reached the disk.
 * Closing before reopening matters throughout, because a second reader should find only what the
 * first one stored.
 */
#include "platform/prefs/preferences.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "faulty_vfs.hpp"

namespace sd {
namespace {
namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

using Row = std::tuple<std::string, bool, int32_t, std::string>;  // an Entry, printable by gtest
using Value = std::variant<int32_t, std::string>;

// Copies the entries out, so the result outlives the store. The order of entries() is kept, which
// means that comparing two row lists checks the sorting as well.
std::vector<Row> rows(const Preferences& prefs) {
  std::vector<Row> out;
  for (const auto& e : prefs.entries()) out.emplace_back(e.key, e.isText, e.intValue, e.textValue);
  return out;
}

// Builds the row a written value should produce, with the unused half at its default: 7 under
// "key" gives {"key", false, 7, ""}, and "seven" gives {"key", true, 0, "seven"}.
Row rowOf(const std::string& key, const Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return {key, true, 0, *text};
  return {key, false, std::get<int32_t>(value), ""};
}

void set(Preferences& prefs, std::string_view key, const Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    prefs.setString(key, *text);
  } else {
    prefs.setInt(key, std::get<int32_t>(value));
  }
}

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened also yields an empty string, so a test that relies on real
  // content has to check for it.
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& path, std::string_view bytes) {
  // The stream is a temporary, so the file is flushed and closed by the end of this statement.
  // Existing content is replaced, not appended to.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The seed is fixed, so a failure repeats with the same bytes; different seeds give contents that
// can be told apart.
std::string garbage(size_t size, unsigned seed = 42) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// Runs SQL through a connection of its own, as another program editing the file would.
void runSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // ASSERT_EQ returns from the function it stands in, so this one must return void, and a failed
  // open ends only the helper and not the calling test.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Counts newlines, which the tests use as the number of logged messages; an unfinished last line
// is not counted.
long lineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

class StoreDir : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the string must be writable and
    // afterwards holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path file() const { return dir_ / "prefs.db"; }

  // Everything open() moved aside, without the -wal/-shm companions.
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(dir_)) {
      const std::string name = item.path().filename().string();
      // Without this filter one moved store with its -wal and -shm would count as three copies,
      // and the tests that expect exactly one would fail.
      const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
      if (name.starts_with("prefs.db.corrupt-") && !companion) found.push_back(item.path());
    }
    return found;
  }

  // A fresh store at file(): empty, and it keeps what is written to it.
  void expectFreshWorkingStore(std::unique_ptr<Preferences> prefs) {
    // The store is taken by value so that this helper owns it and can close it before opening the
    // file again.
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->entries().empty());
    prefs->setString("after", "recovery");
    prefs.reset();
    // The second open must be silent: a store that was just replaced must not look damaged again.
    CaptureStderr();
    prefs = Preferences::open(file());
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(rows(*prefs), (std::vector<Row>{{"after", true, 0, "recovery"}}));
  }

  fs::path dir_;
};

// ---- Behaviour, for every way of reaching a store ----

// Reopened: every check runs on a new Preferences over the written file, so it also proves
// that the value reached the disk.
enum class Backend { InMemory, File, Reopened };

class PreferencesBehaviour : public StoreDir, public testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    StoreDir::SetUp();
    prefs_ = GetParam() == Backend::InMemory ? Preferences::inMemory() : Preferences::open(file());
  }
  void TearDown() override {
    // Closes the store before its folder is deleted.
    prefs_.reset();
    StoreDir::TearDown();
  }
  // The store as the next reader sees it.
  Preferences& later() {
    // For Reopened, each call destroys the current store, so references from earlier calls to
    // later() or prefs() must not be used afterwards.
    if (GetParam() == Backend::Reopened) {
      // Assigning directly would run open() while the old store still had the file open, so the
      // old one is closed first.
      prefs_.reset();
      prefs_ = Preferences::open(file());
    }
    return *prefs_;
  }
  Preferences& prefs() { return *prefs_; }

  std::unique_ptr<Preferences> prefs_;
};

// Google Test finds this by its name and argument types. The text also becomes part of the test
// names below, so it may hold only letters, digits and underscores.
void PrintTo(Backend backend, std::ostream* out) {
  *out << (backend == Backend::InMemory ? "InMemory" : backend == Backend::File ? "File" : "Reopened");
}

INSTANTIATE_TEST_SUITE_P(, PreferencesBehaviour,
                         testing::Values(Backend::InMemory, Backend::File, Backend::Reopened),
                         [](const auto& test) { return testing::PrintToString(test.param); });

TEST_P(PreferencesBehaviour, AbsentKeysReadAsZeroAndEmpty) {
  prefs().setInt("Volume", 7);
  prefs().setString("name", "Ann");
  const Preferences& p = later();
  // These are near misses of the two stored keys. "name" with a trailing NUL is five characters
  // long and would match "name" if a lookup stopped at the NUL; "Volum" and "Volume " catch prefix
  // matching and trimming.
  for (const std::string& key : std::vector<std::string>{"", "missing", "volume", "VOLUME", "Volume ",
                                                         "Volum", "name\0"s, std::string(200, 'k')}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(p.hasKey(key));
    EXPECT_EQ(p.getInt(key), 0);
    EXPECT_EQ(p.getString(key), "");
  }
}

TEST_P(PreferencesBehaviour, KeysDifferingOnlyInCaseAreSeparate) {
  prefs().setInt("Volume", 1);
  prefs().setInt("volume", 2);
  prefs().setString("VOLUME", "loud");
  // Matches none of the three keys exactly, so nothing may go; a delete that ignored case would
  // remove them all.
  prefs().deleteKey("vOLUME");
  EXPECT_EQ(
      rows(later()),
      (std::vector<Row>{{"VOLUME", true, 0, "loud"}, {"Volume", false, 1, ""}, {"volume", false, 2, ""}}));
}

TEST_P(PreferencesBehaviour, WritingReplacesValueAndType) {
  // The pairs change the type both ways, replace within a type, and end with empty text against
  // zero, where only the type flag tells the two apart.
  const struct {
    Value first, second;
  } cases[] = {
      {7, "seven"s}, {"seven"s, 7}, {7, -8}, {"a"s, ""s}, {""s, 0},
  };
  for (const auto& c : cases) {
    set(prefs(), "key", c.first);
    set(prefs(), "key", c.second);
    const Row expected = rowOf("key", c.second);
    const Preferences& p = later();
    // A single row shows that the second write replaced the first and did not add a second entry
    // beside it.
    EXPECT_EQ(rows(p), std::vector<Row>{expected});
    // The half that is not in use must be reset too: after 7 and then "seven", getInt has to give
    // 0 and not the old 7.
    EXPECT_EQ(p.getInt("key"), std::get<2>(expected));
    EXPECT_EQ(p.getString("key"), std::get<3>(expected));
  }
}

TEST_P(PreferencesBehaviour, ValuesAtTheEdgesRoundTrip) {
  const std::vector<std::pair<std::string, Value>> writes = {
      {"min", INT32_MIN},
      {"max", INT32_MAX},
      {"zero", 0},
      {"", -1},  // the empty key is a key like any other
      {"empty text", ""s},
      {"utf-8", "Café ☕ 星"s},
      {"nul inside", "a\0b"s},
      {"k\0ey"s, "key with a NUL"s},
      {"not utf-8", "\xff\xfe"s},
      {"long", std::string(1 << 20, 'x')},
  };
  for (const auto& [key, value] : writes) set(prefs(), key, value);

  std::vector<Row> expected;
  for (const auto& [key, value] : writes) expected.push_back(rowOf(key, value));
  // Rows compare by key first and the keys are all different, so this is a plain sort by key.
  // std::string compares bytes as unsigned, the same order that entries() has to deliver.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rows(later()), expected);
}

// A default string_view has a null data pointer, which SQLite would store as NULL.
TEST_P(PreferencesBehaviour, EmptyViewsAreEmptyTextsNotMissingValues) {
  prefs().setString(std::string_view{}, std::string_view{});
  EXPECT_EQ(rows(later()), (std::vector<Row>{{"", true, 0, ""}}));
  // Each later() call reopens the file in the Reopened case, so the deletion is also checked on
  // disk.
  later().deleteKey(std::string_view{});
  EXPECT_TRUE(later().entries().empty());
}

// getString returns a reference into the store, which the write itself replaces.
TEST_P(PreferencesBehaviour, ValuesReadFromTheStoreCanBeWrittenBack) {
  // One hundred characters do not fit in a string's internal buffer, so the text sits on the heap,
  // where a reference used after its entry was replaced would point to freed memory.
  const std::string text(100, 't');
  prefs().setString("name", text);
  prefs().setString("name", prefs().getString("name"));
  prefs().setString(text, "keyed by a cached text");
  // Makes the value equal to its own key, so that the next line can pass the cached value as both
  // the key and the new value.
  prefs().setString(text, text);
  prefs().setString(prefs().getString(text), prefs().getString(text));
  prefs().setString("gone", "gone");
  // The key handed to deleteKey is a view into the very entry being deleted.
  prefs().deleteKey(prefs().getString("gone"));
  EXPECT_EQ(rows(later()), (std::vector<Row>{{"name", true, 0, text}, {text, true, 0, text}}));
}

// Each round rewrites the key deleted in the round before, so deleted keys must be writable again.
TEST_P(PreferencesBehaviour, DeleteRemovesOnlyThatKey) {
  // "Int", "int" and "int2" sit next to each other to catch a delete that ignores case or matches
  // a prefix. The list is already in byte order, so the expected rows need no sorting.
  const std::vector<std::pair<std::string, Value>> keys = {
      {"", 1}, {"Int", 9}, {"int", 3}, {"int2", 9}, {"text", "t"s},
  };
  for (const std::string victim : {"int", "text", ""}) {
    SCOPED_TRACE(victim);
    std::vector<Row> expected;
    for (const auto& [key, value] : keys) {
      set(prefs(), key, value);
      if (key != victim) expected.push_back(rowOf(key, value));
    }
    prefs().deleteKey(victim);
    // Deleting an absent key must change nothing.
    prefs().deleteKey("never written");

    const Preferences& p = later();
    EXPECT_EQ(rows(p), expected);
    EXPECT_FALSE(p.hasKey(victim));
    EXPECT_EQ(p.getInt(victim), 0);
    EXPECT_EQ(p.getString(victim), "");
  }
}

TEST_P(PreferencesBehaviour, EntriesAreSortedBytewise) {
  for (const std::string& key : std::vector<std::string>{"b", "a\0"s, "ab", "B", "a", "\xc3\xa9"})
    prefs().setInt(key, 0);
  std::vector<std::string> keys;
  for (const auto& entry : later().entries()) keys.push_back(entry.key);
  // "a" comes before "a" plus NUL because a prefix sorts first, and that comes before "ab" because
  // 0 is less than 'b'. The last key starts with byte 0xC3, which would move to the front if bytes
  // were compared as signed.
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "a\0"s, "ab", "b", "\xc3\xa9"s}));
}

// ---- Durability ----

bool readIndex(int fd, int32_t& index) {
  char* at = reinterpret_cast<char*>(&index);
  size_t got = 0;
  while (got < sizeof index) {
    const ssize_t n = read(fd, at + got, sizeof index - got);
    // Zero means that every write end is closed and the pipe is drained, negative means an error;
    // a partly read index is dropped in both cases.
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

class PreferencesDurability : public StoreDir {};

// A child process writes values and reports each index through a pipe once its writes have
// returned. The parent kills it after 300 reports, then expects every reported value in the
// reopened file.
TEST_F(PreferencesDurability, KillDuringWritesLosesNoWriteThatReturned) {
  constexpr size_t kReportsBeforeKill = 300;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    // Opened after the fork, since an SQLite connection must not be carried from one process into
    // another.
    auto prefs = Preferences::open(file());
    // Far more writes than the parent waits for, so the kill always lands mid-way.
    for (int32_t i = 0; i < 1'000'000; ++i) {
      prefs->setInt("step." + std::to_string(i), i);
      prefs->setString("last", std::to_string(i));
      // Sent only after both writes have returned, so a reported index is a promise that its
      // values are stored.
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
    // _exit skips the destructors and the test framework's own shutdown, which belong to the
    // parent process.
    _exit(0);
  }
  // With its own write end still open, the parent would never see the end of the pipe and the
  // drain loop after the kill would wait forever.
  close(pipeFds[1]);
  std::vector<int32_t> reported;
  int32_t index = 0;
  while (reported.size() < kReportsBeforeKill && readIndex(pipeFds[0], index)) reported.push_back(index);
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, so its file locks are released before the store is
  // opened again.
  waitpid(child, &status, 0);
  while (readIndex(pipeFds[0], index)) reported.push_back(index);  // sent before the kill landed
  close(pipeFds[0]);
  // A child that finished or failed by itself would prove nothing about being killed mid-way.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;
  ASSERT_GE(reported.size(), kReportsBeforeKill);

  CaptureStderr();
  auto prefs = Preferences::open(file());
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_TRUE(asideFiles().empty());
  for (const int32_t i : reported)
    ASSERT_EQ(prefs->getInt("step." + std::to_string(i)), i) << "lost write " << i;
  // The file may be ahead of the reports: the child can die after storing "last" as 311 but before
  // reporting 311, hence "at least" and not "equal".
  EXPECT_GE(std::stoi(prefs->getString("last")), reported.back());
}

// ---- Recovery from bad files ----

struct BadStore {
  // Names the case in the test output and must be unique and usable as part of a test name where
  // it feeds a suite.
  const char* name;
  std::function<void(const fs::path&)> make;
};
void PrintTo(const BadStore& store, std::ostream* out) { *out << store.name; }

void writeThenTamper(const fs::path& file, const char* sql) {
  // The store is a temporary that closes at the end of this statement, so the SQL that follows
  // runs on a file nobody else has open.
  Preferences::open(file)->setInt("coins", 10);
  runSql(file, sql);
}

const BadStore kCorruptStores[] = {
    {"RandomBytes", [](const fs::path& f) { writeBytes(f, garbage(8192)); }},
    {"PlainText", [](const fs::path& f) { writeBytes(f, "volume=7\nname=Ann\n"); }},
    {"OtherDatabase", [](const fs::path& f) { runSql(f, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
    {"PrefsTableOfAnotherShape",
     [](const fs::path& f) { runSql(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)"); }},
    {"ExtraObjects",
     [](const fs::path& f) { writeThenTamper(f, "CREATE INDEX by_int ON prefs(int_value)"); }},
    {"RowWithBothValues",
     [](const fs::path& f) {
       writeThenTamper(f, "PRAGMA ignore_check_constraints=1; UPDATE prefs SET text_value = 'ten'");
     }},
    {"IntBeyond32Bits",
     [](const fs::path& f) {
       // 4294967296 is 2 to the power of 32. Its low 32 bits are all zero, so a reader that merely
       // cut the number down would report 0 coins without noticing.
       writeThenTamper(f, "PRAGMA ignore_check_constraints=1; UPDATE prefs SET int_value = 4294967296");
     }},
    {"IndexThatDisagreesWithItsRows",
     [](const fs::path& f) {
       // One byte of a key changed in the table's page while the key index still holds the key
       // as written: the rows alone look sound, but a delete by key misses its row and the
       // store reads back a key it was told to forget.
       writeThenTamper(f, "PRAGMA journal_mode=DELETE");  // every page in the main file
       std::string bytes = readBytes(f);
       // The search starts at offset 4096, where page 2 begins, and the hit must lie below 8192,
       // where page 3 begins.
       const size_t row = bytes.find("coins", 4096);  // page 2 is the table, page 3 its key index
       ASSERT_LT(row, 2 * 4096u);
       ASSERT_NE(bytes.find("coins", 2 * 4096), std::string::npos);
       // Turns "coins" into "coinz". The length stays the same, so the record can still be parsed
       // and only the comparison with the index gives it away.
       bytes[row + 4] = 'z';
       writeBytes(f, bytes);
     }},
    {"DamagedPage",
     [](const fs::path& f) {
       {
         // The enclosing block closes the store before the bytes are read, so its pages are in the
         // main file and not still in the -wal.
         auto prefs = Preferences::open(f);
         // 400 values of 100 bytes are 40,000 bytes of text, nearly ten pages of 4096, so the file
         // is sure to have a page to damage.
         for (int i = 0; i < 400; ++i) prefs->setString("key." + std::to_string(i), std::string(100, 'v'));
       }
       std::string bytes = readBytes(f);
       ASSERT_GT(bytes.size(), 4 * 4096u);
       // Overwrites bytes 8192 to 12287, which is page 3, without changing the file's length.
       bytes.replace(2 * 4096, 4096, garbage(4096));  // keep the header page, wreck a b-tree page
       writeBytes(f, bytes);
     }},
};

class PreferencesCorruptFile : public StoreDir, public testing::WithParamInterface<BadStore> {};
INSTANTIATE_TEST_SUITE_P(, PreferencesCorruptFile, testing::ValuesIn(kCorruptStores),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(PreferencesCorruptFile, IsMovedAsideUntouchedAndReplacedByAFreshStore) {
  GetParam().make(file());
  // Taken before open() can touch the file, to prove later that the moved copy is the same byte
  // for byte.
  const std::string original = readBytes(file());
  ASSERT_FALSE(original.empty());

  CaptureStderr();
  auto prefs = Preferences::open(file());
  const std::string log = GetCapturedStderr();

  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  // Eight digits, a dash and six digits, with nothing after them: no earlier copy is in the way,
  // so no number is added.
  EXPECT_TRUE(std::regex_match(aside[0].filename().string(), std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})")))
      << aside[0];
  // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
  EXPECT_TRUE(readBytes(aside[0]) == original);
  // One message for the whole recovery, and it must name both the original path and the place the
  // file went to.
  EXPECT_EQ(lineCount(log), 1) << log;
  EXPECT_NE(log.find(file().string()), std::string::npos) << log;
  EXPECT_NE(log.find(aside[0].string()), std::string::npos) << log;
  expectFreshWorkingStore(std::move(prefs));
}

class PreferencesRecovery : public StoreDir {};

TEST_F(PreferencesRecovery, CorruptStoreTakesItsWalAndShmAlong) {
  // Each file gets its own seed, so a mix-up between the store and its companions would show.
  const std::string main = garbage(4096, 1), wal = garbage(8192, 2);
  writeBytes(file(), main);
  writeBytes(dir_ / "prefs.db-wal", wal);
  writeBytes(dir_ / "prefs.db-shm", garbage(32768, 3));

  auto prefs = Preferences::open(file());
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(readBytes(aside[0]) == main);
  // The companions take the moved file's new name plus their suffix, so SQLite can still find them
  // beside it.
  EXPECT_TRUE(readBytes(aside[0].string() + "-wal") == wal);
  // SQLite rebuilds a -shm it finds invalid, so only its move is certain.
  EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
  expectFreshWorkingStore(std::move(prefs));
}

TEST_F(PreferencesRecovery, EarlierCorruptCopiesAreNeverOverwritten) {
  // Occupy every name open() could pick in the next few seconds.
  std::vector<std::pair<fs::path, std::string>> earlier;
  // The names are exact to the second, so blocking now - 1 to now + 3 takes five files and leaves
  // open() about three seconds to run into one of them.
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now - 1; t <= now + 3; ++t) {
    std::tm local{};
    // The stamps are in local time and only get in the way if open() names its copies from the
    // same clock.
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path path = dir_ / ("prefs.db.corrupt-" + std::string(stamp));
    earlier.emplace_back(path, "earlier copy " + std::string(stamp));
    writeBytes(path, earlier.back().second);
  }
  const std::string broken = garbage(4096);
  writeBytes(file(), broken);

  auto prefs = Preferences::open(file());
  for (const auto& [path, bytes] : earlier) EXPECT_EQ(readBytes(path), bytes) << path;
  std::vector<fs::path> added;
  for (const auto& path : asideFiles()) {
    // Keeps only the copies that were not there before, which must be the one just moved aside.
    if (std::none_of(earlier.begin(), earlier.end(), [&](const auto& e) { return e.first == path; })) {
      added.push_back(path);
    }
  }
  ASSERT_EQ(added.size(), 1u);
  // With the plain stamp taken, the name must end in a dash and a number.
  EXPECT_TRUE(
      std::regex_match(added[0].filename().string(), std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6}-\d+)")))
      << added[0];
  EXPECT_TRUE(readBytes(added[0]) == broken);
  expectFreshWorkingStore(std::move(prefs));
}

TEST_F(PreferencesRecovery, StartsFreshWithoutComplaintFromNothingOrAnEmptyFile) {
  const BadStore cases[] = {
      {"missing folders", [](const fs::path&) {}},
      {"empty file",  // as a crash right after creating the file leaves it
       [](const fs::path& f) {
         fs::create_directories(f.parent_path());
         writeBytes(f, "");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two folder levels are missing in the first case, so open() has to create both of them.
    const fs::path nested = dir_ / c.name / "saves" / "prefs.db";
    c.make(nested);

    CaptureStderr();
    auto prefs = Preferences::open(nested);
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_TRUE(prefs->entries().empty());
    prefs->setInt("volume", 3);
    prefs.reset();
    // This store is a temporary too, closed by the end of the statement. SQLite removes the -wal
    // and -shm on the last clean close, so the listing below can expect the main file alone.
    EXPECT_EQ(Preferences::open(nested)->getInt("volume"), 3);
    std::vector<fs::path> left(fs::directory_iterator(nested.parent_path()), fs::directory_iterator());
    EXPECT_EQ(left, std::vector<fs::path>{nested}) << "nothing moved aside, no leftovers";
  }
}

TEST_F(PreferencesRecovery, DirectoryInPlaceOfTheFileIsMovedAsideWithItsContent) {
  fs::create_directory(file());
  // A file inside shows whether the folder was moved whole or was emptied or deleted on the way.
  writeBytes(file() / "keep.txt", "player data");

  CaptureStderr();
  auto prefs = Preferences::open(file());
  EXPECT_EQ(lineCount(GetCapturedStderr()), 1);
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readBytes(aside[0] / "keep.txt"), "player data");
  expectFreshWorkingStore(std::move(prefs));
}

TEST_F(PreferencesRecovery, UncreatableFileFallsBackToAStoreForThisRun) {
  // A plain file where a folder is needed blocks creation for root as well, which missing
  // permissions would not.
  writeBytes(dir_ / "saves", "a file where the folder should be");
  const fs::path target = dir_ / "saves" / "prefs.db";

  CaptureStderr();
  auto prefs = Preferences::open(target);
  const std::string log = GetCapturedStderr();
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(lineCount(log), 1) << log;
  EXPECT_NE(log.find(target.string()), std::string::npos) << log;
  // Without a file the store must still work for the rest of the run, from memory.
  prefs->setInt("volume", 4);
  prefs->setString("name", "Ann");
  EXPECT_EQ(prefs->getInt("volume"), 4);
  EXPECT_EQ(prefs->getString("name"), "Ann");
  // Whatever blocks the path belongs to someone else and must not be replaced to make room.
  EXPECT_EQ(readBytes(dir_ / "saves"), "a file where the folder should be");
}

// Moving a store that another program has open would pull it away from under that program.
// Its values are read without its lock, and what this run changes reaches the file once the
// other program lets go.
TEST_F(PreferencesRecovery, StoreLockedByAnotherProgramIsLeftInPlaceAndWrittenLater) {
  Preferences::open(file())->setInt("coins", 7);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &holder), SQLITE_OK);
  // In exclusive locking mode the lock outlives the transaction, so it takes both the COMMIT and
  // the close further down to let go of the file.
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
            SQLITE_OK);

  CaptureStderr();
  auto prefs = Preferences::open(file());  // waits out the busy timeout
  const std::string log = GetCapturedStderr();
  EXPECT_EQ(lineCount(log), 1) << log;
  EXPECT_TRUE(asideFiles().empty());
  EXPECT_EQ(prefs->getInt("coins"), 7) << "the saved values are used";
  // Differs from the saved 7, so the final check can tell a value written back from one that was
  // simply left alone.
  prefs->setInt("coins", 8);
  EXPECT_FALSE(prefs->saving());
  EXPECT_FALSE(prefs->writeBack()) << "still locked";

  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  CaptureStderr();
  EXPECT_TRUE(prefs->writeBack());
  // Getting back to saving is also reported, in one line.
  EXPECT_EQ(lineCount(GetCapturedStderr()), 1);
  EXPECT_TRUE(prefs->saving());
  prefs.reset();
  EXPECT_EQ(Preferences::open(file())->getInt("coins"), 8);
}

// ---- Files that cannot be written: held, never moved, written back ----

struct Unwritable {
  const char* name;
  // Sets the switch for this case on a disk that starts with no fault.
  std::function<void(test::DiskFaults&)> fail;
  bool valuesReadable;  // the saved values can still be read while it fails
};
void PrintTo(const Unwritable& c, std::ostream* out) { *out << c.name; }

const Unwritable kUnwritable[] = {
    // A full disk: the WAL's shared-memory file cannot be created.
    {"SharedMemoryCannotBeCreated", [](test::DiskFaults& f) { f.shm = true; }, true},
    {"DiskFullForData", [](test::DiskFaults& f) { f.writes = true; }, true},
    // Permission denied or a lost drive: nothing can even be opened.
    {"FilesCannotBeOpened", [](test::DiskFaults& f) { f.open = true; }, false},
    {"ReadsFail", [](test::DiskFaults& f) { f.reads = true; }, false},
};

class PreferencesUnwritable : public StoreDir, public testing::WithParamInterface<Unwritable> {};
INSTANTIATE_TEST_SUITE_P(, PreferencesUnwritable, testing::ValuesIn(kUnwritable),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(PreferencesUnwritable, KeepsTheFileHoldsWritesAndWritesThemBackWhenItCan) {
  {
    // Written through the real file system, before FaultyDisk exists, and closed at the end of the
    // block, so the values are in the file when the fault begins.
    auto saved = Preferences::open(file());
    saved->setInt("TotalScore", 900);
    saved->setInt("Quest", 4);
    saved->setString("name", "Ann");
  }
  const std::string before = readBytes(file());

  // Declared before the store opened below, so it is destroyed after it and stays the default file
  // system for every open in this test.
  test::FaultyDisk disk;
  GetParam().fail(disk.faults());
  CaptureStderr();
  auto prefs = Preferences::open(file());
  prefs->setInt("Quest", 5);
  prefs->setString("new", "value");
  const std::string log = GetCapturedStderr();

  // One line covers the open and both writes together; held writes are not reported one by one.
  EXPECT_EQ(lineCount(log), 1) << log;
  EXPECT_NE(log.find(file().string()), std::string::npos) << log;
  EXPECT_TRUE(asideFiles().empty());
  EXPECT_FALSE(prefs->saving());
  // "Quest" and "new" are the two keys waiting to be written.
  EXPECT_EQ(prefs->heldWrites(), 2u);
  // When the file cannot be opened or read the saved values are unknown, so only the values
  // written in this run can be checked.
  if (GetParam().valuesReadable) {
    EXPECT_EQ(prefs->getInt("TotalScore"), 900) << "the player's coins stay on screen";
    EXPECT_EQ(prefs->getString("name"), "Ann");
  }
  EXPECT_EQ(prefs->getInt("Quest"), 5);
  // A failed attempt must keep the held writes, since the second attempt below has to store them.
  EXPECT_FALSE(prefs->writeBack()) << "the fault is still there";
  EXPECT_TRUE(readBytes(file()) == before) << "the file is left as it was";

  // Assigning a default DiskFaults clears every switch at once, as if the disk had recovered.
  disk.faults() = {};
  CaptureStderr();
  EXPECT_TRUE(prefs->writeBack());
  const std::string backLog = GetCapturedStderr();
  EXPECT_EQ(lineCount(backLog), 1) << backLog;
  EXPECT_TRUE(prefs->saving());
  // Written after the recovery, to show that new values go to the file again.
  prefs->setInt("after", 1);
  prefs.reset();

  // Held keys reached the file; keys this run never wrote kept their saved values.
  EXPECT_EQ(rows(*Preferences::open(file())), (std::vector<Row>{{"Quest", false, 5, ""},
                                                                {"TotalScore", false, 900, ""},
                                                                {"after", false, 1, ""},
                                                                {"name", true, 0, "Ann"},
                                                                {"new", true, 0, "value"}}));
}

TEST_F(PreferencesUnwritable, HeldWritesThatNeverReachTheFileAreReportedLost) {
  Preferences::open(file())->setInt("coins", 1);
  test::FaultyDisk disk;
  disk.faults().writes = true;
  auto prefs = Preferences::open(file());
  // Capturing begins after open(), so the two lines counted below come from the writes and the
  // close alone.
  CaptureStderr();
  prefs->setInt("coins", 2);
  // A write and a delete of the same key count as one changed value, which is why the message says
  // 1 and not 2.
  prefs->deleteKey("coins");
  prefs.reset();
  const std::string log = GetCapturedStderr();
  EXPECT_EQ(lineCount(log), 2) << log;
  EXPECT_NE(log.find("1 changed values could not be written"), std::string::npos) << log;
  disk.faults() = {};
  // The file never took either change, so it still holds the 1 saved at the start.
  EXPECT_EQ(Preferences::open(file())->getInt("coins"), 1);
}

// A store SQLite can only read (a header asking for a newer writer; a file or folder without
// write permission) is taken with its values, said so once, and never reports writes as saved.
TEST_F(PreferencesUnwritable, ReadOnlyStoreKeepsItsValuesAndSaysSo) {
  {
    auto saved = Preferences::open(file());
    saved->setInt("TotalScore", 300);
  }
  std::string bytes = readBytes(file());
  ASSERT_EQ(bytes[18], 2) << "a WAL store, checkpointed on close";
  // Byte 18 of an SQLite header is the write version, 2 for WAL. Byte 19, the read version, keeps
  // its value, so the file can still be read but not written.
  bytes[18] = 3;  // the write version: SQLite opens the file read-only
  writeBytes(file(), bytes);

  CaptureStderr();
  auto prefs = Preferences::open(file());
  const std::string log = GetCapturedStderr();
  EXPECT_EQ(lineCount(log), 1) << log;
  EXPECT_NE(log.find("read-only"), std::string::npos) << log;
  EXPECT_EQ(prefs->getInt("TotalScore"), 300);
  EXPECT_FALSE(prefs->saving());
  CaptureStderr();
  prefs->setInt("TotalScore", 600);
  EXPECT_EQ(GetCapturedStderr(), "") << "said once at open";
  EXPECT_EQ(prefs->getInt("TotalScore"), 600);
  // The new 600 may live only in memory; not one byte of the file may change.
  EXPECT_TRUE(readBytes(file()) == bytes);

  // With the old write version back the file can be written again, and writeBack() must deliver
  // the 600.
  bytes[18] = 2;
  writeBytes(file(), bytes);
  EXPECT_TRUE(prefs->writeBack());
  prefs.reset();
  EXPECT_EQ(Preferences::open(file())->getInt("TotalScore"), 600);
}

TEST_F(PreferencesUnwritable, FileWithoutWritePermissionIsReadOnly) {
  // Root can write the file whatever its permission bits say, so the fault could not be set up.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  Preferences::open(file())->setInt("TotalScore", 300);
  fs::permissions(file(), fs::perms::owner_read);
  CaptureStderr();
  auto prefs = Preferences::open(file());
  const std::string log = GetCapturedStderr();
  EXPECT_EQ(lineCount(log), 1) << log;
  EXPECT_EQ(prefs->getInt("TotalScore"), 300);
  EXPECT_FALSE(prefs->saving());
  EXPECT_TRUE(asideFiles().empty());
  fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
}

// ---- Writes SQLite refuses ----

class PreferencesWriteFailure : public StoreDir {};

TEST_F(PreferencesWriteFailure, RefusedWriteIsLoggedAndTheCacheKeepsTheRequest) {
  auto prefs = Preferences::open(file());
  prefs->setInt("coins", 1);
  prefs->setString("name", "Ann");
  prefs->setInt("doomed", 5);
  // Another program's triggers make every later write fail inside SQLite.
  runSql(
      file(),
      "CREATE TRIGGER no_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused by test'); END;"
      "CREATE TRIGGER no_delete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'refused by test'); END;");

  // Applied in order; the cache must show each request although the file refused it.
  const struct {
    const char* key;
    std::function<void(Preferences&)> write;
    std::vector<Row> cacheAfter;
  } cases[] = {
      {"coins",
       [](Preferences& p) { p.setInt("coins", 2); },
       {{"coins", false, 2, ""}, {"doomed", false, 5, ""}, {"name", true, 0, "Ann"}}},
      {"name",
       [](Preferences& p) { p.setString("name", "Bea"); },
       {{"coins", false, 2, ""}, {"doomed", false, 5, ""}, {"name", true, 0, "Bea"}}},
      {"coins",
       [](Preferences& p) { p.setString("coins", "many"); },
       {{"coins", true, 0, "many"}, {"doomed", false, 5, ""}, {"name", true, 0, "Bea"}}},
      {"doomed",
       [](Preferences& p) { p.deleteKey("doomed"); },
       {{"coins", true, 0, "many"}, {"name", true, 0, "Bea"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    CaptureStderr();
    c.write(*prefs);
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(lineCount(log), 1) << log;
    // The message must name the key in quotes and pass on SQLite's own reason, so the log shows
    // which value was refused and why.
    EXPECT_NE(log.find("\""s + c.key + "\""), std::string::npos) << log;
    EXPECT_NE(log.find("refused by test"), std::string::npos) << log;
    EXPECT_EQ(rows(*prefs), c.cacheAfter);
  }

  // Lifts the refusal from outside while the store stays open, so the next write shows that
  // earlier failures did not stop it from saving.
  runSql(file(), "DROP TRIGGER no_insert; DROP TRIGGER no_delete;");
  CaptureStderr();
  prefs->setInt("after", 1);  // the game goes on
  EXPECT_EQ(GetCapturedStderr(), "");
  // From here only the file counts. The cache last showed "many", "Bea" and no "doomed", while the
  // file must still hold 1, "Ann" and 5, plus the accepted "after".
  prefs.reset();

  // The file kept its last accepted values; nothing refused was passed off as stored.
  EXPECT_EQ(rows(*Preferences::open(file())), (std::vector<Row>{{"after", false, 1, ""},
                                                                {"coins", false, 1, ""},
                                                                {"doomed", false, 5, ""},
                                                                {"name", true, 0, "Ann"}}));
}

}  // namespace
}  // namespace sd
