// The MLLP tests' peers and stand-ins: python3-hl7's MLLP server (answers
// by a mode file), a raw listener written here that records the bytes it is
// sent, a fake PGP engine and a message processor that records its calls.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "messaging/local_processor.h"
#include "messaging/message_modifier.h"
#include "messaging/messaging_test_support.h"
#include "security/encryption_manager.h"
#include "security/hl7_security.h"

namespace qv::test {

// MSH-10 is MSG0001, the ID that FramedAck names in MSA-2 and that tests look for or replace.
// Segments end in a bare carriage return.
inline const std::string kOru =
    "MSH|^~\\&|QV|LAB|HUB|HOSP|20261227120000||ORU^R01|MSG0001|P|2.3.1\r"
    "PID|1||12345^^^HOSP||Citizen^Jane||19700101|F\r"
    "OBR|1|||GLU^Glucose\r"
    "OBX|1|NM|GLU^Glucose||5.4|mmol/L|||||F\r";
inline const std::string kAdt =
    "MSH|^~\\&|QV|LAB|HUB|HOSP|20261227120000||ADT^A08|MSG0002|P|2.3.1\r"
    "EVN|A08|20261227120000\r"
    "PID|1||12345^^^HOSP||Citizen^Jane||19700101|F\r"
    "PV1|1|O\r";

// python3-hl7's MLLP server on 127.0.0.1.
class TMllpPeer {
 public:
  explicit TMllpPeer(const fs::path& dir)
      : dir_(dir),
        peer_(dir, {"/usr/bin/python3", std::string(QV_SOURCE_DIR) + "/tests/messaging/mllp_peer.py", dir.string()}) {}
  int Port() const { return peer_.Port(); }
  // "AA", "AE", "silent" or "close".
  void SetMode(const std::string& mode) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // rename. The rename replaces "mode" in one step, and a reader sees the old word or the new
    // one, never half of it.
    std::ofstream(dir_ / "mode.tmp") << mode;
    fs::rename(dir_ / "mode.tmp", dir_ / "mode");
  }
  int Connections() const {
    // The count is the number of lines in the file. If the file does not exist yet, the first
    // getline fails and the result is 0.
    std::ifstream in(dir_ / "connections");
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  std::vector<std::string> Messages() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind("msg-", 0) == 0 && e.path().extension() != ".tmp")
        files.push_back(e.path());
    // directory_iterator gives no particular order. Sorting by name makes the list repeatable, so
    // a test can index into it.
    std::sort(files.begin(), files.end());
    std::vector<std::string> list;
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      list.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return list;
  }

 private:
  fs::path dir_;
  TPeer peer_;
};

// A listener on 127.0.0.1 that records what each connection sends and
// answers each frame it reads with Answer(frame) (empty: nothing).
class TRawListener {
 public:
  using TAnswer = std::function<std::string(const std::string& received)>;
  // Port 0: one the system chooses; Port() is 0 when the port was taken.
  explicit TRawListener(TAnswer answer, int port = 0) : answer_(std::move(answer)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // When the port is taken, port_ stays 0 and an empty thread is started. The destructor joins
    // without asking, and join on a thread that was never started would throw.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      thread_ = std::thread([] {});
      return;
    }
    ::listen(fd_, 8);
    // With port 0 the system picks the port during bind, so the number has to be read back from
    // the socket.
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // The thread starts last, when the socket listens and port_ is set. The members declared below
    // thread_ have their initial values by then too, as the constructor body runs after them.
    thread_ = std::thread([this] { Run(); });
  }
  ~TRawListener() {
    // Run sees the flag after its current round, and an idle poll ends within 50 ms. The join
    // comes before the close so that Run never polls a descriptor that is already closed.
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  int Port() const { return port_; }
  // Counts connections accepted since the start; a connection that closes is not taken off.
  int Connections() const { return connections_.load(); }
  // The bytes received, all connections in order.
  std::string Received() {
    std::lock_guard<std::mutex> g(lock_);
    return received_;
  }

 private:
  void Run() {
    // clients and pending run in parallel: pending[k] holds the unfinished bytes of clients[k]. In
    // each round fds[0] is the listening socket and fds[k + 1] belongs to clients[k].
    std::vector<int> clients;
    std::vector<std::string> pending;
    while (!stop_) {
      std::vector<pollfd> fds{{fd_, POLLIN, 0}};
      for (int c : clients) fds.push_back({c, POLLIN, 0});
      // A timeout and an error both go back to the loop's test of stop_.
      if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) {
          // The new client is not in this round's fds, so the loop below does not reach it; it is
          // first polled in the next round.
          clients.push_back(c);
          pending.emplace_back();
          ++connections_;
        }
      }
      for (size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buffer[65536];
        const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
          ::close(fds[i].fd);
          // The entry is marked instead of erased, because erasing here would shift the indices
          // that fds still relies on. With clients {7, 9}, closing 7 leaves {-1, 9}, and fds[2]
          // still matches clients[1].
          clients[i - 1] = -1;
          continue;
        }
        {
          // The lock covers just the append. It is free while answer_ runs, so a slow answer does
          // not block a test that calls Received.
          std::lock_guard<std::mutex> g(lock_);
          received_.append(buffer, static_cast<size_t>(n));
        }
        std::string& p = pending[i - 1];
        p.append(buffer, static_cast<size_t>(n));
        size_t end;
        // One read can bring part of a frame or several frames. Each complete frame is cut off and
        // answered, and the rest waits in pending for more bytes. With the end mark found at 100,
        // the frame is the first 102 bytes.
        while ((end = p.find("\x1c\r")) != std::string::npos) {
          const std::string frame = p.substr(0, end + 2);
          p.erase(0, end + 2);
          // The callback runs on the listener's single thread, so a pause inside it holds up every
          // connection.
          const std::string answer = answer_(frame);
          for (size_t sent = 0; sent < answer.size();) {
            // send may take just part of a long answer, hence the loop. MSG_NOSIGNAL turns a peer
            // that has gone into an error return; without it SIGPIPE could end the test program.
            const ssize_t w = ::send(fds[i].fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (w <= 0) break;
            sent += static_cast<size_t>(w);
          }
        }
      }
      // Going from the back, an erase moves only entries that have already been visited.
      for (size_t i = clients.size(); i-- > 0;)
        if (clients[i] < 0) {
          clients.erase(clients.begin() + static_cast<long>(i));
          pending.erase(pending.begin() + static_cast<long>(i));
        }
    }
    for (int c : clients) ::close(c);
  }

  TAnswer answer_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::mutex lock_;
  std::string received_;
};

