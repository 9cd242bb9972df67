/*
 * Runs GET requests one at a time on a worker thread and hands the results back on the thread that
 * calls frameUpdate. A job goes from queue_ through transfer into finished_, and from there into
 * delivering_, where its callback runs. mutex_ guards queue_, running_ and finished_, while
 * delivering_ is touched by frameUpdate alone. stopping_ is atomic because libcurl's progress
 * callback reads it during a transfer, when the lock is not held.
 */
#include "platform/web/web_requests.hpp"

#include <curl/curl.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>

#include "platform/core/log.hpp"

namespace sd {
namespace {

// libcurl's global state is set up once per process, before the first handle.
void initialiseCurlOnce() {
  // A function-local static is initialised once even when threads race here. The result is kept,
  // so after a failure each later WebRequests logs the error again.
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  if (!done) log::error("libcurl could not be initialised; web requests will fail");
}

struct Sink {
  std::string* body;
  size_t limit;
  bool overLimit = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
  auto& sink = *static_cast<Sink*>(user);
  const size_t n = size * count;
  // Checked before appending, so the body never grows past the limit. With a limit of 100 bytes
  // and 90 stored, a chunk of 20 is refused whole.
  if (sink.body->size() + n > sink.limit) {
    sink.overLimit = true;
    return 0;  // makes libcurl end the transfer with CURLE_WRITE_ERROR
  }
  sink.body->append(data, n);
  return n;
}

// A non-zero return makes libcurl abort the transfer, which lets the destructor's join return
// without waiting for the full timeout.
int abortWhenStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

struct CurlHandle {
  CURL* h = curl_easy_init();
  ~CurlHandle() {
    if (h) curl_easy_cleanup(h);
  }
};

}  // namespace

WebRequests::WebRequests(WebLimits limits) : limits_(limits) {
  initialiseCurlOnce();
  worker_ = std::thread([this] { work(); });
}

WebRequests::~WebRequests() {
  {
    // The flag is set under the lock so that the worker cannot test its wait condition, miss the
    // change and then sleep through the notification. The lock must be released before join,
    // because the worker needs it to wake up.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

void WebRequests::get(std::string url, Callback done) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(url), std::move(done)});
  }
  wake_.notify_one();
}

size_t WebRequests::pending() const {
  std::lock_guard lock(mutex_);
  // Results already swapped into delivering_ are not counted, so a callback that calls this does
  // not see its own batch.
  return queue_.size() + running_ + finished_.size();
}

bool WebRequests::waitForTransfers(double seconds) const {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, std::chrono::duration<double>(seconds),
                        [this] { return queue_.empty() && running_ == 0; });
}

void WebRequests::frameUpdate(float) {
  {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return;
    // Swapping keeps the lock short and leaves the worker an empty vector to fill while the
    // callbacks run.
    delivering_.swap(finished_);
  }
  // Callbacks run without the lock: they may queue further requests.
  for (auto& f : delivering_) f.done(f.result);
  delivering_.clear();
}

void WebRequests::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Raised before the lock is released, so the job is always visible as either queued or running
    // and waitForTransfers cannot report idle too early.
    ++running_;
    lock.unlock();
    WebResult result = transfer(job.url);
    lock.lock();
    --running_;
    if (stopping_) return;
    finished_.push_back({std::move(job.done), std::move(result)});
    if (queue_.empty() && running_ == 0) idle_.notify_all();
  }
}

WebResult WebRequests::transfer(const std::string& url) {
  WebResult r;
  CurlHandle curl;
  if (!curl.h) {
    r.error = "libcurl could not make a request";
    return r;
  }
  char message[CURL_ERROR_SIZE] = {};
  Sink sink{&r.body, limits_.maxBytes};
  CURL* h = curl.h;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // timeouts must not raise signals in a threaded program
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, limits_.maxRedirects);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectTimeoutSeconds * 1000));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.timeoutSeconds * 1000));
  // This refuses a body whose announced size is too large; writeBody catches one that grows past
  // the limit without announcing it.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  // Progress reporting is off by default, and without this line abortWhenStopping would not be
  // called.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &stopping_);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "StardomStreetDays/1");

  const CURLcode code = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
  if (code != CURLE_OK) {
    r.outcome = WebResult::Outcome::NetworkError;
    if (sink.overLimit || code == CURLE_FILESIZE_EXCEEDED)
      r.error = fmt::format("the answer is larger than {} bytes", limits_.maxBytes);
    else
      r.error = message[0] ? message : curl_easy_strerror(code);
    // A failed transfer may have stored part of the body; it is dropped so that only a success
    // carries bytes.
    r.body.clear();
    return r;
  }
  // An error status still ends the transfer with CURLE_OK.
  if (r.status >= 400) {
    r.outcome = WebResult::Outcome::HttpError;
    r.error = fmt::format("HTTP {}", r.status);
    r.body.clear();
    return r;
  }
  r.outcome = WebResult::Outcome::Success;
  return r;
}

// Looks at local interfaces only and sends nothing, so true does not mean that a given server will
// answer. An interface counts when it is up, running, not loopback and has an IPv4 or IPv6
// address; entries may come without an address, hence the null test.
bool WebRequests::reachable() const {
  if (forced_) return *forced_;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (const ifaddrs* a = list; a && !found; a = a->ifa_next)
    found = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
            !(a->ifa_flags & IFF_LOOPBACK) &&
            (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
  freeifaddrs(list);
  return found;
}

}  // namespace sd
