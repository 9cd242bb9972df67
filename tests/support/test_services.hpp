#pragma once
// The game's services in a test's world, with the navigation meshes kept in the one cache folder
// that every test program shares: the cache is keyed by the geometry, so the first test to load
// the shipped city builds its mesh and the later ones read it.
#include <filesystem>

#include "app/services.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/navigation/navigation.hpp"

namespace sd::test {

inline void installTestServices(World& world) {
  installServices(world);
  world.system<Navigation>()->setCacheFolder(std::filesystem::temp_directory_path() /
                                             "stardom-navmesh-cache");
}

// The shipped city ("MainScene" of the repository's content/, where the tests run) in `world`
// with those services, one frame of `dt` seconds in: its objects awake and started.
inline void loadShippedCity(World& world, float dt) {
  installTestServices(world);
  world.scenes().loadScene("MainScene");
  world.step(dt);
}

}  // namespace sd::test
