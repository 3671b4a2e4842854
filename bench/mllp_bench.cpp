// deps: qv_messaging
// MLLP round trips of an ORU^R01, every client against one loopback
// listener written here that answers each frame with a fixed
// acknowledgement (a thread per connection): the bare client (one blocking
// socket, the frame built once, a poll for the reply) beside the MLLP server
// kind's send as the program makes it, at 2, 20 and 200 KB, from one and ten
// threads; our client kept and reconnecting per message; and in the same
// run npm simple-hl7's client (bench/peers/simple_hl7_roundtrips.js; the
// package installed into $QV_PEERS_DIR, default /tmp/qv-peers, as
// bench/peers/run_peers.sh does) and Debian's python3-hl7 client, kept and
// reconnecting (bench/peers/python_hl7_roundtrips.py). The whole-process
// pair of the same is bench/peers/mllp_bare.c against qv_mllp_cli.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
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
#include "messaging/mllp_server.h"
#include "messaging/socket_pool.h"

extern char** environ;

namespace {

constexpr int kRoundTrips = 1000;

std::string Oru(size_t bytes = 2000) {
  std::string t =
      "MSH|^~\\&|QV|LAB|HUB|HOSP|20261227120000||ORU^R01|MSG0001|P|2.3.1\r"
      "PID|1||12345^^^HOSP^MR||Citizen^Jane^Q||19700101|F|||1 Main St^^Town^ST^12345\r"
      "OBR|1|ORD1|FIL1|24331-1^Lipid panel^LN|||20261227110000\r";
  for (int i = 1; t.size() < bytes; ++i)
    t += "OBX|" + std::to_string(i) + "|NM|" + std::to_string(10000 + i) + "-1^Observation " + std::to_string(i) +
         "^LN||" + std::to_string(i * 1.5) + "|mmol/L|3.5-5.5|N|||F\r";
  return t;
}

const std::string kAck =
    "\x0bMSH|^~\\&|HUB|HOSP|QV|LAB|20261227120001||ACK^R01|ACK0001|P|2.3.1\rMSA|AA|MSG0001\r\x1c\r";

// One listener for every client of the run: it answers each frame on any of
// its connections with the same fixed acknowledgement, so that every client,
// ours or a peer's, meets the same server cost; a thread per connection, so
// that ten clients are not queued behind one another here.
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
    for (std::thread& t : connections_) t.join();
  }
  int Port() const { return port_; }

 private:
  void Run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      const int one = 1;
      ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      connections_.emplace_back([this, c] { Serve(c); });
    }
  }
  void Serve(int c) {
    std::vector<char> buffer(1 << 18);
    // How far into a possible end (0x1C 0x0D) the bytes so far are.
    bool afterEnd = false;
    while (!stop_) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::recv(c, buffer.data(), buffer.size(), 0);
      if (n <= 0) break;
      for (ssize_t i = 0; i < n; ++i) {
        if (afterEnd && buffer[i] == '\r') ::send(c, kAck.data(), kAck.size(), MSG_NOSIGNAL);
        afterEnd = buffer[i] == '\x1c';
      }
    }
    ::close(c);
  }
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::vector<std::thread> connections_;
  std::atomic<bool> stop_{false};
};

TListener& Listener() {
  static TListener listener;
  return listener;
}

void SetRoundTrips(benchmark::State& state) {
  state.counters["round_trips_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRoundTrips, benchmark::Counter::kIsRate);
}

void BM_MllpKeptConnection(benchmark::State& state) {
  const std::string oru = Oru();
  qv::TMllpClient client;
  client.Start("127.0.0.1", Listener().Port(), 6000);
  for (auto _ : state)
    for (int i = 0; i < kRoundTrips; ++i) benchmark::DoNotOptimize(client.SendSync(oru, 30000));
  SetRoundTrips(state);
  state.counters["message_bytes"] = static_cast<double>(oru.size());
}
BENCHMARK(BM_MllpKeptConnection)->UseRealTime()->Unit(benchmark::kMillisecond);

// The server kind's send as the program makes it: the entry's engine (no
// encryption here), the security log line, the pooled connection and the
// online mark, over the same listener as the bare client.
void BM_MllpServerKindSend(benchmark::State& state) {
  const std::string oru = Oru();
  auto server = qv::MakeRef<qv::TIdHL7Server>("BENCH", nullptr);
  server->SetHostName("127.0.0.1");
  server->SetPort(Listener().Port());
  server->SetEncryptionType(qv::etNone);
  server->SetKey("bench key");
  std::string reply;
  server->SendHL7(oru, qv::daDOZ_A, reply);
  for (auto _ : state)
    for (int i = 0; i < kRoundTrips; ++i) {
      server->SendHL7(oru, qv::daDOZ_A, reply);
      benchmark::DoNotOptimize(reply.data());
    }
  qv::GetSocketPool()->DisconnectAll();
  SetRoundTrips(state);
}
BENCHMARK(BM_MllpServerKindSend)->UseRealTime()->Unit(benchmark::kMillisecond);

// The bare client: what a C program that only sends would do with the same
// socket options, the frame built once outside the loop.
class TBareClient {
 public:
  explicit TBareClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~TBareClient() { ::close(fd_); }
  // False when the frame did not go or no whole reply came.
  bool RoundTrip(const std::string& frame) {
    for (size_t sent = 0; sent < frame.size();) {
      const ssize_t n = ::send(fd_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    char buffer[4096];
    for (bool afterEnd = false;;) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 30000) != 1) return false;
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      for (ssize_t i = 0; i < n; ++i) {
        if (afterEnd && buffer[i] == '\r') return true;
        afterEnd = buffer[i] == '\x1c';
      }
    }
  }

 private:
  int fd_ = -1;
};

