/*
 * Keeps the cached director and the driving flag in the world's StoryRun, so each World has its
 * own.
 */
#include "story/scene_parts.hpp"

#include "platform/core/world.hpp"
#include "story/story_run.hpp"

namespace sd {

SceneDirector* SceneDirector::Instance(World& world) {
  return findCached(world, world.run().get<StoryRun>().director);
}

bool& SceneDirector::car(World& world) { return world.run().get<StoryRun>().car; }

}  // namespace sd
