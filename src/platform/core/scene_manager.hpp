#pragma once
// Loading scenes by name or build index, replacing the open scenes or added to them, at once
// (the change happens at the end of the frame) or over several frames with progress.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object_tree.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/signal.hpp"

namespace sd {

class World;
class ContentLibrary;

class SceneManager {
 public:
  SceneManager(World& world, ContentLibrary& content);
  ~SceneManager();

  // The change happens at the end of the current frame. An unknown scene leaves the open scenes
  // as they are; it logs one line the first time it is asked for, as a screen that keeps asking
  // every frame would fill the log.
  void loadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  void loadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Builds the scene over the following frames; progress runs from 0 to 1, and the scene is
  // switched in (and the old ones unloaded, in single mode) when it reaches 1.
  std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads and switches in right away (tools, tests and the first scene of a run).
  Scene* loadNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  void unloadScene(Scene& scene);

  // An empty loaded scene (tests build their fixtures in one).
  Scene& createScene(std::string name);
  Scene* activeScene() const { return active_; }
  void setActiveScene(Scene& s) { active_ = &s; }
  Scene* sceneByName(std::string_view name) const;
  std::vector<Scene*> openScenes() const;
  int sceneCountInBuildSettings() const;

  // After a scene's objects came to life (awake and onEnable ran), before their start.
  Signal<Scene&, LoadSceneMode> sceneLoaded;

  // Objects built per frame by asynchronous loads.
  size_t objectsPerFrame = 500;

  // Called by the world at the end of each frame.
  void endOfFrame();

 private:
  struct Request;
  Request* request(std::string_view name, LoadSceneMode mode, bool async);
  bool advance(Request& r, size_t budget);
  void switchIn(Request& r);
  std::string nameOf(int buildIndex) const;

  World& world_;
  ContentLibrary& content_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  std::vector<std::unique_ptr<Request>> requests_;
  std::vector<std::string> reportedUnloadable_;  // names already logged as not loadable
};

}  // namespace sd
