/*
 * Turns a parsed JSON document into an AnimatorController, replacing the names in it with indices
 * as it goes. loadAnimatorController checks the outer shape, then drives a ControllerReader
 * through parameters, clips and layers in that order, since layers refer back to the other two.
 * Within a layer, states come before the default state and the transitions for the same reason. A
 * bad entry is logged and dropped or given a default, and loading carries on. HashIndex maps name
 * hashes to slots, and firstReport keeps the record that limits repeated log lines.
 */
#include "platform/animation/animator_controller.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/input/input.hpp"

namespace sd {

bool HashIndex::add(uint32_t hash, int index) {
  // The comparison looks at the hash alone, so the 0 in the probe pair plays no part. Inserting at
  // the position found keeps the entries sorted, which both binary searches rely on: with hashes 5
  // and 9 present, 7 goes in before the 9.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair{hash, 0},
                             [](const auto& a, const auto& b) { return a.first < b.first; });
  if (it != entries_.end() && it->first == hash) return false;
  entries_.insert(it, {hash, index});
  return true;
}

int HashIndex::find(uint32_t hash) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair{hash, 0},
                             [](const auto& a, const auto& b) { return a.first < b.first; });
  // lower_bound stops at the first hash not below the one sought, which may be a larger one or the
  // end, so equality still has to be checked.
  return it != entries_.end() && it->first == hash ? it->second : -1;
}

bool AnimatorController::firstReport(Report kind, uint32_t key) const {
  // The kind sits above the 32 bits of the key, so equal keys of different kinds stay apart: State
  // (1) with key 5 gives 0x100000005, Layer (2) with key 5 gives 0x200000005.
  const uint64_t k = (uint64_t{static_cast<uint8_t>(kind)} << 32) | key;
  if (std::find(reported_.begin(), reported_.end(), k) != reported_.end()) return false;
  reported_.push_back(k);
  return true;
}

namespace {

// Reads one controller document; every problem is one log line naming the file and the entry.
class ControllerReader {
 public:
  // Both arguments are kept as references and must outlive the reader.
  ControllerReader(AnimatorController& c, const std::string& file) : c_(c), file_(file) {}

  void parameters(const Json& list) {
    if (!list.is_array()) return fail("", "\"parameters\" must be an array");
    // The number in the log is the position in the document. It can run ahead of the parameter's
    // slot in the controller once an earlier entry has been dropped.
    for (size_t i = 0; i < list.size(); ++i) parameter(list[i], "parameter #" + std::to_string(i));
  }

  void clips(const Json& list) {
    if (!list.is_array()) return fail("", "\"clips\" must be an array");
    for (size_t i = 0; i < list.size(); ++i) {
      AnimationClip clip;
      if (!readClipDefinition(list[i], clip, file_ + ": clip #" + std::to_string(i))) continue;
      // emplace leaves an existing entry untouched, so the first definition of a name wins.
      if (!clips_.emplace(clip.name, clip).second)
        fail("clip '" + clip.name + "'", "defined twice; the first is kept");
    }
  }

  void layer(const Json& j, size_t index) {
    // The layer is added before anything is checked, so a malformed one still takes its place and
    // later layers keep the indices they have in the document. The reference stays valid because
    // nothing else is added to the layers during this call.
    AnimatorLayer& layer = c_.layers.emplace_back();
    const std::string where = "layer #" + std::to_string(index);
    // Layers above the base are overlays: off until the game raises their weight.
    layer.weight = index == 0 ? 1.0f : 0.0f;
    if (!j.is_object()) return fail(where, "must be an object; the layer is left empty");
    if (j.contains("name") && j["name"].is_string()) layer.name = j["name"].get<std::string>();
    if (j.contains("weight")) {
      if (j["weight"].is_number())
        layer.weight = std::clamp(j["weight"].get<float>(), 0.0f, 1.0f);
      else
        fail(where, "\"weight\" must be a number");
    }
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
      return fail(where, "needs a non-empty \"states\" array; the layer is left empty");
    for (size_t i = 0; i < j["states"].size(); ++i)
      state(layer, j["states"][i], where + ", state #" + std::to_string(i));
    // Every entry may have been rejected even though the array was not empty; defaultState then
    // stays -1.
    if (layer.states.empty()) return;
    // Slot 0 is the first state accepted, which is not the first one listed if that was dropped.
    layer.defaultState = 0;
    if (j.contains("defaultState")) {
      // A value that is not a string becomes -1 too and shares the message for an unknown name.
      const int s = j["defaultState"].is_string() ? stateOf(layer, j["defaultState"].get<std::string>()) : -1;
      if (s < 0)
        fail(where, "\"defaultState\" " + j["defaultState"].dump() +
                        " is not a state of the layer; the first is used");
      else
        layer.defaultState = s;
    }
    if (!j.contains("transitions")) return;
    if (!j["transitions"].is_array()) return fail(where, "\"transitions\" must be an array");
    for (size_t i = 0; i < j["transitions"].size(); ++i)
      transition(layer, j["transitions"][i], where + ", transition #" + std::to_string(i));
  }

