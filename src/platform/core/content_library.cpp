#include "platform/core/content_library.hpp"

#include <fstream>

#include "platform/core/log.hpp"

namespace sd {

ContentLibrary::ContentLibrary(std::filesystem::path root) : root_(std::move(root)) {
  const auto list = root_ / "scenes.json";
  if (!std::filesystem::exists(list)) return;  // a world without content (tests)
  if (const auto* doc = document("scenes.json")) {
    if (doc->contains("scenes") && (*doc)["scenes"].is_array()) {
      for (const auto& s : (*doc)["scenes"])
        if (s.is_string()) buildOrder_.push_back(s.get<std::string>());
    } else {
      log::error("{}: expected {{\"scenes\": [names...]}}; no scenes are in the build", list.string());
    }
  }
}

int ContentLibrary::buildIndexOf(std::string_view scene) const {
  for (size_t i = 0; i < buildOrder_.size(); ++i)
    if (buildOrder_[i] == scene) return static_cast<int>(i);
  return -1;
}

const nlohmann::json* ContentLibrary::document(const std::string& relative) {
  if (auto it = cache_.find(relative); it != cache_.end()) return it->second.get();
  const auto path = root_ / relative;
  std::unique_ptr<nlohmann::json> doc;
  std::ifstream in(path);
  if (!in) {
    log::error("{}: content file not found", path.string());
  } else {
    try {
      doc = std::make_unique<nlohmann::json>(nlohmann::json::parse(in));
    } catch (const nlohmann::json::parse_error& e) {
      log::error("{}: broken content file at byte {}: {}", path.string(), e.byte, e.what());
    }
  }
  auto* raw = doc.get();
  cache_[relative] = std::move(doc);
  return raw;
}

void ContentLibrary::addDocument(const std::string& relative, nlohmann::json doc) {
  cache_[relative] = std::make_unique<nlohmann::json>(std::move(doc));
}

}  // namespace sd
