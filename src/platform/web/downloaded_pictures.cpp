/*
 * Keeps picture bytes in memory and names each entry by its one-based position, so find can turn a
 * name straight back into an index. A pointer from find holds only until the next add, which may
 * move the stored strings.
 */
#include "platform/web/downloaded_pictures.hpp"

#include <charconv>

namespace sd {

bool DownloadedPictures::isPicture(std::string_view b) {
  static constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";
  static constexpr std::string_view kJpeg = "\xff\xd8\xff";
  return b.starts_with(kPng) || b.starts_with(kJpeg);
}

std::string DownloadedPictures::add(std::string bytes) {
  if (!isPicture(bytes)) return {};
  pictures_.push_back(std::move(bytes));
  return std::string(kPrefix) + std::to_string(pictures_.size());
}

const std::string* DownloadedPictures::find(std::string_view name) const {
  if (!name.starts_with(kPrefix)) return nullptr;
  const std::string_view digits = name.substr(kPrefix.size());
  size_t n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole tail must be a number within range: "web/2x" stops at the x, "web/" has no digits,
  // and "web/0" would index before the first entry. With two pictures, "web/2" gives entry 1.
  if (ec != std::errc() || end != digits.data() + digits.size() || n == 0 || n > pictures_.size())
    return nullptr;
  return &pictures_[n - 1];
}

}  // namespace sd
