#pragma once
// The engine instance: the open scenes and their objects, the clock, the routines, the input
// and the services. World::step is the whole frame, in one place.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/focus_hold.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/routine_scheduler.hpp"
#include "platform/core/run_state.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/subsystem.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"

namespace sd {

class Preferences;
class SceneManager;
class ContentLibrary;

struct WorldConfig {
  std::filesystem::path contentDir = "content";
  uint64_t seed = 1;
  // The saved game state; an in-memory store is used when none is given.
  Preferences* prefs = nullptr;
};

class World {
 public:
  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // One frame of `dt` seconds of host time: input (and the application's focus and pause),
  // starts, fixed steps with contacts, updates, routines, services, late updates, GUI,
  // destruction, scene changes.
  void step(float dt);
  // The application's state as of this frame (Focus and Pause input events change it).
  bool applicationFocused() const { return focused_; }
  bool applicationPaused() const { return paused_; }

  // --- objects -------------------------------------------------------------------------------
  // Creates a live object in `scene` (the active scene when null).
  GameObject& createObject(std::string name, Scene* scene = nullptr);
  // Handles read empty at once; the object goes at the end of the frame (or after `delay`
  // seconds of scaled time) with its children.
  void destroy(GameObject& object, double delay = 0);
  void destroy(Component& component, double delay = 0);
  void dontDestroyOnLoad(GameObject& object);
  // A copy of `original` and its children, placed as given; references inside the copied tree
  // point into the copy, references outside stay. The copy belongs to its parent's scene, else
  // to its original's (a level loaded beside another scene keeps its copies, and they meet its
  // colliders: each scene is its own physics space), else (an original kept across loads) to
  // the active scene.
  GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);
  GameObject& instantiate(const GameObject& original);
  // A new object tree from a template of the content library ("templates/NAME.json"), in its
  // parent's scene, else the active one. Null, with one log line, when it cannot be built.
  GameObject* instantiateTemplate(std::string_view name, Vec3 position, Quat rotation,
                                  Transform* parent = nullptr);

