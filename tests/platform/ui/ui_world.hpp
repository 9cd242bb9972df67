#pragma once
// A world with the screen, UI and GUI services, and helpers to build UI trees and touch them.
#include <string>

#include "platform/camera/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/gui.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace sd::test {

struct UiWorld {
  explicit UiWorld(WorldConfig config = {}) : world(std::move(config)) {}

  World world;
  Screen& screen = world.addSystem<Screen>();
  UiSystem& ui = world.addSystem<UiSystem>(world);
  Gui& gui = world.addSystem<Gui>();

  void step() { world.step(1.0f / 60.0f); }
  void touch(int finger, Vec2 at, TouchPhase phase) {
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.touch.fingerId = finger;
    e.touch.position = at;
    e.touch.phase = phase;
    world.input().queue(e);
  }
  // Down in one frame, up in the next.
  void tap(Vec2 at, int finger = 0) {
    touch(finger, at, TouchPhase::Began);
    step();
    touch(finger, at, TouchPhase::Ended);
    step();
  }
  void click(std::string path) {
    InputEvent e;
    e.kind = InputEvent::Kind::Click;
    e.name = std::move(path);
    world.input().queue(e);
    step();
  }

  Canvas& canvas(std::string name, int sortingOrder = 0) {
    GameObject& o = world.createObject(std::move(name));
    Canvas& c = o.addComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
  }
  // A child element centred on its parent's centre unless anchors are given.
  RectTransform& element(std::string name, Component& parent, Vec2 anchored, Vec2 size,
                         Vec2 anchorMin = {0.5f, 0.5f}, Vec2 anchorMax = {0.5f, 0.5f},
                         Vec2 pivot = {0.5f, 0.5f}) {
    GameObject& o = world.createObject(std::move(name));
    o.transform().setParent(&parent.transform(), false);
    RectTransform& r = o.addComponent<RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.sizeDelta = size;
    r.setAnchoredPosition(anchored);
    return r;
  }
};

}  // namespace sd::test
