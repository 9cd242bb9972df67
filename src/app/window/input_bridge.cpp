/*
 * Translates SDL events into the game's key, touch and axis events and puts them on the Input
 * queue. handle() sorts events by device; each device's helper keeps a record of what is held,
 * which drops repeated presses and lets releaseAll() undo what is still down. Mouse and fingers
 * share one path through touch(), which stores the position that queueTouch() then sends.
 * setScreen() has to be kept up to date, because the conversion to pixels uses its scale and size.
 */
#include "app/window/input_bridge.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace sd {
namespace {

// Controller buttons as the keys a keyboard player would press for the same action.
constexpr const char* kButtonKeys[SDL_CONTROLLER_BUTTON_MAX] = {
    "space",       // A: jump
    "left shift",  // B: sprint
    "left ctrl",   // X: fire
    "p",           // Y: aim mode
    "c",           // back: car view
    nullptr,       // guide
    "escape",      // start
    nullptr,       // left stick press
    "m",           // right stick press: minimap
    "q",           // left shoulder
    "e",           // right shoulder
    "up",          // the pad's four directions
    "down",       "left", "right",
};

constexpr float kStickDeadZone = 0.2f;

std::string keyName(SDL_Keycode sym) {
  std::string name = SDL_GetKeyName(sym);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace

InputBridge::~InputBridge() {
  for (SDL_GameController* c : controllers_)
    if (c) SDL_GameControllerClose(c);
}

void InputBridge::handle(const SDL_Event& e, bool uiHasMouse, bool uiHasKeyboard) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (!e.key.repeat && !uiHasKeyboard) key(e.key.keysym.sym, true);
      break;
    case SDL_KEYUP:
      key(e.key.keysym.sym, false);
      break;  // always: a key must not stay held
    case SDL_MOUSEBUTTONDOWN:
      // mouseDown_ is set only by a press the UI did not want, and moves and releases depend on
      // it. A drag begun in the game therefore goes on over a UI window, and one begun in the UI
      // sends the game nothing.
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !uiHasMouse) {
        mouseDown_ = true;
        touch(0, e.button.x * pixelScale_, e.button.y * pixelScale_, TouchPhase::Began);
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.xrel != 0 || e.motion.yrel != 0))
        touch(0, e.motion.x * pixelScale_, e.motion.y * pixelScale_, TouchPhase::Moved);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        touch(0, e.button.x * pixelScale_, e.button.y * pixelScale_, TouchPhase::Ended);
      }
      break;
    case SDL_FINGERDOWN:
      fingerEvent(e.tfinger, TouchPhase::Began);
      break;
    case SDL_FINGERMOTION:
      fingerEvent(e.tfinger, TouchPhase::Moved);
      break;
    case SDL_FINGERUP:
      fingerEvent(e.tfinger, TouchPhase::Ended);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // Takes the first free of the four slots. With all four in use the controller is not opened,
      // and a failed open leaves the slot null and so still free.
      for (auto& slot : controllers_)
        if (!slot) {
          slot = SDL_GameControllerOpen(e.cdevice.which);
          break;
        }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // On removal SDL passes the joystick's instance id, not the device index it passes on
      // arrival, so the slot is found by asking each open controller for its id.
      for (auto& slot : controllers_)
        if (slot && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) == e.cdevice.which) {
          SDL_GameControllerClose(slot);
          slot = nullptr;
        }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      controllerButton(e.cbutton.button, true);
      break;
    case SDL_CONTROLLERBUTTONUP:
      controllerButton(e.cbutton.button, false);
      break;
    case SDL_CONTROLLERAXISMOTION:
      controllerAxis(e.caxis.axis, e.caxis.value);
      break;
    default:
      break;
  }
}

// A press of a key already held is dropped, but a release is queued even when the key was not in
// the list. Removal moves the last entry into the gap, so the list has no order: from W, A, D,
// letting go of W leaves D, A.
void InputBridge::key(SDL_Keycode sym, bool down) {
  SDL_Keycode* end = heldKeys_.data() + heldKeyCount_;
  SDL_Keycode* it = std::find(heldKeys_.data(), end, sym);
  if (down) {
    if (it != end) return;
    if (heldKeyCount_ < kHeldKeys) heldKeys_[static_cast<size_t>(heldKeyCount_++)] = sym;
  } else if (it != end) {
    *it = heldKeys_[static_cast<size_t>(--heldKeyCount_)];
  }
  InputEvent ev;
  ev.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  ev.name = keyName(sym);
  input_.queue(std::move(ev));
}

