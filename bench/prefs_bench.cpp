#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/prefs/preferences.hpp"

namespace {
namespace fs = std::filesystem;

// The five keys a menu reads every frame, in a store holding a realistic number of others.
constexpr std::array<std::string_view, 5> kMenuKeys = {
    "settings.audio.music_volume", "settings.audio.sfx_volume", "progress.stage", "profile.coins",
    "profile.player_name",
};

void fill(sd::Preferences& prefs) {
  for (int i = 0; i < 300; ++i) prefs.setInt("filler." + std::to_string(i), i);
  for (const std::string_view key : kMenuKeys) {
    prefs.setInt(key, 1);
    prefs.setString(std::string(key) + ".text", "Stardom Street");
  }
}

// A store file in a fresh directory that is removed with it.
class TempStore {
 public:
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      throw fs::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    dir_ = pattern;
    prefs_ = sd::Preferences::open(dir_ / "prefs.db");
  }
  ~TempStore() {
    prefs_.reset();
    fs::remove_all(dir_);
  }
  sd::Preferences& prefs() { return *prefs_; }

 private:
  fs::path dir_;
  std::unique_ptr<sd::Preferences> prefs_;
};

// Items are single reads: one iteration is one menu frame of five reads.
void BM_PrefsReadInt(benchmark::State& state) {
  TempStore store;
  fill(store.prefs());
  for (auto _ : state) {
    for (const std::string_view key : kMenuKeys) benchmark::DoNotOptimize(store.prefs().getInt(key));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMenuKeys.size()));
}
BENCHMARK(BM_PrefsReadInt);

void BM_PrefsReadString(benchmark::State& state) {
  TempStore store;
  fill(store.prefs());
  std::array<std::string, kMenuKeys.size()> keys;
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = std::string(kMenuKeys[i]) + ".text";
  for (auto _ : state) {
    for (const std::string& key : keys) benchmark::DoNotOptimize(store.prefs().getString(key).size());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_PrefsReadString);

// One durable write per iteration, to the real file (WAL, synchronous=NORMAL).
void BM_PrefsWriteInt(benchmark::State& state) {
  TempStore store;
  fill(store.prefs());
  int32_t value = 0;
  for (auto _ : state) store.prefs().setInt("profile.coins", ++value);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsWriteInt);

}  // namespace
