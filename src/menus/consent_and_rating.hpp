#pragma once
// The privacy consent gate, the rate-us dialog with its stars, and the share action.
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"

namespace sd {

// Stays up until the user accepts (stored as "PrivacyPolicy" = 1) or quits; once accepted it
// hides itself at creation and shows LoadingCanvas at once.
class PrivacyPolicy : public Component {
 public:
  static void describe(Describer<PrivacyPolicy>& d);

  Handle<GameObject> LoadingCanvas;  // what comes after the consent

  void AcceptPolicy();
  void Exit();

 protected:
  void awake() override;

 private:
  void moveOn();
};

// A row of stars: few stars offer the feedback e-mail, enough stars the store page.
class RateUsStarManager : public Component {
 public:
  static void describe(Describer<RateUsStarManager>& d);

  float numberOfStarsToAcceptReview = 2.5f;
  std::vector<Handle<GameObject>> stars;  // left to right, each with an image
  Handle<GameObject> buttonRateUs;
  Handle<GameObject> buttonWriteUs;
  std::string mailto, subject, body;

  // Star `num` (0-based) was tapped: stars 0..num show, the others go transparent.
  void OnClicked(int num);
  // Fills the stars one by one, then empties them from the fifth on.
  void test();
  void Rateus();
  void SendEmail();

 protected:
  void awake() override;

 private:
  void setAlpha(size_t star, float alpha);
  Routine demonstration();
};

// Hands the game's name and store link to the platform's share action; `notice` (optional)
// shows for two seconds once the platform took it.
class sharetext : public Component {
 public:
  static void describe(Describer<sharetext>& d);

  std::string subject;
  std::string body;
  Handle<GameObject> notice;

  sharetext();
  void shareText();

 private:
  Routine showNotice();
};

// "mailto:" + address + "?subject=" + subject + "&body=" + body, with the subject and body
// percent-encoded so that spaces and '&' survive the address.
std::string feedbackMailAddress(const std::string& mailto, const std::string& subject,
                                const std::string& body);

}  // namespace sd
