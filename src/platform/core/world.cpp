/*
 * Drives the frame and the life cycle of objects and their components. New components are woken
 * and enabled as they attach or as their tree is activated, wait in pendingStart_ for the start
 * phase, and from there join the lists that runMoment walks. Destruction has two halves: marking
 * hides an object at once and queues it, and flushDestroyed later runs the handlers, clears the
 * raw pointers held in lists and frees the memory. Finds rely on objects_ and the per-type lists
 * staying in creation order.
 */
#include "platform/core/world.hpp"

#include <algorithm>
#include <cassert>

#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/object_tree.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/prefs/preferences.hpp"

namespace sd {
// config_ is declared before random_ and prefs_, so it is already filled when they read the seed
// and the store from it.
World::World(WorldConfig config)
    : config_(std::move(config)), random_(config_.seed), routines_(time_), prefs_(config_.prefs) {
  if (!prefs_) {
    ownPrefs_ = Preferences::inMemory();
    prefs_ = ownPrefs_.get();
  }
  content_ = std::make_unique<ContentLibrary>(config_.contentDir);
  dontDestroyScene_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  // Finds skip objects whose scene is not loaded, so this scene has to count as loaded from the
  // beginning.
  dontDestroyScene_->loaded_ = true;
  scenes_ = std::make_unique<SceneManager>(*this, *content_);
  const auto inputFile = config_.contentDir / "input.json";
  InputMap map;
  std::string problem;
  ContentRead read = readContentJson(inputFile);
  if (read.doc) {
    if (map.read(*read.doc, problem))
      input_.setMap(std::move(map));
    else
      log::error("{}: {}; no axes or buttons are mapped", inputFile.string(), problem);
  } else if (!read.missing) {
    // A missing input file is accepted silently; only one that exists but cannot be read is
    // reported.
    log::error("{}: {}; no axes or buttons are mapped", inputFile.string(), read.problem);
  }
}

World::~World() {
  // Components see their world (and its services) while they are destroyed.
  for (auto& o : objects_)
    if (!o->destroyed()) markTreeDestroyed(*o);
  // Runs the last onDisable and onDestroy handlers while the scenes and services still exist; the
  // order of the three lines below keeps them alive until the objects are gone.
  flushDestroyed();
  objects_.clear();
  scenes_.reset();
  systems_.clear();
}

// ---------------------------------------------------------------------------------------------
// The frame.

void World::step(float dt) {
  // Negative time becomes 0 and a long stall is cut. With a maximum of 0.1 and a time scale of
  // 0.5, a dt of 0.4 gives 0.1 unscaled and 0.05 scaled seconds.
  time_.unscaledDeltaTime = std::clamp(dt, 0.0f, time_.maximumDeltaTime);
  time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
  time_.unscaledTime += time_.unscaledDeltaTime;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  input_.newFrame();
  for (const InputEvent& e : input_.applicationEvents()) applicationEvent(e);
  // Comes before the starts, so a component whose destruction is due this frame is not started
  // first.
  runDelayedDestroys();
  runStarts();
  runFixedSteps();
  runMoment(updaters_, Component::kUpdate, [](Component& c) { c.update(); });
  routines_.run();
  for (auto& s : systems_) s->frameUpdate(time_.deltaTime);
  runMoment(lateUpdaters_, Component::kLateUpdate, [](Component& c) { c.lateUpdate(); });
  runMoment(guiDrawers_, Component::kGui, [](Component& c) { c.onGUI(); });
  // Destruction waits until the update phases are over, because their lists hold raw component
  // pointers.
  flushDestroyed();
  scenes_->endOfFrame();
  prefs_->retryHeld();  // a saved game the file could not take is written as soon as it can be
}

void World::applicationEvent(const InputEvent& e) {
  const bool on = e.value != 0;
  const bool focus = e.kind == InputEvent::Kind::Focus;
  bool& state = focus ? focused_ : paused_;
  if (state == on) return;  // only changes are news
  state = on;
  const bool away = !focused_ || paused_;
  // On a return the hold is released before the handlers run; on leaving it is taken after them.
  // Regaining focus while still paused is not a return, since away stays true.
  if (!away) awayHold_.release(time_);
  // Index loops: a handler may create objects and components, which hear from the next change.
  const size_t n = objects_.size();
  for (size_t i = 0; i < n; ++i) {
    GameObject& o = *objects_[i];
    if (!findable(o, false)) continue;
    const size_t m = o.components_.size();
    // Activity is tested again for each component because a handler may deactivate its own object.
    for (size_t j = 0; j < m && o.activeInHierarchy_; ++j) {
      Component& c = *o.components_[j];
      if (c.destroyed() || !c.enabled_ || !c.awoken_) continue;
      if (focus)
        c.onApplicationFocus(on);
      else
        c.onApplicationPause(on);
    }
  }
  if (away) awayHold_.hold(time_);
}

void World::runStarts() {
  // Index loop: a start may create components, which then start in this same phase.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c->startPending_) continue;
    // Cleared before the test below, so that a component skipped as inactive can be queued again
    // by enable().
    c->startPending_ = false;
    if (c->destroyed() || !c->isActiveAndEnabled()) continue;  // starts when enabled again
    c->started_ = true;
    // Joining the lists here, ahead of the fixed steps and updates, lets a component take part in
    // the same frame it starts in. started_ keeps enable() from queueing it again, so it joins
    // each list once.
    if (c->moments_ & Component::kUpdate) updaters_.push_back(c);
    if (c->moments_ & Component::kLateUpdate) lateUpdaters_.push_back(c);
    if (c->moments_ & Component::kFixedUpdate) fixedUpdaters_.push_back(c);
    if (c->moments_ & Component::kGui) guiDrawers_.push_back(c);
    c->start();
  }
  pendingStart_.clear();
}

