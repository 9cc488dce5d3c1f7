// board_load: submissions to a board from many clients at once, on loopback,
// then waits for every verdict; prints throughput and latency.
//
//   board_load URL CLIENTS FILE...
//
// Each client is a thread with its own key and connection. A submission that
// meets a board restarting (no connection, 503, 429) is sent again, up to a
// bounded number of times. Exit 0 when every run was accepted once and
// verified.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <httplib.h>
#include <sodium.h>

#include "board/identity.h"
#include "platform/json_read.h"

using namespace velora;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kMaxTries = 600; // about five minutes of a board that does not answer

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which is still submitted as a run.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Needs sodium_init, which main calls before any thread starts. The keys are new each time the
// program runs, so files already sent to the same board belong to other players there.
board::Identity newPlayer(int n) {
  board::Identity id;
  crypto_sign_keypair(id.publicKey.data(), id.secretKey.data());
  id.name = "load-" + std::to_string(n);
  return id;
}

// Sorts its own copy and takes the value at index p * n, held to the last one. With ten values,
// 0.5 picks index 5, and 1.0 would be index 10 and becomes 9, the maximum.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: board_load URL CLIENTS FILE...\n";
    return 2;
  }
  if (sodium_init() < 0) return 1;
  const std::string url = argv[1];
  // atoi gives 0 for text that is not a number. At least one client is needed, as the count is
  // also the step of the loop below and a step of 0 would never end.
  const int clients = std::max(1, std::atoi(argv[2]));
  std::vector<std::string> runs;
  for (int i = 3; i < argc; ++i) runs.push_back(readAll(argv[i]));

  std::mutex mutex;
  std::vector<double> latencies;
  // Sized before the threads start, with one slot per file; a slot still empty at the end has no
  // verdict to wait for.
  std::vector<std::string> ids(runs.size());
  std::atomic<int> failures{0}, retries{0};
  const auto started = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      const board::Identity me = newPlayer(c);
      httplib::Client http(url);
      http.set_keep_alive(true);
      http.set_read_timeout(30);
      // Deals the files out by stride: of three clients, client 1 sends files 1, 4, 7 and so on,
      // and no file has two senders.
      for (std::size_t i = static_cast<std::size_t>(c); i < runs.size();
           i += static_cast<std::size_t>(clients)) {
        // Made once per file, so a resend carries the same bytes.
        const std::string body = me.submission(runs[i]);
        bool done = false;
        for (int t = 0; t < kMaxTries && !done; ++t) {
          // Restarted at each try, so the latency is that of the accepted request alone, without
          // the pauses before it.
          const auto sent = Clock::now();
          const auto res = http.Post("/v1/runs", body, "application/json");
          const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
          if (res && res->status == 202) {
            const Json j = Json::parse(res->body, nullptr, false);
            std::lock_guard lock(mutex);
            latencies.push_back(ms);
            // An answer without an id leaves the slot empty. That is not counted as a failure, but
            // the verified total then falls short and the exit code is 1.
            ids[i] = j.is_object() ? j.value("id", "") : "";
            done = true;
          } else if (res && res->status != 503 && res->status != 429) {
            // Any other answer is final: leaving the loop with done still false counts the run as
            // not accepted.
            std::cerr << "board_load: run " << i << ": " << res->status << " " << res->body;
            break;
          } else {
            ++retries;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
          }
        }
        if (!done) ++failures;
      }
    });
  for (auto& t : threads) t.join();
  // Includes the resends and their pauses, so a restart of the board lowers the rate that is
  // printed.
  const double submitted = std::chrono::duration<double>(Clock::now() - started).count();

  // Every verdict, looked up run by run until none is queued.
  httplib::Client http(url);
  int verified = 0, rejected = 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i].empty()) continue;
    // 1200 looks 200 ms apart, about four minutes a run. One that is still queued then counts
    // neither as verified nor as rejected.
    for (int t = 0; t < kMaxTries * 2; ++t) {
      const auto res = http.Get("/v1/runs/" + ids[i]);
      // A failed request becomes a null value and so an empty status, which only means looking
      // again.
      const Json j = res && res->status == 200 ? Json::parse(res->body, nullptr, false) : Json();
      const std::string status = j.is_object() ? j.value("status", "") : "";
      if (status == "verified" || status == "rejected") {
        (status == "verified" ? verified : rejected)++;
        if (status == "rejected")
          std::cerr << "board_load: run " << i << " rejected: " << j.value("reason", "") << "\n";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  const double all = std::chrono::duration<double>(Clock::now() - started).count();
  char line[400];
  std::snprintf(
      line, sizeof line,
      "%zu submissions from %d clients in %.1f s: %.0f a second; POST latency p50 %.1f ms, p99 %.1f ms, "
      "max %.1f ms; %d sent again; every verdict after %.1f s: %d verified, %d rejected, %d not accepted\n",
      runs.size(), clients, submitted, static_cast<double>(runs.size()) / submitted,
      percentile(latencies, 0.5), percentile(latencies, 0.99), percentile(latencies, 1.0), retries.load(),
      all, verified, rejected, failures.load());
  std::cout << line;
  // Comparing with the number of files also catches the runs that got no verdict in time.
  return failures == 0 && rejected == 0 && verified == static_cast<int>(runs.size()) ? 0 : 1;
}
