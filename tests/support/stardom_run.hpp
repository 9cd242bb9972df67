#pragma once
// Tests that run the real `stardom` executable from outside, as input scripts, the bot and CI
// run it, and read what it leaves behind: its state dump (--dump-state), its logs and its data
// folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace sd::test {

// The executable ctest names in SD_STARDOM; empty when the test program runs outside ctest.
std::string stardomExecutable();
// Why a test that runs the executable skips without it.
inline constexpr const char* kNoStardom = "SD_STARDOM (the stardom executable) is not set; run through ctest";

// A fresh empty folder "stardom-NAME-PID" under the temporary folder; the process id keeps the
// test programs that ctest runs side by side apart.
std::filesystem::path freshScratchFolder(const std::string& name);

// Runs a shell command: its exit code, or -1 when it did not exit of itself (a signal).
int exitCode(const std::string& command);

// The arguments of a headless run of the shipped city from story position `quest`: `frames`
// frames of the input script `script` (none when empty), the state dumped to `dump` at the end
// and the saved game kept in `data`.
std::string cityRunArgs(int quest, int frames, const std::string& script, const std::filesystem::path& dump,
                        const std::filesystem::path& data);

// The whole of a file; empty when it cannot be read.
std::string readText(const std::filesystem::path& file);
nlohmann::json readJson(const std::filesystem::path& file);

// The object of a state dump at `path` ("Player/Character0"), or null.
const nlohmann::json* findDumpObject(const nlohmann::json& dump, const std::string& path);
// The same, failing the test (and giving null) where there is none.
const nlohmann::json& dumpObject(const nlohmann::json& dump, const std::string& path);
// The fields of a dumped object's component of `type`, failing the test (and giving null) where
// the object has none.
const nlohmann::json& componentFields(const nlohmann::json& object, const std::string& type);

// A test of runs of the executable: skipped outside ctest; each test has a fresh scratch folder,
// dir_, named after its suite and removed after it.
class StardomRunTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // `stardom ARGS` (shell words) with its standard error in dir_/stderr.txt: the exit code.
  int stardom(const std::string& args) const;
  std::string stderrText() const { return readText(dir_ / "stderr.txt"); }

  std::string exe_;
  std::filesystem::path dir_;
};

}  // namespace sd::test
