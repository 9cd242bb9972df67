/*
 * Keeps an object's components and its effective active state, and tells the world about additions
 * and changes. An object is active in the hierarchy when its own flag and its parent's effective
 * state are both on; setActive() and onParentChanged() both recompute this from the object
 * downwards.
 */
#include "platform/core/game_object.hpp"

#include "platform/core/type_info.hpp"
#include "platform/core/world.hpp"

namespace sd {

GameObject::GameObject(World& world, Scene* scene, std::string n)
    : name(std::move(n)), world_(&world), scene_(scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> component, const std::type_info& type) {
  Component& c = *component;
  c.gameObject_ = this;
  c.type_ = TypeRegistry::instance().byType(type);
  c.attachOrder_ = nextComponentOrder_++;
  components_.push_back(std::move(component));
  // Comes last, so the world receives a component whose object, type and order are set and which
  // the object already owns.
  world_->componentAttached(c);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active || destroyed()) return;
  activeSelf_ = active;
  refreshActiveInHierarchy();
}

void GameObject::onParentChanged() { refreshActiveInHierarchy(); }

void GameObject::refreshActiveInHierarchy() {
  const Transform* p = transform_.parent();
  const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  // An unchanged result ends the walk, since children depend on it and their own flags: below a
  // switched-off child, switching the parent changes nothing.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (live_) {
    if (now)
      world_->objectActivated(*this);
    else
      world_->objectDeactivated(*this);
  }
  // Index loop: a handler may reparent or destroy children.
  for (size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->gameObject().refreshActiveInHierarchy();
}

std::string GameObject::path() const {
  std::string out;
  appendPath(out);
  return out;
}

void GameObject::appendPath(std::string& out) const {
  if (const Transform* p = transform_.parent()) {
    p->gameObject().appendPath(out);
    out += '/';
  }
  out += name;
}

int GameObject::sendMessage(std::string_view message, const Value& arg) {
  int received = 0;
  // Indexed because a handler that adds components may reallocate the vector.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed() || !c.typeInfo()) continue;
    if (const OpInfo* op = c.typeInfo()->op(message))
      if (op->call(c, arg)) ++received;
  }
  return received;
}

}  // namespace sd
