/*
 * Renders one staff record as a page with a two-column table. GetContent walks the record field by
 * field and hands the table's captions and values to Row, which escapes both and leaves out lines
 * without a value.
 */
#include "directory/ui/stf_html_page.h"

#include "report/hl7_type_display.h"
#include "report/html_text.h"

namespace qv {

namespace {

void Row(std::string& html, const std::string& caption, const std::string& value) {
  if (value.empty()) return;
  html += "<tr><td><b>" + TextToHTML(caption, false, true) + "</b></td><td>" + TextToHTML(value, false, true) +
          "</td></tr>";
}

}  // namespace

std::string TSTFHTMLPage::GetContent(int32_t, int32_t) {
  std::string html = "<html><body>";
  if (!stf_) return html + "</body></html>";
  Ref<IHL7XPN> name = stf_->GetStaff_Name();
  std::string full;
  for (const std::string& part : {name->GetPrefix(), name->GetGivenName(), name->GetMiddleName(),
                                  name->GetFamilyName(), name->GetDegree()})
    AppendWithSeparator(full, part, " ");
  // With display_ set the name stands above the table; otherwise it becomes the first row, so it
  // is written in one place either way.
  if (display_) html += "<h3>" + TextToHTML(full, false, true) + "</h3>";
  html += "<table>";
  if (!display_) Row(html, "Name", full);
  for (int i = 0, n = stf_->GetStaff_ID_CodeCount(); i < n; ++i) {
    Ref<IHL7CX> id = stf_->GetStaff_ID_Code(i);
    const std::string authority = id->GetAssigningAuthority()->GetNameSpaceID();
    // The caption is the authority's namespace, which comes from the record and so needs the same
    // escaping as the value.
    Row(html, authority.empty() ? std::string("Identifier") : authority, id->GetIDNumber());
  }
  for (int i = 0, n = stf_->GetOffice_Home_AddressCount(); i < n; ++i) {
    Ref<IXADDisplay> address = GetXADDisplay(stf_->GetOffice_Home_Address(i), 0);
    Row(html, "Practice", address->GetOtherDesignationText());
    Row(html, "Address", address->GetFullText());
  }
  for (int i = 0, n = stf_->GetPhoneCount(); i < n; ++i) {
    Ref<IXTNDisplay> phone = GetXTNDisplay(stf_->GetPhone(i));
    Row(html, phone->GetEquipmentTypeText().empty() ? std::string("Phone") : phone->GetEquipmentTypeText(),
        phone->GetText());
  }
  const std::string flag = stf_->GetActive_Inactive_Flag();
  // "I" and "A" are spelled out, another code is shown as it stands, and an empty one gives no
  // row.
  Row(html, "Status", flag == "I" ? "Inactive" : flag == "A" ? "Active" : flag);
  return html + "</table></body></html>";
}

}  // namespace qv
