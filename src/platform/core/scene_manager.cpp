/*
 * Queues scene loads, builds their objects and swaps the finished scenes in. request() turns a
 * name into a Request with its own Scene and builder; endOfFrame() works through the queue, while
 * loadNow() completes its own request at once. Both go through advance(), which creates objects,
 * and then switchIn(), which for a single load unloads the open scenes before it activates the new
 * objects. An unloaded Scene stays in scenes_, marked as not loaded, until a later sweep, so
 * lookups test loaded_.
 */
#include "platform/core/scene_manager.hpp"

#include <algorithm>

#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace sd {

struct SceneManager::Request {
  std::string name;
  LoadSceneMode mode;
  bool async;
  std::shared_ptr<AsyncOperation> op = std::make_shared<AsyncOperation>();
  // Declared before the builder, which is given a pointer to it, so that the builder is destroyed
  // first.
  std::unique_ptr<Scene> scene;
  std::unique_ptr<ObjectTreeBuilder> builder;
};

SceneManager::SceneManager(World& world, ContentLibrary& content) : world_(world), content_(content) {
  active_ = &createScene("Untitled");
}

SceneManager::~SceneManager() = default;

// An index outside the build order gives an empty name, which callers test for: with three scenes,
// both 3 and -1 do.
std::string SceneManager::nameOf(int buildIndex) const {
  const auto& order = content_.buildOrder();
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= order.size()) return {};
  return order[static_cast<size_t>(buildIndex)];
}

SceneManager::Request* SceneManager::request(std::string_view name, LoadSceneMode mode, bool async) {
  const nlohmann::json* doc = content_.sceneDocument(name);
  if (!doc) {
    // Each bad name is logged once, so retrying it every frame does not flood the log.
    if (std::find(reportedUnloadable_.begin(), reportedUnloadable_.end(), name) ==
        reportedUnloadable_.end()) {
      reportedUnloadable_.emplace_back(name);
      log::error("scene '{}' cannot be loaded; the open scenes stay", name);
    }
    return nullptr;
  }
  if (mode == LoadSceneMode::Single && !async) {
    // A later single load in the same frame wins: the earlier one would only be replaced
    // before anyone sees it, after running its scene's awake code for nothing.
    std::erase_if(requests_, [](const auto& q) { return !q->async && q->mode == LoadSceneMode::Single; });
  }
  auto r = std::make_unique<Request>();
  r->name = std::string(name);
  r->mode = mode;
  r->async = async;
  r->scene = std::make_unique<Scene>(r->name, content_.buildIndexOf(name));
  r->builder = std::make_unique<ObjectTreeBuilder>(
      world_, r->scene.get(), *doc, (content_.root() / "scenes" / (r->name + ".json")).string());
  requests_.push_back(std::move(r));
  return requests_.back().get();
}

void SceneManager::loadScene(std::string_view name, LoadSceneMode mode) { request(name, mode, false); }

void SceneManager::loadScene(int buildIndex, LoadSceneMode mode) {
  const std::string name = nameOf(buildIndex);
  if (name.empty()) {
    log::error("no scene at build index {}; the open scenes stay", buildIndex);
    return;
  }
  loadScene(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name, LoadSceneMode mode) {
  if (Request* r = request(name, mode, true)) return r->op;
  auto failed = std::make_shared<AsyncOperation>();
  failed->failed = true;  // never completes: the scene does not exist
  return failed;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex, LoadSceneMode mode) {
  const std::string name = nameOf(buildIndex);
  if (name.empty()) log::error("no scene at build index {}", buildIndex);
  return loadSceneAsync(name, mode);
}

Scene* SceneManager::loadNow(std::string_view name, LoadSceneMode mode) {
  Request* r = request(name, mode, false);
  if (!r) return nullptr;
  Scene* s = r->scene.get();
  advance(*r, r->builder->total());
  switchIn(*r);
  std::erase_if(requests_, [r](const auto& p) { return p.get() == r; });
  return s;
}

bool SceneManager::advance(Request& r, size_t budget) {
  const bool allCreated = r.builder->createSome(budget);
  // At least 1, so that an empty scene does not divide by zero. With 50 of 200 objects created,
  // progress is 0.9 * 50 / 200 = 0.225.
  const size_t total = std::max<size_t>(r.builder->total(), 1);
  // The last tenth is the switch-in, which happens in one step.
  r.op->progress = 0.9f * static_cast<float>(r.builder->created()) / static_cast<float>(total);
  return allCreated;
}

void SceneManager::switchIn(Request& r) {
  r.builder->finish();
  if (r.mode == LoadSceneMode::Single) {
    // unloadScene() erases nothing from scenes_, so this loop may call it; the records go only
    // after the flush.
    for (auto& s : scenes_) unloadScene(*s);
    world_.flushDestroyed();
    std::erase_if(scenes_, [](const auto& s) { return !s->isLoaded(); });
  }
  Scene* scene = r.scene.get();
  scene->loaded_ = true;
  scenes_.push_back(std::move(r.scene));
  if (r.mode == LoadSceneMode::Single || !active_) active_ = scene;
  // The scene is already listed and marked loaded here, so code run on activation can find it by
  // name.
  world_.activateBuilt(r.builder->built());
  r.op->progress = 1;
  r.op->isDone = true;
  sceneLoaded(*scene, r.mode);
}

void SceneManager::unloadScene(Scene& scene) {
  if (!scene.loaded_) return;
  world_.destroySceneObjects(scene);
  scene.loaded_ = false;
  if (active_ == &scene) {
    active_ = nullptr;
    // There is no break, so the last loaded scene wins: with A, B and C open, unloading the active
    // C makes B active.
    for (auto& s : scenes_)
      if (s->loaded_) active_ = s.get();
  }
}

void SceneManager::endOfFrame() {
  // Requests are served in order; a synchronous one completes in this frame, an asynchronous
  // one advances by its budget and holds the queue behind it until it is done.
  while (!requests_.empty()) {
    Request& r = *requests_.front();
    const bool ready = advance(r, r.async ? objectsPerFrame : r.builder->total());
    if (!ready) return;
    const bool async = r.async;
    switchIn(r);
    requests_.erase(requests_.begin());
    // At most one asynchronous load completes per call; the requests behind it wait for the next
    // one.
    if (async) return;
  }
  std::erase_if(scenes_, [](const auto& s) { return !s->isLoaded(); });
}

// Needs no request: the scene is open at once, with build index -1 as it has no place in the build
// order.
Scene& SceneManager::createScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name), -1));
  scenes_.back()->loaded_ = true;
  if (!active_) active_ = scenes_.back().get();
  return *scenes_.back();
}

// Open scenes may share a name; the first loaded match in list order is returned.
Scene* SceneManager::sceneByName(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->loaded_ && s->name() == name) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::openScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_)
    if (s->loaded_) out.push_back(s.get());
  return out;
}

int SceneManager::sceneCountInBuildSettings() const { return static_cast<int>(content_.buildOrder().size()); }

}  // namespace sd
