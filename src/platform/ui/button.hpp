#pragma once
// A push button. A press and release over the same button clicks it; scripts and bots click
// it by its object path through the input. A click runs the scene's bindings in order, then the
// listeners that code added.
//
// A binding names its target object, optionally the component type, the operation and its
// argument: {"target": {"ref": 4}, "component": "QuestManager", "method": "PauseMenu"},
// {"target": {"ref": 9}, "method": "OnClicked", "argument": 2}. Bindings are looked up by name
// once, when the button wakes; one that cannot be bound logs one line and is left out.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"
#include "platform/core/signal.hpp"
#include "platform/ui/selectable.hpp"

namespace sd {

struct OpInfo;

// The argument of a bound operation: null (none), a bool, an integer, a number, a string,
// [x, y, z] or an object reference {"ref": id}.
struct OpArgument {
  Value value;
};

template <>
struct Codec<OpArgument> {
  static bool read(const Json& j, OpArgument& out, ReadContext& ctx);
  static void write(const OpArgument& a, Json& out, WriteContext& ctx);
};

struct ButtonBinding {
  static void describe(Describer<ButtonBinding>& d);
  Handle<GameObject> target;
  std::string component;  // type name; empty: the first component of target with the operation
  std::string method;
  OpArgument argument;
};

class ClickEvent {
 public:
  std::vector<ButtonBinding> bindings;

  // Listeners of code, run after the bindings; one with an owner ends when the owner goes.
  Connection addListener(std::function<void()> fn) { return listeners_.connect(std::move(fn)); }
  Connection addListener(const Object& owner, std::function<void()> fn) {
    return listeners_.connect(owner, std::move(fn));
  }
  void removeAllListeners() { listeners_.disconnectAll(); }
  // In a routine: `co_await button.onClick.next()` waits for the next click.
  SignalAwaiter<> next() { return listeners_.next(); }

  // Looks every binding up; one log line for each that cannot be bound. `event` names the
  // event in those lines and in the ones of invoke ("Button onClick", "ZoneEvents
  // onPlayerEnter"), so a bad binding is found where it belongs; a string literal, as it is kept.
  void bind(const GameObject& owner, const char* event);
  void invoke(const GameObject& owner);

 private:
  struct Bound {
    Handle<Component> target;
    const OpInfo* op = nullptr;
    Value argument;
  };
  std::vector<Bound> bound_;
  const char* event_ = "";
  Signal<> listeners_;
};

template <>
struct Codec<ClickEvent> {
  static bool read(const Json& j, ClickEvent& e, ReadContext& ctx) {
    return Codec<std::vector<ButtonBinding>>::read(j, e.bindings, ctx);
  }
  static void write(const ClickEvent& e, Json& out, WriteContext& ctx) {
    Codec<std::vector<ButtonBinding>>::write(e.bindings, out, ctx);
  }
};

class Button : public Selectable {
 public:
  static void describe(Describer<Button>& d);

  ClickEvent onClick;

  // Runs onClick when the button is active, enabled and interactable; otherwise does nothing
  // and returns false.
  bool click();

  bool keepsDrag() const override { return false; }
  void pointerUp(const PointerEvent& e, bool over) override;

 protected:
  void awake() override;
};

}  // namespace sd
