/*
 * Reads the ad settings from JSON, starting from the struct defaults and overwriting only values
 * that pass their checks. loadAdSdkSettings() fetches the document, parseAdSdkSettings() walks its
 * top level and parseUnit() handles each entry under "units", with Reader doing the checks they
 * share. A bad value costs one log line and not the rest of the file. `loaded` tells the SDK
 * whether the unit list can be relied on when it meets an unknown id.
 */
#include "platform/adsdk/ad_sdk_settings.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/content_library.hpp"
#include "platform/core/log.hpp"

namespace sd {
namespace {

using Json = nlohmann::json;

// Upper bounds of sane settings: no advert takes an hour to load or to watch, and no
// impression pays a hundred dollars. A larger value is a typo that would stall the adverts for
// good (1e308 seconds) or corrupt the revenue sums.
constexpr double kMaxSeconds = 3600;
constexpr double kMaxRevenue = 100;

// Holds views only, so the strings behind `file` and `where` must outlive it. Each check leaves
// `out` untouched on failure, which is how the default survives.
struct Reader {
  std::string_view file;
  std::string_view where;  // "unit 'X'" or "settings"

  void fail(std::string_view key, std::string_view expected) const {
    log::error("{}: {} setting '{}' must be {}; the default is used", file, where, key, expected);
  }
  void seconds(const Json& j, std::string_view key, double& out) const {
    // The type is tested first because get<double>() throws on a text. Both ends are allowed: 3600
    // is taken, 3601 keeps the default.
    if (j.is_number() && j.get<double>() >= 0 && j.get<double>() <= kMaxSeconds)
      out = j.get<double>();
    else
      fail(key, fmt::format("a number of seconds from 0 to {}", kMaxSeconds));
  }
  void rate(const Json& j, std::string_view key, float& out) const {
    if (j.is_number() && j.get<double>() >= 0 && j.get<double>() <= 1)
      out = j.get<float>();
    else
      fail(key, "a number from 0 to 1");
  }
  void flags(const Json& j, std::string_view key, std::vector<bool>& out) const {
    std::vector<bool> v;
    if (j.is_array())
      for (const auto& x : j) {
        if (!x.is_boolean()) break;
        v.push_back(x.get<bool>());
      }
    // The loop stops at the first entry that is not a boolean, so a shorter copy means a bad list:
    // [true, 1] copies one of two and is refused whole. An empty list is valid.
    if (j.is_array() && v.size() == j.size())
      out = std::move(v);
    else
      fail(key, "a list of true and false");
  }
};

// Matches the exact lower-case names from adFormatName(), so the file and the log lines share one
// spelling.
bool parseFormat(const Json& j, AdFormat& out) {
  if (!j.is_string()) return false;
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::MRec})
    if (j.get<std::string>() == adFormatName(f)) return out = f, true;
  return false;
}

void parseUnit(const std::string& id, const Json& j, std::string_view file, AdSdkSettings& out) {
  // A named local, because Reader keeps only a view of it.
  const std::string where = "unit '" + id + "'";
  const Reader r{file, where};
  AdUnitSettings u;
  u.id = id;
  // The order matters: contains() must come before j["format"], since indexing a const object
  // needs the key to exist.
  if (!j.is_object() || !j.contains("format") || !parseFormat(j["format"], u.format)) {
    log::error("{}: {} needs a \"format\" of interstitial, rewarded, banner or mrec; its adverts never load",
               file, where);
    return;
  }
  for (const auto& [key, v] : j.items()) {
    if (key == "format") continue;
    if (key == "fills")
      r.flags(v, key, u.fills);
    else if (key == "fillRate")
      r.rate(v, key, u.fillRate);
    else if (key == "loadSeconds")
      r.seconds(v, key, u.loadSeconds);
    else if (key == "displayFails")
      r.flags(v, key, u.displayFails);
    else if (key == "displayFailRate")
      r.rate(v, key, u.displayFailRate);
    else if (key == "videoSeconds")
      r.seconds(v, key, u.videoSeconds);
    else if (key == "closeAfterSeconds") {
      // No lower bound here, unlike Reader::seconds(), because a negative value means the advert
      // is not closed by itself.
      if (v.is_number() && v.get<double>() <= kMaxSeconds)
        u.closeAfterSeconds = v.get<double>();
      else
        r.fail(key, fmt::format("a number of seconds up to {} (negative: never)", kMaxSeconds));
    } else if (key == "revenue") {
      if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= kMaxRevenue)
        u.revenue = v.get<double>();
      else
        r.fail(key, fmt::format("US dollars from 0 to {}", kMaxRevenue));
    } else {
      log::error("{}: {} has no setting '{}'; it is ignored", file, where, key);
    }
  }
  // Reached even when single settings were refused; only a missing or unknown format drops the
  // unit.
  out.units.push_back(std::move(u));
}

}  // namespace

AdSdkSettings parseAdSdkSettings(const Json& doc, std::string_view file) {
  AdSdkSettings s;
  if (!doc.is_object()) {
    log::error("{}: expected an object with \"sdkKey\" and \"units\"; no advert will fill", file);
    return s;
  }
  s.loaded = true;
  const Reader r{file, "settings"};
  for (const auto& [key, v] : doc.items()) {
    if (key == "sdkKey") {
      if (v.is_string())
        s.sdkKey = v.get<std::string>();
      else
        r.fail(key, "a text");
    } else if (key == "initialiseSeconds") {
      r.seconds(v, key, s.initialiseSeconds);
    } else if (key == "viewRetrySeconds") {
      r.seconds(v, key, s.viewRetrySeconds);
    } else if (key == "units") {
      if (!v.is_object()) {
        log::error("{}: \"units\" must map unit ids to their settings; no advert will fill", file);
        // Stops the SDK from reporting each unit as unknown after this line has already said that
        // none will fill. The other settings are still read.
        s.loaded = false;
        continue;
      }
      for (const auto& [id, unit] : v.items()) parseUnit(id, unit, file, s);
    } else {
      log::error("{}: unknown setting '{}'; it is ignored", file, key);
    }
  }
  return s;
}

AdSdkSettings loadAdSdkSettings(ContentLibrary& content) {
  // The library logs the one line for a missing or broken file.
  const Json* doc = content.document(kAdSdkSettingsFile);
  // The default result has `loaded` false, no units and an empty key, which accepts any key the
  // app gives.
  if (!doc) return {};
  // The temporary path text lives until the call returns, which is long enough because the result
  // keeps no view of it.
  return parseAdSdkSettings(*doc, (content.root() / kAdSdkSettingsFile).string());
}

}  // namespace sd
