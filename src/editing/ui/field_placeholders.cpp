/*
 * Empties a document and appends a merge field for each table entry the flags select, using one
 * cursor and one undo step throughout.
 */
#include "editing/ui/field_placeholders.h"

#include <QTextCursor>
#include <QTextDocument>

#include "report/ui/hl7_rich_edit.h"

namespace qv {
namespace {

struct TPlaceholder {
  const char* name;
  const char* caption;
};

// The order here is the order in the document. Captions may repeat ("Address" does); the name
// tells the fields apart.
constexpr TPlaceholder kFields[] = {
    {"sPID;dtDisplay;Display_Address_Label", "Address"},
    {"sOBR;dtDisplay;Display_Observation_Date", "Observation Date"},
    {"sPID;dtDisplay;Display_DOB", "DOB"},
    {"sPID;dtDisplay;Display_Address", "Address"},
    {"sOBR;dtDisplay;Display_Copy_Doctors", "Copies to"},
    {"sPID;dtHL7ST;Patients_Legal_Name.GivenName", "Given Name"},
    {"sOBR;dtHL7XCN;Principle_Result_Interpeter_Name", "Interpeter"},
    {"sOBR;dtDisplay;Display_Ordering_Provider_Address", "Provider Address"},
    {"sOBR;dtDisplay;Display_Ordering_Salut", "Salut"},
    {"sOBR;dtHL7ST;Filler_Order_No.EntityIdentifier", "Identifier"},
    {"sPID;dtDisplay;Display_Patientname", "Patient Name"},
};
// Kept out of the table because either flag selects it.
constexpr TPlaceholder kPastHistory = {"ZFD|SIMPLE^^L|sPID|dtTextTable|Past_History", "Past History"};

}  // namespace

void InsertPlaceholder(QTextCursor& cursor, const std::string& name, const std::string& caption) {
  // Going to the paragraph's end first keeps insertBlock from splitting its text.
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertBlock();
  cursor.movePosition(QTextCursor::End);
  InsertMergeField(cursor, name, caption);
}

// Flags 1 or 3 give 11 + 1 = 12 fields, 2 gives one, and 0 leaves the document empty.
void InsertFieldPlaceholders(QTextDocument& document, uint8_t flags) {
  QTextCursor cursor(&document);
  // One edit block: the document's views update once, however it ends.
  cursor.beginEditBlock();
  struct TEnd {
    QTextCursor& c;
    ~TEnd() { c.endEditBlock(); }
  } end{cursor};
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
  // Keeps formatting of the removed text from carrying over.
  cursor.setCharFormat(QTextCharFormat());
  if (flags & kPlaceholderFields)
    for (const TPlaceholder& p : kFields) InsertPlaceholder(cursor, p.name, p.caption);
  if (flags & (kPlaceholderFields | kPlaceholderPastHistory))
    InsertPlaceholder(cursor, kPastHistory.name, kPastHistory.caption);
}

}  // namespace qv
