// Street traffic: the per-frame cost of N AI cars driving round a block behind one another,
// each with four wheel rays, a look-ahead ray and its raycast vehicle, over a city floor with
// buildings.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/car/car_ai_control.hpp"
#include "platform/car/car_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
// The tests' saloon, so the benchmark drives the car the tests check.
#include "../tests/support/saloon.hpp"

namespace {

using namespace sd;

constexpr float kDt = 1.0f / 60;
constexpr float kSide = 300;  // the block's side, metres

GameObject& box(World& w, const char* name, Vec3 at, Vec3 size) {
  GameObject& o = w.createObject(name);
  o.transform().setPosition(at);
  o.addComponent<BoxCollider>().size = size;
  return o;
}

// The point `s` metres along the block's edge, going round clockwise seen from above.
Vec3 alongBlock(float s, float& yaw) {
  s = std::fmod(s, 4 * kSide);
  if (s < kSide) return yaw = 0, Vec3{0, 0, s};
  if (s < 2 * kSide) return yaw = 90, Vec3{s - kSide, 0, kSide};
  if (s < 3 * kSide) return yaw = 180, Vec3{kSide, 0, 3 * kSide - s};
  return yaw = 270, Vec3{4 * kSide - s, 0, 0};
}

void BM_TrafficFrame(benchmark::State& state) {
  World world;
  world.addSystem<Physics>(world);
  box(world, "Floor", {kSide / 2, -0.5f, kSide / 2}, {kSide + 200, 1, kSide + 200});
  for (int i = 0; i < 16; ++i)  // the buildings inside the block
    box(world, "Building",
        {40 + 70.0f * static_cast<float>(i % 4), 10, 40 + 70.0f * static_cast<float>(i / 4)}, {30, 20, 30});
  GameObject& route = world.createObject("Route");
  for (int i = 0; i < 24; ++i) {
    float yaw;
    GameObject& p = world.createObject("Waypoint");
    p.transform().setParent(&route.transform());
    p.transform().setPosition(alongBlock(static_cast<float>(i) * kSide / 6, yaw));
  }
  const int cars = static_cast<int>(state.range(0));
  for (int i = 0; i < cars; ++i) {
    float yaw;
    const Vec3 at = alongBlock(static_cast<float>(i) * 4 * kSide / static_cast<float>(cars) + 10, yaw);
    GameObject& o = world.createObject("TrafficCar");
    o.transform().setPosition(at);
    o.transform().setRotation(Quat::euler(0, yaw, 0));
    test::makeSaloon(o);
    o.addComponent<CarAIControl>().route = &route;
  }
  for (int i = 0; i < 300; ++i) world.step(kDt);  // under way
  for (auto _ : state) world.step(kDt);
  state.SetItemsProcessed(state.iterations() * cars);
}
BENCHMARK(BM_TrafficFrame)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
