/*
 * Carries updates from an archetype data model to a callback by way of a result list and a window
 * message. The local model applies a request's update at once, moves what the controller produced
 * into the request's result, queues that result and posts the message. WndProc answers the message
 * by draining the queue, so the callback runs from the message and not from inside HandleRequest.
 */
#include "forms/ui/local_active_model.h"

#include <stdexcept>

#include "archetype/archetype.h"
#include "forms/forms_log.h"
#include "platform/interfaced.h"
#include "util/exceptions.h"

namespace qv {

TQvActiveModelBase::TQvActiveModelBase(QObject* Owner)
    : TebHandleComponent(Owner), activeModel_(MakeRef<TebActiveModel>()) {}

TQvActiveModelBase::~TQvActiveModelBase() {
  if (activeModel_) activeModel_->Stop();
}

void TQvActiveModelBase::WndProc(TMessage& Message) {
  if (Message.Msg == kResultsMessage)
    DrainResults();
  else
    TebHandleComponent::WndProc(Message);
}

void TQvActiveModelBase::PostNotify() {
  // The handle is tested first so that nothing is posted without one; HandleRequest calls
  // GetHandle() beforehand for this reason.
  if (!HasHandle() || !PostMessage(kResultsMessage, reinterpret_cast<uintptr_t>(this), 0))
    throw std::runtime_error("Window handle is invalid");
}

// DrainResults has already taken the update off its result, so an update that finds no handler, or
// whose handler throws, is not delivered again.
void TQvActiveModelBase::FireDataUpdate(const Ref<IOutGoingUpdate>& Update) {
  if (!onDataUpdateAvailable) return;
  try {
    onDataUpdateAvailable(*this, Update);
  } catch (const std::exception& e) {
    FormsLogException(e);
  }
}

void TQvActiveModelBase::HandleRequest(const Ref<IModelRequest>&) {}

void TQvActiveModelBase::SetCollection(const Ref<IArchetypeCollection>& Collection, int32_t) {
  collection_ = Collection;
}

// Item is null whenever this returns false: no collection set, no such archetype, or a sub-ID that
// is not found.
bool TQvActiveModelBase::FindDataItem(const std::string& ArchetypeID, const std::string& SubID, TDataItem*& Item) {
  Item = nullptr;
  if (!collection_) return false;
  TArchetype* archetype = collection_->FindArchetype(ArchetypeID);
  if (!archetype) return false;
  try {
    Item = archetype->FindItemBySubID(SubID);
  } catch (const std::exception& e) {
    // A path the definition does not have.
    FormsLogException(e);
    Item = nullptr;
  }
  return Item != nullptr;
}

void TQvActiveModelBase::DrainResults() {
  Ref<IModelResultList> results = activeModel_->GetResults();
  // The count is read again on each pass, so results queued by a handler during the drain are
  // delivered in the same call.
  while (results->Count() > 0) {
    Ref<IModelResult> result = results->Get(0);
    std::vector<Ref<IOutGoingUpdate>>& updates = result->GetUpdates();
    while (!updates.empty()) {
      Ref<IOutGoingUpdate> update = updates.front();
      updates.erase(updates.begin());
      FireDataUpdate(update);
    }
    results->Delete(0);
  }
}

TQvLocalActiveModel::TQvLocalActiveModel(QObject* Owner) : TQvActiveModelBase(Owner) {}

TQvLocalActiveModel::~TQvLocalActiveModel() = default;

void TQvLocalActiveModel::SetCollection(const Ref<IArchetypeCollection>& Collection, int32_t Index) {
  TQvActiveModelBase::SetCollection(Collection, Index);
  dataModel_.LoadArchetype(Collection, Index);
}

void TQvLocalActiveModel::HandleRequest(const Ref<IModelRequest>& Request) {
  Ref<IModelResult> result = Request->GetRun()->GetResult();
  TArchetypeController& controller = dataModel_.GetController();
  try {
    controller.ApplyUpdate(As<IIncomingUpdate>(Request->GetData()));
    // Moving the updates out empties the controller's list, so the next request's result does not
    // carry them again.
    while (!controller.OutgoingUpdates.empty()) {
      result->GetUpdates().push_back(controller.OutgoingUpdates.front());
      controller.OutgoingUpdates.erase(controller.OutgoingUpdates.begin());
    }
  } catch (const std::exception& e) {
    // The error travels in the result as class name, colon and message, and the result is still
    // queued and posted below.
    result->SetError(ExceptionClassName(e) + ":" + e.what());
  }
  activeModel_->GetResults()->Add(result);
  GetHandle();
  PostNotify();
}

}  // namespace qv
