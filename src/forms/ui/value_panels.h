// The element panels for single values that are no coded list: text, free
// (rich) text, dates, durations, integers, reals and the Boolean shown as a
// three-state box or a check box. Each writes one OBX in the common shape
// of TDataElementPanel.
#pragma once

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <memory>

#include "editing/ui/hl7_date_edit.h"
#include "editing/ui/hl7_edits.h"
#include "forms/ui/data_element_panel.h"
#include "report/ui/hl7_rich_edit.h"

// A forward declaration is enough here, because this header only takes a QKeyEvent by reference;
// code that reads the key needs the full Qt header.
class QKeyEvent;

namespace qv {

// The SNOMED CT concepts a Boolean is written as.
inline constexpr const char* kBooleanCodingSystem = "SNOMED-CT";
// The codes are text, not numbers, and inline gives all files that include this header one shared
// constant.
inline constexpr const char* kTrueCode = "31874001";
inline constexpr const char* kFalseCode = "64100000";
inline constexpr const char* kUncertainCode = "64957009";

// This panel adds no BindElement of its own, so binding an element runs just the base code, unlike
// in the date, integer and real panels.
class TStringArchetypePanel : public TDataElementPanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  bool HasValue() override;
  Ref<IOCLAny> GetValue() override;
  void FillOBX(const Ref<IOBX>& obx) override;
  void LoadFromOBX(const Ref<IOBX>& obx) override;
  void SetFromValue(const Ref<IOCLAny>& value) override;
  THL7Edit* Edit() const { return edit_; }

 private:
  // Null after construction, and no constructor here fills it, so Edit() can return null until
  // Create has run. The other panels in this header start their control pointers the same way.
  THL7Edit* edit_ = nullptr;
};

class TFreeTextArchetypePanel : public TDataElementPanel {
 public:
  ~TFreeTextArchetypePanel() override;
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  // Default arguments of a virtual method follow the static type of the pointer, not the object. A
  // call through a base pointer uses whatever default the base declares, so the two have to agree.
  void Command(uint8_t kind, const std::string& text, int32_t level, const std::string& path,
               TRzErrorHandler* handler = nullptr) override;
  bool HasValue() override;
  Ref<IOCLAny> GetValue() override;
  void FillOBX(const Ref<IOBX>& obx) override;
  void LoadFromOBX(const Ref<IOBX>& obx) override;
  void LoadFromNode(TArchetypeNode* node) override;
  void SetFromValue(const Ref<IOCLAny>& value) override;
  TWPHL7RichEdit* Edit() const { return edit_; }
  // The edit's formatted text without trailing line breaks.
  std::string GetText() const;

 protected:
  // Qt calls this only for objects on which the panel is installed as event filter. Returning true
  // stops the event there, so a key that must still reach the edit has to yield false.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FollowHeight();
  // A completed word that is a report shortcut becomes its expansion.
  void ExpandShortcutBeforeCursor(const QKeyEvent& key);
  TWPHL7RichEdit* edit_ = nullptr;
  bool following_ = false;
};

// The only panel here that overrides CheckValidity and VisibilityChanged, so a date has its own
// check and its own reaction to a change of visibility.
class TDateArchetypePanel : public TDataElementPanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void BindElement(TDataElement* element) override;
  void CheckValidity(TRzErrorHandler* handler) override;
  bool HasValue() override;
  Ref<IOCLAny> GetValue() override;
  void FillOBX(const Ref<IOBX>& obx) override;
  void LoadFromOBX(const Ref<IOBX>& obx) override;
  void SetFromValue(const Ref<IOCLAny>& value) override;
  void VisibilityChanged() override;
  THL7DateEdit* Edit() const { return edit_; }

 private:
  THL7DateEdit* edit_ = nullptr;
};

// No editing control: the mask is always written.
class TDurationArchetypePanel : public TDataElementPanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void BindElement(TDataElement* element) override;
  // There is nothing the user could leave empty. GetValue, LoadFromOBX and SetFromValue are not
  // overridden, so for those calls a duration behaves as the base class does.
  bool HasValue() override { return true; }
  void FillOBX(const Ref<IOBX>& obx) override;
  QLabel* Caption() const { return caption_; }

 private:
  QLabel* caption_ = nullptr;
};

