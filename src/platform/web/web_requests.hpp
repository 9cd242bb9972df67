#pragma once
// Web GET requests for small documents and pictures (the cross-promotion list and its
// pictures), and the device's reachability test.
//
// Transfers run on one worker thread with libcurl; their results are handed to the caller on
// the main thread, in the frame's service phase (frameUpdate), never from the worker. Every
// transfer has a connect and a total timeout and a size limit, verifies TLS peers and host
// names, and only speaks http and https (redirects included). A failure is a result like any
// other: the caller logs it and goes on.
//
//   web.get(url, [self = Handle<Slot>(this)](const WebResult& r) {
//     if (auto* s = self.get()) s->pictureArrived(r);
//   });
//
// A callback may outlive its requester: capture a handle, not `this`.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/subsystem.hpp"

namespace sd {

struct WebResult {
  // As the request ended: a body arrived with a success status, the transfer failed (no
  // connection, a timeout, a body over the limit, a refused scheme), or the server answered
  // with an error status (4xx, 5xx).
  enum class Outcome { Success, NetworkError, HttpError };
  Outcome outcome = Outcome::NetworkError;
  long status = 0;    // HTTP status, 0 when none arrived
  std::string error;  // empty on success
  std::string body;   // the received bytes (success only)
  bool ok() const { return outcome == Outcome::Success; }
};

struct WebLimits {
  double connectTimeoutSeconds = 5;
  double timeoutSeconds = 15;  // the whole transfer
  size_t maxBytes = 4u << 20;  // larger bodies are cut off and reported as an error
  long maxRedirects = 3;
};

class WebRequests final : public Subsystem {
 public:
  using Callback = std::function<void(const WebResult&)>;

  explicit WebRequests(WebLimits limits = {});
  // Stops the worker: a running transfer is aborted, queued ones and undelivered results are
  // dropped (their callbacks never run).
  ~WebRequests() override;
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // Queues a GET; `done` runs in a later frame's service phase.
  void get(std::string url, Callback done);

  // The device has a network connection: an interface that is up and is not the loopback.
  // Tests and offline runs may force the answer.
  bool reachable() const;
  void forceReachable(std::optional<bool> reachable) { forced_ = reachable; }

  // Requests queued or running whose results are not yet delivered.
  size_t pending() const;
  // Blocks until every queued transfer has finished (results wait for frameUpdate) or
  // `seconds` have passed; false on the time limit. For tests and tools, not for frames.
  bool waitForTransfers(double seconds) const;

  const WebLimits& limits() const { return limits_; }

  void frameUpdate(float dt) override;

 private:
  struct Job {
    std::string url;
    Callback done;
  };
  struct Finished {
    Callback done;
    WebResult result;
  };
  void work();
  WebResult transfer(const std::string& url);

  const WebLimits limits_;
  std::optional<bool> forced_;
  mutable std::mutex mutex_;
  mutable std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::vector<Finished> finished_, delivering_;
  size_t running_ = 0;
  std::atomic<bool> stopping_{false};  // read by the transfer's progress callback
  std::thread worker_;                 // last: it starts once everything above exists
};

}  // namespace sd
