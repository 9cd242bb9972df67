/*
 * Runs the game as a child process through the shell and turns the files it leaves into values a
 * test can check. The fixture's SetUp finds the executable and makes the scratch folder; stardom()
 * then runs one command line, and the JSON helpers walk from the dump file down to one component's
 * fields. Those lookups give pointers and references into the parsed dump, so the dump must
 * outlive them.
 */
#include "support/stardom_run.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sd::test {

namespace fs = std::filesystem;
using nlohmann::json;

std::string stardomExecutable() {
  const char* exe = std::getenv("SD_STARDOM");
  return exe ? exe : "";
}

fs::path freshScratchFolder(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("stardom-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// std::system gives a wait status rather than the exit code: on Linux an exit with 3 comes back as
// 768, which the macros turn into 3 again.
int exitCode(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The parts are joined unquoted for the shell, so a space inside a path would split it into two
// arguments.
std::string cityRunArgs(int quest, int frames, const std::string& script, const fs::path& dump,
                        const fs::path& data) {
  std::string args = "--headless --scene MainScene --pref Quest=" + std::to_string(quest) + " --frames " +
                     std::to_string(frames);
  if (!script.empty()) args += " --script " + script;
  return args + " --dump-state " + dump.string() + " --data-dir " + data.string();
}

std::string readText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

json readJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

const json* findDumpObject(const json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

namespace {
const json kNone;  // indexing it by name throws, which fails the test at that line
}  // namespace

const json& dumpObject(const json& dump, const std::string& path) {
  if (const json* o = findDumpObject(dump, path)) return *o;
  ADD_FAILURE() << "no object " << path;
  return kNone;
}

const json& componentFields(const json& object, const std::string& type) {
  for (const auto& c : object["components"])
    if (c["type"] == type) return c["fields"];
  ADD_FAILURE() << "no " << type << " on " << object.value("path", std::string("the object"));
  return kNone;
}

void StardomRunTest::SetUp() {
  exe_ = stardomExecutable();
  // The skip returns from here with dir_ still empty, and TearDown runs all the same, which is why
  // it checks dir_ before removing anything.
  if (exe_.empty()) GTEST_SKIP() << kNoStardom;
  // A parameterised suite's name holds its instantiation ("Scripted/StoryLevels").
  std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
  // A slash would make a nested folder; "Scripted/StoryLevels" becomes "Scripted-StoryLevels".
  std::replace(suite.begin(), suite.end(), '/', '-');
  dir_ = freshScratchFolder(suite);
}

void StardomRunTest::TearDown() {
  if (!dir_.empty()) fs::remove_all(dir_);
}

// Each run overwrites stderr.txt, so stderrText() tells of the latest run only.
int StardomRunTest::stardom(const std::string& args) const {
  return exitCode(exe_ + " " + args + " 2>" + (dir_ / "stderr.txt").string());
}

}  // namespace sd::test
