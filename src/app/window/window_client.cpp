#include "app/window/window_client.hpp"

#include <algorithm>
#include <cstdlib>

#include "app/command_line.hpp"
#include "app/game_setup.hpp"
#include "app/input_recorder.hpp"
#include "app/input_script.hpp"
#include "app/state_dump.hpp"
#include "app/window/click_player.hpp"
#include "app/window/frame_drawer.hpp"
#include "app/window/game_window.hpp"
#include "app/window/input_bridge.hpp"
#include "app/window/screenshot.hpp"
#include "app/window/sdl_audio_backend.hpp"
#include "app/window/settings_panel.hpp"
#include "platform/audio/audio.hpp"
#include "platform/camera/camera.hpp"
#include "platform/camera/screen.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/devices/address_opener.hpp"
#include "platform/devices/application.hpp"
#include "platform/physics/layers.hpp"
#include "platform/prefs/preferences.hpp"
#include "platform/render/screen_capture.hpp"

namespace sd {
namespace {

// Seconds: the shortest frame time recorded, as an input script takes only times above zero.
constexpr float kShortestFrame = 1e-6f;

class WindowClient {
 public:
  WindowClient(const RunOptions& run, const WindowOptions& options, std::unique_ptr<GameWindow> window,
               std::unique_ptr<Preferences> prefs, GameFolders folders, Settings settings)
      : run_(run),
        options_(options),
        window_(std::move(window)),
        prefs_(std::move(prefs)),
        folders_(std::move(folders)),
        world_(WorldConfig{folders_.content, run.seed, prefs_.get()}),
        bridge_(world_.input()),
        clicks_(options.clicks, window_->sdl()) {
    installGameServices(world_, folders_, run_);
    if (auto* opener = world_.system<AddressOpener>())
      opener->setHandler([](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; });
    // The desktop has no share sheet: the text goes to the clipboard (the game shows a notice).
    app_ = world_.system<Application>();
    if (app_)
      app_->setShareHandler(
          [](const Application::Shared& s) { return SDL_SetClipboardText(s.text.c_str()) == 0; });
    // The game sounds on the machine's device; without one the recording backend stays.
    if (auto* audio = world_.system<Audio>()) {
      std::string why;
      if (auto device = SdlAudioBackend::open(folders_.content / "audio", why))
        audio->setBackend(std::move(device));
      else
        log::info("no sound device ({}); the game runs silent", why);
    }
    screen_ = world_.system<Screen>();
    capture_ = world_.system<ScreenCapture>();
    if (capture_) capture_->attachScreen();
    drawer_ = std::make_unique<FrameDrawer>(world_, *window_);
    settings_ = std::make_unique<SettingsPanel>(world_, window_->sdl(), drawer_->sceneRenderer(),
                                                Settings::fileIn(folders_.data), std::move(settings));
    settings_->apply(options_.screenshotAt == 0);
    drawer_->setSettingsPanel(settings_.get());
    resized();
  }

  int run() {
    std::optional<InputScript> script = run_.script.empty() ? InputScript{} : InputScript::load(run_.script);
    if (!script) return 2;
    std::unique_ptr<InputRecorder> recorder;
    if (!run_.record.empty() && !(recorder = InputRecorder::open(run_.record))) return 2;
    if (!loadFirstScene(world_, run_, folders_)) return 2;
    if (options_.view) placeViewCamera(*options_.view);
    drawer_->setUiVisible(!options_.hideUi);

    const bool fixedStep = options_.screenshotAt > 0;
    Uint64 last = SDL_GetPerformanceCounter();
    int exitCode = 0;
    size_t fromGame = 0;  // events the game queued for the next frame itself
    while (running_) {
      const int64_t frame = static_cast<int64_t>(world_.time().frameCount) + 1;
      clicks_.feed(frame);
      script->feed(frame, world_.input());
      pollEvents();
      const Uint64 now = SDL_GetPerformanceCounter();
      const float measured =
          static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
      last = now;
      // Recorded as the world will step it: a stall (a frame of seconds) is capped at the world's
      // longest step, which the input script format also takes, so the session replays exactly.
      const float dt =
          fixedStep ? run_.dt : std::clamp(measured, kShortestFrame, world_.time().maximumDeltaTime);
      if (recorder) recorder->frame(frame, dt, world_.input().queued(), fromGame);
      world_.step(dt);
      fromGame = world_.input().queued().size();
      if (app_ && app_->quitRequested()) running_ = false;             // the game's exit button
      if (run_.framesGiven && frame >= run_.frames) running_ = false;  // --frames: a session of that length
      // A finger held when a full-screen advert appears lets go: the game is covered.
      const bool covered = drawer_->adverts().coversScreen();
      if (covered && !covered_) bridge_.releaseAll();
      covered_ = covered;
      if (capture_ && world_.input().getKeyDown("f9") && !capture_->pending())
        capture_->captureScreenshot(nextScreenshotName(screenshotCount_));
      if (minimised_ && !fixedStep) {
        SDL_Delay(50);  // nothing to show; the held game waits cheaply
        continue;
      }
      drawer_->draw(size_);
      if (capture_)
        if (auto file = capture_->takeRequest()) writeScreenshot(*file, size_, pixels_);
      if (fixedStep && frame == options_.screenshotAt) {
        if (!writeScreenshot(options_.screenshotFile, size_, pixels_)) exitCode = 1;
        running_ = false;
      }
      window_->swap();
    }
    if (recorder && !recorder->finish(static_cast<int64_t>(world_.time().frameCount))) exitCode = 1;
    if (!run_.dumpState.empty() && !writeStateDump(world_, run_.dumpState)) return 1;
    return exitCode;
  }

