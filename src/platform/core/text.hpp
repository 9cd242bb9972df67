#pragma once
// Names read from content (clip, state and sound names), whose authors capitalise as they like.
#include <string_view>

namespace sd {

// Whether `name` holds `lowerWord` (written in lower case) anywhere, letters compared without
// case: "RunFast" holds "run".
bool containsNoCase(std::string_view name, std::string_view lowerWord);

}  // namespace sd
