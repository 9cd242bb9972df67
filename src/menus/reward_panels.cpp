/*
 * Shows two reward panels over the reward package and pays what they grant into the saved coin
 * balance. The package decides what is due; the daily panel asks it through refresh, which gives
 * the day items their states, and through showCountdown, which waits for the next day. A daily
 * claim goes out through claimreward and comes back through the onClaimPrize signal, where the
 * coins are added, whereas the timed panel claims and pays in one method. Day items must be built
 * before refresh can mark them.
 */
#include "menus/reward_panels.hpp"

#include <fmt/format.h>

#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/grid_layout_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/text.hpp"
#include "story/saved_state.hpp"

namespace sd {
namespace {

// Paid for a daily prize configured below one coin.
constexpr int32_t kDailyFallbackPrize = 500;
// Decides only which day item is drawn larger. The chest animation is chosen in onClaimPrize from
// lastReward, so moving the chest to another day means changing both places.
constexpr int kChestDay = 7;

void setText(const Handle<Text>& t, std::string s) {
  if (Text* x = t.get()) x->text = std::move(s);
}

// With the unit "coins", a reward of 50 gives "50 coins" or just "50", and a reward of 0 gives
// "coins".
std::string amountText(const Reward& r, bool withUnit) {
  if (r.reward < 1) return r.unit;
  return withUnit ? fmt::format("{} {}", r.reward, r.unit) : std::to_string(r.reward);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// A day item.

void DailyRewardItem::describe(Describer<DailyRewardItem>& d) {
  SD_FIELD(d, showRewardName);
  SD_FIELD(d, day);
  SD_FIELD(d, reward);
  SD_FIELD(d, state);
  SD_FIELD(d, textDay);
  SD_FIELD(d, textReward);
  SD_FIELD(d, imageReward);
  SD_FIELD(d, imageRewardBackground);
  SD_FIELD(d, claimimage);
  SD_FIELD(d, colorClaim);
  SD_FIELD(d, colorNotYet);
  SD_FIELD(d, colorClaimed);
}
SD_REGISTER_COMPONENT(DailyRewardItem);

void DailyRewardItem::Initialize() {
  setText(textDay, fmt::format("Day {}", day));
  setText(textReward, amountText(reward, showRewardName));
  if (Image* i = imageReward.get()) i->sprite = reward.sprite;
}

void DailyRewardItem::Refresh() {
  if (Image* bg = imageRewardBackground.get())
    bg->color = state == ClaimNow ? colorClaim : state == NotYet ? colorNotYet : colorClaimed;
  if (GameObject* mark = claimimage.get()) mark->setActive(state == Claimed);
}

// ---------------------------------------------------------------------------------------------
// The daily panel.

void DairRewardSystemPrefb::describe(Describer<DairRewardSystemPrefb>& d) {
  SD_FIELD(d, MainCanvus);
  SD_FIELD(d, canvas);
  SD_FIELD(d, dailyRewardPrefab);
  SD_FIELD(d, CoinClamSoud);
  SD_FIELD(d, ScoreTxt);
  SD_FIELD(d, ChildPanel);
  SD_FIELD(d, panelReward);
  SD_FIELD(d, textReward);
  SD_FIELD(d, buttonCloseReward);
  SD_FIELD(d, imageReward);
  SD_FIELD(d, buttonClaim);
  SD_FIELD(d, buttonClose);
  SD_FIELD(d, buttonCloseWindow);
  SD_FIELD(d, textTimeDue);
  SD_FIELD(d, dailyRewardsGroup);
  SD_FIELD(d, scrollRect);
  SD_FIELD(d, readyToClaim);
  SD_FIELD(d, dailyRewardsUI);
  SD_OP(d, claimreward);
  SD_OP(d, closeRewardMessage);
  SD_OP(d, closeWindow);
}
SD_REGISTER_COMPONENT(DairRewardSystemPrefb);

// Finds the package here, before onEnable connects to it. Only the canvas child is switched off,
// so this component stays active and can open the panel from onInitialize.
void DairRewardSystemPrefb::awake() {
  if (Canvas* c = canvas.get()) c->gameObject().setActive(false);
  dailyRewards = gameObject().getComponent<DailyRewards>();
  if (!dailyRewards)
    log::error("DairRewardSystemPrefb on '{}': no DailyRewards beside it; the panel stays empty",
               gameObject().path());
}

// The connections are kept so that onDisable can drop them; a second one left over from an earlier
// enable would pay a claim twice.
void DairRewardSystemPrefb::onEnable() {
  DailyRewards* r = dailyRewards.get();
  if (!r) return;
  claimListener_ = r->onClaimPrize.connect(*this, &DairRewardSystemPrefb::onClaimPrize);
  initListener_ = r->onInitialize.connect(*this, &DairRewardSystemPrefb::onInitialize);
}

void DairRewardSystemPrefb::onDisable() {
  claimListener_.disconnect();
  initListener_.disconnect();
}

void DairRewardSystemPrefb::start() {
  // Items come first: refresh below sets their states, and if the package reported before start,
  // the refresh in onInitialize had no items to mark.
  buildItems();
  if (Button* b = buttonClose.get()) b->gameObject().setActive(false);
  auto bind = [this](const Handle<Button>& button, void (DairRewardSystemPrefb::*fn)()) {
    if (Button* b = button.get()) b->onClick.addListener(*this, [this, fn] { (this->*fn)(); });
  };
  bind(buttonClaim, &DairRewardSystemPrefb::claimreward);
  bind(buttonCloseReward, &DairRewardSystemPrefb::closeRewardMessage);
  bind(buttonCloseWindow, &DairRewardSystemPrefb::closeWindow);
  refresh();
}

void DairRewardSystemPrefb::buildItems() {
  DailyRewards* r = dailyRewards.get();
  GameObject* prefab = dailyRewardPrefab.get();
  GridLayoutGroup* group = dailyRewardsGroup.get();
  if (!r || !prefab || !group) {
    if (r && !r->rewards.empty())
      log::error("DairRewardSystemPrefb on '{}': no dailyRewardPrefab or dailyRewardsGroup; no day items",
                 gameObject().path());
    return;
  }
  for (size_t i = 0; i < r->rewards.size(); ++i) {
    GameObject& copy = world().instantiate(*prefab, {}, {}, &group->transform());
    copy.name = fmt::format("Day{}", i + 1);
    copy.setActive(true);
    auto* item = copy.getComponent<DailyRewardItem>();
    if (!item) {
      log::error("DairRewardSystemPrefb on '{}': the day template has no DailyRewardItem",
                 gameObject().path());
      // The copies come from one template, so the next would fail too; this one is removed and the
      // building stops.
      world().destroy(copy);
      return;
    }
    item->day = static_cast<int>(i + 1);
    item->reward = r->rewards[i];
    item->Initialize();
    // The chest day stands out.
    if (item->day == kChestDay) copy.transform().setLocalScale({1.15f, 1.15f, 1});
    dailyRewardsUI.emplace_back(item);
  }
}

// Asks the package what is due and redraws the panel from the answer. With day 3 due, days 1 and 2
// are claimed and day 4 onward is not yet; with nothing due and lastReward 3, days 1 to 3 are
// claimed; with day 1 due, no day is claimed, whatever lastReward says.
void DairRewardSystemPrefb::refresh() {
  DailyRewards* r = dailyRewards.get();
  if (!r) return;
  r->CheckRewards();
  for (const auto& h : dailyRewardsUI) {
    DailyRewardItem* item = h.get();
    if (!item) continue;
    // A due day 1 starts a new cycle: nothing of it is claimed yet.
    const bool claimed = r->availableReward > 0 ? item->day < r->availableReward : item->day <= r->lastReward;
    if (item->day == r->availableReward)
      item->state = DailyRewardItem::ClaimNow;
    else if (claimed)
      item->state = DailyRewardItem::Claimed;
    else
      item->state = DailyRewardItem::NotYet;
    item->Refresh();
  }
  readyToClaim = r->availableReward > 0;
  if (Button* b = buttonClaim.get()) b->interactable = readyToClaim;
  // The panel's own balance, as the claims leave it.
  setText(ScoreTxt, std::to_string(world().prefs().getInt(keys::TotalScore)));
  if (readyToClaim) {
    scrollToDue();
    setText(textTimeDue, "You can claim your reward!");
    shownSeconds_ = -1;
  }
}

void DairRewardSystemPrefb::scrollToDue() {
  DailyRewards* r = dailyRewards.get();
  ScrollRect* view = scrollRect.get();
  if (!r || !view || r->availableReward < 1) return;
  // Items are stored in day order, so day 5 is at index 4. The check above keeps a day of 0 from
  // wrapping round to a huge index.
  const auto i = static_cast<size_t>(r->availableReward - 1);
  if (i < dailyRewardsUI.size())
    if (DailyRewardItem* item = dailyRewardsUI[i].get())
      view->scrollTo(RectTransform::of(item->gameObject()));
}

void DairRewardSystemPrefb::onInitialize(const bool& error, const std::string& message) {
  if (error) {
    log::error("DairRewardSystemPrefb on '{}': the reward package failed: {}", gameObject().path(), message);
    return;
  }
  // Must come before the canvas test, because it sets readyToClaim. An error has already returned
  // by now, so it does not start the countdown.
  refresh();
  if (Canvas* c = canvas.get())
    if (readyToClaim || (dailyRewards && dailyRewards->keepOpen)) c->gameObject().setActive(true);
  // Repeated because refresh scrolled before the canvas was switched on.
  scrollToDue();
  showCountdown();
  ticking_ = true;
}

void DairRewardSystemPrefb::update() {
  if (!ticking_) return;
  DailyRewards* r = dailyRewards.get();
  if (!r) return;
  r->TickTime();
  showCountdown();
}

void DairRewardSystemPrefb::showCountdown() {
  DailyRewards* r = dailyRewards.get();
  if (!r || readyToClaim) return;
  const LocalSeconds left = r->GetTimeDifference();
  if (left <= 0) {
    // Provisional: refresh sets it again from availableReward. If the package still reports
    // nothing due, it goes back to false and the next update tries again.
    readyToClaim = true;
    refresh();
    scrollToDue();
    return;
  }
  if (left == shownSeconds_) return;  // the text changes once a second
  shownSeconds_ = left;
  setText(textTimeDue, fmt::format("Come back in {} for your next reward", r->GetFormattedTime()));
}

// Starts the claim but adds no coins itself; onClaimPrize does that on the package's signal.
// Resetting the shown seconds makes showCountdown rewrite its text at once.
void DairRewardSystemPrefb::claimreward() {
  if (DailyRewards* r = dailyRewards.get()) r->ClaimPrize();
  readyToClaim = false;
  refresh();
  shownSeconds_ = -1;
  showCountdown();
}

void DairRewardSystemPrefb::onClaimPrize(const int& day) {
  DailyRewards* r = dailyRewards.get();
  if (!r) return;
  const Reward& prize = r->GetReward(day);
  if (GameObject* p = panelReward.get()) p->setActive(true);
  if (Image* image = imageReward.get()) {
    image->sprite = prize.sprite;
    // Days 1 to 6 of an unbroken cycle pay coins; the seventh opens the chest.
    if (auto* animator = image->gameObject().getComponent<Animator>())
      animator->play(r->lastReward <= 5 ? "coin2" : "BoxOpenAnimation");
  }
  // A daily prize configured as 0 pays 500, and the message names the sum paid, not the one
  // configured.
  const int32_t paid = prize.reward >= 1 ? prize.reward : kDailyFallbackPrize;
  const int32_t balance = addCoinsToSavedBalance(world().prefs(), paid);
  setText(textReward, fmt::format("You got {}!", paid));
  setText(ScoreTxt, std::to_string(balance));
}

void DairRewardSystemPrefb::closeRewardMessage() {
  if (GameObject* p = panelReward.get()) p->setActive(false);
  // Closes the whole panel with the message unless keepOpen is set. The sound is played from this
  // object, which stays active when the canvas child goes.
  if (Canvas* c = canvas.get()) c->gameObject().setActive(dailyRewards && dailyRewards->keepOpen);
  if (auto* source = gameObject().getComponent<AudioSource>()) source->playOneShot(CoinClamSoud, 1);
}

// Disables the canvas component, not its object, so setActive alone does not bring the window
// back.
void DairRewardSystemPrefb::closeWindow() {
  if (Canvas* c = canvas.get()) c->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// The timed panel.

void TimedRewardPanel::describe(Describer<TimedRewardPanel>& d) {
  SD_FIELD(d, timedRewards);
  SD_FIELD(d, panelReward);
  SD_FIELD(d, textReward);
  SD_FIELD(d, imageRewardMessage);
  SD_FIELD(d, scoreBar);
  SD_FIELD(d, slotButtons);
  SD_FIELD(d, slotTexts);
  SD_OP(d, ClaimReward);
  SD_OP(d, scoreUpdate);
  SD_OP(d, CloseMessage);
}
SD_REGISTER_COMPONENT(TimedRewardPanel);

void TimedRewardPanel::awake() {
  if (!timedRewards) timedRewards = gameObject().getComponent<TimedRewards>();
}

void TimedRewardPanel::start() {
  // INT64_MIN matches neither -1 nor a time left, so the first update writes the labels.
  shown_.assign(slotTexts.size(), INT64_MIN);
  scoreUpdate();
}

void TimedRewardPanel::update() {
  TimedRewards* t = timedRewards.get();
  if (!t) return;
  for (size_t i = 0; i < slotButtons.size(); ++i)
    if (Button* b = slotButtons[i].get()) b->interactable = t->IsReady(static_cast<int>(i));
  for (size_t i = 0; i < slotTexts.size() && i < shown_.size(); ++i) {
    Text* label = slotTexts[i].get();
    if (!label) continue;
    const LocalSeconds left = std::max<LocalSeconds>(-1, t->TimeLeft(static_cast<int>(i)));
    // Zero and below share the key -1, which stands for the prize text. With 3725 seconds left the
    // label reads 1:02:05, and it is rewritten when the value becomes 3724.
    const int64_t key = left <= 0 ? -1 : left;
    if (key == shown_[i]) continue;  // rebuilt once a second at most
    shown_[i] = key;
    label->text = key < 0 ? amountText(t->GetReward(static_cast<int>(i)), true)
                          : fmt::format("{}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60);
  }
}

// Coins are added only after the package has accepted the claim, so pressing again on a slot that
// is no longer ready adds nothing. Unlike the daily panel there is no fallback sum: a prize of 0
// adds 0 and the message names the unit alone.
void TimedRewardPanel::ClaimReward(int index) {
  TimedRewards* t = timedRewards.get();
  // A slot that is not ready pays nothing: the package refuses the claim.
  if (!t || !t->ClaimReward(index)) return;
  const Reward& prize = t->GetReward(index);
  if (GameObject* p = panelReward.get()) p->setActive(true);
  if (Image* i = imageRewardMessage.get()) i->sprite = prize.sprite;
  addCoinsToSavedBalance(world().prefs(), prize.reward);
  setText(textReward, prize.reward >= 1 ? fmt::format("You got {} {}!", prize.reward, prize.unit)
                                        : fmt::format("You got {}!", prize.unit));
  scoreUpdate();
}

// Reads the saved balance, so coins added elsewhere show too, but only when this is called: at
// start, after a claim and when the message closes, not on each frame.
void TimedRewardPanel::scoreUpdate() {
  setText(scoreBar, std::to_string(world().prefs().getInt(keys::TotalScore)));
}

void TimedRewardPanel::CloseMessage() {
  if (GameObject* p = panelReward.get()) p->setActive(false);
  scoreUpdate();
}

}  // namespace sd
