#pragma once
// One-line diagnostics. Content problems are logged once and the game goes on; programming
// errors assert instead.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace sd::log {

enum class Level { Info, Warning, Error };

void write(Level level, std::string_view message);

template <class... A>
void info(fmt::format_string<A...> f, A&&... a) {
  write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void warn(fmt::format_string<A...> f, A&&... a) {
  write(Level::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void error(fmt::format_string<A...> f, A&&... a) {
  write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

// While one exists, log lines are collected here instead of printed (tests assert on them).
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  // The lines logged as errors (also in lines()).
  const std::vector<std::string>& errors() const { return errors_; }
  bool contains(std::string_view fragment) const;

 private:
  std::vector<std::string> lines_;
  std::vector<std::string> errors_;
  Capture* previous_;
  friend void write(Level, std::string_view);
};

}  // namespace sd::log
