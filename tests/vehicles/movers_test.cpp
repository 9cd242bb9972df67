// The small movers: the back-and-forth phases with their reversal frame, the spinner, the orbit
// and a light that flickers at a fixed period when its waits are equal.
#include <cmath>
#include <vector>

#include "platform/render/light.hpp"
#include "vehicle_fixture.hpp"
#include "vehicles/small_movers.hpp"

namespace sd::test {
namespace {

TEST(UpDownObject, MovesAboutFiveUnitsUpThenBackEachPhaseIncludingItsReversalFrame) {
  VehicleWorld w;
  GameObject& o = w.object("Lift");
  o.addComponent<UpDownObjectC>();
  struct Mark {
    double at;
    float y;
  };
  // Each phase lasts `duration` plus the reversal frame, which still moves with the old speed.
  double t = 0;
  for (const Mark m : {Mark{1.0, 5.0f}, Mark{2.04, 0.0f}, Mark{3.06, 5.0f}}) {
    w.seconds(m.at - t);
    t = m.at;
    EXPECT_NEAR(o.transform().position().y, m.y, 0.25f) << "at " << m.at << " s";
  }
}

TEST(Spinners, TurnAndOrbitAtTheirRates) {
  VehicleWorld w;
  GameObject& spinner = w.object("Spinner");
  spinner.addComponent<RotateObjectC>().rotateY = 90;
  GameObject& target = w.object("Target", {0, 0, 0});
  GameObject& camera = w.object("Camera", {10, 2, 0});
  camera.addComponent<rotatecamera>().target = &target;
  w.seconds(1);
  EXPECT_NEAR(spinner.transform().eulerAngles().y, 90, 2);
  const Vec3 p = camera.transform().position();
  EXPECT_NEAR(std::hypot(p.x, p.z), 10, 1e-3) << "keeps its distance";
  EXPECT_NEAR(p.y, 2, 1e-4);
  const float degrees = std::atan2(p.x, p.z) * 180 / 3.14159265f;
  EXPECT_NEAR(degrees - 90, 50, 2) << "50 degrees a second about the vertical through the target";
}

TEST(FlickeringLight, EqualWaitsToggleAtAFixedPeriod) {
  VehicleWorld w;
  GameObject& lamp = w.object("Lamp");
  lamp.addComponent<Light>();
  auto& flicker = lamp.addComponent<FlickeringLight>();
  flicker.minWaitTime = flicker.maxWaitTime = 0.5f;
  auto* light = lamp.getComponent<Light>();
  std::vector<int> toggledAt;
  bool last = light->enabled();
  for (int frame = 1; frame <= 160; ++frame) {
    w.step();
    if (light->enabled() != last) toggledAt.push_back(frame), last = light->enabled();
  }
  ASSERT_EQ(toggledAt.size(), 6u) << "one toggle every 0.5 s over 3.2 s";
  const int period = toggledAt[1] - toggledAt[0];
  EXPECT_NEAR(period, 25, 1) << "0.5 s at 50 frames a second";
  for (size_t i = 2; i < toggledAt.size(); ++i) EXPECT_EQ(toggledAt[i] - toggledAt[i - 1], period);
}

}  // namespace
}  // namespace sd::test
