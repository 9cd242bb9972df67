#pragma once
// What each fuzz target does with one input, shared by the libFuzzer programs (fuzz_main.cpp,
// the "fuzz" preset: one program fuzz_NAME per target) and by the test that replays the inputs
// kept under tests/fixtures/fuzz/NAME/ in every test build (tests/fuzz). A target returns
// normally for any input; a crash, a sanitizer report or a broken invariant (abort) is a finding.
#include <string_view>

namespace sd::fuzz {

// A scene file loaded into a world with every service and stepped a few frames.
void scene(std::string_view bytes);
// A template file instantiated, its copy cloned again, and both stepped.
void templateClone(std::string_view bytes);
// An input script fed frame by frame into the shipped main menu.
void inputScript(std::string_view bytes);
// The bytes as the preferences store file: opened, written, reopened. What a store reports as
// saved must read back.
void preferences(std::string_view bytes);
// The ad SDK settings file, then the SDK run with them: loads, shows and closes of every unit.
void adSdkSettings(std::string_view bytes);
// The bytes as the downloaded cross-promotion list: its games handed to the loader, a slot of
// each kind shown and tapped. A slot never promotes this game.
void crossPromo(std::string_view bytes);

struct Target {
  const char* name;  // also the folder of its seeds and regression inputs
  void (*run)(std::string_view);
};
inline constexpr Target kTargets[] = {
    {"scene", scene},
    {"template", templateClone},
    {"input_script", inputScript},
    {"preferences", preferences},
    {"adsdk_settings", adSdkSettings},
    {"cross_promo", crossPromo},
};

}  // namespace sd::fuzz
