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

// Limits far above any real content; a file past them is refused whole, before it can take the
// memory or the stack of the game. Depth counts nested arrays and objects.
inline constexpr size_t kMaxContentBytes = size_t{64} << 20;
inline constexpr int kMaxContentDepth = 256;

// Reads and parses one content file. Never throws: on failure `problem` says why in words that
// follow the file's name in a log line ("content file not found", "cannot read the content
// file: Is a directory", "broken content file at byte 12: ..."), and `missing` tells a file that
// does not exist from one that cannot be used.
struct ContentRead {
  std::unique_ptr<nlohmann::json> doc;
  std::string problem;
  bool missing = false;
};
ContentRead readContentJson(const std::filesystem::path& file);
// The same for text already in memory (input script lines, fuzzing): the size and depth limits,
// then the parse.
ContentRead parseContentJson(std::string_view text);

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
