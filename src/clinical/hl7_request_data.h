// The four request lists of the lab-order forms, one set per process:
// laboratory ("AUSPATH", or "NEHTAPATH" when configured), the most used
// laboratory requests, clinical and radiology. They load once, in the
// background, the first time a form asks; each list that arrives raises the
// change event on the GUI thread so the selector showing it refreshes.
#pragma once

#include <functional>
#include <mutex>

#include "clinical/aus_path_list.h"
#include "framework/mcl_thread.h"

namespace qv {

enum TCurrentRequestType { rtLaboratory, rtMRU, rtClinical, rtRadiology };

class IHL7Requestdata : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{0C862BA5-1DFA-4D6E-9609-F0BA43A37117}"};
  virtual TAusPathList& GetClinicalList() = 0;
  // Queues the loading job unless the lists are loaded or loading.
  virtual void Load() = 0;
  virtual TAusPathList& GetLaboratoryList() = 0;
  virtual TAusPathMRUList& GetMRUList() = 0;
  virtual TAusPathList& GetRadiologyList() = 0;
  // One receiver: the selector made last.
  virtual std::function<void()> GetOnChange() = 0;
  virtual void SetOnChange(std::function<void()> value) = 0;
  virtual bool GetLoaded() = 0;
  // The shown list of the type.
  virtual TAusPathList& GetList(TCurrentRequestType type) = 0;
};

class THL7RequestData : public TMclThreadHandler, public IHL7Requestdata {
 public:
  explicit THL7RequestData(Ref<IFramework> framework = {});
  TAusPathList& GetClinicalList() override;
  void Load() override;
  TAusPathList& GetLaboratoryList() override;
  TAusPathMRUList& GetMRUList() override;
  TAusPathList& GetRadiologyList() override;
  std::function<void()> GetOnChange() override;
  void SetOnChange(std::function<void()> value) override;
  bool GetLoaded() override { return loaded_; }
  TAusPathList& GetList(TCurrentRequestType type) override;
  // The loading job; a terminated thread stops after the list it is on.
  void Execute(TMclThread* thread) override;
  std::string GetClassName() const override { return "THL7RequestData"; }

 private:
  Ref<IFramework> Framework() const;
  // The file's text; for the clinical and radiology lists, the built-in
  // list (written and registered) when the file is empty.
  std::string ReadList(const std::string& name, bool builtIn);
  void Changed();

  Ref<IFramework> framework_;
  std::recursive_mutex lock_;
  TAusPathList clinical_;
  TAusPathList laboratory_;
  TAusPathMRUList mru_;
  TAusPathList radiology_;
  std::function<void()> onChange_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> queued_{false};
};

// The process's request data, made (not loaded) on first use.
Ref<IHL7Requestdata> GetRequestData();

}  // namespace qv
