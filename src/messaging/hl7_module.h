// Local processing: an inbound HL7 v2 message or batch handled inside this
// process the way a server would, by the installed message processor
// (local_processor.h), with the message-structure map of the "MESSAGEMAP"
// resource. The offline server kind answers through it. A reply leaves as
// the outgoing-message modifier factory's modifier gives it
// (message_modifier.h).
//
//   std::string reply = ProcessLocally(text);   // "" for "", "OK" without MSH
#pragma once

#include <memory>
#include <string>

#include "hl7/hl7_map_store.h"
#include "messaging/local_processor.h"
#include "security/hl7_security.h"

namespace qv {

class THL7Module {
 public:
  THL7Module();
  ~THL7Module();
  THL7Module(const THL7Module&) = delete;
  THL7Module& operator=(const THL7Module&) = delete;

  // Processes the text as the given user (the module keeps the security
  // until the next message); raises for an empty text, "No MSH found" for
  // text that does not start with a message, and what the processor raises.
  std::string ProcessMessage(const std::string& text, bool& processedSynchronously,
                             std::unique_ptr<THL7Security> security,
                             Ref<IServerConnectionProperties> connection = {});

  THL7Map& Map() { return map_; }
  // 1 synchronous, 2 without database access.
  int32_t Mode() const { return mode_; }
  bool ArchiveFlag() const { return archive_; }

 private:
  void Reset();

  THL7Map map_;
  Ref<ILocalMessageProcessor> processor_;
  std::unique_ptr<THL7Security> security_;
  std::string text_;
  int32_t mode_ = 1;
  bool archive_ = false;
};

// The reply of local processing, as the logged-in user with that user's
// rights; "" for an empty text.
std::string ProcessLocally(const std::string& text);

}  // namespace qv
