#pragma once
// The game's data files under the content folder: the scene list in build order
// ("scenes.json"), scene files ("scenes/NAME.json") and templates ("templates/NAME.json").
// Parsed documents are cached, so a template is read once however often it is cloned.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.hpp"

namespace sd {

class ContentLibrary {
 public:
  explicit ContentLibrary(std::filesystem::path root);
  const std::filesystem::path& root() const { return root_; }

  // Scene names in build order; empty (after one log line) when the list is missing or broken.
  const std::vector<std::string>& buildOrder() const { return buildOrder_; }
  int buildIndexOf(std::string_view scene) const;

  // The parsed document at `relative`, or null after one log line naming the file.
  const nlohmann::json* document(const std::string& relative);
  const nlohmann::json* sceneDocument(std::string_view scene) {
    return document("scenes/" + std::string(scene) + ".json");
  }
  const nlohmann::json* templateDocument(std::string_view name) {
    return document("templates/" + std::string(name) + ".json");
  }
  // Tests add documents without files.
  void addDocument(const std::string& relative, nlohmann::json doc);
  void setBuildOrder(std::vector<std::string> scenes) { buildOrder_ = std::move(scenes); }

 private:
  std::filesystem::path root_;
  std::vector<std::string> buildOrder_;
  StringMap<std::unique_ptr<nlohmann::json>> cache_;  // null entries remember failed files
};

}  // namespace sd
