// The value-set server the tests talk to: the terminology peer keeping the
// value sets of value_sets.rdt (or another file of the folder) in its store, reached through the MLLP combo
// transport, which keeps every request.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terminology_peer.h"

namespace qv {

class TValueSetPeer {
 public:
  // Refuse: every update of a member with this label fails (MFA "U").
  explicit TValueSetPeer(const std::string& Refuse = "", const std::string& File = "value_sets.rdt")
      : peer_("normal", Options(Refuse, File)) {
    transport = MakeRef<TMLLPTransport>(peer_.Port());
    saved_ = SetHL7ComboTransport(transport);
  }
  ~TValueSetPeer() { SetHL7ComboTransport(saved_); }
  TValueSetPeer(const TValueSetPeer&) = delete;
  TValueSetPeer& operator=(const TValueSetPeer&) = delete;

  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> g(transport->lock);
    return transport->requests;
  }
  void Forget() {
    std::lock_guard<std::mutex> g(transport->lock);
    transport->requests.clear();
  }

  Ref<TMLLPTransport> transport;

 private:
  static std::vector<std::string> Options(const std::string& Refuse, const std::string& File) {
    // A file of the tests' folder, or one a test wrote (a whole path).
    const std::string path = !File.empty() && File[0] == '/' ? File : std::string(QV_TERMINOLOGY_TEST_DIR) + "/" + File;
    std::vector<std::string> o{"--valuesets", path};
    if (!Refuse.empty()) o.insert(o.end(), {"--refuse", Refuse});
    return o;
  }
  TTerminologyPeer peer_;
  Ref<IHL7ComboTransport> saved_;
};

// Field n of a request's first segment of that name ("" when absent).
inline std::string RequestField(const std::string& Message, const std::string& Name, size_t Field) {
  const auto f = SegmentFields(Message, Name);
  return Field < f.size() ? f[Field] : "";
}

}  // namespace qv
