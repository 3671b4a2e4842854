/*
 * Builds Object Pascal source text from a symbol table of GELLO types. GenerateUnit drives the
 * work: it passes the types to ClassDeclaration, which hands their methods and properties to
 * MethodLine and PropertyLine. These collect the pieces of a line in FLine through Write, and
 * WriteLine ends the line and moves it to FLines. FIndent is shared by these methods, so an
 * increment needs its matching decrement.
 */
#include "gello/lang/gello_code_generator.h"

#include "util/string_utils.h"

namespace qv {

void TGelloCodeGenerator::WriteLine(const std::string& text) {
  // Appending first joins the text to pieces left by earlier Write calls, so WriteLine(";") can
  // end a line begun elsewhere.
  Write(text);
  FLines.push_back(FLine.empty() ? std::string() : RepeatChar(2 * FIndent, ' ') + FLine);
  FLine.clear();
}

void TGelloCodeGenerator::GenerateUnit(const std::string& name, const Ref<ISymbolTable>& types) {
  WriteLine("unit GelloModule_" + name + ";");
  NewLine();
  WriteLine("interface");
  NewLine();
  WriteLine("type");
  ++FIndent;
  // The forward declarations let a member's signature name a class that is declared further down.
  for (int32_t i = 0; i < types->Count(); ++i) WriteLine(TypeName(types->GetItem(i)->GetName()) + " = class;");
  NewLine();
  for (int32_t i = 0; i < types->Count(); ++i) ClassDeclaration(As<IGelloType>(types->GetItem(i)));
  --FIndent;
  NewLine();
  WriteLine("implementation");
  NewLine();
  WriteLine("end.");
}

void TGelloCodeGenerator::ClassDeclaration(const Ref<IGelloType>& type) {
  Ref<IGelloType> parent = type->GetParent();
  WriteLine(TypeName(type->GetName()) + " = class(" + (parent ? TypeName(parent->GetName()) : "TOCLAny") + ")");
  ++FIndent;
  Ref<ISymbolTable> methods = type->GetMethods();
  for (int32_t i = 0; i < methods->Count(); ++i) MethodLine(As<IGelloMethod>(methods->GetItem(i)));
  Ref<ISymbolTable> properties = type->GetProperties();
  for (int32_t i = 0; i < properties->Count(); ++i) PropertyLine(As<IGelloProperty>(properties->GetItem(i)));
  --FIndent;
  WriteLine("end;");
  NewLine();
}

void TGelloCodeGenerator::MethodLine(const Ref<IGelloMethod>& method) {
  Ref<IGelloType> result = method->GetResultType();
  // A method without a result type becomes a procedure. For size with the result Integer and no
  // parameters, the pieces join to "function size: TGello_Integer;".
  Write((result ? "function " : "procedure ") + method->GetName());
  Ref<ISymbolList> params = method->GetParams();
  if (params && params->Count() > 0) {
    Write("(");
    for (int32_t i = 0; i < params->Count(); ++i) {
      Ref<IGelloVar> p = As<IGelloVar>(params->GetItem(i));
      if (i > 0) Write("; ");
      Ref<IGelloType> t = p->GetType();
      Write(p->GetName() + ": " + TypeName(t ? t->GetName() : std::string("Any")));
    }
    Write(")");
  }
  if (result) Write(": " + TypeName(result->GetName()));
  WriteLine(";");
}

void TGelloCodeGenerator::PropertyLine(const Ref<IGelloProperty>& property) {
  Ref<IGelloType> t = property->GetType();
  Write("property " + property->GetName() + ": " + TypeName(t ? t->GetName() : std::string("Any")));
  if (property->GetGetter()) Write(" read get_" + property->GetName());
  if (property->GetSetter()) Write(" write set_" + property->GetName());
  WriteLine(";");
}

Ref<TGelloCodeGenerator> GetGelloCodeGenerator() {
  // All callers share this object, and with it FLines, FIndent and FLine.
  static const Ref<TGelloCodeGenerator> generator = MakeRef<TGelloCodeGenerator>();
  return generator;
}

}  // namespace qv
