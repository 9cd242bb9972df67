#include "platform/core/content_library.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/log.hpp"

namespace sd {
namespace {

// The deepest nesting of arrays and objects, counted over the raw text so that a hostile file
// is measured without being built. Brackets inside strings do not count.
int nestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// The whole file, at most kMaxContentBytes of it; false with `problem` set otherwise. Plain
// POSIX calls: nothing here throws, and a folder or a device is told apart before reading.
bool readBounded(const std::filesystem::path& file, std::string& out, ContentRead& result) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    result.missing = errno == ENOENT;
    result.problem = result.missing ? "content file not found"
                                    : std::string("cannot open the content file: ") + std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (!ok) {
    result.problem = std::string("cannot read the content file: ") + std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    result.problem = "is a folder, not a content file";
    ok = false;
  }
  char buffer[1 << 16];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result.problem = std::string("cannot read the content file: ") + std::strerror(errno);
      ok = false;
    } else if (out.size() + static_cast<size_t>(n) > kMaxContentBytes) {
      result.problem = fmt::format("content file larger than {} MiB; refused", kMaxContentBytes >> 20);
      ok = false;
    } else {
      out.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace

ContentRead parseContentJson(std::string_view text) {
  ContentRead result;
  if (text.size() > kMaxContentBytes) {
    result.problem = fmt::format("content file larger than {} MiB; refused", kMaxContentBytes >> 20);
    return result;
  }
  if (nestingDepth(text) > kMaxContentDepth) {
    result.problem = fmt::format("content nested deeper than {} levels; refused", kMaxContentDepth);
    return result;
  }
  try {
    result.doc = std::make_unique<nlohmann::json>(nlohmann::json::parse(text));
  } catch (const nlohmann::json::parse_error& e) {
    result.problem = fmt::format("broken content file at byte {}: {}", e.byte, e.what());
  } catch (const nlohmann::json::exception& e) {  // a number too large for a double
    result.problem = fmt::format("broken content file: {}", e.what());
  }
  return result;
}

ContentRead readContentJson(const std::filesystem::path& file) {
  std::string text;
  ContentRead result;
  if (!readBounded(file, text, result)) return result;
  return parseContentJson(text);
}

ContentLibrary::ContentLibrary(std::filesystem::path root) : root_(std::move(root)) {
  const auto list = root_ / "scenes.json";
  std::error_code ec;  // a path that cannot even be looked at is reported by document() below
  if (!std::filesystem::exists(list, ec) && !ec) return;  // a world without content (tests)
  if (const auto* doc = document("scenes.json")) {
    if (doc->contains("scenes") && (*doc)["scenes"].is_array()) {
      for (const auto& s : (*doc)["scenes"])
        if (s.is_string()) buildOrder_.push_back(s.get<std::string>());
    } else {
      log::error("{}: expected {{\"scenes\": [names...]}}; no scenes are in the build", list.string());
    }
  }
}

int ContentLibrary::buildIndexOf(std::string_view scene) const {
  for (size_t i = 0; i < buildOrder_.size(); ++i)
    if (buildOrder_[i] == scene) return static_cast<int>(i);
  return -1;
}

const nlohmann::json* ContentLibrary::document(const std::string& relative) {
  if (auto it = cache_.find(relative); it != cache_.end()) return it->second.get();
  const auto path = root_ / relative;
  ContentRead read = readContentJson(path);
  if (!read.doc) log::error("{}: {}", path.string(), read.problem);
  auto* raw = read.doc.get();
  cache_[relative] = std::move(read.doc);
  return raw;
}

void ContentLibrary::addDocument(const std::string& relative, nlohmann::json doc) {
  cache_[relative] = std::make_unique<nlohmann::json>(std::move(doc));
}

}  // namespace sd
