// What the archetype rules need of the GELLO services: values, a Model to
// run against, a parameter sequence and a parser that runs a text. The GELLO
// libraries stand above this one and install their own objects through
// SetGelloServices; until they do, the stand-ins give an empty Model and a
// plain sequence, and running a rule fails with a clear message.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

enum class TOCLBool { oclUnknown, oclFalse, oclTrue };

// Any GELLO value.
class IOCLAny : public virtual IInterface {};

// The three-valued GELLO Boolean.
class IOCLBoolean : public virtual IOCLAny {
 public:
  virtual bool IsTrue() = 0;
};

// A Boolean with the reason it was concluded (GELLO type AnnotatedBoolean).
class IOCLAnnotatedBoolean : public virtual IOCLAny {
 public:
  virtual Ref<IOCLBoolean> GetValue() = 0;
  // The text of the Reason string.
  virtual std::string GetReasonText() = 0;
};

// An observation handed to a rule; the model only passes it through.
class IOCLObservation : public virtual IOCLAny {};

// The GELLO global "Model" a rule is evaluated against.
class IOCLModel : public virtual IOCLAny {};

// A GELLO Sequence, the parameters of a run.
class IOCLSequence : public virtual IOCLAny {
 public:
  virtual void AddElement(const Ref<IOCLAny>& value) = 0;
  virtual int Count() = 0;
  virtual Ref<IOCLAny> Element(int index) = 0;
};

class IGelloParser : public virtual IInterface {
 public:
  // Parses the text and runs it against the Model with the parameters;
  // answers the concluded value. Syntax and run-time errors are raised.
  virtual Ref<IOCLAny> ExecuteWithModel(const std::string& text, const Ref<IOCLModel>& model,
                                        const Ref<IOCLSequence>& parameters) = 0;
};

struct TGelloServices {
  std::function<Ref<IGelloParser>()> NewGelloParser;
  std::function<Ref<IOCLModel>()> NewModel;     // an empty Model
  std::function<Ref<IOCLSequence>()> NewSequence;  // an empty Sequence
};

// Installs the GELLO services; members left empty keep their stand-ins.
void SetGelloServices(TGelloServices services);
Ref<IGelloParser> NewGelloParser();
Ref<IOCLModel> NewOCLModel();
Ref<IOCLSequence> NewOCLSequence();

}  // namespace qv