// Turns variable frame time into whole fixed steps and carries the rest over. With a step of 0.02,
// a frame of 0.05 runs two steps and leaves 0.01 for the next frame.
void World::runFixedSteps() {
  constexpr int kMaxStepsPerFrame = 8;
  fixedAccumulator_ += time_.deltaTime;
  // The tolerance keeps a host frame equal to the fixed step at exactly one step.
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= step && steps < kMaxStepsPerFrame) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    ++steps;
    runMoment(fixedUpdaters_, Component::kFixedUpdate, [](Component& c) { c.fixedUpdate(); });
    // Services step after the components, so they see what fixedUpdate changed in this same step.
    for (auto& s : systems_) s->fixedStep(time_.fixedDeltaTime);
  }
  // With a step of 0.02 and 0.2 accumulated, eight steps use 0.16 and the remaining 0.04 is
  // discarded. Without this, slow frames would build up ever more steps to catch up on.
  if (steps == kMaxStepsPerFrame) fixedAccumulator_ = 0;  // a stall is dropped, not replayed
}

// Calls one moment on each listed component that is enabled and active. Disabled ones keep their
// place in the list, so enabling them again needs no new registration.
template <class F>
void World::runMoment(std::vector<Component*>& list, uint8_t moment, F&& call) {
  bool dropped = false;
  // The list only grows in the start phase, so its size is fixed here.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c) continue;
    if (c->destroyed()) continue;
    if (!c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
    call(*c);
    if (!(c->moments_ & moment)) {  // it does not use this moment after all
      // Only nulled here and erased after the loop, since erasing now would shift the entries that
      // i and n refer to.
      list[i] = nullptr;
      dropped = true;
    }
  }
  if (dropped) std::erase(list, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Life cycle of components.

void World::wake(Component& c) {
  // The flag is set before the call, so an awake() that leads back here, for instance by toggling
  // its object, does not run twice.
  if (c.awoken_) return;
  c.awoken_ = true;
  c.awake();
}

// enabledCalled_ pairs each onEnable with one onDisable. The start is queued only if it has
// neither run nor been queued, so toggling a component before the start phase leaves a single
// entry.
void World::enable(Component& c) {
  if (c.enabledCalled_ || c.destroyed()) return;
  c.enabledCalled_ = true;
  c.onEnable();
  if (!c.started_ && !c.startPending_) {
    c.startPending_ = true;
    pendingStart_.push_back(&c);
  }
}

// Does nothing unless onEnable ran before, which lets deactivation and destruction both call it
// without checking.
void World::disable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.onDisable();
}

// The component is listed for finds even on an object that is not live yet; waking it is then left
// to activateBuilt.
void World::componentAttached(Component& c) {
  listComponent(c);
  GameObject& o = c.gameObject();
  if (!o.live_ || !o.activeInHierarchy_) return;
  wake(c);
  // Everything is tested again because awake() may have disabled or destroyed the component or
  // deactivated its object.
  if (c.enabled_ && o.activeInHierarchy_ && !c.destroyed()) enable(c);
}

void World::objectActivated(GameObject& o) {
  // The size is read on each pass because awake() may add components. Those are woken by
  // componentAttached, and the flags in wake() and enable() make the second visit harmless.
  for (size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) {
    Component& c = *o.components_[i];
    if (c.destroyed()) continue;
    wake(c);
    if (c.enabled_ && o.activeInHierarchy_) enable(c);
  }
}

void World::objectDeactivated(GameObject& o) {
  routines_.stopOnObject(o);
  for (size_t i = 0; i < o.components_.size(); ++i) disable(*o.components_[i]);
}

void World::componentEnabledChanged(Component& c) {
  GameObject& o = c.gameObject();
  // A change made before the component has woken needs no call here: enabled_ is read right after
  // wake().
  if (!o.live_ || !o.activeInHierarchy_ || !c.awoken_ || c.destroyed()) return;
  if (c.enabled_)
    enable(c);
  else
    disable(c);
}

// All objects go live before the first one wakes, so an awake() can find any other object of the
// new tree. The second loop tests each object afresh, as an earlier awake() may have destroyed or
// deactivated it.
void World::activateBuilt(const std::vector<GameObject*>& built) {
  for (GameObject* o : built) o->live_ = true;
  for (GameObject* o : built)
    if (!o->destroyed() && o->activeInHierarchy_) objectActivated(*o);
}

// ---------------------------------------------------------------------------------------------
// Objects.

GameObject& World::createObject(std::string name, Scene* scene) {
  GameObject& o = createStaged(std::move(name), scene);
  o.live_ = true;
  return o;
}

// Creates an object that finds ignore and whose components do not wake until live_ is set.
// Appending with a growing creationOrder_ keeps objects_ in creation order.
GameObject& World::createStaged(std::string name, Scene* scene) {
  if (!scene) scene = scenes_->activeScene();
  if (!scene) scene = &scenes_->createScene("Untitled");
  objects_.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
  GameObject& o = *objects_.back();
  o.creationOrder_ = nextObjectOrder_++;
  o.live_ = false;
  return o;
}

// Moves the whole tree, starting at its root, even when a child is given. destroySceneObjects
// picks roots by scene, so the tree no longer goes with its old scene.
void World::dontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root()->gameObject();
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = dontDestroyScene_.get();
    for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
  }
}