 private:
  void pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      drawer_->processEvent(e);
      if (e.type == SDL_QUIT) running_ = false;
      if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F1) drawer_->browser().toggle();
      if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F2) settings_->toggle();
      if (e.type == SDL_WINDOWEVENT) windowEvent(e.window);
      if (drawer_->adverts().takesEvent(e)) continue;
      const bool browsing = drawer_->browser().open();
      bridge_.handle(e, browsing && drawer_->imgui().wantsMouse(),
                     browsing && drawer_->imgui().wantsKeyboard());
    }
  }

  void windowEvent(const SDL_WindowEvent& w) {
    if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized();
    // A screenshot run plays the same whatever the window manager does with the focus.
    if (options_.screenshotAt > 0) return;
    switch (w.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
        bridge_.releaseAll();
        application(InputEvent::Kind::Focus, false);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        minimised_ = true;
        bridge_.releaseAll();
        application(InputEvent::Kind::Pause, true);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        application(InputEvent::Kind::Focus, true);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        minimised_ = false;
        application(InputEvent::Kind::Pause, false);
        break;
      default:
        break;
    }
  }

  // The game hears of it at the start of the next frame, as from an input script. A window
  // without the focus or in the background is silent until it comes back.
  void application(InputEvent::Kind kind, bool on) {
    InputEvent e;
    e.kind = kind;
    e.value = on ? 1.0f : 0.0f;
    world_.input().queue(std::move(e));
    if (kind == InputEvent::Kind::Focus) focused_ = on;
    if (auto* audio = world_.system<Audio>()) audio->setListenerPaused(!focused_ || minimised_);
  }

  void placeViewCamera(const std::array<float, 5>& v) {
    GameObject& o = world_.createObject("ViewCamera");
    o.transform().setPosition({v[0], v[1], v[2]});
    o.transform().setRotation(Quat::euler(v[3], v[4], 0));
    Camera& c = o.addComponent<Camera>();
    c.depth = 1000;  // over every camera of the scene
    c.farClipPlane = 1500;
    // It stands in for the scene's own view, which leaves out what only the minimap shows.
    if (const int map = LayerMask::nameToLayer("Minimap"); map >= 0)
      c.cullingMask = kAllLayers & ~(1u << map);
  }

  void resized() {
    size_ = window_->drawableSize();
    if (screen_) screen_->setSize(size_.width, size_.height);
    bridge_.setScreen(window_->pixelScale(), size_);
  }

  const RunOptions& run_;
  const WindowOptions& options_;
  Application* app_ = nullptr;
  std::unique_ptr<GameWindow> window_;
  std::unique_ptr<Preferences> prefs_;
  GameFolders folders_;
  World world_;
  InputBridge bridge_;
  ClickPlayer clicks_;
  std::unique_ptr<FrameDrawer> drawer_;
  std::unique_ptr<SettingsPanel> settings_;
  Screen* screen_ = nullptr;
  ScreenCapture* capture_ = nullptr;
  PixelSize size_;
  bool running_ = true;
  bool minimised_ = false;
  bool focused_ = true;
  bool covered_ = false;  // a full-screen advert was on screen after the last step
  int screenshotCount_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace

std::optional<int> runWindow(const RunOptions& run, const WindowOptions& options) {
  if (!displayNamed()) {
    log::info("no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless");
    return std::nullopt;
  }
  std::string why;
  GameFolders folders = resolveFolders(run);
  Settings settings = Settings::load(Settings::fileIn(folders.data));
  // A screenshot run draws the same whatever the player set: fixed size, no sync.
  const bool fixed = options.screenshotAt > 0;
  const bool vsync = !fixed && settings.vsync;
  auto window = GameWindow::open(fixed ? options.width : settings.width,
                                 fixed ? options.height : settings.height, vsync, why);
  if (!window) {
    log::info("no window can be opened here ({}); running headless", why);
    return std::nullopt;
  }
  auto prefs = openSavedState(run, folders);
  WindowClient client(run, options, std::move(window), std::move(prefs), std::move(folders),
                      std::move(settings));
  return client.run();
}

}  // namespace sd
