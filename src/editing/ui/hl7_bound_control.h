// What every HL7-bound control shares: a field link to one field of an
// editing model (model, segment, field path), the "LOAD", "SAVE" and
// "VALIDATE" broadcast routed to the control's Load, Save and Validate, the
// changed flag, and the three events a form hooks to convert or check a
// value.
//
//   THL7Edit edit;
//   edit.SetHL7Model(&model);
//   edit.SetHL7Segment(sPID);
//   edit.SetHL7Fieldname("Patients_Legal_Name.FamilyName");
//   model.Load();  // the edit shows the family name
#pragma once

#include <functional>
#include <string>

#include "editing/hl7_field_link.h"
#include "editing/hl7_type_names.h"
#include "framework/error_handler.h"

class QObject;

namespace qv {

// (sender, model, text): Load may replace the text to be shown; Save gets
// the text the field link did not write.
using THL7DataEvent = std::function<void(QObject* sender, THL7EditingModelBase* model, std::string& text)>;
// (sender, handler, text): the form adds its findings to the handler.
using THL7ValidationEvent =
    std::function<void(QObject* sender, TRzErrorHandler* errorHandler, const std::string& text)>;

// The bound-control interface. Controls are owned by their parent widget,
// not counted.
class IHL7FieldControl : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{E9164D24-F859-45AD-974D-4C3352D6DF20}"};
  virtual void GetAllowedTypes(THL7DataTypes& types) = 0;
  virtual THL7EditingModelBase* GetHL7Model() = 0;
  virtual std::string GetHL7Fieldname() = 0;
  virtual THL7SegmentType GetHL7Segment() = 0;
  virtual void SetHL7Model(THL7EditingModelBase* model) = 0;
  virtual void SetHL7Fieldname(const std::string& path) = 0;
  virtual void SetHL7Segment(THL7SegmentType segment) = 0;
};

// What a control shows when its field gives no value.
inline constexpr const char* kHL7FieldUnassigned = "HL7 Field Unassigned";

// Sets a flag for a scope (a load, a save) and restores it however the
// scope ends.
class TFlagScope {
 public:
  explicit TFlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~TFlagScope() { flag_ = old_; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};

class THL7BoundControl : public IHL7FieldControl {
 public:
  THL7BoundControl(QObject* self, THL7DataTypes allowedTypes);
  virtual ~THL7BoundControl() = default;
  THL7BoundControl(const THL7BoundControl&) = delete;
  THL7BoundControl& operator=(const THL7BoundControl&) = delete;

  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  void GetAllowedTypes(THL7DataTypes& types) override { types = link_.AllowedTypes; }
  // Nil when unbound.
  THL7EditingModelBase* GetHL7Model() override { return link_.Model(); }
  std::string GetHL7Fieldname() override { return link_.GetFieldName(); }
  THL7SegmentType GetHL7Segment() override { return link_.GetSegment(); }
  void SetHL7Model(THL7EditingModelBase* model) override;
  void SetHL7Fieldname(const std::string& path) override;
  void SetHL7Segment(THL7SegmentType segment) override;

  THL7DataEvent HL7Load, HL7Save;
  THL7ValidationEvent HL7Validate;

  // While a form is designed: writing a binding shows it as the text.
  bool Designing() const { return link_.Designing; }
  void SetDesigning(bool on) { link_.Designing = on; }
  // Set by a user change, cleared by each load and save.
  bool Changed = false;
  THL7FieldLink& FieldLink() { return link_; }

  virtual void Load() = 0;
  virtual void Save() = 0;
  virtual void Validate() = 0;

 protected:
  // The segment's name, ":" and the path.
  std::string DesignText() const;
  // Shows DesignText at design time after the given binding was written;
  // a control that shows it overrides ShowDesignText.
  enum TBinding { bModel, bSegment, bFieldname };
  virtual bool ShowsDesignTextFor(TBinding) const { return false; }
  virtual void ShowDesignText(const std::string&) {}

  // The field's value; nil when unbound or unreadable.
  Ref<IInterface> FieldValue();
  // The value's text as a simple type; false without a value.
  bool ReadFieldText(std::string& text);
  // HL7Load, with a model only.
  void FireLoad(std::string& text);
  // The text written as a simple value; HL7Save when the link refused it.
  bool WriteFieldText(const std::string& text);
  void FireSave(std::string text);
  // HL7Validate with the model's error handler, with a model only.
  void FireValidate(const std::string& text);

  QObject* self_;
  THL7FieldLink link_;

 private:
  void Designed(TBinding binding);
};

}  // namespace qv
