// Panels for the segments of a message that are not archetype data: the
// patient, the visit and the providers. The host hands each its segment
// through LoadSegment; writing copies it into the result.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <functional>

#include "forms/ui/archetype_panel.h"

namespace qv {

class THL7SegmentPanel : public TArchetypePanel {};

// The patient look-up ("Partial" search): the chosen patient's PID, or
// nothing. The directories install it; until then nothing is chosen.
using TPatientLookup = std::function<Ref<IPID>()>;
void SetPatientLookup(TPatientLookup lookup);
// The "Patient Details" editor over a PID.
using TPatientDetailsEditor = std::function<void(const Ref<IPID>& pid)>;
void SetPatientDetailsEditor(TPatientDetailsEditor editor);

class TPIDPanel : public THL7SegmentPanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  // The PID, no visibility check and no children.
  void WriteResult(IHL7ResultBuilder& builder, const std::string& path) override;
  void Command(uint8_t kind, const std::string& text, int32_t level, const std::string& path,
               TRzErrorHandler* handler = nullptr) override;
  // Only "PID" ("Expecting PID" otherwise); the panel keeps a copy.
  void LoadSegment(const std::string& segmentName, const Ref<IInterface>& segment) override;

  void Lookup();
  void Edit();
  const Ref<IPID>& GetPID() const { return pid_; }
  QLabel* Caption() const { return caption_; }
  QPushButton* EditButton() const { return edit_; }
  QPushButton* LookupButton() const { return lookup_; }

 private:
  void RefreshCaption();
  QLabel* caption_ = nullptr;
  Ref<IPID> pid_;
  QPushButton* edit_ = nullptr;
  QPushButton* lookup_ = nullptr;
};

class TPV1Panel : public THL7SegmentPanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void WriteResult(IHL7ResultBuilder& builder, const std::string& path) override;
  // Only "PV1" ("Expecting PV1" otherwise); the panel keeps the segment.
  void LoadSegment(const std::string& segmentName, const Ref<IInterface>& segment) override;
  QLabel* Caption() const { return caption_; }

 private:
  QLabel* caption_ = nullptr;
  Ref<IPV1> pv1_;
};

// Providers: panels without controls.
class TPRDHost : public THL7SegmentPanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
};
class TPRDPanel : public TPRDHost {};

}  // namespace qv