void InputBridge::touch(int finger, float pixelX, float pixelY, TouchPhase phase) {
  // Turns the y axis over: on a screen 720 pixels high, 700 from the top is stored as 20 from the
  // bottom.
  lastTouch_[static_cast<size_t>(finger)] = {pixelX, static_cast<float>(screen_.height) - pixelY};
  queueTouch(finger, phase);
}

// Sends the stored position, so a finger can be cancelled when there is no SDL event to take
// coordinates from.
void InputBridge::queueTouch(int finger, TouchPhase phase) {
  InputEvent ev;
  ev.kind = InputEvent::Kind::Touch;
  ev.touch.fingerId = finger;
  ev.touch.position = lastTouch_[static_cast<size_t>(finger)];
  ev.touch.phase = phase;
  input_.queue(std::move(ev));
}

void InputBridge::fingerEvent(const SDL_TouchFingerEvent& f, TouchPhase phase) {
  int slot = -1;
  for (int i = 0; i < kFingers; ++i)
    if (fingerUsed_[static_cast<size_t>(i)] && fingers_[static_cast<size_t>(i)] == f.fingerId) slot = i;
  if (slot < 0) {
    // A move or lift without a slot belongs, for example, to a finger that releaseAll() has
    // cancelled; the game must not hear of it again before a new Began.
    if (phase != TouchPhase::Began) return;
    // Numbers go round rather than lowest first: a finger lifted this frame keeps its number
    // until the game has seen it end.
    for (int k = 0; k < kFingers && slot < 0; ++k) {
      const int i = (nextFinger_ + k) % kFingers;
      if (!fingerUsed_[static_cast<size_t>(i)]) slot = i;
    }
    if (slot < 0) return;  // more fingers than a hand has
    // The first finger takes slot 0 and sets this to 1. If it lifts and another lands, that one
    // gets slot 1, game finger 2, although slot 0 is free again.
    nextFinger_ = (slot + 1) % kFingers;
    fingerUsed_[static_cast<size_t>(slot)] = true;
    fingers_[static_cast<size_t>(slot)] = f.fingerId;
  }
  if (phase == TouchPhase::Ended) fingerUsed_[static_cast<size_t>(slot)] = false;
  // Finger coordinates are fractions of the window.
  touch(slot + 1, f.x * static_cast<float>(screen_.width), f.y * static_cast<float>(screen_.height), phase);
}

void InputBridge::controllerButton(uint8_t button, bool down) {
  // The range check protects the table lookup. Buttons whose entry is null, including those past
  // the end of the written list, do nothing.
  if (button >= SDL_CONTROLLER_BUTTON_MAX || !kButtonKeys[button]) return;
  const uint32_t bit = 1u << button;
  // Goes on only when the state really changes, so the XOR below sets the bit on a press and
  // clears it on a release.
  if (down == ((heldButtons_ & bit) != 0)) return;
  heldButtons_ ^= bit;
  InputEvent ev;
  ev.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  ev.name = kButtonKeys[button];
  input_.queue(std::move(ev));
}

void InputBridge::controllerAxis(uint8_t axis, int16_t value) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  // A full push to the right gives 1. The dead zone cuts without rescaling: 6553 is just under 0.2
  // and becomes 0, while 6554 passes as about 0.2.
  float v = static_cast<float>(value) / 32767.0f;
  if (std::fabs(v) < kStickDeadZone) v = 0;  // zero hands the axis back to the keys
  InputEvent ev;
  ev.kind = InputEvent::Kind::Axis;
  // SDL's stick Y grows downwards; the game's "Vertical" grows forwards.
  ev.name = axis == SDL_CONTROLLER_AXIS_LEFTX ? "Horizontal" : "Vertical";
  ev.value = axis == SDL_CONTROLLER_AXIS_LEFTX ? v : -v;
  input_.queue(std::move(ev));
}

// key() removes the entry it is given, so releasing the last one each time empties the list. Mouse
// and fingers end as Canceled, not Ended, which lets the game tell lost focus from a real lift.
void InputBridge::releaseAll() {
  while (heldKeyCount_ > 0) key(heldKeys_[static_cast<size_t>(heldKeyCount_ - 1)], false);
  // controllerButton() clears the bit itself, so a second call finds nothing left to release.
  for (uint8_t b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (heldButtons_ & (1u << b)) controllerButton(b, false);
  if (mouseDown_) {
    mouseDown_ = false;
    queueTouch(0, TouchPhase::Canceled);
  }
  for (int i = 0; i < kFingers; ++i)
    if (fingerUsed_[static_cast<size_t>(i)]) {
      fingerUsed_[static_cast<size_t>(i)] = false;
      queueTouch(i + 1, TouchPhase::Canceled);
    }
}

}  // namespace sd
