/*
 * Holds three independent interface components and the mail address builder they share the file
 * with. The consent gate reads its stored answer when it wakes and either gives way to
 * LoadingCanvas or waits for a button. The star row turns a tap into lit stars and a choice
 * between store page and feedback mail, both opened through the platform's AddressOpener. The
 * share action shows its notice only when the platform reports success.
 */
#include "menus/consent_and_rating.hpp"

#include <fmt/format.h>

#include "ads/app_constants.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/address_opener.hpp"
#include "platform/devices/application.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/ui/image.hpp"
#include "story/saved_state.hpp"

namespace sd {
namespace {

// Works byte by byte, so a UTF-8 character becomes several escapes: "a b&c" gives "a%20b%26c" and
// "é" gives "%C3%A9". The unsigned char matters, as a negative value would not format as two hex
// digits.
std::string percentEncoded(const std::string& s) {
  std::string out;
  for (const unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~')
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

void openAddress(World& world, const std::string& address) {
  if (auto* opener = world.system<AddressOpener>()) opener->open(address);
}

}  // namespace

std::string feedbackMailAddress(const std::string& mailto, const std::string& subject,
                                const std::string& body) {
  return "mailto:" + mailto + "?subject=" + percentEncoded(subject) + "&body=" + percentEncoded(body);
}

// ---------------------------------------------------------------------------------------------
// Consent.

void PrivacyPolicy::describe(Describer<PrivacyPolicy>& d) {
  SD_FIELD(d, LoadingCanvas);
  SD_OP(d, AcceptPolicy);
  SD_OP(d, Exit);
}
SD_REGISTER_COMPONENT(PrivacyPolicy);

void PrivacyPolicy::awake() {
  if (world().prefs().getInt(keys::PrivacyPolicy) == 1) moveOn();
}

void PrivacyPolicy::AcceptPolicy() {
  world().prefs().setInt(keys::PrivacyPolicy, 1);
  moveOn();
}

void PrivacyPolicy::moveOn() {
  if (GameObject* next = LoadingCanvas.get()) next->setActive(true);
  gameObject().setActive(false);
}

void PrivacyPolicy::Exit() {
  if (auto* app = world().system<Application>()) app->quit();
}

// ---------------------------------------------------------------------------------------------
// Rate us.

void RateUsStarManager::describe(Describer<RateUsStarManager>& d) {
  SD_FIELD(d, numberOfStarsToAcceptReview);
  SD_FIELD(d, stars);
  SD_FIELD(d, buttonRateUs);
  SD_FIELD(d, buttonWriteUs);
  SD_FIELD(d, mailto);
  SD_FIELD(d, subject);
  SD_FIELD(d, body);
  SD_OP(d, OnClicked);
  SD_OP(d, test);
  SD_OP(d, Rateus);
  SD_OP(d, SendEmail);
}
SD_REGISTER_COMPONENT(RateUsStarManager);

// Only the image's alpha changes, so the star's object stays active. An index past the row, an
// empty handle or an object without an image is skipped.
void RateUsStarManager::setAlpha(size_t star, float alpha) {
  if (star >= stars.size()) return;
  if (GameObject* o = stars[star].get())
    if (auto* image = o->getComponent<Image>()) image->color.a = alpha;
}

void RateUsStarManager::awake() {
  // Starts at 1, so the first star keeps the alpha it has in the scene.
  for (size_t i = 1; i < stars.size(); ++i) setAlpha(i, 0);
  if (GameObject* b = buttonWriteUs.get()) b->setActive(false);
}

void RateUsStarManager::OnClicked(int num) {
  for (size_t i = 0; i < stars.size(); ++i) setAlpha(i, static_cast<int>(i) <= num ? 1.0f : 0.0f);
  // The tap index is 0-based, the threshold a number of stars. With the default 2.5, index 1 gives
  // 2 stars and the mail button, index 2 gives 3 stars and the store button.
  const float chosen = static_cast<float>(num + 1);
  if (GameObject* b = buttonRateUs.get())
    if (numberOfStarsToAcceptReview <= chosen) b->setActive(true);
  if (GameObject* b = buttonWriteUs.get())
    if (chosen < numberOfStarsToAcceptReview) b->setActive(true);
}

void RateUsStarManager::test() { startRoutine(demonstration()); }

Routine RateUsStarManager::demonstration() {
  for (size_t i = 0; i < stars.size(); ++i) {
    OnClicked(static_cast<int>(i));
    co_await Wait(0.3);
  }
  co_await Wait(1.0);
  for (size_t i = 4; i < stars.size(); ++i) {
    setAlpha(i, 0);
    co_await Wait(0.7);
  }
}

void RateUsStarManager::Rateus() { openAddress(world(), std::string("market://details?id=") + PACKAGE_NAME); }

void RateUsStarManager::SendEmail() { openAddress(world(), feedbackMailAddress(mailto, subject, body)); }

// ---------------------------------------------------------------------------------------------
// Share.

sharetext::sharetext()
    : subject(GAME_FULLNAME),
      body(std::string("PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK ") + STORE_WEB_LINK +
           PACKAGE_NAME) {}

void sharetext::describe(Describer<sharetext>& d) {
  SD_FIELD(d, subject);
  SD_FIELD(d, body);
  SD_FIELD(d, notice);
  SD_OP(d, shareText);
}
SD_REGISTER_COMPONENT(sharetext);

void sharetext::shareText() {
  auto* app = world().system<Application>();
  if (!app || !app->share(subject, body)) return;
  if (notice) startRoutine(showNotice());
}

Routine sharetext::showNotice() {
  if (GameObject* n = notice.get()) n->setActive(true);
  // Waits in real time, so the notice also goes away while game time is stopped. The handle is
  // looked up again afterwards because the object may have been destroyed meanwhile.
  co_await WaitRealtime(2.0);
  if (GameObject* n = notice.get()) n->setActive(false);
}

}  // namespace sd
