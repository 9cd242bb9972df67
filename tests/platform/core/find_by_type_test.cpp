// Finds by type read per-type lists; they must answer exactly what a scan of every object
// answers, in the same order, through additions, destructions, activations and parenting.
#include <gtest/gtest.h>

#include <random>

#include "platform/core/scene_manager.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

class Beacon : public Component {};
class BlinkingBeacon : public Beacon {};  // found as a Beacon too
class Siren : public Component {};

// What the finds answered before the lists: every findable object in creation order, its
// components in order.
bool scanFindable(const GameObject& o, bool includeInactive) {
  return !o.destroyed() && o.scene()->isLoaded() && (includeInactive || o.activeInHierarchy());
}
template <class T>
std::vector<T*> scanAll(const World& world, bool includeInactive) {
  std::vector<T*> out;
  for (const auto& o : world.objects())
    if (scanFindable(*o, includeInactive))
      for (T* c : o->getComponents<T>()) out.push_back(c);
  return out;
}
template <class T>
T* scanFirst(const World& world, bool includeInactive) {
  for (const auto& o : world.objects())
    if (scanFindable(*o, includeInactive))
      if (T* c = o->getComponent<T>()) return c;
  return nullptr;
}

template <class T>
void expectSameAsScan(const World& world, const char* type, int round) {
  for (const bool inactive : {false, true}) {
    SCOPED_TRACE(testing::Message() << type << (inactive ? " with inactive" : "") << ", round " << round);
    ASSERT_EQ(world.findObjectsOfType<T>(inactive), scanAll<T>(world, inactive));
    ASSERT_EQ(world.findObjectOfType<T>(inactive), scanFirst<T>(world, inactive));
  }
}

void addSome(GameObject& o, std::mt19937& rng) {
  switch (rng() % 4) {
    case 0:
      o.addComponent<Beacon>();
      break;
    case 1:
      o.addComponent<BlinkingBeacon>();
      break;
    case 2:
      o.addComponent<Siren>();
      break;
    default:
      break;
  }
}

TEST(FindByType, AnswersWhatAScanAnswersThroughARandomScene) {
  World world;
  world.scenes().createScene("Yard");
  std::mt19937 rng(20261225);
  std::vector<Handle<GameObject>> objects;
  // Asked before any object exists, so the lists of later types must join the query.
  EXPECT_EQ(world.findObjectOfType<Beacon>(), nullptr);

  for (int round = 0; round < 300; ++round) {
    const int action = static_cast<int>(rng() % 10);
    GameObject* some = objects.empty() ? nullptr : objects[rng() % objects.size()].get();
    if (action < 4 || !some) {
      GameObject& o = world.createObject("O" + std::to_string(round));
      addSome(o, rng);
      addSome(o, rng);
      if (some && rng() % 3 == 0) o.transform().setParent(&some->transform(), false);
      objects.emplace_back(&o);
    } else if (action == 4) {
      addSome(*some, rng);  // a component added to an older object goes in among the others
    } else if (action == 5) {
      world.destroy(*some);
    } else if (action == 6) {
      if (!some->components().empty()) world.destroy(*some->components()[rng() % some->components().size()]);
    } else if (action == 7) {
      some->setActive(!some->activeSelf());
    } else if (action == 8) {
      some->transform().setParent(nullptr, false);
    } else {
      world.step(1.0f / 60);  // destruction happens here
    }
    expectSameAsScan<Beacon>(world, "Beacon", round);
    expectSameAsScan<BlinkingBeacon>(world, "BlinkingBeacon", round);
    expectSameAsScan<Siren>(world, "Siren", round);
    expectSameAsScan<Component>(world, "Component", round);
    std::erase_if(objects, [](const Handle<GameObject>& h) { return !h.get(); });
  }
  world.step(1.0f / 60);
  expectSameAsScan<Beacon>(world, "Beacon", -1);
}

TEST(FindByType, ObjectsOfUnloadedScenesAreNotFound) {
  World world;
  Scene& yard = world.scenes().createScene("Yard");
  GameObject& kept = world.createObject("Kept", &yard);
  kept.addComponent<Siren>();
  world.dontDestroyOnLoad(kept);
  world.createObject("Gone", &yard).addComponent<Siren>();
  world.scenes().unloadScene(yard);
  world.step(1.0f / 60);
  ASSERT_EQ(world.findObjectsOfType<Siren>().size(), 1u);
  EXPECT_EQ(&world.findObjectOfType<Siren>()->gameObject(), &kept);
}

}  // namespace
}  // namespace sd
