/*
 * Turns the callbacks a component receives into text: each override passes its name to note(),
 * which appends an entry such as "a:awake" to the log, or does nothing when no log was given.
 */
#pragma once
// A component that writes each moment it meets into a shared log, for order tests.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"

namespace sd::test {

class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>* log = nullptr, std::string label = "r")
      : label(std::move(label)), log_(log) {}
  std::string label;

 protected:
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onGUI() override { note("onGUI"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

 private:
  void note(const char* moment) {
    if (log_) log_->push_back(label + ":" + moment);
  }
  // Not owned. The log must outlive the component, since onDestroy still writes to it.
  std::vector<std::string>* log_;
};

}  // namespace sd::test
