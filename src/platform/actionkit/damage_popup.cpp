/*
 * Ages a rising text by game time, passes its object to `despawn` when the time is up, and draws
 * it at its projected position.
 */
#include "platform/actionkit/damage_popup.hpp"

#include "platform/camera/camera.hpp"
#include "platform/camera/screen.hpp"
#include "platform/core/world.hpp"

namespace sd {

void DamagePopup::start() { gui_ = world().system<Gui>(); }

void DamagePopup::update() {
  const float dt = time().deltaTime;
  transform().translate(Vec3::up() * (riseSpeed * dt), Space::World);
  age_ += dt;
  if (age_ >= duration) despawn(gameObject());
}

// The age must return to zero, or a reused popup would still count as expired and vanish at its
// first update. Position is not reset here because the pool places the copy before this call.
void DamagePopup::recycle(const Component& original) {
  const auto& o = static_cast<const DamagePopup&>(original);
  text = o.text;
  duration = o.duration;
  riseSpeed = o.riseSpeed;
  style = o.style;
  age_ = 0;
}

void DamagePopup::onGUI() {
  if (!gui_ || text.empty()) return;
  const Camera* cam = Camera::main(world());
  if (!cam) return;
  const Vec3 p = cam->worldToScreenPoint(transform().position());
  if (p.z <= 0) return;  // behind the camera
  // Screen points count from the bottom; the GUI counts from the top.
  const float y = static_cast<float>(Screen::of(world()).height()) - p.y;
  gui_->label(Rect{p.x - 40, y - 12, 80, 24}, text, style);
}

void DamagePopup::describe(Describer<DamagePopup>& d) {
  SD_FIELD(d, text);
  SD_FIELD(d, duration);
  SD_FIELD(d, riseSpeed);
  SD_FIELD(d, style);
}
SD_REGISTER_COMPONENT(DamagePopup);

}  // namespace sd