// A blank spin box shows no text; the value is read from the text.
class TINTArchetypePanel : public TDataElementPanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void BindElement(TDataElement* element) override;
  // Emptiness has to be judged by the text, since a number alone could not tell a blank box from
  // an entered 0.
  bool HasValue() override;
  Ref<IOCLAny> GetValue() override;
  void FillOBX(const Ref<IOBX>& obx) override;
  void LoadFromOBX(const Ref<IOBX>& obx) override;
  void SetFromValue(const Ref<IOCLAny>& value) override;
  THL7Edit* Edit() const { return edit_; }
  int64_t Minimum() const { return min_; }
  int64_t Maximum() const { return max_; }

 private:
  void SetNumber(int64_t value);
  THL7Edit* edit_ = nullptr;
  // The starting range is 0 to 2147483647, the largest signed 32-bit value, so -1 lies outside it.
  // The fields are 64 bits wide, so a bound such as 3000000000 fits without overflow.
  int64_t min_ = 0;
  int64_t max_ = 2147483647;
};

class TRealArchetypePanel : public TDataElementPanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  void BindElement(TDataElement* element) override;
  bool HasValue() override;
  Ref<IOCLAny> GetValue() override;
  void FillOBX(const Ref<IOBX>& obx) override;
  void LoadFromOBX(const Ref<IOBX>& obx) override;
  void SetFromValue(const Ref<IOCLAny>& value) override;
  THL7Edit* Edit() const { return edit_; }
  const std::string& DisplayFormat() const { return format_; }
  double Minimum() const { return min_; }
  double Maximum() const { return max_; }

 private:
  void SetNumber(double value);
  THL7Edit* edit_ = nullptr;
  std::string format_ = "#.##";
  // Unlike the integer panel, the starting range is symmetric around zero, so -1.5 lies inside it.
  // A double holds both bounds exactly.
  double min_ = -2147483647;
  double max_ = 2147483647;
};

class TBooleanArchetypePanel : public TDataElementPanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  bool HasValue() override;
  Ref<IOCLAny> GetValue() override;
  void WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) override;
  void FillOBX(const Ref<IOBX>& obx) override;
  void LoadFromOBX(const Ref<IOBX>& obx) override;
  void SetFromValue(const Ref<IOCLAny>& value) override;
  THL7TriBooleanComboBox* Box() const { return box_; }

 private:
  THL7TriBooleanComboBox* box_ = nullptr;
};

class TBooleanCheckBoxArchetypePanel : public TDataElementPanel {
 public:
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  // An unticked box counts as an answer too, so HasValue cannot tell a box the user cleared from
  // one never touched.
  bool HasValue() override { return true; }
  Ref<IOCLAny> GetValue() override;
  void WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) override;
  void FillOBX(const Ref<IOBX>& obx) override;
  void LoadFromOBX(const Ref<IOBX>& obx) override;
  void SetFromValue(const Ref<IOCLAny>& value) override;
  QCheckBox* Box() const { return box_; }

 private:
  QCheckBox* box_ = nullptr;
};

// An image or reference carried in the message: shown, and written back as
// it was loaded.
class TMultimediaArchetypePanel : public TDataElementPanel {
 public:
  TMultimediaArchetypePanel();
  // Defined out of line because unique_ptr needs the complete THL7ResultBuilder wherever it may
  // delete the builder. An inline destructor would demand that type in each file that includes
  // this header.
  ~TMultimediaArchetypePanel() override;
  void Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) override;
  bool HasValue() override;
  void WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) override;
  void FillOBX(const Ref<IOBX>& obx) override;
  void LoadFromOBX(const Ref<IOBX>& obx) override;
  QLabel* Caption() const { return caption_; }
  QLabel* Image() const { return image_; }
  const Ref<IOBX>& OwnOBX() const { return obx_; }

 private:
  void ShowImage(const QImage& image);
  QLabel* caption_ = nullptr;
  QLabel* image_ = nullptr;
  // The panel's OBX lives in this builder's message.
  std::unique_ptr<THL7ResultBuilder> holder_;
  // Members are destroyed in reverse order of declaration, so this reference is released before
  // holder_ frees the builder. Keep it declared after holder_.
  Ref<IOBX> obx_;
};

}  // namespace qv
