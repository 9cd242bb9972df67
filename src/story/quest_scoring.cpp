// The quest controller's bookkeeping: the one-per-second count-down, the coin balance of the
// level and its rewards, the target panel and the stars of the success screen.
#include <cstdio>

#include "ads/ad_sdk_manager.hpp"
#include "platform/animation/animation.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "story/quest_manager.hpp"
#include "story/saved_state.hpp"
#include "story/show.hpp"

namespace sd {
namespace {

constexpr int kCountDownSeconds = 140;
constexpr float kFirstPivot = 190.13f;
constexpr float kIconSpacing = 87.36f;

// Decimal text without building a temporary string.
void writeNumber(Text* t, int value) {
  if (!t) return;
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", value);
  t->text.assign(digits, static_cast<size_t>(n));
}

Text* firstText(GameObject& o) { return o.getComponentInChildren<Text>(true); }

}  // namespace

// --- count-down ---------------------------------------------------------------------------------

void QuestManager::runCountDown() {
  if (!allowTimer) return;
  if (timerCount <= 0) {
    // The count-down ends for good: only a fresh load of the level scene sets it again.
    allowTimer = false;
    TimeUp();
    timerCount = kCountDownSeconds;
    return;
  }
  startRoutine(timerTick());
  writeNumber(timerText.get(), timerCount);
  allowTimer = false;
}

Routine QuestManager::timerTick() {
  --timerCount;
  co_await Wait(1.0);
  allowTimer = true;
}

void QuestManager::TimeUp() { startRoutine(timeUpSequence()); }

Routine QuestManager::timeUpSequence() {
  // The banner drops in with its message.
  setBanner("TIME UP !");
  playBanner("GameOver_Open");
  // Two seconds later it rises again.
  co_await Wait(2.0);
  playBanner("GameOver_Close");
  // A second after that, the same quest again, its panel laid out from the top.
  co_await Wait(1.0);
  pivotPoint = kFirstPivot;
  getQuest(questId);
}

void QuestManager::setBanner(std::string_view text) {
  Image* banner = gameOverPanel.get();
  if (!banner) return;
  if (Text* t = firstText(banner->gameObject())) t->text = text;
}

void QuestManager::playBanner(const char* clip) {
  if (Image* banner = gameOverPanel.get())
    if (auto* anim = banner->gameObject().getComponent<Animation>()) anim->play(clip);
}

// --- coins -------------------------------------------------------------------------------------

void QuestManager::ShowScore() { writeNumber(ScoreText.get(), TotalScore); }

void QuestManager::UpdateScore(int scr) {
  TotalScore = addCoins(TotalScore, scr);
  ScorePoints = TotalScore;
  writeNumber(ScoreText.get(), TotalScore);
}

void QuestManager::DoubleScore() {
  AdSdkManager* ads = AdSdkManager::instance(world());
  if (!ads) return;
  ads->HideNative();
  // The reward may come after this controller is gone (a scene change behind the video).
  ads->ShowRewardedAd([self = Handle<QuestManager>(this)] {
    if (QuestManager* q = self.get()) q->DualScore();
  });
}

void QuestManager::DualScore() {
  TotalScore = addCoinsToSavedBalance(world().prefs(), kLevelReward);
  story::show(ConfirmPanell, true);
  // Once per success screen.
  if (GameObject* d = Doublereward.get())
    if (auto* b = d->getComponent<Button>()) b->interactable = false;
}

void QuestManager::closepanell() {
  story::show(ConfirmPanell, false);
  if (auto* ads = AdSdkManager::instance(world())) ads->ShowNative();
}

// --- target panel ------------------------------------------------------------------------------

void QuestManager::showTargets() {
  // Icons stack in the order of `animals`, not in the order of the quest's targets.
  for (const auto& a : animals) {
    GameObject* icon = a.get();
    if (!icon) continue;
    for (size_t j = 0; j < target.size(); ++j) {
      if (icon->name != target[j]) continue;
      icon->setActive(true);
      const float y = pivotPoint - kIconSpacing;
      const float x = icon->transform().localPosition().x;
      pivot = Vec3(x, y, 0);
      pivotPoint = y;
      icon->transform().setLocalPosition(Vec3(x, y, 0));
      writeNumber(firstText(*icon), Amount[j]);
    }
  }
  setPanel(pivotPoint);
}

void QuestManager::setPanel(float pivotY) {
  // Exact single-precision matches: only these two stack depths grow the panel. From the
  // default start of 190.13 neither is ever reached.
  float grow = 0;
  if (pivotY == -206.67f)
    grow = 125;
  else if (pivotY == -294.03f)
    grow = 150;
  if (grow == 0) return;
  Image* p = panel.get();
  if (!p) return;
  if (auto* rect = p->gameObject().getComponent<RectTransform>()) {
    Vec2 size = rect->sizeDelta;
    size.y += grow;
    rect->sizeDelta = size;
  }
  const Vec3 at = p->transform().localPosition();
  p->transform().setLocalPosition(Vec3(at.x, at.y - 25, 0));
}

void QuestManager::showCount(const std::string& name, int32_t amount) {
  for (const auto& a : animals) {
    GameObject* icon = a.get();
    if (!icon || icon->name != name) continue;
    writeNumber(firstText(*icon), amount);
    return;
  }
}

// --- stars -------------------------------------------------------------------------------------

void QuestManager::staranimation() { startRoutine(starSequence()); }

Routine QuestManager::starSequence() {
  auto ring = [this] {
    if (AudioSource* s = Starss.get()) s->play();
  };
  // Each star in turn lights with its sound, half a second apart.
  story::show(star1, true);
  ring();
  co_await Wait(0.5);
  story::show(Blackstar1, false);
  story::show(star2, true);
  ring();
  co_await Wait(0.5);
  story::show(Blackstar2, false);
  story::show(star3, true);
  ring();
  co_await Wait(0.5);
  // The last black star goes half a second after the third star lit.
  story::show(Blackstar3, false);
  co_await Wait(0.5);
  // The level behind the success screen stands still until a button goes on.
  setTimeScale(0);
}

}  // namespace sd
