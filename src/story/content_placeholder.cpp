/*
 * Logs once at start what its scene object stands in for, with a general wording when standsFor is
 * empty.
 */
#include "story/content_placeholder.hpp"

#include "platform/core/log.hpp"

namespace sd {

void ContentPlaceholder::start() {
  log::info("{}: placeholder for {}; not built yet", gameObject().path(),
            standsFor.empty() ? "scene content" : standsFor);
}

void ContentPlaceholder::describe(Describer<ContentPlaceholder>& d) { SD_FIELD(d, standsFor); }
SD_REGISTER_COMPONENT(ContentPlaceholder);

}  // namespace sd
