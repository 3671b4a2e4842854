// The active model of an archetype form on the GUI thread: a component with
// a message channel (window message 7075 drains the model's results there)
// that owns one active model and hands every outgoing update of a result to
// onDataUpdateAvailable; the local model adds the archetype data model and
// applies incoming updates to it.
//
//   TQvLocalActiveModel local;
//   local.onDataUpdateAvailable = [](TQvActiveModelBase&, const Ref<IOutGoingUpdate>& u) { ... };
//   local.SetCollection(collection, 0);
//   local.HandleRequest(request);   // the request's data: an IIncomingUpdate
#pragma once

#include <functional>

#include "archetype/archetype_collection.h"
#include "forms/active_model.h"
#include "forms/archetype_data_model.h"
#include "hl7/ui/eb_handle_component.h"

namespace qv {

class TQvActiveModelBase : public TebHandleComponent {
 public:
  static constexpr uint32_t kResultsMessage = 7075;
  using TDataUpdatedEvent = std::function<void(TQvActiveModelBase& Sender, const Ref<IOutGoingUpdate>& AData)>;

  explicit TQvActiveModelBase(QObject* Owner = nullptr);
  ~TQvActiveModelBase() override;

  void WndProc(TMessage& Message) override;
  // Tells the channel to drain the results; "Window handle is invalid"
  // before the channel is open.
  virtual void PostNotify();
  // An exception of the handler is logged and goes no further.
  virtual void FireDataUpdate(const Ref<IOutGoingUpdate>& Update);
  virtual void HandleRequest(const Ref<IModelRequest>& Request);
  virtual void SetCollection(const Ref<IArchetypeCollection>& Collection, int32_t Index);
  // The definition node of the sub-ID in the archetype of that identifier.
  bool FindDataItem(const std::string& ArchetypeID, const std::string& SubID, TDataItem*& Item);
  // Every update of every collected result to onDataUpdateAvailable, in
  // order; the results are removed.
  void DrainResults();

  const Ref<IActiveModel>& GetActiveModel() const { return activeModel_; }
  const Ref<IArchetypeCollection>& GetCollection() const { return collection_; }
  TDataUpdatedEvent onDataUpdateAvailable;

 protected:
  Ref<IArchetypeCollection> collection_;
  Ref<IActiveModel> activeModel_;
};

// The data model lives on the GUI thread, so its requests are handled here,
// not on the worker: HandleRequest applies the update, collects the
// outgoing updates into the request's result and has the channel drain it.
class TQvLocalActiveModel : public TQvActiveModelBase {
 public:
  explicit TQvLocalActiveModel(QObject* Owner = nullptr);
  ~TQvLocalActiveModel() override;

  void HandleRequest(const Ref<IModelRequest>& Request) override;
  void SetCollection(const Ref<IArchetypeCollection>& Collection, int32_t Index) override;
  TQvArchetypeDataModel& DataModel() { return dataModel_; }

 private:
  TQvArchetypeDataModel dataModel_;
};

}  // namespace qv
