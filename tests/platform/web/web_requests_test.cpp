/*
 * Checks the web client against a small local HTTP server. Transfers run in the background and
 * their results wait until frameUpdate calls the callbacks, so most tests go through get,
 * waitForTransfers and frameUpdate in that order. Failures are expected as results with an
 * outcome, a status and an error text. Callbacks write to locals of the test by reference, so
 * those locals must outlive the client or the delivery.
 */
#include "platform/web/web_requests.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/loopback_server.hpp"

namespace sd {
namespace {

// The pages of the request tests.
class LocalServer : public test::LoopbackServer {
 public:
  // All pages are registered before start(), so no request can arrive ahead of its route.
  LocalServer() {
    server.Get("/list.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"Items": []})", "application/json");
    });
    // Takes 1.5 s, well past the 0.3 s limit set in the test that asks for it.
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("late", "text/plain");
    });
    // Takes longer than the 2.5 s the teardown test allows, so a client that waited for the answer
    // would fail there.
    server.Get("/slower", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(3000));
      res.set_content("later", "text/plain");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'x'), "text/plain");
    });
    // Five chunks of 1000 bytes with no length announced, so the client can only find the excess
    // by counting what arrives; /big states its 5000 bytes in the header.
    server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        const std::string chunk(1000, 'y');
        for (int i = 0; i < 5; ++i) sink.write(chunk.data(), chunk.size());
        sink.done();
        return true;
      });
    });
    // The target is built while a request is served, when the server is already running, and the
    // capture gives access to url().
    server.Get("/moved",
               [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(url("/list.json")); });
    server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    start();
  }
};

// Runs one GET to the end: waits for the worker, then delivers in a frame.
WebResult fetch(WebRequests& web, const std::string& url) {
  WebResult out;
  bool delivered = false;
  // The callback writes to locals of this function, so it has to run before the return; the check
  // on delivered shows that it did.
  web.get(url, [&](const WebResult& r) {
    out = r;
    delivered = true;
  });
  EXPECT_TRUE(web.waitForTransfers(10));
  web.frameUpdate(0);
  EXPECT_TRUE(delivered) << url;
  return out;
}

TEST(WebRequests, AnswersErrorsAndLimitsAsResults) {
  LocalServer server;
  WebLimits limits;
  // The list page fits both limits, while /slow breaks the first and the two 5000-byte pages break
  // the second.
  limits.timeoutSeconds = 0.3;
  limits.maxBytes = 2000;
  WebRequests web(limits);
  struct Case {
    std::string url;
    WebResult::Outcome outcome;
    long status;
    std::string body, error;  // error: a fragment
  };
  // The status tells how far the exchange got: 0 if no response came, but 200 or 302 if the
  // headers arrived and the transfer failed afterwards. A NetworkError therefore does not imply a
  // status of 0.
  const Case cases[] = {
      {server.url("/list.json"), WebResult::Outcome::Success, 200, R"({"Items": []})", ""},
      {server.url("/moved"), WebResult::Outcome::Success, 200, R"({"Items": []})", ""},
      {server.url("/missing.png"), WebResult::Outcome::HttpError, 404, "", "HTTP 404"},
      {server.url("/slow"), WebResult::Outcome::NetworkError, 0, "", "timed out"},
      {server.url("/big"), WebResult::Outcome::NetworkError, 200, "", "larger than 2000 bytes"},
      {server.url("/big-chunked"), WebResult::Outcome::NetworkError, 200, "", "larger than 2000 bytes"},
      {server.url("/to-file"), WebResult::Outcome::NetworkError, 302, "", ""},
      {"file:///etc/passwd", WebResult::Outcome::NetworkError, 0, "", ""},
      {"http://127.0.0.1:1/nothing-listens", WebResult::Outcome::NetworkError, 0, "", ""},
  };
  for (const Case& c : cases) {
    const WebResult r = fetch(web, c.url);
    EXPECT_EQ(r.outcome, c.outcome) << c.url << ": " << r.error;
    EXPECT_EQ(r.status, c.status) << c.url;
    EXPECT_EQ(r.body, c.body) << c.url;
    if (c.outcome == WebResult::Outcome::Success)
      EXPECT_TRUE(r.error.empty()) << c.url;
    else
      EXPECT_NE(r.error.find(c.error), std::string::npos) << c.url << ": " << r.error;
  }
}

TEST(WebRequests, ResultsArriveOnTheMainThreadInTheFrameOnly) {
  LocalServer server;
  WebRequests web;
  const auto main = std::this_thread::get_id();
  std::thread::id calledOn;
  // A plain int is enough, because the callbacks are expected on this same thread.
  int calls = 0;
  for (int i = 0; i < 3; ++i)
    web.get(server.url("/list.json"), [&](const WebResult& r) {
      EXPECT_TRUE(r.ok());
      calledOn = std::this_thread::get_id();
      ++calls;
    });
  ASSERT_TRUE(web.waitForTransfers(10));
  EXPECT_EQ(calls, 0);  // finished, but held for the frame
  // A finished request still counts as pending until its callback has run.
  EXPECT_EQ(web.pending(), 3u);
  web.frameUpdate(0);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(calledOn, main);
  EXPECT_EQ(web.pending(), 0u);
}

TEST(WebRequests, ACallbackMayQueueTheNextRequest) {
  LocalServer server;
  WebRequests web;
  std::vector<long> statuses;
  web.get(server.url("/list.json"), [&](const WebResult& first) {
    statuses.push_back(first.status);
    // This get runs inside frameUpdate, so the client must accept new requests while it is
    // delivering results.
    web.get(server.url("/missing"), [&](const WebResult& second) { statuses.push_back(second.status); });
  });
  // The first frame delivers the 200 and queues the second request; the second frame delivers its
  // 404.
  for (int frame = 0; frame < 2; ++frame) {
    ASSERT_TRUE(web.waitForTransfers(10));
    web.frameUpdate(0);
  }
  EXPECT_EQ(statuses, (std::vector<long>{200, 404}));
}

TEST(WebRequests, GoingAwayAbortsARunningTransferAndDropsItsCallback) {
  LocalServer server;
  bool called = false;
  const auto before = std::chrono::steady_clock::now();
  {
    WebRequests web;  // the default timeout is far longer than the slow answer
    web.get(server.url("/slower"), [&](const WebResult&) { called = true; });
    web.get(server.url("/list.json"), [&](const WebResult&) { called = true; });
    // Gives the transfers time to start, so the client goes away with /slower still running and no
    // result delivered, as no frame runs here.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_FALSE(called);
  // Measured before the server is destroyed, so the handler still sleeping in /slower does not
  // count.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(2500));
}

TEST(WebRequests, ReachabilityCanBeForced) {
  WebRequests web;
  // Both values are forced, since one alone could simply match the machine's real state.
  web.forceReachable(false);
  EXPECT_FALSE(web.reachable());
  web.forceReachable(true);
  EXPECT_TRUE(web.reachable());
}

}  // namespace
}  // namespace sd
