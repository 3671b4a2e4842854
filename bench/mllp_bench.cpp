// deps: qv_messaging
// MLLP round trips of an ORU^R01 of about 2 KB: our client against a
// loopback listener written here that answers each frame with a fixed
// acknowledgement, over one kept connection and reconnecting per message;
// beside them, in the same run, npm simple-hl7's client against its own
// server (bench/peers/simple_hl7_roundtrips.js; the package installed into
// $QV_PEERS_DIR, default /tmp/qv-peers, as bench/peers/run_peers.sh does).
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "messaging/mllp_client.h"

extern char** environ;

namespace {

constexpr int kRoundTrips = 1000;

std::string Oru() {
  std::string t =
      "MSH|^~\\&|QV|LAB|HUB|HOSP|20261227120000||ORU^R01|MSG0001|P|2.3.1\r"
      "PID|1||12345^^^HOSP^MR||Citizen^Jane^Q||19700101|F|||1 Main St^^Town^ST^12345\r"
      "OBR|1|ORD1|FIL1|24331-1^Lipid panel^LN|||20261227110000\r";
  for (int i = 1; t.size() < 2000; ++i)
    t += "OBX|" + std::to_string(i) + "|NM|" + std::to_string(10000 + i) + "-1^Observation " + std::to_string(i) +
         "^LN||" + std::to_string(i * 1.5) + "|mmol/L|3.5-5.5|N|||F\r";
  return t;
}

const std::string kAck =
    "\x0bMSH|^~\\&|HUB|HOSP|QV|LAB|20261227120001||ACK^R01|ACK0001|P|2.3.1\rMSA|AA|MSG0001\r\x1c\r";

// Accepts connections one after another and answers every frame.
class TListener {
 public:
  TListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 64);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~TListener() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  int Port() const { return port_; }

 private:
  void Run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      std::string pending;
      char buffer[65536];
      for (;;) {
        const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        size_t end;
        while ((end = pending.find("\x1c\r")) != std::string::npos) {
          pending.erase(0, end + 2);
          ::send(c, kAck.data(), kAck.size(), MSG_NOSIGNAL);
        }
      }
      ::close(c);
    }
  }
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

void BM_MllpKeptConnection(benchmark::State& state) {
  TListener listener;
  const std::string oru = Oru();
  qv::TMllpClient client;
  client.Start("127.0.0.1", listener.Port(), 6000);
  for (auto _ : state)
    for (int i = 0; i < kRoundTrips; ++i) benchmark::DoNotOptimize(client.SendSync(oru, 30000));
  state.counters["round_trips_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRoundTrips, benchmark::Counter::kIsRate);
  state.counters["message_bytes"] = static_cast<double>(oru.size());
}
BENCHMARK(BM_MllpKeptConnection)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MllpReconnectEach(benchmark::State& state) {
  TListener listener;
  const std::string oru = Oru();
  for (auto _ : state)
    for (int i = 0; i < kRoundTrips; ++i) {
      qv::TMllpClient client;
      client.Start("127.0.0.1", listener.Port(), 6000);
      benchmark::DoNotOptimize(client.SendSync(oru, 30000));
    }
  state.counters["round_trips_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRoundTrips, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MllpReconnectEach)->UseRealTime()->Unit(benchmark::kMillisecond);

// Runs the program (found on the path) and reads the number it prints.
double RunForSeconds(std::vector<std::string> args) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; started && (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(out[0]);
  if (!started) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::atof(text.c_str()) : -1;
}

void BM_SimpleHl7KeptConnection(benchmark::State& state) {
  const char* env = std::getenv("QV_PEERS_DIR");
  const std::filesystem::path peers = env && *env ? env : "/tmp/qv-peers";
  if (!std::filesystem::exists(peers / "node_modules" / "simple-hl7")) {
    state.SkipWithError("simple-hl7 is not installed in $QV_PEERS_DIR (npm install --prefix DIR simple-hl7)");
    return;
  }
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "qv_mllp_bench_oru.hl7";
  std::ofstream(file, std::ios::binary) << Oru();
  const std::vector<std::string> args{"node", std::string(QV_SOURCE_DIR) + "/bench/peers/simple_hl7_roundtrips.js",
                                      peers.string(), std::to_string(kRoundTrips), file.string()};
  double total = 0;
  for (auto _ : state) {
    const double seconds = RunForSeconds(args);
    if (seconds <= 0) {
      state.SkipWithError("the simple-hl7 round trips did not run");
      return;
    }
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["round_trips_per_s"] = static_cast<double>(state.iterations()) * kRoundTrips / total;
}
BENCHMARK(BM_SimpleHl7KeptConnection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
