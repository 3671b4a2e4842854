/*
 * Keeps one process-wide slot per service and hands out either what was installed there or a
 * substitute that does nothing. The setters store a function in its slot; the New and Clean
 * functions copy it out under the slot's lock and run the copy after the lock is released. The
 * order list reaches its loader the same way, but its orders, code and loaded mark belong to each
 * list object.
 */
#include "editing/model_services.h"

#include <mutex>
#include <stdexcept>

#include "hl7/hl7_msg_translator.h"

#include "hl7/hl7_copy.h"
#include "hl7/hl7_registrar.h"
#include "platform/text_case.h"
#include "util/encoders.h"

namespace qv {

namespace {

// One installable function with its own mutex. Get returns a copy, so the caller runs it without
// holding the lock, and a maker that itself installs another maker cannot deadlock on the slot.
template <class Maker>
struct THook {
  std::mutex lock;
  Maker maker;
  void Set(Maker m) {
    std::lock_guard<std::mutex> g(lock);
    maker = std::move(m);
  }
  Maker Get() {
    std::lock_guard<std::mutex> g(lock);
    return maker;
  }
};

// The slot is a local static built on first use, so a loader can be installed even during the
// static initialisation of another source file. The other slots follow the same pattern.
THook<TOrderNumberList::TLoader>& OrderLoader() {
  static THook<TOrderNumberList::TLoader> hook;
  return hook;
}
THook<TMedicationsMaker>& MedicationsHook() {
  static THook<TMedicationsMaker> hook;
  return hook;
}
THook<TPatientFinderMaker>& PatientFinderHook() {
  static THook<TPatientFinderMaker> hook;
  return hook;
}
THook<TProviderFinderMaker>& ProviderFinderHook() {
  static THook<TProviderFinderMaker> hook;
  return hook;
}

// Holds no order and takes none until the clinical records install theirs.
class TNoMedications : public TebInterfacedObject, public IQvMedications {
 public:
  // Count is 0, so no index is in range and access by index throws whatever the number.
  Ref<IebMedication> Items(int32_t Index) override { throw std::out_of_range(OutOfBounds(Index)); }
  int32_t Add(Ref<IebMedication>&) override { throw std::runtime_error(kNoMedications); }
  void AddFromOrder(const Ref<IMESSAGE_RXO>&) override { throw std::runtime_error(kNoMedications); }
  int32_t Count() override { return 0; }
  void Delete(int32_t Index) override { throw std::out_of_range(OutOfBounds(Index)); }
  void WriteTo(THL7Translator&) override {}

 private:
  static constexpr const char* kNoMedications = "No medication list is installed";
  static std::string OutOfBounds(int32_t Index) { return "List index out of bounds (" + std::to_string(Index) + ")"; }
};

class TNoPatientFinder : public TebInterfacedObject, public IHL7PatientFinder {
 public:
  // The event is dropped, so a search here never calls back; a caller must not wait for an answer.
  void SetOnFound(TFoundEvent) override {}
  void Find(const std::string&, const std::string&, const std::string&) override {}
  void Reset() override {}
};

class TNoProviderFinder : public TebInterfacedObject, public IHL7ProviderFinder {
 public:
  void SetOnFound(TFoundEvent) override {}
  void FindProvider(const std::string&, bool) override {}
  void Reset() override {}
};

}  // namespace

void TOrderNumberList::SetLoader(TLoader loader) { OrderLoader().Set(std::move(loader)); }

bool TOrderNumberList::Load(const Ref<IPID>& pid) {
  TLoader loader = OrderLoader().Get();
  // The loader adds its orders through the list it is given. Orders already held stay, so a second
  // successful Load appends again unless Clear runs first; a false answer leaves the loaded mark
  // as it was.
  if (!loader || !loader(pid, *this)) return false;
  loaded_ = true;
  return true;
}

int32_t TOrderNumberList::FirstSelected() {
  for (size_t i = 0; i < orders_.size(); ++i)
    if (orders_[i].Marked) return static_cast<int32_t>(i);
  return -1;
}

bool TOrderNumberList::AllSelected() {
  for (const TOrderNumber& o : orders_)
    if (!o.Marked) return false;
  return true;
}

// Resets the code and the loaded mark along with the orders, so the list is again as newly made.
void TOrderNumberList::Clear() {
  orders_.clear();
  code_.clear();
  loaded_ = false;
}

THook<THTMLResultReport>& ReportHook() {
  static THook<THTMLResultReport> hook;
  return hook;
}

THook<TModelDialogs>& DialogsHook() {
  static THook<TModelDialogs> hook;
  return hook;
}

void SetModelDialogs(TModelDialogs dialogs) { DialogsHook().Set(std::move(dialogs)); }
// Returns a copy of the whole set, in which a dialog that was not installed is an empty function
// to be tested before the call. Setting replaces the whole set too, so installing one dialog alone
// clears the others.
TModelDialogs GetModelDialogs() { return DialogsHook().Get(); }

void SetHTMLResultReport(THTMLResultReport report) { ReportHook().Set(std::move(report)); }
THTMLResultReport GetHTMLResultReport() { return ReportHook().Get(); }

void SetMedicationsMaker(TMedicationsMaker maker) { MedicationsHook().Set(std::move(maker)); }
Ref<IQvMedications> NewMedications() {
  TMedicationsMaker maker = MedicationsHook().Get();
  // A missing maker and a maker that returns null both lead to the substitute. The two finder
  // functions below decide the same way.
  Ref<IQvMedications> list = maker ? maker() : nullptr;
  return list ? list : MakeRef<TNoMedications>();
}

void SetPatientFinderMaker(TPatientFinderMaker maker) { PatientFinderHook().Set(std::move(maker)); }
Ref<IHL7PatientFinder> NewPatientFinder() {
  TPatientFinderMaker maker = PatientFinderHook().Get();
  Ref<IHL7PatientFinder> finder = maker ? maker() : nullptr;
  return finder ? finder : MakeRef<TNoPatientFinder>();
}

void SetProviderFinderMaker(TProviderFinderMaker maker) { ProviderFinderHook().Set(std::move(maker)); }
Ref<IHL7ProviderFinder> NewProviderFinder() {
  TProviderFinderMaker maker = ProviderFinderHook().Get();
  Ref<IHL7ProviderFinder> finder = maker ? maker() : nullptr;
  return finder ? finder : MakeRef<TNoProviderFinder>();
}

namespace {
THook<TPhoneListCleaner>& PhoneCleanerHook() {
  static THook<TPhoneListCleaner> hook;
  return hook;
}
THook<TAddressListCleaner>& AddressCleanerHook() {
  static THook<TAddressListCleaner> hook;
  return hook;
}
}  // namespace

void SetPhoneListCleaner(TPhoneListCleaner cleaner) { PhoneCleanerHook().Set(std::move(cleaner)); }
void SetAddressListCleaner(TAddressListCleaner cleaner) { AddressCleanerHook().Set(std::move(cleaner)); }
bool CleanPhoneList(const Ref<IHL7XTNList>& list) {
  TPhoneListCleaner cleaner = PhoneCleanerHook().Get();
  // The order of the tests matters: the cleaner is not run when it is empty or the list is null,
  // and both cases read as "not changed".
  return cleaner && list && cleaner(list);
}
bool CleanAddressList(const Ref<IHL7XADList>& list) {
  TAddressListCleaner cleaner = AddressCleanerHook().Get();
  return cleaner && list && cleaner(list);
}

}  // namespace qv
