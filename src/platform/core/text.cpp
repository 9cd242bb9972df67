/*
 * Tries the word at each start position, lowering only the name's letters, so the word must arrive
 * in lower case; an empty word is found in every name.
 */
#include "platform/core/text.hpp"

#include <cctype>

namespace sd {

bool containsNoCase(std::string_view name, std::string_view lowerWord) {
  if (lowerWord.size() > name.size()) return false;
  for (size_t i = 0; i + lowerWord.size() <= name.size(); ++i) {
    size_t k = 0;
    while (k < lowerWord.size() && std::tolower(static_cast<unsigned char>(name[i + k])) == lowerWord[k]) ++k;
    if (k == lowerWord.size()) return true;
  }
  return false;
}

}  // namespace sd
