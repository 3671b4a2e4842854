// The coded-value field forms place for a SNOMED CT concept or a drug: a
// panel holding one inner combo, chosen from what is available each time it
// is used: the medication combo for a drug, the local database's combo when
// that database is ready, the embedded subset for findings and procedures
// (or when the database cannot even be asked), else the server look-up. A
// value with an identifier moves over when the inner combo changes.
//
//   auto* field = new TSnomedControl(form);
//   field->SetTopLevelConcept(tlProcedure);
//   field->SetValue(ce);
//   Ref<IHL7CE> chosen = field->GetValue();
#pragma once

#include <QFrame>

#include "hl7/hl7_values.h"
#include "terminology/sm_types.h"

namespace qv {

class TSnomedControl : public QFrame {
 public:
  enum TMode { mdNone = 0, mdRemoteLookup = 1, mdLocalDatabase = 2, mdMedication = 3, mdEmbeddedSubset = 4 };

  explicit TSnomedControl(QWidget* parent = nullptr);

  bool MIMSDrug() const { return FMIMSDrug; }
  void SetMIMSDrug(bool Value);
  TsmTopLevelConcept TopLevelConcept() const { return FTopLevelConcept; }
  void SetTopLevelConcept(TsmTopLevelConcept Value);
  // From the configuration ("SNOMED", "USE_EMBEDDED") at creation; a change
  // counts from the next operation.
  bool UseEmbeddedSnomed = true;
  // While the form is designed no inner combo is made.
  bool Designing = false;

  // The inner combo's value; none without one.
  Ref<IHL7CE> GetValue();
  void SetValue(const Ref<IHL7CE>& Value);
  // Empties the inner combo's text.
  void Clear();
  // Given to every inner combo: leaving keeps a text typed and never chosen.
  bool KeepTypedText() const { return FKeepTypedText; }
  void SetKeepTypedText(bool Value);
  // The form has set the published properties.
  void Loaded() { ChooseMode(); }

  TMode Mode() const { return FMode; }
  QWidget* Inner() const { return FInner; }

 private:
  void ChooseMode();
  void ApplyMode();
  Ref<IHL7CE> InnerValue();
  void GiveValue(const Ref<IHL7CE>& Value);

  bool FMIMSDrug = false;
  bool FKeepTypedText = false;
  TsmTopLevelConcept FTopLevelConcept = tlClinicalFinding;
  TMode FMode = mdNone, FWanted = mdNone;
  QWidget* FInner = nullptr;
};

}  // namespace qv
