#pragma once
// The player's health and power displays: `Health` (a UI damage gauge and a power cover that
// drains back to ready), `ShowPower` (the power indicator switch) and `HealthBarC` (the
// immediate-mode bars for health, mana, experience and the level).
#include <string>
#include <vector>

#include "platform/core/reflect.hpp"
#include "platform/ui/gui.hpp"

namespace sd {

class CharacterStatus;
class Image;

class Health : public Component {
 public:
  static void describe(Describer<Health>& d);

  Handle<Image> image;  // the damage gauge: 1 - health / 200, full below 16 health
  Handle<GameObject> mainPlayer;
  float barMultiply = 1.6f;
  Handle<Image> powerFront_Img;  // the power cover: 1 just used, 0 ready
  bool isPowerUsed = false;      // set when the cover is empty (power ready)

  void PowerUsed();
  // The power step of one frame: a cover that is not empty drains 0.004 two seconds from now.
  void FillPower();

 protected:
  void start() override;
  void update() override;

 private:
  Handle<CharacterStatus> status_;
  // Game times at which a pending drain step lands, oldest first, in a ring that keeps its
  // storage: one step is scheduled every frame while the cover is not empty.
  std::vector<double> due_;
  size_t head_ = 0, count_ = 0;
};

class ShowPower : public Component {
 public:
  static void describe(Describer<ShowPower>& d);
  Handle<GameObject> showPower;
  void EnablePower();
  void DisablePower();
};

class HealthBarC : public Component {
 public:
  static void describe(Describer<HealthBarC>& d);

  std::string maxHpBar, hpBar, mpBar, expBar;  // textures
  Vec2 maxHpBarPosition{20, 20};
  Vec2 hpBarPosition{152, 48};
  Vec2 mpBarPosition{152, 71};
  Vec2 expBarPosition{152, 94};
  Vec2 levelPosition{24, 86};
  int32_t maxHpBarWidth = 310;
  int32_t maxHpBarHeigh = 115;
  int32_t barHeight = 19;
  int32_t expBarHeight = 8;
  GuiStyle textStyle;
  GuiStyle hpTextStyle;
  float barMultiply = 1.6f;  // bar pixels per percent
  Handle<GameObject> player;
  float hptext = 0;  // label width, barMultiply × 100

 protected:
  void awake() override;
  void start() override;
  void onGUI() override;

 private:
  Handle<CharacterStatus> status_;
  Gui* gui_ = nullptr;
};

}  // namespace sd
