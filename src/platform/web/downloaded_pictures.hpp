#pragma once
// Pictures fetched from the web, kept for the run under generated content names ("web/1",
// "web/2"...) that a RawImage's texture field takes like any picture name; the window client
// decodes them. Only PNG and JPEG files are taken, by their signature; anything else is refused.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/subsystem.hpp"

namespace sd {

class DownloadedPictures final : public Subsystem {
 public:
  static constexpr std::string_view kPrefix = "web/";

  // The picture's name, or empty when the bytes are not a PNG or JPEG file.
  std::string add(std::string bytes);
  // The bytes of a name given by add, or null.
  const std::string* find(std::string_view name) const;

  static bool isPicture(std::string_view bytes);

 private:
  std::vector<std::string> pictures_;  // name "web/N" is entry N - 1
};

}  // namespace sd
