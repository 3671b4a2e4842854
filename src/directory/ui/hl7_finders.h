// The editing model's patient and provider finders: a patient search or a
// provider number turned into one found PID or provider, reported through
// the found event on the GUI thread. The requests run on the threaded
// look-up; a finder that goes away withdraws from it first.
#pragma once

#include <string>

#include "editing/model_services.h"
#include "framework/signal_server.h"

namespace qv {

class THL7PatientFinder : public TebInterfacedObject, public IHL7PatientFinder, public ISigClient {
 public:
  ~THL7PatientFinder() override;
  void SetOnFound(TFoundEvent event) override { onHaveFoundPatient_ = std::move(event); }
  // One search until Reset: later ones are ignored. The qualifier is the
  // birth date.
  void Find(const std::string& familyName, const std::string& givenName, const std::string& qualifier) override {
    FindPatient(familyName, givenName, qualifier);
  }
  void FindPatient(const std::string& familyName, const std::string& givenName, const std::string& qualifier);
  void Reset() override { pending_ = 0; }
  void SignalFired(const std::string& key, const Ref<ISignalServer>& server) override;

 protected:
  virtual void HaveFoundPatient(const Ref<IPID>& pid);

 private:
  TFoundEvent onHaveFoundPatient_;
  int32_t pending_ = 0;
};

class THL7ProviderFinder : public TebInterfacedObject, public IHL7ProviderFinder, public ISigClient {
 public:
  ~THL7ProviderFinder() override;
  void SetOnFound(TFoundEvent event) override { onHaveFoundProvider_ = std::move(event); }
  // A provider the staff cache holds is reported before this returns;
  // another is asked of the server (in the background when asynchronous).
  void FindProvider(const std::string& providerNumber, bool asynchronous) override;
  void Reset() override { searches_ = 0; }
  void SignalFired(const std::string& key, const Ref<ISignalServer>& server) override;
  int32_t Searches() const { return searches_; }

 protected:
  // Adds the record to the staff cache when asked, then reports it.
  virtual void HaveFoundProvider(const Ref<ISTF>& stf, bool addToCache);

 private:
  void HandleReply(const std::string& reply);
  TFoundEvent onHaveFoundProvider_;
  int32_t searches_ = 0;
};

}  // namespace qv