// Message bytes as the first argument; each thread of the run is a client.
void BM_MllpBareClient(benchmark::State& state) {
  const std::string frame = qv::TMllpClient::Frame(Oru(static_cast<size_t>(state.range(0))));
  TBareClient client(Listener().Port());
  for (auto _ : state)
    if (!client.RoundTrip(frame)) state.SkipWithError("the bare client's round trip failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
}

// The MLLP entry all threads send through, as the program's senders share one.
qv::TIdHL7Server& SharedEntry() {
  static qv::TIdHL7Server* server = [] {
    auto* kept = new qv::Ref<qv::TIdHL7Server>(qv::MakeRef<qv::TIdHL7Server>("BENCHSIZED", nullptr));
    qv::TIdHL7Server* s = kept->get();
    s->SetHostName("127.0.0.1");
    s->SetPort(Listener().Port());
    s->SetEncryptionType(qv::etNone);
    s->SetKey("bench key");
    return s;
  }();
  return *server;
}

void BM_MllpServerKindSendSized(benchmark::State& state) {
  const std::string oru = Oru(static_cast<size_t>(state.range(0)));
  qv::TIdHL7Server& server = SharedEntry();
  std::string reply;
  server.SendHL7(oru, qv::daDOZ_A, reply);
  for (auto _ : state) {
    server.SendHL7(oru, qv::daDOZ_A, reply);
    benchmark::DoNotOptimize(reply.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (oru.size() + 3)));
}

// Our client alone over a kept connection: the floor of the server kind's send.
void BM_MllpClientSized(benchmark::State& state) {
  const std::string oru = Oru(static_cast<size_t>(state.range(0)));
  qv::TMllpClient client;
  client.Start("127.0.0.1", Listener().Port(), 6000);
  for (auto _ : state) benchmark::DoNotOptimize(client.SendSync(oru, 30000));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (oru.size() + 3)));
}

void SizesAndClients(benchmark::internal::Benchmark* b) {
  for (int threads : {1, 10})
    for (int64_t bytes : {2000, 20000, 200000}) b->Arg(bytes)->Threads(threads);
  b->UseRealTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_MllpBareClient)->Apply(SizesAndClients);
BENCHMARK(BM_MllpClientSized)->Apply(SizesAndClients);
BENCHMARK(BM_MllpServerKindSendSized)->Apply(SizesAndClients);

void BM_MllpReconnectEach(benchmark::State& state) {
  const std::string oru = Oru();
  for (auto _ : state)
    for (int i = 0; i < kRoundTrips; ++i) {
      qv::TMllpClient client;
      client.Start("127.0.0.1", Listener().Port(), 6000);
      benchmark::DoNotOptimize(client.SendSync(oru, 30000));
    }
  SetRoundTrips(state);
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

std::filesystem::path OruFile() {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("qv_mllp_bench_oru_" + std::to_string(::getpid()) + ".hl7");
  if (!std::filesystem::exists(file)) std::ofstream(file, std::ios::binary) << Oru();
  return file;
}

// A peer program's N round trips against the listener, timed by the peer.
void PeerRoundTrips(benchmark::State& state, const std::vector<std::string>& args) {
  double total = 0;
  for (auto _ : state) {
    const double seconds = RunForSeconds(args);
    if (seconds <= 0) {
      state.SkipWithError("the peer's round trips did not run");
      return;
    }
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["round_trips_per_s"] = static_cast<double>(state.iterations()) * kRoundTrips / total;
}

void BM_SimpleHl7KeptConnection(benchmark::State& state) {
  const char* env = std::getenv("QV_PEERS_DIR");
  const std::filesystem::path peers = env && *env ? env : "/tmp/qv-peers";
  if (!std::filesystem::exists(peers / "node_modules" / "simple-hl7")) {
    state.SkipWithError("simple-hl7 is not installed in $QV_PEERS_DIR (npm install --prefix DIR simple-hl7)");
    return;
  }
  PeerRoundTrips(state, {"node", std::string(QV_SOURCE_DIR) + "/bench/peers/simple_hl7_roundtrips.js", peers.string(),
                         std::to_string(Listener().Port()), std::to_string(kRoundTrips), OruFile().string()});
}
BENCHMARK(BM_SimpleHl7KeptConnection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Debian's python3-hl7 client (hl7.client.MLLPClient), kept or new per message.
void PythonHl7(benchmark::State& state, const char* mode) {
  PeerRoundTrips(state, {"/usr/bin/python3", std::string(QV_SOURCE_DIR) + "/bench/peers/python_hl7_roundtrips.py",
                         std::to_string(Listener().Port()), std::to_string(kRoundTrips), OruFile().string(), mode});
}
void BM_PythonHl7KeptConnection(benchmark::State& state) { PythonHl7(state, "kept"); }
BENCHMARK(BM_PythonHl7KeptConnection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_PythonHl7ReconnectEach(benchmark::State& state) { PythonHl7(state, "reconnect"); }
BENCHMARK(BM_PythonHl7ReconnectEach)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
