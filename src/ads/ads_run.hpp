#pragma once
// The advertising run-wide values: they live for the whole run of a world, across scene loads,
// and are never saved (see platform/core/run_state.hpp). Reached through
// AdSdkManager::instance(world) and CrossPromo::ins(world).
#include "platform/core/handle.hpp"

namespace sd {

class AdSdkManager;
class CrossPromo;

struct AdsRun {
  // The first manager created; it survives scene loads, and later ones destroy themselves.
  Handle<AdSdkManager> instance;
  Handle<CrossPromo> crossPromo;  // the one live cross-promotion loader
};

}  // namespace sd
