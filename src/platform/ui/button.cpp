/*
 * Connects a button's click to operations named in scene data. On awake, bind() resolves the
 * bindings to components and operations and keeps the usable ones. A pointer release over the
 * button leads through click() to invoke(), which calls those and then the listeners. The codec
 * turns a JSON argument into one of the value types a binding can hold.
 */
#include "platform/ui/button.hpp"

#include "platform/core/log.hpp"
#include "platform/core/type_info.hpp"

namespace sd {

bool Codec<OpArgument>::read(const Json& j, OpArgument& out, ReadContext& ctx) {
  if (j.is_null()) return out.value = std::monostate{}, true;
  if (j.is_boolean()) return out.value = j.get<bool>(), true;
  // Integers are tested first because is_number is true for them as well: 2 becomes an int, 2.0 a
  // float.
  if (j.is_number_integer()) return out.value = static_cast<int>(j.get<int64_t>()), true;
  if (j.is_number()) return out.value = j.get<float>(), true;
  if (j.is_string()) return out.value = j.get<std::string>(), true;
  if (j.is_array()) {
    Vec3 v;
    if (!Codec<Vec3>::read(j, v, ctx)) return false;
    return out.value = v, true;
  }
  // What is left, a JSON object, is read as a reference to a game object.
  Handle<GameObject> h;
  if (!Codec<Handle<GameObject>>::read(j, h, ctx)) return false;
  out.value = h;
  return true;
}

void Codec<OpArgument>::write(const OpArgument& a, Json& out, WriteContext& ctx) {
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>)
          out = nullptr;
        else
          Codec<V>::write(v, out, ctx);
      },
      a.value);
}

void ButtonBinding::describe(Describer<ButtonBinding>& d) {
  SD_FIELD(d, target);
  SD_FIELD(d, component);
  SD_FIELD(d, method);
  SD_FIELD(d, argument);
}

namespace {
// Without a component name, the first live component offering the method is taken. With one, the
// first live component of that type decides, and a second of the same type is not tried.
const OpInfo* findOp(const GameObject& target, const ButtonBinding& b, Component*& out) {
  for (const auto& c : target.components()) {
    if (c->destroyed() || !c->typeInfo()) continue;
    if (!b.component.empty() && c->typeName() != b.component) continue;
    if (const OpInfo* op = c->typeInfo()->op(b.method)) {
      out = c.get();
      return op;
    }
    if (!b.component.empty()) return nullptr;  // the named component lacks the operation
  }
  return nullptr;
}
}  // namespace

// Rebuilds the bound list from scratch, so it can be run again. Bindings changed afterwards have
// no effect until the next call, and a faulty one does not stop the others.
void ClickEvent::bind(const GameObject& owner, const char* event) {
  event_ = event;
  bound_.clear();
  for (size_t i = 0; i < bindings.size(); ++i) {
    const ButtonBinding& b = bindings[i];
    const GameObject* target = b.target.get();
    Component* component = nullptr;
    const OpInfo* op = target ? findOp(*target, b, component) : nullptr;
    if (!target)
      log::error("{}: {} binding {}: no target object; left out", owner.path(), event_, i);
    else if (!b.component.empty() && !TypeRegistry::instance().byName(b.component))
      log::error("{}: {} binding {}: unknown component type '{}'; left out", owner.path(), event_, i,
                 b.component);
    else if (!op)
      log::error("{}: {} binding {}: '{}' has no operation '{}'{}; left out", owner.path(), event_, i,
                 target->name, b.method, b.component.empty() ? "" : " on '" + b.component + "'");
    else if (op->takesArgument && std::holds_alternative<std::monostate>(b.argument.value))
      log::error("{}: {} binding {}: operation '{}' takes an argument and the binding gives none; left out",
                 owner.path(), event_, i, b.method);
    else
      bound_.push_back({component, op, b.argument.value});
  }
}

void ClickEvent::invoke(const GameObject& owner) {
  for (const Bound& b : bound_) {
    Component* c = b.target.get();
    if (!c) continue;  // the bound object is gone
    if (!b.op->call(*c, b.argument))
      log::error("{}: {}: the argument does not fit operation '{}' of '{}'", owner.path(), event_, b.op->name,
                 c->gameObject().name);
  }
  // Reached even when a binding's target is gone or its argument did not fit.
  listeners_();
}

void Button::describe(Describer<Button>& d) {
  d.inherit<Selectable>();
  SD_FIELD(d, onClick);
}
SD_REGISTER_COMPONENT(Button);

void Button::awake() {
  Selectable::awake();
  onClick.bind(gameObject(), "Button onClick");
}

// The result tells whether the click was accepted, not whether an operation succeeded.
bool Button::click() {
  if (!acceptsPointer()) return false;
  onClick.invoke(gameObject());
  return true;
}

void Button::pointerUp(const PointerEvent&, bool over) {
  if (over) click();
}

}  // namespace sd