 private:
  void fail(const std::string& where, std::string_view problem) const {
    if (where.empty())
      log::error("{}: {}", file_, problem);
    else
      log::error("{}: {}: {}", file_, where, problem);
  }

  // A name that is new to `index` and does not share a hash with another name there.
  bool claim(HashIndex& index, const std::string& name, uint32_t hash, int slot, const std::string& where,
             const auto& nameAt) {
    // On success the slot is already recorded in the index, so the caller must append its element
    // at exactly that slot next. On failure nothing changes, and the lookup below finds the
    // element that holds the hash.
    if (index.add(hash, slot)) return true;
    const std::string& other = nameAt(index.find(hash));
    if (other == name)
      fail(where, "'" + name + "' is defined twice; the first is kept");
    else
      fail(where, "'" + name + "' has the same hash as '" + other + "'; rename one of them");
    return false;
  }

  void parameter(const Json& j, const std::string& where) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("type") ||
        !j["type"].is_string())
      return fail(where, "needs {\"name\": ..., \"type\": \"float\" | \"int\" | \"bool\" | \"trigger\"}");
    AnimatorParameter p;
    p.name = j["name"].get<std::string>();
    p.hash = animatorHash(p.name);
    const std::string type = j["type"].get<std::string>();
    // Null means no default was given, and the parameter then starts at zero or false.
    const Json* def = j.contains("default") ? &j["default"] : nullptr;
    const std::string at = where + " '" + p.name + "'";
    if (type == "float") {
      p.type = AnimatorParameterType::Float;
      if (def && !def->is_number()) return fail(at, "the default of a float must be a number");
      p.defaultValue = def ? def->get<float>() : 0.0;
    } else if (type == "int") {
      p.type = AnimatorParameterType::Int;
      // This tests the JSON type and not the value, so a default written as 2.0 is refused for an
      // int.
      if (def && !def->is_number_integer()) return fail(at, "the default of an int must be an integer");
      p.defaultValue = def ? static_cast<double>(def->get<int32_t>()) : 0.0;
    } else if (type == "bool") {
      p.type = AnimatorParameterType::Bool;
      if (def && !def->is_boolean()) return fail(at, "the default of a bool must be true or false");
      p.defaultValue = def && def->get<bool>() ? 1.0 : 0.0;
    } else if (type == "trigger") {
      p.type = AnimatorParameterType::Trigger;  // a trigger always starts unset
    } else {
      return fail(at, "unknown type '" + type + "'");
    }
    // The name is claimed only after the type and default have passed. A rejected entry therefore
    // leaves no trace in the index, and a later one may still use its name.
    const int slot = static_cast<int>(c_.parameters.size());
    if (!claim(c_.parameterIndex, p.name, p.hash, slot, at,
               [this](int i) -> const std::string& { return c_.parameters[static_cast<size_t>(i)].name; }))
      return;
    c_.parameters.push_back(std::move(p));
  }

  void state(AnimatorLayer& layer, const Json& j, const std::string& where) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
      return fail(where, "needs {\"name\": ...}");
    AnimatorState s;
    s.name = j["name"].get<std::string>();
    s.hash = animatorHash(s.name);
    const std::string at = where + " '" + s.name + "'";
    if (j.contains("clip")) {
      // A clip value that is not a string is treated like an unknown name. Either way the state is
      // kept without a clip, so transitions that name it still resolve.
      auto it = j["clip"].is_string() ? clips_.find(j["clip"].get<std::string>()) : clips_.end();
      if (it == clips_.end())
        fail(at, "clip " + j["clip"].dump() + " is not in \"clips\"; the state plays no clip");
      else
        s.clip = it->second;
    }
    // The clip's own setting is the starting value; a valid "loop" on the state overrides it, so
    // two states can play one clip differently.
    s.loop = s.clip.loop;
    if (j.contains("loop")) {
      if (j["loop"].is_boolean())
        s.loop = j["loop"].get<bool>();
      else
        fail(at, "\"loop\" must be true or false");
    }
    if (j.contains("speed")) {
      // Zero is accepted, while a negative speed is logged and leaves the default of 1.
      if (j["speed"].is_number() && j["speed"].get<float>() >= 0)
        s.speed = j["speed"].get<float>();
      else
        fail(at, "\"speed\" must be a number of zero or more; 1 is used");
    }
    const int slot = static_cast<int>(layer.states.size());
    if (!claim(layer.stateIndex, s.name, s.hash, slot, at,
               [&layer](int i) -> const std::string& { return layer.states[static_cast<size_t>(i)].name; }))
      return;
    layer.states.push_back(std::move(s));
  }

  int stateOf(const AnimatorLayer& layer, const std::string& name) const {
    const int i = layer.stateIndex.find(animatorHash(name));
    // The name is compared as well as the hash, so a misspelt name that happens to share a state's
    // hash is not taken for that state.
    return i >= 0 && layer.states[static_cast<size_t>(i)].name == name ? i : -1;
  }

  void transition(AnimatorLayer& layer, const Json& j, const std::string& where) {
    if (!j.is_object() || !j.contains("from") || !j["from"].is_string() || !j.contains("to") ||
        !j["to"].is_string())
      return fail(where, "needs {\"from\": state or \"*\", \"to\": state}; skipped");
    const std::string from = j["from"].get<std::string>(), toName = j["to"].get<std::string>();
    const std::string at = where + " (" + from + " -> " + toName + ")";
    // -1 stands for both the wildcard and a failed lookup, which is why the next line tests the
    // text again. Past that check, a negative source means any state.
    const int source = from == "*" ? -1 : stateOf(layer, from);
    if (from != "*" && source < 0) return fail(at, "'" + from + "' is not a state of the layer; skipped");
    AnimatorTransition t;
    t.to = stateOf(layer, toName);
    if (t.to < 0) return fail(at, "'" + toName + "' is not a state of the layer; skipped");
    if (j.contains("exitTime")) {
      // A bad optional field drops the whole transition, unlike in a state, where a default steps
      // in. Without its exit time the transition would no longer wait for the moment its document
      // asks for.
      if (!j["exitTime"].is_number() || j["exitTime"].get<float>() < 0)
        return fail(at, "\"exitTime\" must be a normalized time of zero or more; skipped");
      t.hasExitTime = true;
      t.exitTime = j["exitTime"].get<float>();
    }
    if (j.contains("duration")) {
      if (!j["duration"].is_number() || j["duration"].get<float>() < 0)
        return fail(at, "\"duration\" must be seconds of zero or more; skipped");
      t.duration = j["duration"].get<float>();
    }
    if (j.contains("canTransitionToSelf")) {
      if (!j["canTransitionToSelf"].is_boolean())
        return fail(at, "\"canTransitionToSelf\" must be true or false; skipped");
      t.canTransitionToSelf = j["canTransitionToSelf"].get<bool>();
    }
    if (j.contains("conditions")) {
      if (!j["conditions"].is_array()) return fail(at, "\"conditions\" must be an array; skipped");
      for (const Json& cj : j["conditions"]) {
        AnimatorCondition cond;
        // One bad condition abandons the transition. Nothing has been added to the layer yet, so
        // there is nothing to undo.
        if (!condition(cj, cond, at)) return;
        t.conditions.push_back(cond);
      }
    }
    if (t.conditions.empty() && !t.hasExitTime)
      return fail(at, "has neither conditions nor an exit time, so it could never wait; skipped");
    // Appending keeps document order within each list, and that order decides which transition is
    // tried first.
    if (source < 0)
      layer.anyStateTransitions.push_back(std::move(t));
    else
      layer.states[static_cast<size_t>(source)].transitions.push_back(std::move(t));
  }

  bool condition(const Json& j, AnimatorCondition& out, const std::string& where) {
    if (!j.is_object() || !j.contains("parameter") || !j["parameter"].is_string() || !j.contains("mode") ||
        !j["mode"].is_string()) {
      fail(where, "a condition needs {\"parameter\": ..., \"mode\": ...}; transition skipped");
      return false;
    }
    const std::string name = j["parameter"].get<std::string>(), mode = j["mode"].get<std::string>();
    // Parameters must have been read by now, or every condition would be refused as naming an
    // unknown one.
    const int p = c_.parameterIndex.find(animatorHash(name));
    if (p < 0 || c_.parameters[static_cast<size_t>(p)].name != name) {
      fail(where, "condition on unknown parameter '" + name + "'; transition skipped");
      return false;
    }
    out.parameter = p;
    const AnimatorParameterType type = c_.parameters[static_cast<size_t>(p)].type;
    // Flags take "if", and numbers take "greater" and "less". "ifNot" is narrower, for bools and
    // not triggers, and "equals" is for ints and not floats.
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    bool fits;
    if (mode == "if") {
      out.mode = AnimatorConditionMode::If;
      fits = flag;
    } else if (mode == "ifNot") {
      out.mode = AnimatorConditionMode::IfNot;
      fits = type == AnimatorParameterType::Bool;
    } else if (mode == "greater" || mode == "less") {
      out.mode = mode == "greater" ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
      fits = !flag;
    } else if (mode == "equals") {
      out.mode = AnimatorConditionMode::Equals;
      fits = type == AnimatorParameterType::Int;
    } else {
      fail(where,
           "unknown condition mode '" + mode + "' (if, ifNot, greater, less, equals); transition skipped");
      return false;
    }
    if (!fits) {
      fail(where, "mode '" + mode + "' does not apply to parameter '" + name + "'; transition skipped");
      return false;
    }
    // This relies on the order of the enum: Greater, Less and Equals come after If and IfNot. A
    // new mode must be placed on the side that matches whether it needs a threshold.
    if (out.mode >= AnimatorConditionMode::Greater) {
      if (!j.contains("threshold") || !j["threshold"].is_number()) {
        fail(where, "mode '" + mode + "' needs a numeric \"threshold\"; transition skipped");
        return false;
      }
      out.threshold = j["threshold"].get<double>();
    }
    return true;
  }

  AnimatorController& c_;
  const std::string& file_;
  // Clips by name, filled by clips() and looked up by state(); they live only as long as the
  // reader.
  StringMap<AnimationClip> clips_;
};

}  // namespace

std::unique_ptr<AnimatorController> loadAnimatorController(const Json& doc, std::string name,
                                                           const std::string& file) {
  if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty()) {
    // The doubled braces are format escapes and print as single ones.
    log::error("{}: an animator controller needs {{\"layers\": [...]}} with at least one layer", file);
    return nullptr;
  }
  auto c = std::make_unique<AnimatorController>();
  c->name = std::move(name);
  if (doc.contains("figure")) {
    if (doc["figure"].is_boolean())
      c->posesFigure = doc["figure"].get<bool>();
    else
      log::error("{}: \"figure\" must be true or false", file);
  }
  ControllerReader reader(*c, file);
  // These calls fix the reading order whatever the order of keys in the document. A missing
  // section is skipped without a log line, and entries that refer to it then fail one by one.
  if (doc.contains("parameters")) reader.parameters(doc["parameters"]);
  if (doc.contains("clips")) reader.clips(doc["clips"]);
  const Json& layers = doc["layers"];
  // The index passed on matters beyond the messages: layer 0 starts at full weight, the others at
  // zero.
  for (size_t i = 0; i < layers.size(); ++i) reader.layer(layers[i], i);
  return c;
}

}  // namespace sd
