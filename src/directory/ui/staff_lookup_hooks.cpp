// The name and provider editors' staff look-up and "add provider" hooks,
// filled with the provider search and the staff record editor.
#include "directory/ui/staff_lookup.h"
#include "editing/ui/person_lookup_hooks.h"

namespace qv {

namespace {

// A copy that outlives the look-up and its reply.
Ref<ISTF> Standalone(const Ref<ISTF>& stf) { return As<ISTF>(THL7ComboBase::NewSegment("STF", stf)); }

}  // namespace

void InstallStaffLookupHooks() {
  SetStaffLookupHook([](const TStaffLookupRequest& request, std::vector<Ref<ISTF>>& chosen) {
    THL7StaffLookup lookup;
    lookup.MultiSelect = request.MultiSelect;
    lookup.ShowInactiveCheckbox = request.ShowInactiveCheckbox;
    lookup.UseCentralStaffServer = request.UseCentralStaffServer;
    if (!lookup.Execute(request.SearchText, request.SearchKind)) return false;
    chosen.clear();
    if (request.MultiSelect) {
      Ref<ISTFList> list = lookup.GetSTFList();
      for (int i = 0; i < list->Count(); ++i) chosen.push_back(Standalone(list->Get(i)));
    } else {
      chosen.push_back(Standalone(lookup.GetSTF()));
    }
    return !chosen.empty();
  });
  SetStaffAddHook([](Ref<ISTF>& created) {
    THL7StaffLookup lookup;
    if (!lookup.AddNew()) return false;
    created = Standalone(lookup.GetSTF());
    return true;
  });
}

}  // namespace qv