// A framed acknowledgement of the message in a frame.
inline std::string FramedAck(const std::string& code = "AA") {
  // MSA-2 is fixed at MSG0001, so this acknowledges kOru whatever frame came in; only the code in
  // MSA-1 varies.
  return std::string("\x0b") + "MSH|^~\\&|HUB|HOSP|QV|LAB|20261227120001||ACK^R01|ACK0001|P|2.3.1\rMSA|" + code +
         "|MSG0001\r" + "\x1c\r";
}

// A port nothing listens on.
inline int RefusingPort() {
  // The port is left 0 for the system to choose, and the socket never listens. Once it is closed,
  // connections to the number are refused until some other socket takes it.
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

// "PGP" that marks and reverses the text: not plain on disk, and checked on
// the way back.
class TFakePgpEngine : public TNullEncryptionEngine {
 public:
  static constexpr const char* kMark = "-----FAKE PGP-----\n";
  std::string GetName() override { return "PGP"; }
  TEncryptionType GetEncryptionType() override { return etPGP; }
  std::string GetDefaultKeyName() override { return "client key"; }
  void EncryptAndSign(const std::string& text, const std::string& key, const std::string& signer,
                      std::string& cipher) override {
    // Text "abc" with key "k" and signer "s" becomes the mark, the line "k|s", then "cba". The key
    // and signer stay readable so that a test can check which ones were used.
    cipher = kMark + key + "|" + signer + "\n" + std::string(text.rbegin(), text.rend());
  }
  void DecryptAndVerify(const std::string& text, std::string& signer, std::string& detail, bool,
                        std::string& plain) override {
    // Text that does not start with the mark, empty text included, throws. Tests use this to stand
    // for a queued file that cannot be decrypted.
    if (text.rfind(kMark, 0) != 0) throw std::runtime_error("not encrypted");
    // The search starts after the mark, because the mark itself ends in a newline. head is then
    // the end of the key and signer line.
    const size_t head = text.find('\n', std::strlen(kMark));
    signer = text.substr(text.find('|') + 1, head - text.find('|') - 1);
    detail.clear();
    // Reverses what follows head. The mark has 19 characters, so in mark + "k|s\ncba" head is 22
    // and the length 26; the last 3 characters are read backwards into "abc".
    plain.assign(text.rbegin(), text.rend() - static_cast<long>(head) - 1);
  }
};

inline Ref<IEncryptionManager> EnginesWithPgp(bool pgp) {
  // With pgp false nothing is registered here under etPGP, which lets a test see what happens when
  // the engine is absent.
  Ref<IEncryptionManager> m = MakeRef<TEncryptionManager>();
  if (pgp) m->RegisterEngine(etPGP, "PGP", [] { return Ref<IEncryptionEngine>(MakeRef<TFakePgpEngine>()); });
  return m;
}

// Records the calls; answers Reply (empty: no reply) and archives into Dir
// as ".ark" and ".ack" files.
class TFakeProcessor : public TebInterfacedObject, public ILocalMessageProcessor {
 public:
  // Shared by the test and every processor made from it, so the calls can still be read after a
  // processor is gone. Its lock guards the other fields.
  struct TRecord {
    std::mutex lock;
    std::vector<std::string> calls;
    std::string text, user, reply;
    // Stays -1 until SetParameters is called with a security object.
    int32_t rights = -1;
    bool batch = false;
    fs::path dir;
  };
  explicit TFakeProcessor(std::shared_ptr<TRecord> record) : r_(std::move(record)) {}
  void SetMap(THL7Map* map) override { Call(map ? "map" : "no map"); }
  void PrepareNewMessage() override { Call("prepare"); }
  void Reset() override { Call("reset"); }
  void SetParameters(const THL7Security* security, int32_t mode,
                     const Ref<IServerConnectionProperties>& connection) override {
    // A null security object leaves no trace, not even in calls.
    if (!security) return;
    std::lock_guard<std::mutex> g(r_->lock);
    r_->user = security->UserName;
    r_->rights = security->GetRights();
    r_->calls.push_back("mode " + std::to_string(mode) + (connection && connection->GetConnected() ? " connected" : ""));
  }
  void ProcessSynchronously(const std::string& text, bool batch) override {
    std::lock_guard<std::mutex> g(r_->lock);
    r_->text = text;
    r_->batch = batch;
    r_->calls.push_back("process");
  }
  bool HasReply() override {
    std::lock_guard<std::mutex> g(r_->lock);
    return !r_->reply.empty();
  }
  std::string OutgoingText() override {
    std::lock_guard<std::mutex> g(r_->lock);
    return r_->reply;
  }
  void ArchiveIncoming(const std::string& text, const THL7Security&) override { Archive(".ark", text); }
  void ArchiveReply(const std::string& text) override { Archive(".ack", text); }
  void FinishArchive() override { Call("finish"); }

 private:
  void Call(const std::string& name) {
    std::lock_guard<std::mutex> g(r_->lock);
    r_->calls.push_back(name);
  }
  void Archive(const std::string& ext, const std::string& text) {
    std::lock_guard<std::mutex> g(r_->lock);
    // The lock is already held, so the call is recorded directly; going through Call would lock
    // the same mutex twice. The file is numbered by the length of calls: an archive that is the
    // third call writes "archive3.ark".
    r_->calls.push_back("archive" + ext);
    std::ofstream(r_->dir / ("archive" + std::to_string(r_->calls.size()) + ext), std::ios::binary) << text;
  }
  std::shared_ptr<TRecord> r_;
};

// Installs the fake processor for the test's life.
// Replies leave unchanged.
class TPassThroughModifiers : public TebInterfacedObject, public IMessageModifierFactory {
  class TModifier : public TebInterfacedObject, public IOutgoingMessageModifier {
   public:
    explicit TModifier(std::string text) : text_(std::move(text)) {}
    std::string GetOutgoingText() override { return text_; }

   private:
    std::string text_;
  };

 public:
  Ref<IOutgoingMessageModifier> CreateModifier(const std::string& text) override { return MakeRef<TModifier>(text); }
};

// A fake processor and pass-through modifiers while the object lives.
class TInstalledProcessor {
 public:
  explicit TInstalledProcessor(const fs::path& dir) : record(std::make_shared<TFakeProcessor::TRecord>()) {
    record->dir = dir;
    fs::create_directories(dir);
    // The factory captures this copy and not the object itself, so a processor it makes keeps the
    // record alive by itself.
    auto r = record;
    SetLocalProcessorFactory([r] { return Ref<ILocalMessageProcessor>(MakeRef<TFakeProcessor>(r)); });
    // The returned factory is kept and put back by the destructor.
    modifiers_ = SetMessageModifierFactory(MakeRef<TPassThroughModifiers>());
  }
  ~TInstalledProcessor() {
    SetLocalProcessorFactory({});
    SetMessageModifierFactory(modifiers_);
  }
  std::vector<std::string> Files(const std::string& ext) const {
    std::vector<std::string> list;
    for (const auto& e : fs::directory_iterator(record->dir))
      if (e.path().extension() == ext) list.push_back(e.path().string());
    return list;
  }
  std::shared_ptr<TFakeProcessor::TRecord> record;

 private:
  Ref<IMessageModifierFactory> modifiers_;
};

}  // namespace qv::test
