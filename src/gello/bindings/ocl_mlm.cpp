/*
 * Runs the GELLO text of a module file and hands its result to the calling rule. The Execute
 * methods differ in how they shape the parameters and in whether they demand a Boolean. All of
 * them end in RunModule, which checks the name, counts the nesting, finds the file, loads the text
 * and runs it with a new parser. The nesting count belongs to the thread, not to one value, so a
 * chain through several modules is bounded as well.
 */
#include "gello/bindings/ocl_mlm.h"

#include <filesystem>
#include <system_error>

#include "gello/lang/arden_wrapper_parser.h"
#include "gello/lang/gello_parser.h"
#include "gello/values/gello_registry.h"
#include "gello/values/ocl_collection.h"
#include "platform/class_registry.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace {

Ref<IGelloType> mlmType;

Ref<IOCLMLM> Self(const Ref<IOCLAny>& v) { return GelloCast<IOCLMLM>(v); }
Ref<IOCLAny> ExecuteM(const Ref<IOCLAny>& s, const Ref<IGelloList>&) { return Self(s)->Execute(); }
Ref<IOCLAny> ExecuteStringM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Self(s)->Execute(GelloCast<IOCLString>(a->GetItem(0)));
}
Ref<IOCLAny> ExecuteSequenceM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Self(s)->Execute(GelloCast<IOCLSequence>(a->GetItem(0)));
}
Ref<IOCLAny> ExecuteAsAnyM(const Ref<IOCLAny>& s, const Ref<IGelloList>& a) {
  return Self(s)->ExecuteAsAny(GelloCast<IOCLAny>(a->GetItem(0)));
}
Ref<IOCLAny> MLMNameP(const Ref<IOCLAny>& s) { return Self(s)->GetMLMName(); }
void SetMLMNameP(const Ref<IOCLAny>& s, const Ref<IOCLAny>& v) { Self(s)->SetMLMName(GelloCast<IOCLString>(v)); }

Ref<IOCLSequence> OneElement(const Ref<IOCLAny>& value) {
  Ref<IOCLSequence> s = NewOCLSequence();
  s->AddElement(value);
  return s;
}

// The file of a module name in the working folder; a name with a folder
// part could reach any file, so it is refused.
std::string ModuleFile(const std::string& name) {
  // The length 3 keeps the NUL in the set of refused characters; without it the literal would end
  // before the NUL. The test for two dots covers the whole name, so "a..b" is refused too.
  if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos || name.find("..") != std::string::npos)
    throw EGelloException("MLM name \"" + name + "\" is not a file name of the working folder");
  const std::string file = name + ".mlm";
  std::error_code ec;
  // The error code form reports a failure without a throw. Without an exact match, the scan below
  // finds "Fever.MLM" for the name "fever"; if that fails too, the unmatched name goes on to
  // LoadModule.
  if (std::filesystem::exists(file, ec)) return file;
  // Module names compare without regard to case, on disk too.
  for (const auto& entry : std::filesystem::directory_iterator(".", ec))
    if (SameText(entry.path().filename().string(), file)) return entry.path().filename().string();
  return file;
}

thread_local int runDepth = 0;

struct TRunDepth {
  // The test comes before the count: with 31 runs active the next is admitted as the 32nd, and one
  // nested inside that throws. A constructor that throws gets no destructor call, so a refused run
  // leaves the count as it was.
  TRunDepth() {
    if (runDepth >= kMaxMLMNesting)
      throw EGelloException("MLM runs nest deeper than " + std::to_string(kMaxMLMNesting));
    ++runDepth;
  }
  ~TRunDepth() { --runDepth; }
};

const TGelloStartupStep mlmStep(60, [](const Ref<IGelloRegistry>& r) { TOCLMLM::RegisterType(r); });
const TGelloInterfaceRegistration<IOCLMLM> mlmInterface;
const TClassRegistration<TOCLMLM> mlmClass("TOCLMLM");

}  // namespace

const IGelloValueClass& TOCLMLM::Class() {
  static const TGelloValueClassOf<TOCLMLM> cls("TOCLMLM");
  return cls;
}

Ref<IGelloType> TOCLMLM::RegisterType(const Ref<IGelloRegistry>& registry) {
  Ref<IGelloType> t = registry->RegisterType("MLM", gkPlain, GelloAnyType, &Class(), IOCLMLM::IID);
  t->SetClassName("TOCLMLM");
  t->AddMethod("Execute", {}, {}, GelloBooleanType, ExecuteM);
  t->AddMethod("Execute", {"Parameters"}, {GelloStringType}, GelloBooleanType, ExecuteStringM);
  t->AddMethod("Execute", {"Parameters"}, {GelloSequenceType}, GelloBooleanType, ExecuteSequenceM);
  t->AddMethod("ExecuteAsAny", {"Parameters"}, {GelloAnyType}, GelloAnyType, ExecuteAsAnyM);
  t->AddProperty("MLMName", GelloStringType, MLMNameP, SetMLMNameP);
  mlmType = t;
  return t;
}

Ref<IGelloType> TOCLMLM::GetGelloType() {
  if (!mlmType) RegisterGelloTypes();
  return mlmType;
}

std::string TOCLMLM::AsString() { return name_ ? name_->GetValue() : std::string(); }

Ref<IOCLBoolean> TOCLMLM::Execute() { return GelloCast<IOCLBoolean>(RunModule(nullptr)); }
Ref<IOCLBoolean> TOCLMLM::Execute(const Ref<IOCLString>& parameters) {
  // No text means no parameters, not a Sequence holding an empty reference.
  return GelloCast<IOCLBoolean>(RunModule(parameters ? OneElement(parameters) : nullptr));
}
Ref<IOCLBoolean> TOCLMLM::Execute(const Ref<IOCLSequence>& parameters) {
  return GelloCast<IOCLBoolean>(RunModule(parameters));
}
Ref<IOCLAny> TOCLMLM::ExecuteAsAny(const Ref<IOCLAny>& parameters) {
  if (!parameters) return RunModule(nullptr);
  // A Sequence passes unwrapped, so one of two elements gives two parameters; the String "a"
  // becomes a Sequence of one.
  Ref<IOCLSequence> sequence = Supports<IOCLSequence>(parameters);
  return RunModule(sequence ? sequence : OneElement(parameters));
}

std::string TOCLMLM::LoadModule(const std::string& fileName) {
  // If reading or parsing throws, text_ keeps what it held before; a file without modules replaces
  // it with the remark below.
  Ref<IMLMList> modules = ReadMLMText(FileToString(fileName));
  TMLM* first = modules->GetFirstAdded();
  if (!first) {
    text_ = "/* no MLM found */";
    throw EGelloException("no MLM found in \"" + fileName + "\"");
  }
  text_ = first->GetGelloText();
  return text_;
}

Ref<IOCLAny> TOCLMLM::RunModule(const Ref<IOCLSequence>& parameters) {
  const std::string name = AsString();
  if (name.empty()) throw EGelloException("MLM has no MLMName");
  // Taken before the file is touched and held until return, also when the run throws.
  TRunDepth depth;
  // The run works on a copy, since a nested run of this same value replaces text_.
  const std::string text = LoadModule(ModuleFile(name));
  Ref<TGelloParser> parser = NewGelloParserObject();
  if (parameters) parser->SetParameters(parameters);
  Ref<IGello> environment;
  Ref<IOCLAny> result;
  parser->Execute("", text, environment, result);
  return result;
}

}  // namespace qv
