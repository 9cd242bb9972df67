#pragma once
// The shipped menu scenes in a world with every service and a wall clock driven from a fixed
// moment; tests click buttons by path as a script does and step fixed frames.
#include <gtest/gtest.h>

#include <string>

#include "app/services.hpp"
#include "menus/loading_screens.hpp"
#include "platform/analytics/event_analytics.hpp"
#include "platform/clock/wall_clock.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/web/web_requests.hpp"

namespace sd::test {

inline constexpr float kDt = 1.0f / 60.0f;
// 18 December 2024, 17:07:31 local time.
inline const LocalSeconds kStart = toLocalSeconds({2024, 12, 18, 17, 7, 31});

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    installServices(world);
    clock = &world.addSystem<WallClock>(world.time(), kStart);
    // Nothing in these tests goes to the network.
    if (auto* web = world.system<WebRequests>()) web->forceReachable(false);
  }

  void open(const std::string& scene) { ASSERT_NE(world.scenes().loadNow(scene), nullptr) << scene; }
  // The main menu as a returning player meets it: consent given, its bar already shown in this run.
  void openMainMenu() {
    setPref("PrivacyPolicy", 1);
    loadinBarMainMenu::isShow(world) = true;
    open("MainMenu");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kDt);
  }
  void run(double seconds) { frames(static_cast<int>(seconds / kDt + 0.5)); }
  // Clicks the button at `path` on the next frame; false when it did not click (missing,
  // hidden, not interactable or on a hidden canvas).
  bool click(const std::string& path) {
    Button* b = button(path);
    int clicked = 0;
    Connection counted = b ? b->onClick.addListener([&] { ++clicked; }) : Connection{};
    InputEvent e;
    e.kind = InputEvent::Kind::Click;
    e.name = path;
    world.input().queue(std::move(e));
    frames(1);
    counted.disconnect();
    return clicked > 0;
  }

  GameObject* at(const std::string& path) const { return world.findByPath(path); }
  bool shown(const std::string& path) const {
    GameObject* o = at(path);
    return o && o->activeInHierarchy();
  }
  Button* button(const std::string& path) const {
    GameObject* o = at(path);
    return o ? o->getComponent<Button>() : nullptr;
  }
  std::string text(const std::string& path) const {
    GameObject* o = at(path);
    Text* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  bool canvasOn(const std::string& path) const {
    GameObject* o = at(path);
    Canvas* c = o ? o->getComponent<Canvas>() : nullptr;
    return c && c->enabled() && o->activeInHierarchy();
  }
  template <class T>
  T* find() const {
    return world.findObjectOfType<T>(true);
  }

  int32_t pref(std::string_view key) { return world.prefs().getInt(key); }
  std::string prefText(std::string_view key) { return world.prefs().getString(key); }
  void setPref(std::string_view key, int32_t v) { world.prefs().setInt(key, v); }
  int events(std::string_view name) const {
    int n = 0;
    if (auto* a = world.system<EventAnalytics>())
      for (const auto& e : a->events())
        if (e.name == name) ++n;
    return n;
  }
  std::string activeScene() { return world.scenes().activeScene()->name(); }

  World world;
  WallClock* clock = nullptr;
};

}  // namespace sd::test
