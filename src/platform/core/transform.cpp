/*
 * Keeps local placement as the source and derives world placement from it on demand. Setters
 * change local values and mark the subtree dirty; a world getter then refreshes the parents before
 * itself and caches the result. World setters first convert into the parent's space and go through
 * the local setters.
 */
#include "platform/core/transform.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"

namespace sd {

// A reader may clear hasChanged while the cache is still dirty, so both flags are tested: the next
// change then raises it again and moves the version on.
void Transform::markDirty() {
  // A dirty transform has not been read since it was last counted, nor have its descendants.
  if (dirty_ && hasChanged) return;
  dirty_ = true;
  hasChanged = true;
  ++placementVersion_;
  for (Transform* c : children_) c->markDirty();
}

void Transform::refresh() const {
  if (!dirty_) return;
  if (parent_) {
    parent_->refresh();
    worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
    worldScale_ = scale(parent_->worldScale_, localScale_);
    // With an unrotated parent at (10, 0, 0) scaled by 2, a local position of (3, 0, 0) lands at
    // (16, 0, 0).
    worldPosition_ =
        parent_->worldPosition_ + parent_->worldRotation_ * scale(parent_->worldScale_, localPosition_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  ++positionWrites_;
  markDirty();
}

void Transform::placeAsBuilt(Vec3 p, Quat r, Vec3 s) {
  localPosition_ = p;
  localRotation_ = r.normalized();
  localScale_ = s;
  markDirty();
}
void Transform::setLocalRotation(Quat r) {
  localRotation_ = r.normalized();
  markDirty();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  markDirty();
}

namespace {
// An axis scaled to nearly zero cannot be undone; it gives 0 instead of an infinity that would
// spread through the children.
Vec3 safeDivide(Vec3 a, Vec3 b) {
  auto d = [](float x, float y) { return std::abs(y) > 1e-12f ? x / y : 0.0f; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

void Transform::setPosition(Vec3 world) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
  setLocalRotation(parent_ ? parent_->rotation().inverse() * world : world);
}

Vec3 Transform::transformPoint(Vec3 local) const {
  refresh();
  return worldPosition_ + worldRotation_ * scale(worldScale_, local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  refresh();
  return safeDivide(worldRotation_.inverse() * (world - worldPosition_), worldScale_);
}

void Transform::translate(Vec3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 eulerDeg, Space space) {
  const Quat q = Quat::euler(eulerDeg);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat q = Quat::angleAxis(degrees, axis);
  // Half a turn about the vertical axis through (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
  const Vec3 dir = worldTarget - position();
  // A target within a millionth of a unit gives no usable direction, so the rotation stays.
  if (dir.lengthSquared() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  // Read before detaching, as these getters still refresh through the old parent.
  const Vec3 p = position();
  const Quat r = rotation();
  const Vec3 s = lossyScale();
  detachFromParent();
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  // The cached world values belong to the old parent: force the whole subtree dirty.
  dirty_ = false;
  hasChanged = false;
  markDirty();
  if (worldPositionStays) {
    // Written without marking, since the transform is already dirty and the two setters below read
    // only the parent's world values.
    localScale_ = parent ? safeDivide(s, parent->lossyScale()) : s;
    setRotation(r);
    setPosition(p);
  }
  owner_->onParentChanged();
}

// Each step takes the first child with that name and does not go back to try a namesake; an empty
// path gives this transform.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject().name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace sd
