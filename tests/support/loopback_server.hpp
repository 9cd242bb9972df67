#pragma once
// A web server on 127.0.0.1 for the duration of one test, on a free port: the test adds its
// routes to `server`, then start() serves them from a thread of their own until stop() or the
// end of the object. Only a header: the test programs that include it link cpp-httplib
// (SD_TEST_DEPS_<folder> in cmake/subsystems.cmake), the others need not.
#include <httplib.h>

#include <string>
#include <thread>

namespace sd::test {

class LoopbackServer {
 public:
  LoopbackServer() = default;
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer() { stop(); }

  void start() {
    port_ = server.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server.listen_after_bind(); });
  }
  // A class built on this one whose routes read its own members stops first in its destructor,
  // before those members go.
  void stop() {
    if (!thread_.joinable()) return;
    server.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  httplib::Server server;

 private:
  int port_ = 0;
  std::thread thread_;
};

}  // namespace sd::test
