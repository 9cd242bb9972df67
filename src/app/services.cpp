/*
 * Gives a world its engine systems in one fixed sequence, the rendering ones through
 * addRenderServices. Some constructors take the world itself, while the analytics and the ad SDK
 * get just its time, random source or content. Run it before building anything that looks a system
 * up by type: AdPainter, for one, keeps the AdSdk pointer it finds at construction and paints
 * nothing if that was null.
 */
#include "app/services.hpp"

#include "platform/adsdk/ad_sdk.hpp"
#include "platform/analytics/event_analytics.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/audio/audio.hpp"
#include "platform/camera/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/address_opener.hpp"
#include "platform/devices/application.hpp"
#include "platform/devices/touch_gestures.hpp"
#include "platform/navigation/navigation.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/render_services.hpp"
#include "platform/ui/gui.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/web/downloaded_pictures.hpp"
#include "platform/web/web_requests.hpp"

namespace sd {

void installServices(World& world) {
  world.addSystem<Physics>(world);
  world.addSystem<Screen>();
  addRenderServices(world);
  world.addSystem<AnimationSystem>(world);
  world.addSystem<Audio>(world);
  world.addSystem<Navigation>(world);
  world.addSystem<UiSystem>(world);
  world.addSystem<Gui>();
  world.addSystem<TouchGestures>(world);
  world.addSystem<AddressOpener>();
  world.addSystem<EventAnalytics>(world.time());
  world.addSystem<AdSdk>(world.time(), world.random(), world.content());
  world.addSystem<WebRequests>();
  world.addSystem<DownloadedPictures>();
  world.addSystem<Application>();
}

}  // namespace sd
