#include "app/window/ad_painter.hpp"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/window/imgui_layer.hpp"
#include "platform/adsdk/ad_sdk.hpp"
#include "platform/core/content_library.hpp"
#include "platform/core/world.hpp"

namespace sd {
namespace {

// The UI's reference screen and blend (Canvas defaults): adverts grow with the screen as the
// interface does, their SDK sizes read as reference pixels.
constexpr float kReferenceWidth = 1280, kReferenceHeight = 720, kMatchWidthOrHeight = 0.5f;
constexpr float kCloseSize = 44, kCloseMargin = 16;  // reference pixels
constexpr float kBannerText = 22, kTitleText = 56, kCountdownText = 30, kCloseText = 28;

const ImU32 kBannerColour = IM_COL32(250, 190, 20, 255);
const ImU32 kMRecColour = IM_COL32(20, 150, 160, 255);
const ImU32 kInterstitialColour = IM_COL32(70, 30, 110, 255);
const ImU32 kRewardedColour = IM_COL32(15, 90, 45, 255);
const ImU32 kCloseColour = IM_COL32(245, 245, 245, 255);
const ImU32 kDarkText = IM_COL32(20, 20, 20, 255);
const ImU32 kLightText = IM_COL32(255, 255, 255, 255);

ImVec2 lo(const Rect& r) { return ImVec2(r.x, r.y); }
ImVec2 hi(const Rect& r) { return ImVec2(r.xMax(), r.yMax()); }

}  // namespace

AdPainter::AdPainter(World& world, ImGuiLayer& imgui) : imgui_(imgui), sdk_(world.system<AdSdk>()) {
  if (!sdk_) return;
  // Only the unit ids are wanted here; the SDK reports a broken file itself when it reads it,
  // and a content folder without adverts has no file to complain about.
  ContentLibrary& content = world.content();
  std::error_code ec;
  if (!std::filesystem::exists(content.root() / kAdSdkSettingsFile, ec)) return;
  const nlohmann::json* doc = content.document(kAdSdkSettingsFile);
  if (!doc || !doc->is_object()) return;
  const auto units = doc->find("units");
  if (units == doc->end() || !units->is_object()) return;
  for (auto it = units->begin(); it != units->end(); ++it) pendingUnits_.push_back(it.key());
}

// The SDK reads its settings when the game initialises it, so the units appear some frames in;
// each is switched over once, before any of its adverts can have loaded.
void AdPainter::stopSimulatedUser() {
  for (size_t i = pendingUnits_.size(); i-- > 0;) {
    if (AdUnitSettings* s = sdk_->unitSettings(pendingUnits_[i])) {
      s->closeAfterSeconds = -1;
      pendingUnits_.erase(pendingUnits_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

bool AdPainter::coversScreen() const { return sdk_ && sdk_->display().fullscreen.visible; }

AdPainter::Layout AdPainter::layout() const {
  Layout l;
  if (!sdk_) return l;
  const ImGuiIO& io = ImGui::GetIO();
  const float fb = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1;
  const float w = io.DisplaySize.x, h = io.DisplaySize.y;
  if (w <= 0 || h <= 0) return l;
  const float lw = std::log2(w * fb / kReferenceWidth), lh = std::log2(h * fb / kReferenceHeight);
  const float s = std::exp2(lw + (lh - lw) * kMatchWidthOrHeight) / fb;
  l.scale = s;

  const AdDisplay& d = sdk_->display();
  if (d.banner.visible) {
    const Vec2 size{d.banner.size.x * s, d.banner.size.y * s};
    const float y = d.banner.position == BannerPosition::TopCenter ? 0 : h - size.y;
    l.banner = {(w - size.x) * 0.5f, y, size.x, size.y};
  }
  if (d.mrec.visible) {
    const Vec2 size{d.mrec.size.x * s, d.mrec.size.y * s};
    const Vec2 at = std::isfinite(d.mrec.topLeft.x) && std::isfinite(d.mrec.topLeft.y)
                        ? Vec2{d.mrec.topLeft.x * s, d.mrec.topLeft.y * s}
                        : Vec2{(w - size.x) * 0.5f, (h - size.y) * 0.5f};
    l.mrec = {at.x, at.y, size.x, size.y};
  }
  if (d.fullscreen.visible) {
    l.fullscreen = {0, 0, w, h};
    const float c = kCloseSize * s, m = kCloseMargin * s;
    l.close = {w - m - c, m, c, c};
  }
  return l;
}

void AdPainter::label(ImDrawList& dl, const Rect& box, const char* text, float points, ImU32 colour) {
  ImFont* font = imgui_.font(points * ImGui::GetIO().DisplayFramebufferScale.x);
  const ImVec2 size = font->CalcTextSizeA(points, FLT_MAX, 0, text);
  dl.AddText(font, points, ImVec2(box.x + (box.width - size.x) * 0.5f, box.y + (box.height - size.y) * 0.5f),
             colour, text);
}

void AdPainter::paint() {
  if (!sdk_) return;
  if (!pendingUnits_.empty()) stopSimulatedUser();
  const AdDisplay& d = sdk_->display();
  if (!d.banner.visible && !d.mrec.visible && !d.fullscreen.visible) return;
  // After the UI in the same background list: over the interface, under the object browser.
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();
  const Layout l = layout();
  const float unit = l.scale;
  if (d.mrec.visible) {
    dl.AddRectFilled(lo(l.mrec), hi(l.mrec), kMRecColour);
    label(dl, l.mrec, "Advert", kTitleText * 0.6f * unit, kLightText);
  }
  if (d.banner.visible) {
    dl.AddRectFilled(lo(l.banner), hi(l.banner), kBannerColour);
    label(dl, l.banner, "Advert", kBannerText * unit, kDarkText);
  }
  if (!d.fullscreen.visible) return;
  const bool rewarded = d.fullscreen.format == AdFormat::Rewarded;
  dl.AddRectFilled(lo(l.fullscreen), hi(l.fullscreen), rewarded ? kRewardedColour : kInterstitialColour);
  label(dl, l.fullscreen, rewarded ? "Rewarded video" : "Advert", kTitleText * unit, kLightText);
  if (rewarded) {
    char line[48];
    if (d.fullscreen.rewardEarned)
      std::snprintf(line, sizeof line, "Reward earned");
    else
      std::snprintf(line, sizeof line, "Reward in %d s",
                    static_cast<int>(std::ceil(d.fullscreen.rewardCountdown)));
    const Rect under{0, l.fullscreen.height * 0.5f + kTitleText * unit, l.fullscreen.width,
                     kCountdownText * unit * 1.5f};
    label(dl, under, line, kCountdownText * unit, kLightText);
  }
  dl.AddRectFilled(lo(l.close), hi(l.close), kCloseColour);
  label(dl, l.close, "X", kCloseText * unit, kDarkText);
}

bool AdPainter::press(Vec2 p) {
  const Layout l = layout();
  const AdDisplay& d = sdk_->display();
  if (d.fullscreen.visible) {
    if (l.close.contains(p))
      sdk_->closeFullscreen();
    else
      sdk_->click(d.fullscreen.format);
    return true;
  }
  if (d.banner.visible && l.banner.contains(p)) return sdk_->click(AdFormat::Banner), true;
  if (d.mrec.visible && l.mrec.contains(p)) return sdk_->click(AdFormat::MRec), true;
  return false;
}

bool AdPainter::takesEvent(const SDL_Event& e) {
  if (!sdk_) return false;
  const bool covered = coversScreen();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: {
      const Vec2 p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      if (e.button.button != SDL_BUTTON_LEFT) return covered;
      // A finger also arrives as its own event: act on that one only.
      if (e.button.which == SDL_TOUCH_MOUSEID)
        return covered || layout().banner.contains(p) || layout().mrec.contains(p);
      return press(p);
    }
    case SDL_FINGERDOWN: {
      const ImVec2 size = ImGui::GetIO().DisplaySize;
      return press({e.tfinger.x * size.x, e.tfinger.y * size.y});
    }
    case SDL_MOUSEMOTION:
    case SDL_FINGERMOTION:
    case SDL_MOUSEWHEEL:
      return covered;
    default:
      return false;  // releases always pass: a press from before the advert must end
  }
}

}  // namespace sd
