/*
 * Remembers the last fighter reported through `GetHP` and draws its name and health bar while
 * `shownHealth` gives a value. The maximum arrives with each hit, but current health is read from
 * the fighter at every draw, so the bar follows changes between hits.
 */
#include "platform/actionkit/enemy_health_display.hpp"

#include <algorithm>

#include "platform/actionkit/fighter_health.hpp"
#include "platform/camera/screen.hpp"
#include "platform/core/world.hpp"

namespace sd {

void EnemyHealthDisplay::start() { gui_ = world().system<Gui>(); }

void EnemyHealthDisplay::GetHP(int maxHealthOfTarget, GameObject* hitTarget, const std::string& name) {
  maxHealth = maxHealthOfTarget;
  targetName = name;
  lastHit_ = time().time;
  // For a repeated hit the timer, name and maximum are already refreshed, so the component search
  // can be skipped.
  if (target == hitTarget && source_) return;
  target = hitTarget;
  source_.reset();
  health_ = nullptr;
  if (!hitTarget) return;
  for (const auto& c : hitTarget->components())
    if (auto* h = dynamic_cast<const FighterHealth*>(c.get())) {
      // The handle guards the raw pointer: `shownHealth` tests it before using `health_`, which
      // cannot tell that its component is gone.
      source_ = c.get();
      health_ = h;
      return;
    }
}

int EnemyHealthDisplay::shownHealth() const {
  if (!target || !source_ || !health_) return -1;
  if (time().time - lastHit_ > showSeconds) return -1;
  return health_->currentHealth();
}

void EnemyHealthDisplay::onGUI() {
  const int hp = shownHealth();
  if (!gui_ || hp < 0 || maxHealth <= 0) return;
  const float width = 300;
  const float x = static_cast<float>(Screen::of(world()).width()) * 0.5f - width * 0.5f;
  // Health 30 of 120 gives 0.25, a bar 75 wide; health above the maximum stops at the full 300.
  const float share = std::clamp(static_cast<float>(hp) / static_cast<float>(maxHealth), 0.0f, 1.0f);
  gui_->drawTexture(Rect{x - 3, 37, width + 6, 18}, frameTexture);
  gui_->drawTexture(Rect{x, 40, width * share, 12}, barTexture, Color{0.9f, 0.15f, 0.1f, 1});
  gui_->label(Rect{x, 10, width, 24}, targetName, nameStyle);
}

void EnemyHealthDisplay::describe(Describer<EnemyHealthDisplay>& d) {
  SD_FIELD(d, showSeconds);
  SD_FIELD(d, barTexture);
  SD_FIELD(d, frameTexture);
  SD_FIELD(d, nameStyle);
  SD_FIELD(d, maxHealth);
  SD_FIELD(d, target);
  SD_FIELD(d, targetName);
}
SD_REGISTER_COMPONENT(EnemyHealthDisplay);

}  // namespace sd
