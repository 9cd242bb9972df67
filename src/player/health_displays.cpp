/*
 * Shows the player's status as the fill of a scene image (Health) and as bars and numbers drawn in
 * onGUI (HealthBarC), and switches a power display on and off. Both status displays use findStatus
 * and, while the status is missing, try again on every 30th frame. Health also runs the power
 * cover: FillPower queues a due time, update lowers the cover when that time comes, and PowerUsed
 * fills it again.
 */
#include "player/health_displays.hpp"

#include "platform/core/world.hpp"
#include "platform/ui/image.hpp"
#include "player/character_status.hpp"

namespace sd {

namespace {
constexpr double kPowerStepDelay = 2;  // seconds from scheduling to landing
constexpr float kPowerStep = 0.004f;   // cover fill per landed step
// How often a display without its player looks for it again (the player may be switched off
// while a cut-scene plays, and the search goes over every object).
constexpr uint64_t kLookupFrames = 30;

// The status of `player`, looked up by the tag "Player" first when the field is empty.
CharacterStatus* findStatus(World& world, Handle<GameObject>& player) {
  // The handle is taken by reference, so a player found once stays in the caller's field and the
  // search is not repeated while it is alive.
  if (!player) player = world.findWithTag(tags::Player);
  GameObject* p = player.get();
  return p ? p->getComponent<CharacterStatus>() : nullptr;
}
}  // namespace

void Health::start() { status_ = findStatus(world(), mainPlayer); }

void Health::update() {
  if (!status_ && time().frameCount % kLookupFrames == 0) status_ = findStatus(world(), mainPlayer);
  if (const CharacterStatus* s = status_.get()) {
    const int32_t health = s->health;
    if (health != 100)
      if (Image* gauge = image.get()) {
        // The image covers the gauge, so its fill is the missing share of 200: health 50 gives
        // 0.25 and a fill of 0.75. Below a share of 0.08, as with health 10, the cover closes
        // completely.
        const float share = static_cast<float>(health) / 200.0f;
        gauge->setFillAmount(share < 0.08f ? 1.0f : 1.0f - share);
      }
  }
  // Steps land in the order they were scheduled; each lowers the cover once.
  const double now = time().time;
  // Every entry waits the same delay, so the ring is in order of time and testing the oldest entry
  // at head_ is enough. Several steps may land in one frame.
  while (count_ > 0 && due_[head_] <= now) {
    if (Image* cover = powerFront_Img.get()) cover->setFillAmount(cover->fillAmount() - kPowerStep);
    head_ = (head_ + 1) % due_.size();
    --count_;
  }
  // Runs on each update, so one more step is queued per frame until the cover is empty; a full
  // cover takes 250 steps of 0.004.
  FillPower();
}

void Health::FillPower() {
  Image* cover = powerFront_Img.get();
  if (!cover) return;
  if (cover->fillAmount() == 0) {
    isPowerUsed = true;
    return;
  }
  if (count_ == due_.size()) {  // full: grow, keeping the order
    // Also covers the first call, when the ring has no slots, so the modulo below never divides by
    // zero. Copying starts at the oldest entry: with 64 slots and head_ at 10, slot 63 moves to 53
    // and slot 0 to 54.
    std::vector<double> grown(std::max<size_t>(64, due_.size() * 2));
    for (size_t i = 0; i < count_; ++i) grown[i] = due_[(head_ + i) % due_.size()];
    due_ = std::move(grown);
    head_ = 0;
  }
  due_[(head_ + count_) % due_.size()] = time().time + kPowerStepDelay;
  ++count_;
}

// Once the cover is full again, FillPower no longer meets a fill of 0 and goes back to queuing
// steps.
void Health::PowerUsed() {
  if (Image* cover = powerFront_Img.get()) cover->setFillAmount(1);
  isPowerUsed = false;
}

void Health::describe(Describer<Health>& d) {
  SD_FIELD(d, image);
  SD_FIELD(d, mainPlayer);
  SD_FIELD(d, barMultiply);
  SD_FIELD(d, powerFront_Img);
  SD_FIELD(d, isPowerUsed);
  SD_OP(d, PowerUsed);
  SD_OP(d, FillPower);
}
SD_REGISTER_COMPONENT(Health);

void ShowPower::EnablePower() {
  if (GameObject* o = showPower.get()) o->setActive(true);
}
void ShowPower::DisablePower() {
  if (GameObject* o = showPower.get()) o->setActive(false);
}

void ShowPower::describe(Describer<ShowPower>& d) {
  SD_FIELD(d, showPower);
  SD_OP(d, EnablePower);
  SD_OP(d, DisablePower);
}
SD_REGISTER_COMPONENT(ShowPower);

// The width of a bar at 100 percent, so the number labels keep their room when the bar is short.
// It replaces whatever value hptext held before.
void HealthBarC::awake() { hptext = barMultiply * 100; }

void HealthBarC::start() {
  gui_ = world().system<Gui>();
  status_ = findStatus(world(), player);
}

void HealthBarC::onGUI() {
  if (!gui_) return;
  if (!status_ && time().frameCount % kLookupFrames == 0) status_ = findStatus(world(), player);
  const CharacterStatus* s = status_.get();
  if (!s) return;
  // Gives a percentage, and 0 for a ceiling of 0. The product is made in 64 bits so that large
  // values do not overflow. With 50 of 200 the result is 25, and a barMultiply of 2 draws the bar
  // 50 wide.
  const auto share = [](int32_t value, int32_t ceiling) {
    return ceiling != 0 ? static_cast<float>(static_cast<int64_t>(value) * 100) / static_cast<float>(ceiling)
                        : 0.0f;
  };
  const auto bh = static_cast<float>(barHeight);
  // The frame is drawn first, so that the bars and numbers come out on top of it.
  gui_->drawTexture(Rect{maxHpBarPosition.x, maxHpBarPosition.y, static_cast<float>(maxHpBarWidth),
                         static_cast<float>(maxHpBarHeigh)},
                    maxHpBar);
  gui_->drawTexture(Rect{hpBarPosition.x, hpBarPosition.y, barMultiply * share(s->health, s->maxHealth), bh},
                    hpBar);
  gui_->drawTexture(Rect{mpBarPosition.x, mpBarPosition.y, barMultiply * share(s->mana, s->maxMana), bh},
                    mpBar);
  gui_->drawTexture(Rect{expBarPosition.x, expBarPosition.y, barMultiply * share(s->exp, s->maxExp),
                         static_cast<float>(expBarHeight)},
                    expBar);
  gui_->labelf(Rect{levelPosition.x, levelPosition.y, 50, 50}, textStyle, "{}", s->level);
  gui_->labelf(Rect{hpBarPosition.x, hpBarPosition.y, hptext, bh}, hpTextStyle, "{}/{}", s->health,
               s->maxHealth);
  gui_->labelf(Rect{mpBarPosition.x, mpBarPosition.y, hptext, bh}, hpTextStyle, "{}/{}", s->mana, s->maxMana);
}

void HealthBarC::describe(Describer<HealthBarC>& d) {
  SD_FIELD(d, maxHpBar);
  SD_FIELD(d, hpBar);
  SD_FIELD(d, mpBar);
  SD_FIELD(d, expBar);
  SD_FIELD(d, maxHpBarPosition);
  SD_FIELD(d, hpBarPosition);
  SD_FIELD(d, mpBarPosition);
  SD_FIELD(d, expBarPosition);
  SD_FIELD(d, levelPosition);
  SD_FIELD(d, maxHpBarWidth);
  SD_FIELD(d, maxHpBarHeigh);
  SD_FIELD(d, barHeight);
  SD_FIELD(d, expBarHeight);
  SD_FIELD(d, textStyle);
  SD_FIELD(d, hpTextStyle);
  SD_FIELD(d, barMultiply);
  SD_FIELD(d, player);
  SD_FIELD(d, hptext);
}
SD_REGISTER_COMPONENT(HealthBarC);

}  // namespace sd
