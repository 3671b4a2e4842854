/*
 * Keeps an archetype's terms, constraints and their bindings in tables, and turns local codes into
 * HL7 coded values or ADL text. Most look-ups follow one path: a search places a shared look-up
 * cursor on a row, and the next lines read that row's columns into a CE. The cursor is the only
 * link between the two steps, so a second search on it must wait until the first row has been
 * read. Separate cursors in file order serve the ADL writers. TOntology owns the two managers and
 * lists their rows as coded values.
 */
#include "archetype/ontology.h"

#include <limits>

#include "archetype/adl_strings.h"
#include "archetype/archetype.h"
#include "archetype/terminology_link.h"
#include "platform/sys_exceptions.h"
#include "util/exception_factory.h"
#include "util/string_buffer.h"
#include "util/string_utils.h"

namespace qv {

namespace {

using enum TMemFieldType;
const TMemLocateOptions kIgnoreCase{TMemLocateOption::loCaseInsensitive};

// Takes the highest number over the rows of the cursor and adds one. Codes that give no number
// count as -1 and so never win: with at0003, at0007 and a blank code, n ends at 7 and the result
// is at0008. Rows are read by index, without moving the cursor.
std::string NextCode(const TMemTable& rows, std::string_view field, std::string_view prefix) {
  const int column = rows.FieldIndex(field);
  int n = 1;
  for (int i = 0; i < rows.RecordCount(); ++i)
    n = std::max(n, LocalCodeNumber(TMemTable::ValueToText(rows.RowValue(i, column))));
  // A larger number would not read back as a code: the next one would repeat.
  if (n == std::numeric_limits<int>::max())
    ExceptionFactory().RaiseError<EHL7FailedMethod>(
        nullptr, "No local code is left after " + std::string(prefix) + std::to_string(n));
  // The check above keeps n + 1 from overflowing.
  return std::string(prefix) + PadLeftChar(std::to_string(n + 1), 4, '0');
}

// Appends and posts one row of texts.
void AddRow(TMemTable& table, std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  // Columns not named in values keep what the table's new-row handler put there; AddLocalTerm and
  // AddSnomedTerm get their at-code that way.
  table.Append();
  for (const auto& [field, value] : values) table.SetString(field, std::string(value));
  table.Post();
}

// The column numbers of the tables, in the order the constructors add
// them (columns are only ever added after these), for the rows readers add
// by the thousand.
enum TTermColumn { tcAtCode, tcLanguage, tcText, tcDescription, tcQualityControl, tcProvenance };
enum TBindingColumn { bcAtCode, bcTerminology, bcCode, bcText };
enum TConstraintColumn { ccAcCode, ccLanguage, ccText, ccDescription };
enum TConstraintBindingColumn { cbAcCode, cbTerminology, cbQuery };

// A definition as a local code: the code alone when the row was not found.
void LocalCE(const TMemTable& row, std::string_view codeField, bool found, const std::string& code,
             const std::string& text, const Ref<IHL7CE>& ce) {
  // When found, row must still stand on the row just located. Its own spelling of the code is used
  // because the search ignores case: asking for AT0001 gives at0001. When not found, the text and
  // coding system of ce are left as the caller passed them.
  ce->SetIdentifier(found ? row.AsString(codeField) : code);
  if (!found) return;
  ce->SetText(text);
  ce->SetNameOfCodingSystem("L");
}

// The next repetition of the list.
Ref<IHL7CE> AppendCE(const Ref<IHL7CEList>& list) { return list->Item(list->Count()); }

void Line(TStringBuffer& buffer, int tabs, std::string_view text) {
  TADLBase::AppendTabs(buffer, tabs);
  buffer.Append(text);
  buffer.Append("\r\n");
}


// Walks the cursor, in file order, grouped by a column: the group's block
// opens before its first row and closes after its last.
template <class Row>
void WriteGroupedADL(TMemTable& cursor, std::string_view groupField, TStringBuffer& buffer, int a, Row writeRow) {
  // The open flag is needed besides group, because a first row with an empty group value would
  // otherwise equal the initial empty string and get no opening lines. The cursor must be sorted
  // by groupField first, or a value that comes back later would open a second block. Sorted rows
  // de, en, en give two blocks.
  bool open = false;
  std::string group;
  for (cursor.First(); !cursor.Eof(); cursor.Next()) {
    const std::string value = cursor.AsString(groupField);
    if (!open || value != group) {
      if (open) {
        Line(buffer, a + 1, ">");
        Line(buffer, a, ">");
      }
      Line(buffer, a, "[" + ADLQuoted(value) + "] = <");
      Line(buffer, a + 1, "items = <");
      open = true;
      group = value;
    }
    writeRow(cursor);
  }
  // Closes the last group. With no rows nothing was opened, and nothing is written.
  if (open) {
    Line(buffer, a + 1, ">");
    Line(buffer, a, ">");
  }
}

// A cursor of its own over the table's rows in the order the file is
// written in, whatever order and filter the grid's cursor has.
void InFileOrder(TMemTable& cursor, TMemTable& table, std::string_view order) {
  cursor.CloneCursor(table);
  cursor.SetFiltered(false);
  cursor.SetIndexFieldNames(order);
}

}  // namespace

// The size test comes first because substr(2) throws on a string shorter than two characters. The
// prefix itself is not looked at: at0012 and ac0012 both give 12, while "at" gives -1.
int LocalCodeNumber(std::string_view code) { return code.size() > 2 ? StrToIntSafe(code.substr(2), -1) : -1; }

TTermDefinitionManager::TTermDefinitionManager(IArchetypeCollection* collection, TArchetype* archetype)
    : TADLBase(collection, archetype) {
  termDefinitions_.AddField("atCode", ftString, 255, "Local Code", 5);
  termDefinitions_.AddField("Language_Code", ftString, 20, "Lang.", 5);
  termDefinitions_.AddField("Text", ftString, 255, {}, 25);
  termDefinitions_.AddField("Description", ftString, 250, {}, 70);
  termDefinitions_.AddField("Quality_Control", ftString, 20, "Quality Control");
  termDefinitions_.AddField("Provenance", ftString, 20);
  termDefinitions_.SetIndexFieldNames("Language_Code;atCode");
  // Gives new rows their code, so the code that adds a term need not supply one. The handler
  // captures this, so the manager must stay at the same address while the table can call it.
  termDefinitions_.OnNewRecord = [this](TMemTable& table) { table.SetString("atCode", NextLocalCode()); };
  // A second cursor over the same rows, ordered by code. The searches, NextLocalCode and
  // GetLanguages all use it, so it has no lasting position that a caller could count on.
  termLookup_.CloneCursor(termDefinitions_);
  termLookup_.SetIndexFieldNames("atCode");

  termBindings_.AddField("atCode", ftString, 255, "Local Code", 5);
  termBindings_.AddField("Terminology", ftString, 30, {}, 15);
  termBindings_.AddField("Code", ftString, 255, {}, 40);
  termBindings_.AddField("Text", ftString, 255, {}, 50);
  bindingLookup_.CloneCursor(termBindings_);
  bindingLookup_.SetIndexFieldNames("atCode;Terminology");
  InFileOrder(definitionsInFileOrder_, termDefinitions_, "Language_Code;atCode");
  InFileOrder(bindingsInFileOrder_, termBindings_, "Terminology;atCode");
}

TTermDefinitionManager::~TTermDefinitionManager() = default;

// Empty when the manager has no archetype; coded values then name an empty coding system.
std::string TTermDefinitionManager::HL7Identifier() const {
  return GetArchetype() ? GetArchetype()->GetHL7Identifier() : std::string();
}

void TTermDefinitionManager::AddTermDefinition(const std::string& atCode, const std::string& language,
                                               const std::string& text, const std::string& description,
                                               const std::string& qualityControl, const std::string& provenance) {
  termDefinitions_.AppendTexts({{tcAtCode, atCode},
                                {tcLanguage, language},
                                {tcText, text},
                                {tcDescription, description},
                                {tcQualityControl, qualityControl},
                                {tcProvenance, provenance}});
}

void TTermDefinitionManager::AddTermBinding(const std::string& atCode, const std::string& terminology,
                                            const std::string& code, const std::string& text) {
  termBindings_.AppendTexts({{bcAtCode, atCode}, {bcTerminology, terminology}, {bcCode, code}, {bcText, text}});
}

std::string TTermDefinitionManager::AddLocalTerm(const std::string& text) {
  // No atCode is given here: the new-row handler sets it, and the code is read back from the row
  // just posted.
  AddRow(termDefinitions_, {{"Language_Code", "en"}, {"Text", text}, {"Description", text}});
  return termDefinitions_.AsString("atCode");
}

std::string TTermDefinitionManager::AddSnomedTerm(const Ref<ISMConcept>& smConcept) {
  AddRow(termDefinitions_,
         {{"Language_Code", "en"}, {"Text", smConcept->GetText()}, {"Description", smConcept->GetDescription()}});
  const std::string code = termDefinitions_.AsString("atCode");
  // A blank code would leave the binding below attached to no term.
  Assert(!code.empty());
  AddTermBinding(code, "SNOMED-CT", smConcept->GetConceptID(), smConcept->GetDescription());
  return code;
}

std::string TTermDefinitionManager::NextLocalCode() const { return NextCode(termLookup_, "atCode", "at"); }

std::vector<std::string> TTermDefinitionManager::GetLanguages() {
  std::vector<std::string> languages;
  // Languages are kept in the order they are first met, and blank ones are skipped. With at0001 in
  // en, at0002 in de and at0003 in en the result is en, de. The loop moves the cursor FindTerm
  // uses, so a row found earlier has to be read before this is called.
  for (termLookup_.First(); !termLookup_.Eof(); termLookup_.Next()) {
    const std::string language = termLookup_.AsString("Language_Code");
    if (!language.empty() && std::find(languages.begin(), languages.end(), language) == languages.end())
      languages.push_back(language);
  }
  return languages;
}

// On success termLookup_ stands on the term's row, and callers read its columns straight away. The
// match ignores case.
bool TTermDefinitionManager::FindTerm(const std::string& code, const std::string& language) {
  return termLookup_.Locate("atCode;Language_Code", {code, language}, kIgnoreCase);
}

// Works like FindTerm, but places bindingLookup_. The two cursors are independent, so a term's row
// and its binding's row can be held at the same time.
bool TTermDefinitionManager::FindBinding(const std::string& code, const std::string& terminology) {
  return bindingLookup_.Locate("atCode;Terminology", {code, terminology}, kIgnoreCase);
}

// Accepts a binding of whatever terminology, so the caller has to read the Terminology column to
// learn which one it got.
bool TTermDefinitionManager::FindAnyBinding(const std::string& code) {
  return bindingLookup_.Locate("atCode", {code}, kIgnoreCase);
}

std::string TTermDefinitionManager::GetTermText(const std::string& code, const std::string& language) {
  return FindTerm(code, language) ? termLookup_.AsString("Text") : std::string();
}

std::string TTermDefinitionManager::GetTermDescription(const std::string& code, const std::string& language) {
  if (!FindTerm(code, language)) return {};
  std::string description = termLookup_.AsString("Description");
  return description.empty() ? termLookup_.AsString("Text") : description;
}

// Has no fallback to the text, so an empty answer means either that the term is missing or that
// its description is blank.
std::string TTermDefinitionManager::GetRawTermDescription(const std::string& code, const std::string& language) {
  return FindTerm(code, language) ? termLookup_.AsString("Description") : std::string();
}

bool TTermDefinitionManager::GetTermDefinition(const std::string& code, const Ref<IHL7CE>& ce,
                                               const std::string& language) {
  const bool found = FindTerm(code, language);
  // The text is read only when the term was found, since otherwise the cursor does not stand on
  // its row.
  LocalCE(termLookup_, "atCode", found, code, found ? termLookup_.AsString("Text") : std::string(), ce);
  return found;
}

bool TTermDefinitionManager::DescriptionAsCE(const std::string& code, const Ref<IHL7CE>& ce,
                                             const std::string& language) {
  const bool found = FindTerm(code, language);
  std::string text;
  if (found) {
    text = termLookup_.AsString("Description");
    // The same fallback as GetTermDescription, done here on the row already found instead of
    // searching twice.
    if (text.empty()) text = termLookup_.AsString("Text");
  }
  LocalCE(termLookup_, "atCode", found, code, text, ce);
  return found;
}

// Expects StartTermCE to have put the term's text in the alternate text, which is the fallback
// here. When found is true, bindingLookup_ must still stand on the binding's row.
void TTermDefinitionManager::FillFromBinding(bool found, const Ref<IHL7CE>& ce) {
  if (found) {
    ce->SetIdentifier(bindingLookup_.AsString("Code"));
    ce->SetText(bindingLookup_.AsString("Text"));
    ce->SetNameOfCodingSystem(bindingLookup_.AsString("Terminology"));
    if (ce->GetText().empty()) ce->SetText(ce->GetAlternateText());
  } else {
    // Takes back the local code and system that StartTermCE put in the primary fields. The local
    // code remains as the alternate identifier, and the term's text becomes the primary text.
    ce->SetIdentifier("");
    ce->SetNameOfCodingSystem("");
    ce->SetText(ce->GetAlternateText());
  }
}

bool TTermDefinitionManager::StartTermCE(const std::string& code, const Ref<IHL7CE>& ce,
                                         const std::string& language) {
  const std::string id = HL7Identifier();
  ce->SetIdentifier(code);
  ce->SetNameOfCodingSystem(id);
  // For an unknown term ce keeps the bare code under the archetype's identifier, and its text and
  // alternate fields are not touched.
  if (!FindTerm(code, language)) return false;
  ce->SetAlternateIdentifier(termLookup_.AsString("atCode"));
  ce->SetAlternateText(termLookup_.AsString("Text"));
  ce->SetNameOfAlternateCodingSystem(id);
  return true;
}

bool TTermDefinitionManager::TermAsCE(const std::string& code, const Ref<IHL7CE>& ce, const std::string& terminology,
                                      const std::string& language) {
  if (!StartTermCE(code, ce, language)) return false;
  // Prefers the requested terminology and otherwise takes another binding of the code. For at0004
  // "Sodium" bound only to X1 in SNOMED-CT, a request for LN gives X1 with SNOMED-CT as primary,
  // and at0004 under the archetype's identifier as alternate.
  const bool found = FindBinding(code, terminology) || FindAnyBinding(code);
  FillFromBinding(found, ce);
  // Cleared last, because FillFromBinding may still need it as the fallback text.
  ce->SetAlternateText("");
  return found;
}

// Puts a LOINC binding in the primary fields where there is one, and the requested terminology in
// the alternate fields, in place of the local code. Without LOINC the requested binding becomes
// primary, and without either another binding of the code is used.
bool TTermDefinitionManager::TermAsLOINCCE(const std::string& code, const Ref<IHL7CE>& ce,
                                           const std::string& terminology, const std::string& language) {
  if (!StartTermCE(code, ce, language)) return false;

  // Bindings may be filed under either name. The second search runs only if the first fails, so
  // the cursor ends on the row that matched.
  const bool loinc = FindBinding(code, "LOINC") || FindBinding(code, "LN");
  bool result = loinc;
  if (loinc) {
    // Has to happen before the next FindBinding, which moves the cursor off the LOINC row. The
    // system is then set to LN, HL7's name for LOINC, whichever name the binding was filed under.
    FillFromBinding(true, ce);
    ce->SetNameOfCodingSystem("LN");
  }
  bool other = false;
  if (terminology != "LN") {
    other = FindBinding(code, terminology);
    // When another terminology than LN is asked for, the answer tells whether that one was found.
    // With only a LOINC binding and SNOMED-CT requested, ce carries the LOINC code and the answer
    // is false.
    result = other;
    if (other && loinc) {
      ce->SetAlternateIdentifier(bindingLookup_.AsString("Code"));
      ce->SetNameOfAlternateCodingSystem(bindingLookup_.AsString("Terminology"));
    } else if (other) {
      FillFromBinding(true, ce);
    }
  }
  if (!loinc && !other) {
    result = FindAnyBinding(code);
    FillFromBinding(result, ce);
  }
  ce->SetAlternateText("");
  return result;
}

// Fills ce in layers, each step replacing part of the one before, and returns false at the first
// that fails, with the earlier layers in place. For at0005 "Mild" with value 1, bound to X1 in the
// requested terminology, ce ends with X1 as primary and 1 under ORDINAL as alternate. Without that
// binding it keeps at0005, "Mild" and the archetype's identifier.
bool TTermDefinitionManager::OrdinalAsCE(const std::string& code, const Ref<IHL7CE>& ce, int ordinalValue,
                                         const std::string& terminology, const std::string& language) {
  const std::string id = HL7Identifier();
  ce->SetIdentifier(code);
  ce->SetNameOfCodingSystem(id);
  ce->SetAlternateIdentifier(std::to_string(ordinalValue));
  ce->SetNameOfAlternateCodingSystem("ORDINAL");
  if (!FindTerm(code, language)) return false;
  ce->SetText(termLookup_.AsString("Text"));
  ce->SetNameOfCodingSystem(id);
  // Unlike TermAsCE, this does not fall back to a binding of another terminology.
  if (!FindBinding(code, terminology)) return false;
  ce->SetIdentifier(bindingLookup_.AsString("Code"));
  const std::string text = bindingLookup_.AsString("Text");
  // A binding without a text leaves the term's text in place.
  if (!text.empty()) ce->SetText(text);
  ce->SetNameOfCodingSystem(bindingLookup_.AsString("Terminology"));
  return true;
}

// Rewrites the list in place: each item's identifier is read as a local code and then replaced by
// the bound one. Running it again on the same list would search for outside codes as if they were
// local. True means at least one item got a binding, not that all did.
bool TTermDefinitionManager::TermsAsCEs(const Ref<IHL7CEList>& ceList, const std::string& terminology,
                                        const std::string& language) {
  bool any = false;
  for (int i = 0; i < ceList->Count(); ++i) {
    Ref<IHL7CE> item = ceList->Item(i);
    if (TermAsCE(item->GetIdentifier(), item, terminology, language)) any = true;
  }
  return any;
}

// Code i goes to repetition i, so the result lines up with codes, and items already in the list at
// those positions are written over rather than kept.
bool TTermDefinitionManager::CodesAsCEs(const std::vector<std::string>& codes, const Ref<IHL7CEList>& ceList,
                                        const std::string& terminology, const std::string& language) {
  bool any = false;
  for (size_t i = 0; i < codes.size(); ++i)
    if (TermAsCE(codes[i], ceList->Item(static_cast<int>(i)), terminology, language)) any = true;
  return any;
}

bool TTermDefinitionManager::BindingsAsCEList(const std::string& code, const Ref<IHL7CEList>& ceList) {
  bool any = false;
  // Sorted by terminology for this walk, so the CEs come out in that order; the constructor's
  // order is put back afterwards.
  bindingLookup_.SetIndexFieldNames("Terminology;atCode");
  for (bindingLookup_.First(); !bindingLookup_.Eof(); bindingLookup_.Next()) {
    // An exact comparison, unlike FindBinding and FindAnyBinding: AT0001 does not match at0001
    // here.
    if (bindingLookup_.AsString("atCode") != code) continue;
    Ref<IHL7CE> ce = AppendCE(ceList);
    ce->SetIdentifier(bindingLookup_.AsString("Code"));
    ce->SetNameOfCodingSystem(bindingLookup_.AsString("Terminology"));
    ce->SetText(bindingLookup_.AsString("Text"));
    any = true;
  }
  bindingLookup_.SetIndexFieldNames("atCode;Terminology");
  return any;
}

// Here code is the outside code, not the at-code. No ignore-case option is passed, unlike in the
// other searches of this class.
bool TTermDefinitionManager::HasBinding(const std::string& code, const std::string& terminology) {
  return bindingLookup_.Locate("Terminology;Code", {terminology, code});
}

void TTermDefinitionManager::WriteDefinitionsADL(TStringBuffer& buffer, int a) {
  // The file-order cursor: the look-ups' order (and so GetLanguages) stays.
  WriteGroupedADL(definitionsInFileOrder_, "Language_Code", buffer, a,
                  [&](TMemTable& row) {
                    Line(buffer, a + 2, "[" + ADLQuoted(row.AsString("atCode")) + "] = <");
                    Line(buffer, a + 3, "text = <" + ADLQuoted(row.AsString("Text")) + ">");
                    Line(buffer, a + 3, "description = <" + ADLQuoted(row.AsString("Description")) + ">");
                    const std::string provenance = row.AsString("Provenance");
                    // The provenance line is left out when blank, while text and description are
                    // written even when empty. The Quality_Control column is not written.
                    if (!provenance.empty()) Line(buffer, a + 3, "provenance = <" + ADLQuoted(provenance) + ">");
                    Line(buffer, a + 2, ">");
                  });
}

// The target is written as terminology and code in one bracket, so X1 in SNOMED-CT becomes
// <[SNOMED-CT::X1]>. The binding's Text column does not reach the ADL.
void TTermDefinitionManager::WriteBindingsADL(TStringBuffer& buffer, int a) {
  WriteGroupedADL(bindingsInFileOrder_, "Terminology", buffer, a,
                  [&](TMemTable& row) {
                    Line(buffer, a + 2,
                         "[" + ADLQuoted(row.AsString("atCode")) + "] = <[" + row.AsString("Terminology") +
                             "::" + row.AsString("Code") + "]>");
                  });
}

// Set up like the term manager, except that no new-row handler is installed: a caller that wants a
// fresh ac-code asks NextConstraintCode for it.
TConstraintDefinitionManager::TConstraintDefinitionManager(IArchetypeCollection* collection, TArchetype* archetype)
    : TADLBase(collection, archetype) {
  constraintDefinitions_.AddField("acCode", ftString, 255, "Local Code", 5);
  constraintDefinitions_.AddField("Language_Code", ftString, 20, "Lang.", 5);
  constraintDefinitions_.AddField("Text", ftString, 255, {}, 50);
  constraintDefinitions_.AddField("Description", ftString, 255, {}, 70);
  constraintLookup_.CloneCursor(constraintDefinitions_);
  constraintLookup_.SetIndexFieldNames("acCode");

  constraintBindings_.AddField("acCode", ftString, 255, "Local Code", 5);
  constraintBindings_.AddField("Terminology", ftString, 30, "Terminology", 30);
  constraintBindings_.AddField("Terminology_Query", ftString, 255, {}, 100);
  constraintBindings_.SetIndexFieldNames("acCode;Terminology");
  // Look-ups keep off the cursor the grid shows.
  bindingLookup_.CloneCursor(constraintBindings_);
  InFileOrder(definitionsInFileOrder_, constraintDefinitions_, "Language_Code;acCode");
  InFileOrder(bindingsInFileOrder_, constraintBindings_, "Terminology;acCode");
}

TConstraintDefinitionManager::~TConstraintDefinitionManager() = default;

void TConstraintDefinitionManager::AddConstraintDefinition(const std::string& acCode, const std::string& language,
                                                           const std::string& text, const std::string& description) {
  constraintDefinitions_.AppendTexts(
      {{ccAcCode, acCode}, {ccLanguage, language}, {ccText, text}, {ccDescription, description}});
}

void TConstraintDefinitionManager::AddConstraintBinding(const std::string& acCode, const std::string& terminology,
                                                        const std::string& query) {
  constraintBindings_.AppendTexts({{cbAcCode, acCode}, {cbTerminology, terminology}, {cbQuery, query}});
}

// Counts over the constraint rows alone, so at0005 and ac0005 can exist side by side.
std::string TConstraintDefinitionManager::NextConstraintCode() const {
  return NextCode(constraintLookup_, "acCode", "ac");
}

bool TConstraintDefinitionManager::GetConstraintDefinition(const std::string& code, const Ref<IHL7CE>& ce,
                                                           const std::string& language) {
  // Both code and language must match; when they do not, ce gets just the code asked for and the
  // answer is false.
  const bool found = constraintLookup_.Locate("acCode;Language_Code", {code, language}, kIgnoreCase);
  LocalCE(constraintLookup_, "acCode", found, code, found ? constraintLookup_.AsString("Text") : std::string(), ce);
  return found;
}

bool TConstraintDefinitionManager::GetConstraintQuery(const std::string& acCode, const std::string& terminology,
                                                      std::string& query) {
  query.clear();
  if (!bindingLookup_.Locate("acCode;Terminology", {acCode, terminology}, kIgnoreCase)) return false;
  query = bindingLookup_.AsString("Terminology_Query");
  return true;
}

TOntology::TOntology(IArchetypeCollection* collection, TArchetype* archetype)
    : TADLBase(collection, archetype),
      constraintDefinition_(std::make_unique<TConstraintDefinitionManager>(collection, archetype)),
      terminologyDefinition_(std::make_unique<TTermDefinitionManager>(collection, archetype)) {}

TOntology::~TOntology() = default;

// The indexes must agree with GetChildCount, which answers 2. InvalidChildIndex must not return,
// since no value follows it.
TADLBase* TOntology::GetChild(int index) {
  switch (index) {
    case 0:
      return terminologyDefinition_.get();
    case 1:
      return constraintDefinition_.get();
    default:
      InvalidChildIndex();
  }
}

void TOntology::ExportCodes(const Ref<IHL7CEList>& ceList, int kind) {
  // Visits the rows the cursor shows and gives each a fresh CE at the end of the list, so entries
  // already there stay.
  auto walk = [&](TMemTable& rows, auto fill) {
    for (rows.First(); !rows.Eof(); rows.Next()) fill(rows, AppendCE(ceList));
  };
  switch (kind) {
    case 0: {
      TMemTable& terms = terminologyDefinition_->GetTermLookup();
      // Only this kind is limited to English. Kind 2 lists the constraints of every language, and
      // both put the language code in the coding system field.
      terms.FilterEquals("Language_Code", "en");
      terms.SetFiltered(true);
      try {
        walk(terms, [](TMemTable& r, const Ref<IHL7CE>& ce) {
          ce->SetIdentifier(r.AsString("atCode"));
          ce->SetText(r.AsString("Text"));
          ce->SetNameOfCodingSystem(r.AsString("Language_Code"));
        });
      } catch (...) {
        // This cursor also serves FindTerm and GetLanguages, so the filter must come off on the
        // failing path as well as the normal one.
        terms.SetFiltered(false);
        throw;
      }
      terms.SetFiltered(false);
      break;
    }
    case 1:
      walk(terminologyDefinition_->GetBindingLookup(), [](TMemTable& r, const Ref<IHL7CE>& ce) {
        // The local code is primary and the outside code the alternate, the reverse of what
        // TermAsCE builds.
        ce->SetIdentifier(r.AsString("atCode"));
        ce->SetNameOfCodingSystem("L");
        ce->SetAlternateIdentifier(r.AsString("Code"));
        ce->SetNameOfAlternateCodingSystem(r.AsString("Terminology"));
      });
      break;
    case 2:
      walk(constraintDefinition_->GetConstraintLookup(), [](TMemTable& r, const Ref<IHL7CE>& ce) {
        ce->SetIdentifier(r.AsString("acCode"));
        ce->SetText(r.AsString("Text"));
        ce->SetNameOfCodingSystem(r.AsString("Language_Code"));
      });
      break;
    case 3:
      walk(constraintDefinition_->GetBindingLookup(), [](TMemTable& r, const Ref<IHL7CE>& ce) {
        ce->SetIdentifier(r.AsString("acCode"));
        // Bindings of constraints have no text of their own, so the text field carries the query.
        ce->SetText(r.AsString("Terminology_Query"));
        ce->SetNameOfCodingSystem(r.AsString("Terminology"));
      });
      break;
    default:
      ExceptionFactory().RaiseError<EHL7FailedMethod>(this, "Unknown code type");
  }
}

const TPropertyTable& TOntology::PropertyTable() {
  using C = TOntology;
  // Built once, on the first call, and shared by all instances; it starts from the base class's
  // table.
  static const TPropertyTable t = TPropertyTableBuilder<C>(&TADLBase::PropertyTable())
                                      .Object("ConstraintDefinition", &C::GetConstraintDefinition)
                                      .Str("DefaultOntology", &C::GetDefaultOntology, &C::SetDefaultOntology)
                                      .Object("TerminologyDefinition", &C::GetTerminologyDefinition)
                                      .Build();
  return t;
}

}  // namespace qv
