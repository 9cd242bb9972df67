#pragma once
// The menus' run-wide values: they live for the whole run of a world, across scene loads, and
// are never saved (see platform/core/run_state.hpp). Reached through gameplay::count(world),
// sound::muted(world) and loadinBarMainMenu::isShow(world).
namespace sd {

struct MenusRun {
  int count = 0;        // the chosen character, 0 to 2
  bool muted = false;   // the global mute
  bool isShow = false;  // the decorative bar of the run's first main menu has been shown
};

}  // namespace sd