// Marks the tree and stops its routines but calls no component handler and frees nothing;
// flushDestroyed does that. Parents are queued before their children, and the early return keeps
// an object from being queued twice.
void World::markTreeDestroyed(GameObject& o) {
  if (o.destroyed()) return;
  o.markDestroyed();
  routines_.stopOnObject(o);
  for (auto& c : o.components_) {
    routines_.stopOwnedBy(*c);
    c->markDestroyed();
  }
  destroyQueue_.push_back(&o);
  for (Transform* child : o.transform().children()) markTreeDestroyed(child->gameObject());
}

void World::destroy(GameObject& object, double delay) {
  if (delay > 0) {
    // The id is stored rather than a pointer, because the object may be freed before the delay
    // ends. At time 10 a delay of 2 falls due at 12, in scaled time.
    delayedDestroys_.push_back({object.id(), time_.time + delay});
    return;
  }
  markTreeDestroyed(object);
}

void World::destroy(Component& component, double delay) {
  if (delay > 0) {
    delayedDestroys_.push_back({component.id(), time_.time + delay});
    return;
  }
  // Also covers a component whose object is already doomed, which the object's own entry in the
  // queue takes care of.
  if (component.destroyed()) return;
  routines_.stopOwnedBy(component);
  component.markDestroyed();
  componentDestroyQueue_.push_back(&component);
}

void World::runDelayedDestroys() {
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (time_.time + 1e-9 < delayedDestroys_[i].due) {
      ++i;
      continue;
    }
    Object* target = ObjectRegistry::instance().resolve(delayedDestroys_[i].id);
    // The next entry slides into slot i, so i does not advance. A null target fails both casts
    // below and the entry is simply dropped.
    delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
    if (auto* o = dynamic_cast<GameObject*>(target))
      markTreeDestroyed(*o);
    else if (auto* c = dynamic_cast<Component*>(target))
      destroy(*c);
  }
}

void World::destroySceneObjects(Scene& scene) {
  // Services are told first, while the scene's objects are still unmarked.
  for (auto& s : systems_) s->sceneUnloading(scene);
  // Marking the roots is enough, as markTreeDestroyed descends to the children.
  for (auto& o : objects_)
    if (o->scene_ == &scene && !o->transform().parent()) markTreeDestroyed(*o);
}