  // --- finds (active objects of loaded scenes, in creation order) ----------------------------
  // By type: the world keeps a list of the components of each concrete type in creation order
  // (objects as created, components as attached), so a find reads the lists of the types that
  // are a T instead of every object. The first component of a T on the first findable object.
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    const Component* best = nullptr;
    for (const TypeList* list : typeQuery<T>().lists)
      for (const Component* c : list->components)
        if (findable(*c, includeInactive)) {
          if (!best || findsBefore(*c, *best)) best = c;
          break;
        }
    return best ? asType<T>(best) : nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    const auto& lists = typeQuery<T>().lists;
    for (const TypeList* list : lists)
      for (const Component* c : list->components)
        if (findable(*c, includeInactive)) out.push_back(asType<T>(c));
    if (lists.size() > 1)
      std::stable_sort(out.begin(), out.end(), [](const T* a, const T* b) { return findsBefore(*a, *b); });
    return out;
  }
  // Calls f(T&) for every findable T, type list by type list, each in creation order; unlike
  // findObjectsOfType it allocates nothing, for readers that look every frame (the bot).
  template <class T, class F>
  void forEachObjectOfType(F&& f, bool includeInactive = false) const {
    for (const TypeList* list : typeQuery<T>().lists)
      for (const Component* c : list->components)
        if (findable(*c, includeInactive)) f(*asType<T>(c));
  }
  GameObject* findWithTag(Tag tag) const;
  std::vector<GameObject*> findGameObjectsWithTag(Tag tag) const;
  // By name, or by a path from a root ("Canvas/Pause/Resume"); active objects only.
  GameObject* find(std::string_view nameOrPath) const;
  // Like find, but inactive objects too (tests, scripts and bots address objects by path).
  GameObject* findByPath(std::string_view path) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // --- clock and services -------------------------------------------------------------------
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  // The run-wide values of this run (see run_state.hpp).
  RunState& run() { return run_; }
  const RunState& run() const { return run_; }
  RoutineScheduler& routines() { return routines_; }
  Input& input() { return input_; }
  Preferences& prefs() { return *prefs_; }
  SceneManager& scenes() { return *scenes_; }
  ContentLibrary& content() { return *content_; }

  template <class S, class... Args>
  S& addSystem(Args&&... args) {
    auto owned = std::make_unique<S>(std::forward<Args>(args)...);
    S& s = *owned;
    systemsByType_[typeid(S)] = owned.get();
    systems_.push_back(std::move(owned));
    return s;
  }
  // The service of type S, or null when the host did not add it.
  template <class S>
  S* system() const {
    auto it = systemsByType_.find(typeid(S));
    return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
  }

  // --- used by GameObject, Component and the scene manager ------------------------------------
  void componentAttached(Component& c);
  void objectActivated(GameObject& o);    // became active in hierarchy
  void objectDeactivated(GameObject& o);  // stopped being active in hierarchy
  void componentEnabledChanged(Component& c);
  // Brings objects built with live = false to life, in order: awake, onEnable.
  void activateBuilt(const std::vector<GameObject*>& built);
  GameObject& createStaged(std::string name, Scene* scene);
  void destroySceneObjects(Scene& scene);
  void flushDestroyed();
  Scene& dontDestroyScene() { return *dontDestroyScene_; }

 private:
  bool findable(const GameObject& o, bool includeInactive) const;
  void applicationEvent(const InputEvent& e);
  bool findable(const Component& c, bool includeInactive) const {
    return !c.destroyed() && findable(*c.gameObject_, includeInactive);
  }
  // The live components of one concrete type, in find order.
  struct TypeList {
    std::vector<Component*> components;
  };
  // The lists of the concrete types that are a T (found by trying one component of each).
  struct TypeQuery {
    bool (*matches)(const Component&);
    std::vector<TypeList*> lists;
  };
  template <class T>
  static bool isA(const Component& c) {
    if constexpr (std::is_base_of_v<T, Component>)
      return true;
    else
      return dynamic_cast<const T*>(&c) != nullptr;
  }
  template <class T>
  static T* asType(const Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(const_cast<Component*>(c));
    else
      return dynamic_cast<T*>(const_cast<Component*>(c));
  }
  template <class T>
  const TypeQuery& typeQuery() const {
    return typeQuery(typeid(T), &isA<T>);
  }
  const TypeQuery& typeQuery(std::type_index type, bool (*matches)(const Component&)) const;
  static bool findsBefore(const Component& a, const Component& b);
  void listComponent(Component& c);
  void unlistDestroyed(const std::vector<GameObject*>& objects, const std::vector<Component*>& components);
  void runStarts();
  void runFixedSteps();
  template <class F>
  void runMoment(std::vector<Component*>& list, uint8_t moment, F&& call);
  void wake(Component& c);
  void enable(Component& c);
  void disable(Component& c);
  void markTreeDestroyed(GameObject& o);
  void runDelayedDestroys();

  WorldConfig config_;
  Time time_;
  Random random_;
  RunState run_;
  RoutineScheduler routines_;
  Input input_;
  std::unique_ptr<Preferences> ownPrefs_;
  Preferences* prefs_;
  std::unique_ptr<ContentLibrary> content_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Scene> dontDestroyScene_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  uint64_t nextObjectOrder_ = 0;
  std::unordered_map<std::type_index, std::unique_ptr<TypeList>> typeLists_;
  mutable std::unordered_map<std::type_index, TypeQuery> typeQueries_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> updaters_, lateUpdaters_, fixedUpdaters_, guiDrawers_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  struct DelayedDestroy {
    ObjectId id;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  double fixedAccumulator_ = 0;
  bool focused_ = true;
  bool paused_ = false;
  FocusHold awayHold_;  // time scale 0 while unfocused or in the background

  std::vector<std::unique_ptr<Subsystem>> systems_;
  std::unordered_map<std::type_index, Subsystem*> systemsByType_;
};

// A scene singleton found lazily: the cached component while it lives, else the first active
// one of its type in the loaded scenes, cached again. Null when the world has none.
template <class T>
T* findCached(World& world, Handle<T>& cache) {
  if (!cache) cache = world.findObjectOfType<T>();
  return cache.get();
}

}  // namespace sd
