#pragma once
// The menus' run-wide values: they live for the whole run of a world, across scene loads, and
// are never saved (see platform/core/run_state.hpp). Reached through
// loadinBarMainMenu::isShow(world). The chosen character (gameplay::count) and the mute
// (sound::muted) are the menus' too, but the level flow reads them: they live in StoryRun.
namespace sd {

struct MenusRun {
  bool isShow = false;  // the decorative bar of the run's first main menu has been shown
};

}  // namespace sd