void World::flushDestroyed() {
  if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
  // Handlers may destroy more: keep going until nothing new is queued.
  std::vector<GameObject*> doomed;
  std::vector<Component*> doomedComponents;
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Each round works on queues moved out of the members, so handlers can add to the members
    // without disturbing the loops; the additions are handled in the next round.
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (GameObject* o : objects) {
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        disable(c);
        // A component that never woke gets no onDestroy.
        if (c.awoken_) c.onDestroy();
      }
      // A child given to the object after it was doomed (a hit that kills and then sets its
      // victim on fire) goes with it too: freed beside a live child, the child's transform
      // would point at a freed parent. Index loop: the handlers above may reparent children.
      const auto& children = o->transform().children();
      for (size_t i = 0; i < children.size(); ++i) markTreeDestroyed(children[i]->gameObject());
      doomed.push_back(o);
    }
    for (Component* c : components) {
      disable(*c);
      if (c->awoken_) c->onDestroy();
      doomedComponents.push_back(c);
    }
  }
  auto gone = [](Component* c) { return c == nullptr || c->destroyed(); };
  // The update lists, start queue and type lists hold raw pointers, so they must let go of doomed
  // components before the memory is released below.
  std::erase_if(updaters_, gone);
  std::erase_if(lateUpdaters_, gone);
  std::erase_if(fixedUpdaters_, gone);
  std::erase_if(guiDrawers_, gone);
  std::erase_if(pendingStart_, gone);
  routines_.collect();
  // Has to run while the components still exist, because it reads their dynamic type and destroyed
  // flag.
  unlistDestroyed(doomed, doomedComponents);
  for (Component* c : doomedComponents) {
    // Frees components destroyed on their own. Their objects are still allocated here, even doomed
    // ones, since objects_ is cleaned last.
    auto& list = c->gameObject_->components_;
    std::erase_if(list, [c](const auto& p) { return p.get() == c; });
  }
  // Detach doomed trees from surviving parents before anything is freed.
  for (GameObject* o : doomed)
    if (Transform* p = o->transform().parent(); p && !p->gameObject().destroyed()) {
      auto& siblings = p->children_;
      siblings.erase(std::find(siblings.begin(), siblings.end(), &o->transform()));
      o->transform().parent_ = nullptr;
    }
  std::erase_if(objects_, [](const auto& o) { return o->destroyed(); });
}

GameObject& World::instantiate(const GameObject& original) {
  return instantiate(original, original.transform().position(), original.transform().rotation());
}

GameObject& World::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  const auto doc = writeObjectTree(original, WriteContext::Mode::Clone);
  // A copy without a parent falls back to the active scene when its original's scene is unset, not
  // loaded or the one kept across loads.
  Scene* home = original.scene();
  if (parent)
    home = parent->gameObject().scene();
  else if (!home || home == dontDestroyScene_.get() || !home->isLoaded())
    home = scenes_->activeScene();
  ObjectTreeBuilder builder(*this, home, doc, "copy of '" + original.name + "'");
  builder.finish();
  GameObject& root = *builder.root();
  root.name = original.name + "(Clone)";
  // The parent is set first, so the position and rotation given afterwards are what the copy ends
  // up with. Activation comes last, so awake() sees the final name, parent and placement.
  if (parent) root.transform().setParent(parent, false);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  activateBuilt(builder.built());
  return root;
}

GameObject* World::instantiateTemplate(std::string_view name, Vec3 position, Quat rotation,
                                       Transform* parent) {
  const nlohmann::json* doc = content_->templateDocument(name);
  if (!doc) return nullptr;
  ObjectTreeBuilder builder(*this, parent ? parent->gameObject().scene() : scenes_->activeScene(), *doc,
                            (content_->root() / "templates" / (std::string(name) + ".json")).string());
  builder.finish();
  GameObject* root = builder.root();
  if (!root) {
    log::error("template '{}' has no root object", name);
    // These objects were never activated, so the next flush frees them without onEnable, onDisable
    // or onDestroy having run.
    for (GameObject* o : builder.built()) markTreeDestroyed(*o);
    return nullptr;
  }
  if (parent) root->transform().setParent(parent, false);
  root->transform().setPosition(position);
  root->transform().setRotation(rotation);
  activateBuilt(builder.built());
  return root;
}

