// What this library installs for the editing models and the "Report
// Defaults" page: the document types, with the server's extra codes.
#include <gtest/gtest.h>

#include "config_ui/report_defaults_page.h"
#include "editing/editing_model_base.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_values.h"
#include "messaging/hl7_files.h"
#include "messaging/messaging_test_support.h"
#include "util/encoders.h"

namespace qv {
namespace {

class DocumentTypeServices : public test::DefaultPeerTest {
 protected:
  DocumentTypeServices() : DefaultPeerTest("titles") {}
};

TEST_F(DocumentTypeServices, ReportTitlesAndDocumentTypesIncludeThePeersTitles) {
  // The content of the peer's extra code file: one line with the code Z9, its title and the coding
  // system. Download and listing below are both derived from this string, so the listed MD5 agrees
  // with the content.
  const std::string extra = "Z9^Peer Report^L\r\n";
  const std::string head = "MSH|^~\\\\&|SRV|SITE|||20240101||TBR|R1|P|2.3.1\\rMSA|AA|1\\rQAK|Q|OK\\r";
  // Rules starting with "body:" match on the request's text. The first answers the request for the
  // file, the second the request for the current list.
  peer_->SetRules({"body:Filename^ExtraReportCodes.txt|200|application/hl7|0|" + head + "RDT|" +
                       Base64Encode(extra) + "\\r",
                   "body:CURRENTFILES|200|application/hl7|0|" + head + "RDT|ExtraReportCodes.txt|" + MD5Hex(extra) +
                       "\\r"});
  auto files = MakeRef<TClientHL7Files>(shared_);
  // The file manager is shared by the whole program, so the old one is kept and put back at the
  // end.
  Ref<IFileManager> old = SetFileManager(files);
  files->LoadList();
  files->UpdateFiles();

  Ref<IHL7CEList> titles = MakeRef<TCEDecoder>();
  // If the list were not emptied before loading, this entry would stand at index 0.
  titles->Add(MakeRef<TDefaultCE>("old", "Left over", "L"));
  TReportAreas areas;
  areas.set(6);  // radiology
  LoadAreaReportTitles(areas, titles);
  ASSERT_GT(titles->Count(), 2);
  EXPECT_EQ(titles->Item(0)->GetIdentifier(), "11503-0");  // the general table first
  EXPECT_EQ(titles->Item(0)->GetText(), "Medical Records");
  EXPECT_EQ(titles->Item(titles->Count() - 1)->GetText(), "Peer Report");
  bool radiology = false;
  // Position is fixed only for the first and last titles, hence the search.
  for (int i = 0; i < titles->Count(); ++i) radiology = radiology || titles->Item(i)->GetText() == "Radiology Report";
  EXPECT_TRUE(radiology);

  EXPECT_EQ(FindLOINCDocumentType("Z9")->GetText(), "Peer Report");
  EXPECT_EQ(FindLOINCDocumentType("11488-4")->GetText(), "Consultation Note");
  // An unknown code gives an object with an empty identifier, not null.
  EXPECT_EQ(FindLOINCDocumentType("none")->GetIdentifier(), "");
  SetFileManager(old);
}

}  // namespace
}  // namespace qv
