#pragma once
#include <string>
#include <vector>

namespace sd {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // False while the scene is being built over several frames and after it was unloaded.
  bool isLoaded() const { return loaded_; }

 private:
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  friend class World;
  friend class SceneManager;
};

// Progress of an asynchronous scene load, 0 to 1. A load that could not start (its scene file
// is missing or broken) is `failed` and never done.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool failed = false;
};

}  // namespace sd