// ---------------------------------------------------------------------------------------------
// Finds.

bool World::findsBefore(const Component& a, const Component& b) {
  // Attach order only decides between components of the same object.
  const uint64_t oa = a.gameObject_->creationOrder_, ob = b.gameObject_->creationOrder_;
  return oa != ob ? oa < ob : a.attachOrder_ < b.attachOrder_;
}

// Lists go by the dynamic type of the component. Queries keep pointers to these lists, so a list
// stays in place even when it becomes empty. The object's creationOrder_ and the component's
// attachOrder_ must be set before this call, as they decide its position.
void World::listComponent(Component& c) {
  auto& owned = typeLists_[typeid(c)];
  if (!owned) owned = std::make_unique<TypeList>();
  TypeList& list = *owned;
  auto& v = list.components;
  if (v.empty()) {
    // A type that had no live component: the queries that did not know it learn it now.
    for (auto& [type, query] : typeQueries_)
      if (std::find(query.lists.begin(), query.lists.end(), &list) == query.lists.end() && query.matches(c))
        query.lists.push_back(&list);
  }
  // Mostly a new object's component, which goes last; one added to an older object goes in.
  if (v.empty() || findsBefore(*v.back(), c))
    v.push_back(&c);
  else
    v.insert(std::upper_bound(v.begin(), v.end(), &c,
                              [](const Component* a, const Component* b) { return findsBefore(*a, *b); }),
             &c);
}

// Gathers the affected lists first, so each is filtered once however many of its components die.
// at() throws for a type that was never listed, so every component must have gone through
// listComponent.
void World::unlistDestroyed(const std::vector<GameObject*>& objects,
                            const std::vector<Component*>& components) {
  std::vector<TypeList*> touched;
  auto touch = [&](const Component& c) {
    TypeList* list = typeLists_.at(typeid(c)).get();
    if (std::find(touched.begin(), touched.end(), list) == touched.end()) touched.push_back(list);
  };
  for (GameObject* o : objects)
    for (const auto& c : o->components_) touch(*c);
  for (Component* c : components) touch(*c);
  for (TypeList* list : touched) std::erase_if(list->components, [](Component* c) { return c->destroyed(); });
}

// Builds the query on first use and caches it. One sample answers for a whole list, since its
// components share a concrete type; an empty list has no sample and is added by listComponent when
// it gains a component.
const World::TypeQuery& World::typeQuery(std::type_index type, bool (*matches)(const Component&)) const {
  auto [it, added] = typeQueries_.try_emplace(type, TypeQuery{matches, {}});
  if (added)
    for (const auto& [concrete, list] : typeLists_)
      if (!list->components.empty() && matches(*list->components.front()))
        it->second.lists.push_back(list.get());
  return it->second;
}

// Staged objects and those in scenes that are not loaded stay hidden even when includeInactive is
// true.
bool World::findable(const GameObject& o, bool includeInactive) const {
  return !o.destroyed() && o.live_ && o.scene_->isLoaded() && (includeInactive || o.activeInHierarchy_);
}

GameObject* World::findWithTag(Tag tag) const {
  for (const auto& o : objects_)
    if (findable(*o, false) && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::findGameObjectsWithTag(Tag tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (findable(*o, false) && o->tag == tag) out.push_back(o.get());
  return out;
}

namespace {
// A plain name matches an object at any depth, while a path must begin at a root.
// "Canvas/Pause/Resume" looks for a root "Canvas" and asks its transform for "Pause/Resume"; if
// that fails, the search goes on to the next root of that name.
GameObject* findPath(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view path,
                     bool includeInactive, auto findable) {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& o : objects) {
    if (!findable(*o) || o->name != first) continue;
    if (slash == std::string_view::npos) {
      if (includeInactive || o->activeInHierarchy()) return o.get();
      continue;
    }
    if (o->transform().parent()) continue;  // a path starts at a root
    if (Transform* t = o->transform().find(path.substr(slash + 1)))
      if (includeInactive || t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}
}  // namespace

GameObject* World::find(std::string_view nameOrPath) const {
  // Inactive objects pass this filter because findPath tests the activity of the final match
  // itself.
  return findPath(objects_, nameOrPath, false, [this](const GameObject& o) { return findable(o, true); });
}

GameObject* World::findByPath(std::string_view path) const {
  return findPath(objects_, path, true, [this](const GameObject& o) { return findable(o, true); });
}

}  // namespace sd
