/*
 * Searches become jobs for the shared threaded look-up, whose signal later brings the finder back
 * to collect its reply. The reply is cut into segments, and the found event fires when exactly one
 * PID or STF came back; none or several leave the listener without a call. The provider side asks
 * the staff cache first and can also run its job on the calling thread, passing that reply through
 * the same handler. Each destructor cancels with the module.
 */
#include "directory/ui/hl7_finders.h"

#include <vector>

#include "directory/ui/threaded_lookup_module.h"
#include "framework/thread_report.h"
#include "hl7/staff_cache.h"
#include "messaging/hl7_request_jobs.h"
#include "platform/sys_exceptions.h"

namespace qv {

namespace {

// Standalone copies of the reply's segments of one name.
std::vector<Ref<IInterface>> SegmentsOf(const std::string& reply, const std::string& name) {
  std::vector<Ref<IInterface>> found;
  THL7ComboBase message;
  message.SetMessageText(reply);
  Ref<IHL7Message> m = message.GetHL7Message().GetHL7Message();
  // The index comes from the message interface but is used on the decoder, so both must number the
  // segments alike.
  for (int32_t i = 0; i < m->GetSegmentCount(); ++i)
    if (m->GetSegmentName(i) == name)
      found.push_back(THL7ComboBase::NewSegment(name, message.GetHL7Decoder().GetSegment(i)));
  return found;
}

}  // namespace

// ---- THL7PatientFinder ----

THL7PatientFinder::~THL7PatientFinder() { GetThreadedLookupModule()->Cancel(this); }

void THL7PatientFinder::FindPatient(const std::string& familyName, const std::string& givenName,
                                    const std::string& qualifier) {
  // The count goes up below and only Reset brings it back to 0, so even a search that found nobody
  // blocks the next one.
  if (pending_ >= 1) return;
  ++pending_;
  auto job = MakeRef<TProducePatientLookup>(0, daDOZ_A);
  job->FamilyName = familyName;
  job->GivenName = givenName;
  job->DateOfBirth = qualifier;
  // A limit above 1 is needed to tell a unique patient from an ambiguous name.
  job->MaxMatches = 5;
  job->MatchMode = 0;
  GetThreadedLookupModule()->RunJob(this, Ref<IHL7Executer>(job.get()));
}

void THL7PatientFinder::SignalFired(const std::string&, const Ref<ISignalServer>&) {
  // Holds a reference for the whole call, since the found handler may release the last other one.
  Ref<IInterface> self(static_cast<ISigClient*>(this));
  std::string reply;
  GetThreadedLookupModule()->TakeResponse(this, reply);
  if (reply.empty()) return;
  std::vector<Ref<IInterface>> pids = SegmentsOf(reply, "PID");
  if (pids.size() == 1) {
    HaveFoundPatient(As<IPID>(pids.front()));
  } else {
    ThreadLogMessage(3, "HL7Response", reply);
    ThreadLogMessage(3, "THL7PatientFinder", "This is Patients we found but > 1");
  }
}

void THL7PatientFinder::HaveFoundPatient(const Ref<IPID>& pid) {
  if (onHaveFoundPatient_) onHaveFoundPatient_(pid);
}

// ---- THL7ProviderFinder ----

THL7ProviderFinder::~THL7ProviderFinder() { GetThreadedLookupModule()->Cancel(this); }

void THL7ProviderFinder::FindProvider(const std::string& providerNumber, bool asynchronous) {
  ++searches_;
  Ref<ISTFCache> cache = GetSTFCache();
  // A cached provider is reported at once even when asynchronous is true, and is not added to the
  // cache again.
  if (cache->Contains(providerNumber)) {
    Ref<ISTF> stf;
    cache->FindOrFetch(providerNumber, "", stf, false);
    Assert(stf != nullptr, "THL7ProviderFinder.FindProvider has NIL stf from STF Cache!");
    HaveFoundProvider(stf, false);
    return;
  }
  auto job = MakeRef<TProduceProviderLookup>(providerNumber, 0, mtSTF);
  if (asynchronous) {
    GetThreadedLookupModule()->RunJob(this, Ref<IHL7Executer>(job.get()));
    return;
  }
  // A failed search reports nobody, as in the background.
  try {
    if (job->Execute()) HandleReply(job->GetResponse());
  } catch (const std::exception& e) {
    ThreadLogException(e);
  }
}

void THL7ProviderFinder::SignalFired(const std::string&, const Ref<ISignalServer>&) {
  Ref<IInterface> self(static_cast<ISigClient*>(this));
  std::string reply;
  GetThreadedLookupModule()->TakeResponse(this, reply);
  HandleReply(reply);
}

void THL7ProviderFinder::HandleReply(const std::string& reply) {
  if (reply.empty()) return;
  std::vector<Ref<IInterface>> staff = SegmentsOf(reply, "STF");
  if (staff.size() == 1) HaveFoundProvider(As<ISTF>(staff.front()), true);
}

void THL7ProviderFinder::HaveFoundProvider(const Ref<ISTF>& stf, bool addToCache) {
  // Stored before the event, so the handler runs with the cache already updated.
  if (addToCache) GetSTFCache()->Add(stf);
  if (onHaveFoundProvider_) onHaveFoundProvider_(As<IHL7XCNSource>(stf)->MakeXCN());
}

}  // namespace qv
