// Every committed seed and every input a fuzz run once failed on (tests/fixtures/fuzz/<target>/),
// replayed through the same target code in every test build: a fixed finding stays fixed, also
// under the sanitizer preset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "fuzz_targets.hpp"

namespace sd::fuzz {

// The target's name in test output, not its bytes (found by argument lookup, so outside the
// unnamed namespace).
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FuzzReplay : public testing::TestWithParam<Target> {};
INSTANTIATE_TEST_SUITE_P(, FuzzReplay, testing::ValuesIn(kTargets),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(FuzzReplay, KeptInputsRunClean) {
  // Inputs that no target may stumble on, whatever its format.
  for (const std::string& bytes : {std::string(), std::string("{}"), std::string("\0\xff", 2)})
    GetParam().run(bytes);
  const fs::path kept = fs::path(SD_SOURCE_DIR) / "tests/fixtures/fuzz" / GetParam().name;
  if (!fs::exists(kept)) return;
  for (const auto& entry : fs::directory_iterator(kept)) {
    SCOPED_TRACE(entry.path().string());
    GetParam().run(readBytes(entry.path()));
  }
}

}  // namespace
}  // namespace sd::fuzz
