#pragma once
// A scene object: name, tag, layer, its own active flag, a transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/tag.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/value.hpp"

namespace sd {

class Scene;
class World;

class GameObject final : public Object {
 public:
  GameObject(World& world, Scene* scene, std::string name);
  ~GameObject() override;

  std::string name;
  Tag tag;  // "Untagged"; physics queries see a new tag from the next fixed step
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  Scene* scene() const { return scene_; }
  bool compareTag(Tag t) const { return tag == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Names from the root down, joined by '/'.
  std::string path() const;
  // The same, appended to `out`: a caller that keeps `out` builds the path without allocating.
  void appendPath(std::string& out) const;

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& c = *owned;
    attach(std::move(owned), typeid(T));
    return c;
  }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (auto* t = c->gameObject().template getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its parents up to the root.
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().template getComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Delivers a named message to every component of this object that handles it (a registered
  // operation of that name); no receiver is required. Returns how many received it.
  int sendMessage(std::string_view message, const Value& arg = {});

  // Called by Transform when the parent changes: the active state may follow.
  void onParentChanged();

 private:
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children())
      c->gameObject().template collectInChildren<T>(out, includeInactive);
  }
  void attach(std::unique_ptr<Component> component, const std::type_info& type);
  void refreshActiveInHierarchy();

  World* world_;
  Scene* scene_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  // False while a scene file or template is being built: components wait for activation.
  bool live_ = true;
  bool dontDestroyOnLoad_ = false;
  uint64_t creationOrder_ = 0;  // finds by type keep this order
  uint32_t nextComponentOrder_ = 0;
  friend class World;
  friend class ObjectTreeBuilder;
};

}  // namespace sd
