// Writes the declaration skeleton of the classes a GELLO text declares: a
// unit with one class per GELLO type, derived from its parent's class or
// from TOCLAny, with a method line per method and a property line per
// property. The implementation section stays empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gello/values/gello_types.h"

namespace qv {

class TGelloCodeGenerator : public TebInterfacedObject {
 public:
  // Appends the unit of the types (IGelloType entries) to FLines.
  void GenerateUnit(const std::string& name, const Ref<ISymbolTable>& types);
  static std::string TypeName(const std::string& name) { return "TGello_" + name; }
  void Write(const std::string& text) { FLine += text; }
  // Moves FLine, indented by two blanks a level, into FLines; an empty
  // line gets no indentation.
  void WriteLine(const std::string& text);
  void NewLine() { WriteLine(""); }

  // The generated lines; never cleared here, the user does before each generation.
  std::vector<std::string> FLines;
  int32_t FIndent = 0;
  std::string FLine;

 private:
  void ClassDeclaration(const Ref<IGelloType>& type);
  void MethodLine(const Ref<IGelloMethod>& method);
  void PropertyLine(const Ref<IGelloProperty>& property);
};

// The process-wide generator, made on first use.
Ref<TGelloCodeGenerator> GetGelloCodeGenerator();

}  // namespace qv
