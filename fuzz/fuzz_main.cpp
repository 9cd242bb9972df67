// One libFuzzer program per target of fuzz_targets.hpp; SD_FUZZ_RUN names the target's function.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_targets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SD_FUZZ_RUN(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
