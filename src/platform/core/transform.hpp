#pragma once
// Placement of a scene object in its parent's space, with the world placement cached.
//
// Invariant: a dirty transform has only dirty descendants, so marking stops early and the
// world values are recomputed from the root down only when read.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/quat.hpp"

namespace sd {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat r);
  void setLocalScale(Vec3 s);
  void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

  Vec3 position() const {
    refresh();
    return worldPosition_;
  }
  Quat rotation() const {
    refresh();
    return worldRotation_;
  }
  Vec3 lossyScale() const {
    refresh();
    return worldScale_;
  }
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setPosition(Vec3 world);
  void setRotation(Quat world);
  void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
  void setPositionAndRotation(Vec3 p, Quat r) {
    setPosition(p);
    setRotation(r);
  }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  void setForward(Vec3 dir) { setRotation(Quat::lookRotation(dir)); }

  void translate(Vec3 delta, Space space = Space::Self);
  void rotate(Vec3 eulerDeg, Space space = Space::Self);
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  Transform* parent() const { return parent_; }
  // Keeps the world placement when asked to (the default), else keeps the local values.
  void setParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int i) const { return children_[static_cast<size_t>(i)]; }
  // Direct child by name, or a path of names separated by '/'.
  Transform* find(std::string_view path) const;
  Transform* root();
  bool isChildOf(const Transform& ancestor) const;
  int siblingIndex() const;

  // Raised by every change of the world placement (own or an ancestor's); readers clear it.
  bool hasChanged = true;
  // How often code set the local position since the object was built (the placement a scene
  // file gives is not counted): a UI element compares it when it wakes.
  uint32_t positionWrites() const { return positionWrites_; }
  // Moves on whenever the world placement may have changed since it was last read (own or an
  // ancestor's change): a reader that kept the number, and the values read after it, knows
  // them current while the number is the same.
  uint32_t placementVersion() const { return placementVersion_; }

 private:
  friend class ObjectTreeBuilder;
  // The placement read from a scene file or template, before any code ran on the object.
  void placeAsBuilt(Vec3 p, Quat r, Vec3 s);
  void markDirty();
  void refresh() const;
  void detachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  uint32_t positionWrites_ = 0;
  uint32_t placementVersion_ = 0;
  mutable bool dirty_ = true;
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_ = Vec3::one();
  friend class World;
  friend class ObjectTreeBuilder;  // attaches freshly built objects without the checks of setParent
};

}  // namespace sd
