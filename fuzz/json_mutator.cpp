// A libFuzzer mutator for the targets that read JSON (scene, template, ad settings, promotion
// list). Byte mutations mostly break the syntax, and the loaders stop at the parse error; this
// one parses the input, changes one value of it (an extreme number, a value of another type or
// copied from elsewhere in the file, an element or member removed or repeated) and writes it
// back, so most inputs reach the components' fields. One mutation in four, and every input
// that does not parse, is left to libFuzzer's own byte mutations.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using Json = nlohmann::json;

// Parsing is iterative, but walking and writing the document back recurse: inputs nested
// deeper than the content loaders take at all are left to the byte mutations.
constexpr int kMaxDepth = 256;

int nesting(const uint8_t* data, size_t size) {
  int depth = 0, deepest = 0;
  bool inText = false;
  for (size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (inText) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

void collect(Json& value, std::vector<Json*>& out) {
  out.push_back(&value);
  if (value.is_structured())
    for (Json& item : value) collect(item, out);
}

// Numbers that break sizes, indices, counts and conversions.
constexpr double kEdgeNumbers[] = {0,
                                   -1,
                                   1,
                                   -0.0,
                                   0.5,
                                   255,
                                   65536,
                                   2147483647,
                                   2147483648.0,
                                   -2147483649.0,
                                   4294967296.0,
                                   1e9,
                                   -1e9,
                                   1e18,
                                   1e308,
                                   -1e308,
                                   std::numeric_limits<double>::denorm_min(),
                                   std::numeric_limits<double>::epsilon()};

void mutate(Json& doc, std::minstd_rand& rng) {
  std::vector<Json*> values;
  collect(doc, values);
  Json& v = *values[rng() % values.size()];
  switch (rng() % 8) {
    case 0:
      v = kEdgeNumbers[rng() % std::size(kEdgeNumbers)];
      break;
    case 1:
      v = static_cast<int>(rng() % 64) - 8;
      break;
    case 2:
      if (v.is_number())
        v = -v.get<double>() * static_cast<double>(1 + rng() % 3);
      else
        v = std::string(rng() % 2 ? 0 : 300, 'x');
      break;
    case 3: {
      static const Json kOthers[] = {nullptr, true, Json::object(), Json::array(), "", Json{{"ref", 1}}};
      v = kOthers[rng() % std::size(kOthers)];
      break;
    }
    case 4:
      if (v.is_array() && !v.empty()) v.erase(rng() % v.size());
      break;
    case 5:
      if (v.is_array() && !v.empty()) v.push_back(Json(v[rng() % v.size()]));
      break;
    case 6:
      if (v.is_object() && !v.empty()) {
        auto it = v.begin();
        std::advance(it, static_cast<long>(rng() % v.size()));
        v.erase(it);
      }
      break;
    default:
      v = Json(*values[rng() % values.size()]);  // a value of the file where another was
      break;
  }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  std::minstd_rand rng(seed);
  if (rng() % 4 == 0 || nesting(data, size) > kMaxDepth) return LLVMFuzzerMutate(data, size, maxSize);
  Json doc = Json::parse(data, data + size, nullptr, false);
  if (doc.is_discarded()) return LLVMFuzzerMutate(data, size, maxSize);
  mutate(doc, rng);
  const std::string out = doc.dump();
  if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, out.data(), out.size());
  return out.size();
}
