// Letterhead copies of a result: the recipient on every page, the laboratory
// block on plain paper only, every page of a long report.
#include "report/ui/letterhead_print.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTextBlock>
#include <QTextLayout>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "config/config_codecs.h"
#include "config/config_test_support.h"
#include "framework/framework_settings.h"
#include "hl7/hl7_datetime.h"
#include "report/hl7_image_list.h"
#include "report/html_text.h"
#include "report/orx_report.h"
#include "report/print_fixtures.h"
#include "report/result_signer.h"
#include "report/ui/html_view.h"

namespace qv {
namespace {

using test::Doctor;

// ProcessSignatures answers None for any report, so a printed copy in these tests does not depend
// on whichever signer was registered before the test.
class TQuietSigner : public TebInterfacedObject, public IResultSigner {
 public:
  TResultSignatureState ProcessSignatures(IMESSAGE_ORX&) override { return TResultSignatureState::None; }
};

// Runs the external pdftotext and reads its output back from a text file beside the PDF. The tool
// ends each page with a form feed, which the page counts below rely on. A failing command is
// recorded as a test failure without stopping the test, and if the text file cannot be opened the
// result is an empty string.
std::string PDFText(const std::filesystem::path& pdf) {
  const std::filesystem::path txt = pdf.string() + ".txt";
  const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::string all;
  if (std::FILE* f = std::fopen(txt.c_str(), "rb")) {
    char buf[4096];
    // Appends by byte count, not as a C string, and stops at the first read that returns nothing.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) all.append(buf, n);
    std::fclose(f);
  }
  std::filesystem::remove(txt);
  return all;
}

// Counts matches that do not overlap, because the search resumes after the whole match:
// "<br>x<br>" holds two of "<br>". The searched text must not be empty, or the position would
// never advance.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++n;
  return n;
}

// Prints to PDF files in the test's own directory through a real printer object and manager, with
// known letterhead settings and one report setup. A test names the output with Pdf, prints, then
// reads the file back, or it inspects the module's header and footer without printing.
class LetterheadTest : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // Asking for the current signer may throw. In that case savedSigner_ stays null, and the null
    // is what TearDown registers again.
    try {
      savedSigner_ = GetPKISigner();
    } catch (const std::exception&) {
    }
    RegisterPKISigner(MakeRef<TQuietSigner>());
    printer_ = std::make_unique<TPrinterObject>();
    printer_->SetPrinters({"Letterhead"});
    // The printer object takes over a QPrinter in PDF mode, so whatever PrintCopy sends out lands
    // in the file last named by Pdf.
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    printer_->SetPrinter(std::move(pdf));
    // The title is the text by which the tests recognise the laboratory block in a printed page.
    SetGlobal("LETTERHEAD", "LAB_TITLE1", "Quorvane Pathology");
    SetGlobal("LETTERHEAD", "LAB_STREET_ADDRESS", "1 Lab Street");
    SetGlobal("LETTERHEAD", "LAB_NAME", "QLAB");
    // The manager is given a bare pointer to the printer object, which the fixture owns and must
    // keep alive for as long as the manager is in use.
    manager_ = MakeRef<TPrinterManager>(framework_, printer_.get());
    setup_ = manager_->AddReportSetup("Letter");
    setup_->MarginTopA4 = 7.6;
    setup_->MarginTopCustom = 11.5;
    setup_->MarginLeft = setup_->MarginRight = 1.0;
    setup_->MarginBottom = 1.7;
    setup_->BodyFontSize = 8;
  }
  void TearDown() override {
    // The manager goes before the printer object it points to; the reverse order would leave it
    // holding a dangling pointer.
    manager_ = nullptr;
    printer_.reset();
    RegisterPKISigner(savedSigner_);
    ConfigTest::TearDown();
  }
  // A footer template of the tags given, as the module renders it.
  std::string Rendered(TdmProfessionalPrint& module, const std::string& tags) {
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the module loads it on the next line.
    std::ofstream(module.TemplateFolder() + "Path1_Footer.html") << "<body>" << tags << "</body>";
    module.LoadTemplatesFromFiles();
    const std::string html = module.FooterHTML();
    // The 6 is the length of "<body>", so the returned text starts just after the tag and ends
    // before "</body>". Comparisons can then be exact, without the markup around the template.
    const size_t a = html.find("<body>") + 6;
    return html.substr(a, html.find("</body>") - a);
  }
  // Call this before PrintCopy, since it also points the shared printer at the file. Each copy
  // needs a name of its own, or a later one would replace the earlier one's pages.
  std::filesystem::path Pdf(const std::string& name) {
    const std::filesystem::path pdf = dir_ / (name + ".pdf");
    printer_->Printer().setOutputFileName(QString::fromStdString(pdf.string()));
    return pdf;
  }
  // The runs of separators put values in fields by number: 15 after OBR-7 reach OBR-22, and 6 more
  // reach OBR-28, where Jones and Lee stand as copy recipients. Tests replace the OBX segment when
  // they need another body.
  Ref<IMESSAGE_ORX> Report(const std::string& obx = "OBX|1|ST|HB^Haemoglobin||135|g/L") {
    return test::Result(handler_, "PID|1||123||Citizen^Jane||19800101|F",
                        "OBR|1|R77|F123^QLAB|FBC^Full blood count|||20240101" + std::string(15, '|') +
                            "20240102101500" + std::string(6, '|') + "246810AT^Jones^Ann~55^Lee^Kim",
                        obx);
  }

  std::unique_ptr<TPrinterObject> printer_;
  Ref<TPrinterManager> manager_;
  // Comes from manager_ and is not deleted here; SetUp fills it in before a test body runs.
  TReportSetup* setup_ = nullptr;
  Ref<IORXHandler> handler_;
  Ref<IResultSigner> savedSigner_;
};

TEST_F(LetterheadTest, EachRecipientGetsACopyAndCustomStationeryHasNoLaboratoryBlock) {
  // Lee alone is on the custom stationery list, so one module printing the same result must choose
  // the plain layout for Jones and the custom one for Lee.
  manager_->SetCustomPrinting(cfg::XCNListFromText("55^Lee^Kim"));
  TdmProfessionalPrint module(*manager_);
  module.SetResult(Report());
  QWidget host;

  const std::filesystem::path a4 = Pdf("a4");
  module.SetRecipient(Doctor("246810AT", "Jones", "Ann"));
  module.PrintCopy(*setup_, &host);
  // Read after PrintCopy, because the layout is chosen per recipient while printing; the second
  // copy below flips the same member to true.
  EXPECT_FALSE(module.CustomLayout);
  const std::string plain = PDFText(a4);
  EXPECT_NE(plain.find("For: "), std::string::npos) << plain;
  EXPECT_NE(plain.find("Jones"), std::string::npos);
  EXPECT_NE(plain.find("Quorvane Pathology"), std::string::npos);
  EXPECT_NE(plain.find("Citizen"), std::string::npos);  // the report details
  EXPECT_NE(plain.find("Haemoglobin"), std::string::npos);  // the body

  const std::filesystem::path custom = Pdf("custom");
  module.SetRecipient(Doctor("55", "Lee", "Kim"));
  module.PrintCopy(*setup_, &host);
  EXPECT_TRUE(module.CustomLayout);
  const std::string stationery = PDFText(custom);
  EXPECT_NE(stationery.find("For: "), std::string::npos);
  EXPECT_NE(stationery.find("Lee"), std::string::npos);
  EXPECT_EQ(stationery.find("Quorvane Pathology"), std::string::npos);
  // Each copy that was printed leaves one entry, here one for Jones and one for Lee.
  EXPECT_EQ(manager_->GetPrintHistory().Count(), 2);
  EXPECT_TRUE(host.findChildren<QWidget*>().isEmpty());  // the viewer was the copy's own
}

TEST_F(LetterheadTest, ALongReportPrintsEveryPage) {
  std::string text;
  // The text "\.br\" is the HL7 escape for a line break, so the single comment value becomes 7000
  // lines, enough to push the page total to three digits.
  for (int i = 0; i < 7000; ++i) text += "Line " + std::to_string(i) + " of the comment\\.br\\";
  TdmProfessionalPrint module(*manager_);
  module.SetResult(Report("OBX|1|FT|NOTE^Comment||" + text));
  const std::filesystem::path pdf = Pdf("long");
  module.SetRecipient(Doctor("246810AT", "Jones", "Ann"));
  module.PrintCopy(*setup_, nullptr);
  // An assertion rather than an expectation, since the checks that follow are meaningless for a
  // short report.
  ASSERT_GT(module.PageCount, 99);
  const std::string all = PDFText(pdf);
  const std::string total = "of " + std::to_string(module.PageCount);
  EXPECT_EQ(Count(all, "\f"), static_cast<size_t>(module.PageCount));
  // The total must appear exactly once per page. The comment lines cannot disturb the count, as
  // their "of" is followed by "the" and not by a number.
  EXPECT_EQ(Count(all, total), static_cast<size_t>(module.PageCount));
  // The text ends with the last page's form feed, so the search starts one character before it and
  // finds the end of the page before. In "a\fb\f", of size 4, it starts at index 2 and finds index
  // 1, leaving "\fb\f" as the last page.
  const size_t lastPage = all.rfind('\f', all.size() - 2);
  const std::string last = all.substr(lastPage == std::string::npos ? 0 : lastPage);
  EXPECT_NE(last.find("Page " + std::to_string(module.PageCount)), std::string::npos);
  EXPECT_NE(last.find(total), std::string::npos);
}

TEST_F(LetterheadTest, ACopyAlreadyPrintedOrForANonPrintingDoctorIsSkipped) {
  manager_->SetTrackPrintingActivity(true);
  // The list holds a bare number, while the recipient below is called X Y, so the doctor is
  // recognised by the number and not by the name.
  manager_->SetNonPrinting(cfg::XCNListFromText("55"));
  TdmProfessionalPrint module(*manager_);
  Ref<IMESSAGE_ORX> orx = Report();
  module.SetResult(orx);
  // Stands for an earlier printing of this same message to 246810AT. The loop asks again under
  // another name, and the copy still counts as printed.
  manager_->AddPrintHistory(orx, Doctor("246810AT", "Jones", "Ann"));
  for (const char* id : {"246810AT", "55"}) {
    const std::filesystem::path pdf = Pdf(std::string("skip") + id);
    module.SetRecipient(Doctor(id, "X", "Y"));
    module.PrintCopy(*setup_, nullptr);
    // A skipped copy must not even open its output, so the absence of the file is the evidence.
    EXPECT_FALSE(std::filesystem::exists(pdf)) << id;
  }
  // Still the one entry added by hand: skipping a copy adds nothing to the history.
  EXPECT_EQ(manager_->GetPrintHistory().Count(), 1);
  TdmProfessionalPrint empty(*manager_);
  EXPECT_ANY_THROW(empty.PrintCopy(*setup_, nullptr));  // nothing to print
}

TEST_F(LetterheadTest, TemplatesFromTheFolderReplaceTheBuiltInOnes) {
  TdmProfessionalPrint module(*manager_);
  // Asking for the folder is enough for it to exist, which lets the test write into it straight
  // away.
  const std::filesystem::path folder = module.TemplateFolder();
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  {
    std::FILE* f = std::fopen((folder / "Path1_Footer.html").c_str(), "wb");
    std::fputs("<html><body><div id='Footer'>Seite <#PageNumber> fuer <#CopyFor></div></body></html>", f);
    std::fclose(f);
  }
  module.LoadTemplatesFromFiles();
  module.SetRecipient(Doctor("", "Jones", "Ann"));
  // Nothing has been printed by this module, so the page number tag renders as 0.
  EXPECT_NE(module.FooterHTML().find("Seite 0 fuer"), std::string::npos);
  EXPECT_NE(module.HeaderHTML().find("LabNameandAddress"), std::string::npos);  // the others stay
}

TEST_F(LetterheadTest, CopiesLeaveOutTheRequestingDoctor) {
  // A throwaway module supplies the folder path. The file is complete once the statement ends,
  // before the second module loads its templates.
  std::ofstream(TdmProfessionalPrint(*manager_).TemplateFolder() + "Path1_Footer.html")
      << "<body>[<#CopiesToHorizontal>][<#CopiesToVerticle>]</body>";
  TdmProfessionalPrint module(*manager_);
  module.LoadTemplatesFromFiles();
  // From OBR-4, 12 separators reach OBR-16, the requester, and 12 more reach OBR-28, the copies.
  // Jones stands in both, which is the case under test.
  Ref<IMESSAGE_ORX> orx =
      test::Result(handler_, "PID|1||123||Citizen^Jane",
                   "OBR|1||F1^QLAB|X^Y" + std::string(12, '|') + "246810AT^Jones^Ann" + std::string(12, '|') +
                       "246810AT^Jones^Ann~55^Lee^Kim~66^Roe^Al");
  module.SetResult(orx);
  const std::string footer = module.FooterHTML();
  EXPECT_EQ(footer.find("Jones"), std::string::npos) << footer;
  EXPECT_NE(footer.find("<span>"), std::string::npos);
  // In the horizontal form the comma belongs to the span before it, so the last name carries none.
  EXPECT_NE(footer.find(", </span><span>"), std::string::npos) << footer;
  EXPECT_NE(footer.find("<br>"), std::string::npos);
  // The vertical form ends each name with a break, so the two doctors left, Lee and Roe, give two.
  EXPECT_EQ(Count(footer, "<br>"), 2u);
}

TEST_F(LetterheadTest, AddressAgeInterpreterAndUnitRecordTags) {
  std::ofstream(TdmProfessionalPrint(*manager_).TemplateFolder() + "Path1_Footer.html")
      << "<body>[<#PatientAddressFull>][<#PatientAge>][<#REPORTEDBY>][<#URNUMBER>]{<#LabNo>}</body>";
  TdmProfessionalPrint module(*manager_);
  module.LoadTemplatesFromFiles();
  // Loads a new message into the same module each time, so these cases also show that values of
  // the previous result do not linger.
  const auto footer = [&](const std::string& pid, const std::string& obr) {
    module.SetResult(test::Result(handler_, pid, obr));
    return module.FooterHTML();
  };
  // Observed at 30, a unit record among the identifiers, a provider as
  // interpreter; the address in lines without the country.
  std::string html = footer("PID|1||X1^^^QLAB^MR~U<7>^^^QH^UR||Citizen^Jane||19940101|F|||1 High St^Unit 2^Brisbane^QLD^4000^AUS",
                            "OBR|1||F1^QLAB|X^Y|||20240105" + std::string(25, '|') + "0423451X&Smith&John");
  EXPECT_NE(html.find("[Unit&nbsp;2<br>\r\n1&nbsp;High&nbsp;St<br>\r\nBrisbane&nbsp;QLD&nbsp;4000]"), std::string::npos)
      << html;
  // Born on 1 January 1994 and observed on 5 January 2024, which makes 30 whole years; the age
  // follows the observation date in OBR-7, not today's date.
  EXPECT_NE(html.find("[30"), std::string::npos) << html;
  EXPECT_NE(html.find("Smith"), std::string::npos) << html;
  EXPECT_NE(html.find("[X1]"), std::string::npos) << "the first unit record, escaped: " << html;
  EXPECT_NE(html.find("{F1}"), std::string::npos) << "no LN value: the filler's number";
  // An unreadable birth date; an interpreter known only by a number that is
  // no provider number; no unit record.
  html = footer("PID|1||123^^^QLAB^PI||Citizen^Jane||1994XX01", "OBR|1||F1^QLAB|X^Y|||20240105" + std::string(25, '|') + "L77");
  // The four pairs of brackets follow the template's order: no address, the age message, no
  // interpreter, no unit record. The identifier 123 has type PI and is therefore not shown as a
  // unit record.
  EXPECT_NE(html.find("[][Error in age calculation][][]"), std::string::npos) << html;
  // The filler field's "LN" value comes first.
  html = footer("PID|1||123||Citizen^Jane", "OBR|1||F1^QLAB|X^Y" + std::string(16, '|') + "LN=24-123456,ZZ=1");
  // OBR-20 is a comma-separated list of name=value items; the LN item's value is shown and the
  // filler number F1 gives way to it.
  EXPECT_NE(html.find("{24-123456}"), std::string::npos) << html;
}

TEST_F(LetterheadTest, ServerPicturesAreAskedForByTheirDecodedName) {
  std::vector<std::string> asked;
  // The retriever is set through a free function and refers to a local vector, so it has to be
  // cleared before this test ends.
  SetRPImageRetriever([&](const std::string& reference) {
    asked.push_back(reference);
    TRPImageReply reply;
    reply.Success = reference.find("missing") == std::string::npos;
    reply.ImageData = reply.Success ? "GIF89a" : "";
    return reply;
  });
  TdmProfessionalPrint module(*manager_);
  // The reference is decoded before the request: "%20" becomes a space and "%5E" becomes "^", as
  // the list checked at the end shows.
  EXPECT_EQ(module.LetterheadImage("hl7://IMG%20one%5EPACS"), QByteArray("GIF89a"));
  EXPECT_TRUE(module.LetterheadImage("hl7://missing").isEmpty());
  EXPECT_TRUE(module.LetterheadImage("logo.png").isEmpty());  // not the server's
  SetRPImageRetriever(nullptr);
  // Two entries for three calls: the plain file name never reached the retriever.
  EXPECT_EQ(asked, (std::vector<std::string>{"hl7://IMG one^PACS", "hl7://missing"}));
}

// An OBR of the fields given by number, the others empty.
std::string OBR(std::map<int, std::string> fields) {
  std::string obr = "OBR";
  // The map is sorted by key, so its last entry gives the highest field number. It must hold at
  // least one field.
  const int last = fields.rbegin()->first;
  // Indexing inserts an empty string for a missing number, which is why the map is taken by value.
  // Fields 1 and 3 alone give "OBR|1||" followed by field 3.
  for (int i = 1; i <= last; ++i) obr += "|" + fields[i];
  return obr;
}

TEST_F(LetterheadTest, EachDoctorTagShowsItsOwnFormAndLeavesTheMessageAsItWas) {
  TdmProfessionalPrint module(*manager_);
  Ref<IMESSAGE_ORX> orx = test::Result(
      handler_, "PID|1||123||Citizen^Jane",
      OBR({{1, "1"}, {3, "F1^QLAB"}, {4, "X^Y"}, {16, "246810AT^Jones^Ann^^^Dr"}, {28, "ab1^Roe^Al~55ab^Lee^Kim"},
           {32, "0423451X&Smith&John"}}));
  module.SetResult(orx);
  Ref<IHL7XCN> recipient = Doctor("55ab", "Lee", "Kim");
  module.SetRecipient(recipient);
  // The same doctor appears differently by tag: the recipient forms spell out the given name, the
  // copies list cuts it to an initial, and the forms with a number show it in capitals, "55ab" as
  // "55AB".
  const struct {
    const char* tag;
    const char* shown;
  } cases[] = {{"RequestedBy", "Dr&nbsp;A&nbsp;Jones"},
               {"CopyFor", "Kim&nbsp;Lee&nbsp;(55AB)"},
               {"TargetDoctorFullAddress", "Kim&nbsp;Lee"},
               {"TargetDoctorFullAddressW", "Kim&nbsp;Lee&nbsp;(55AB)"},
               {"CopiesToVerticle", "A&nbsp;Roe<br>K&nbsp;Lee<br>"},
               {"REPORTEDBY", "J&nbsp;Smith"}};
  for (const auto& c : cases) EXPECT_EQ(Rendered(module, std::string("<#") + c.tag + ">"), c.shown) << c.tag;
  // Rendering shows capitals, but the recipient object and the message's own entries must keep
  // their lower case letters.
  EXPECT_EQ(recipient->GetIDNumber(), "55ab");
  Ref<IOBR> obr = orx->GetOBR();
  EXPECT_EQ(obr->GetResult_Copies_To(0)->GetIDNumber(), "ab1");
  EXPECT_EQ(obr->GetResult_Copies_To(1)->GetIDNumber(), "55ab");
  // An interpreter known by name only: the name's short form.
  module.SetResult(test::Result(handler_, "PID|1||123||Citizen^Jane",
                                OBR({{1, "1"}, {3, "F1^QLAB"}, {4, "X^Y"}, {32, "&Smith&John"}})));
  // Without a number the given name is written out, where the numbered interpreter above was shown
  // as "J Smith".
  EXPECT_EQ(Rendered(module, "<#REPORTEDBY>"), "John&nbsp;Smith");
}

TEST_F(LetterheadTest, TheRequestingDoctorIsLeftOutOfTheCopiesInAnyCase) {
  TdmProfessionalPrint module(*manager_);
  // The copies list says "ab1" both times, so the first pass compares equal text and the second
  // differs in case alone.
  for (const char* requester : {"ab1^Jones^Ann", "AB1^Jones^Ann"}) {
    Ref<IMESSAGE_ORX> orx =
        test::Result(handler_, "PID|1||123||Citizen^Jane",
                     OBR({{1, "1"}, {3, "F1^QLAB"}, {4, "X^Y"}, {16, requester}, {28, "ab1^Jones^Ann~55^Lee^Kim"}}));
    module.SetResult(orx);
    EXPECT_EQ(Rendered(module, "[<#RequestedBy>][<#CopiesToHorizontal>]"), "[A&nbsp;Jones][<span>K&nbsp;Lee</span>]")
        << requester;
    // The first three characters of the requester are the number as it was sent, "ab1" or "AB1";
    // comparing without regard to case must not rewrite it.
    EXPECT_EQ(orx->GetOBR()->GetOrdering_Provider(0)->GetIDNumber(), std::string(requester).substr(0, 3));
    EXPECT_EQ(orx->GetOBR()->GetResult_Copies_To(0)->GetIDNumber(), "ab1");
  }
}

TEST_F(LetterheadTest, PatientAndDateTagsReadTheirOwnFields) {
  TdmProfessionalPrint module(*manager_);
  // Name without the middle name; address street first; the country stays
  // for an address abroad.
  module.SetResult(test::Result(handler_, "PID|1||123||Citizen^Jane^Mary||||||1 High St^Unit 2^Auckland^^1010^NZL",
                                OBR({{1, "1"}, {3, "F1^QLAB"}, {4, "X^Y"}})));
  EXPECT_EQ(Rendered(module, "[<#PatientName>]"), "[Jane&nbsp;Citizen]");
  // The one-line form drops the empty state component instead of leaving a double space, and it
  // leaves the country out.
  EXPECT_EQ(Rendered(module, "[<#PatientAddress>]"), "[1&nbsp;High&nbsp;St&nbsp;Unit&nbsp;2&nbsp;Auckland&nbsp;1010]");
  const std::string full = Rendered(module, "<#PatientAddressFull>");
  // Three breaks separate four lines: the unit, the street, the city with its postcode, and the
  // country.
  EXPECT_EQ(Count(full, "<br>\r\n"), 3u) << full;
  EXPECT_EQ(full.substr(0, full.find("<br>")), "Unit&nbsp;2");
  EXPECT_NE(full.find("1&nbsp;High&nbsp;St<br>"), std::string::npos) << full;
  EXPECT_NE(full.find("NZ"), std::string::npos) << full;

  // The request date: the timing's start, else OBR-6, else OBR-7.
  const struct {
    const char *start, *requested, *observed, *shown;
  } dates[] = {{"20240103", "20240102", "20240101", "20240103"},
               {"", "20240102", "20240101", "20240102"},
               {"", "", "20240101", "20240101"}};
  // The expected text goes through the same date format and HTML helpers as the application, so
  // the check concerns which field was chosen and not how a date looks.
  for (const auto& d : dates) {
    module.SetResult(test::Result(
        handler_, "PID|1||123||Citizen^Jane",
        OBR({{1, "1"}, {3, "F1^QLAB"}, {4, "X^Y"}, {6, d.requested}, {7, d.observed}, {27, std::string("^^^") + d.start}})));
    EXPECT_EQ(Rendered(module, "<#Requested>"), TextToHTML(FormatHL7DateSafe(d.shown, GetDateTimeFormat())))
        << d.start << "/" << d.requested;
  }
  // The platform's date and time with seconds.
  const std::string printed = Rendered(module, "<#Printed>");
  EXPECT_TRUE(std::regex_match(printed, std::regex(R"(\d\d/\d\d/\d{4}&nbsp;\d{1,2}:\d\d:\d\d)"))) << printed;
}

TEST_F(LetterheadTest, TheLaboratoryBlockHasOneDivisionPerLineWithItsRule) {
  SetGlobal("LETTERHEAD", "LAB_PHONE_NUMBERS", "Ph 07 5555 1234");
  SetGlobal("LETTERHEAD", "LAB_TITLE2", "Dr A Path");
  // The newline inside the setting must come out as a break within the one division.
  SetGlobal("LETTERHEAD", "LAB_TITLE3", "Pathology\nfor the coast");
  TdmProfessionalPrint module(*manager_);
  module.SetResult(Report());
  const std::string header = module.HeaderHTML();
  for (const char* division :
       {"<div id=\"LabStreetAddress\">1&nbsp;Lab&nbsp;Street<br></div>", "<div id=\"LabPhoneNumbers\">Ph&nbsp;07&nbsp;5555&nbsp;1234</div>",
        "<div id=\"LabTitle1\">Quorvane&nbsp;Pathology</div>", "<div id=\"LabTitle2\">Dr&nbsp;A&nbsp;Path</div>",
        "<div id=\"LabTitle3\">Pathology<br>for&nbsp;the&nbsp;coast</div>", "<title>Pathology Report</title>"})
    EXPECT_NE(header.find(division), std::string::npos) << division << "\n" << header;
  EXPECT_NE(header.find("#LabTitle1 { font-family: Arial; font-weight: bold; font-size: 18px }"), std::string::npos);
  EXPECT_NE(header.find("#LabTitle2 { font-family: Arial; font-weight: bold; font-size: 12px; text-indent: \"20%\" }"),
            std::string::npos);
}

// How many pixels of a printed page are of the custom sheet's yellow.
size_t YellowPixels(const std::filesystem::path& pdf) {
  // Renders just the first page, at 20 dots per inch, which is enough to find a coloured area. The
  // tool adds a page number to the given name, so the picture is looked up by its prefix.
  const std::string png = pdf.string() + "-page";
  EXPECT_EQ(std::system(("pdftoppm -r 20 -f 1 -l 1 -png '" + pdf.string() + "' '" + png + "'").c_str()), 0);
  QImage image;
  for (const auto& e : std::filesystem::directory_iterator(pdf.parent_path()))
    if (e.path().string().rfind(png, 0) == 0) image.load(QString::fromStdString(e.path().string()));
  // If no picture was loaded this records a failure, and the loops below then run over nothing and
  // return 0.
  EXPECT_FALSE(image.isNull());
  size_t n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Adds one for a true comparison. White paper has a high blue value as well, so the limit on
      // blue keeps it out, while (255, 255, 0) is counted.
      n += c.red() > 200 && c.green() > 200 && c.blue() < 80;
    }
  return n;
}

TEST_F(LetterheadTest, TheHeaderBackgroundIsPrintedOnlyWhenTheSetupAsksForIt) {
  manager_->SetCustomPrinting(cfg::XCNListFromText("55^Lee^Kim"));
  for (const bool background : {false, true}) {
    // Set before PrintCopy, which carries the setup's choice over to the module's member of the
    // same name.
    setup_->PrintBackgroundHeader = background;
    TdmProfessionalPrint module(*manager_);
    module.SetResult(Report());
    module.SetRecipient(Doctor("55", "Lee", "Kim"));
    const std::filesystem::path pdf = Pdf(background ? "with" : "without");
    module.PrintCopy(*setup_, nullptr);
    EXPECT_EQ(module.PrintBackgroundHeader, background);
    EXPECT_EQ(YellowPixels(pdf) > 0, background) << background;
  }
}

TEST_F(LetterheadTest, TheBodysNarrowLabelCellsKeepTheirTextOnOneLine) {
  Ref<IMESSAGE_ORX> orx = test::Result(
      handler_, "PID|1||123||Citizen^Jane||19800101|F",
      OBR({{1, "1"}, {3, "F1^QLAB"}, {4, "X^Y"}, {7, "20240101"}, {16, "246810AT^Jones^Ann"}, {28, "55^Lee^Kim"}}));
  TReportImageList images;
  std::string html;
  // Acquire and release belong together; the HTML is kept in a local string, so the report can be
  // handed back before the view uses it.
  TdmHTMLORXReport& report = AcquireHTMLORXReport(orx);
  report.RenderHTML(&images, 1, html, false, 1);
  ReleaseHTMLORXReport(report);
  // Confirms the condition the test depends on: the cell asks for a width of 1 and its label is
  // joined by a non-breaking space.
  ASSERT_NE(html.find("<td width=1>Requested&nbsp;by:</td>"), std::string::npos) << html;
  THtmlView view;
  view.resize(800, 600);
  view.SetPage(MakeRef<TFixedHTMLPage>(html));
  // Fixes the width the document is laid out in, so the line counts below do not depend on the
  // window.
  view.document()->setTextWidth(700);
  for (const char* label : {"Requested", "Female"}) {
    const QTextCursor found = view.document()->find(label);
    ASSERT_FALSE(found.isNull()) << label;
    EXPECT_EQ(found.block().layout()->lineCount(), 1) << label;
  }
}

TEST(PositionedBoxes, ALabelSpanTakesTheFontOfItsRule) {
  // The ink of the label's text grows with its rule's font size.
  const auto inkHeight = [](const std::string& css) {
    QImage image(600, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter p(&image);
      PaintPositionedBoxes(p, "<body><div id='A'><span id=\"label\">Lab</span></div></body>",
                           "#A { position: absolute; left: 0cm; top: 0cm; width: 10cm; font-size: 10px } " + css, 40);
    }
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y).lightness() < 128) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    return bottom - top;
  };
  // The id is "label" and the rule says "#Label", so names must match without regard to case. The
  // other sheet has its 40px rule for an unrelated id, leaving the span at the 10px of its box;
  // twice the height is asked of four times the size.
  EXPECT_GT(inkHeight("#Label { font-size: 40px; font-weight: normal }"), 2 * inkHeight("#Other { font-size: 40px }"));
}

TEST(PositionedBoxes, HiddenBoxesAndTheirInsidesAreNotDrawn) {
  // The painter records what is drawn; a hidden box draws no text.
  const std::string css = "#A { position: absolute; left: 1cm; top: 1cm } #B { display: none }";
  QPicture shown, hidden;
  {
    QPainter p(&shown);
    PaintPositionedBoxes(p, "<body><div id='A'>one</div><div id='B'>two<div id='C'>three</div></div></body>", css, 40);
  }
  {
    QPainter p(&hidden);
    // Box C has no rule of its own and disappears because its parent is hidden. The first
    // recording differs by the visible box A, so it must be the larger.
    PaintPositionedBoxes(p, "<body><div id='B'>two<div id='C'>three</div></div></body>", css, 40);
  }
  EXPECT_GT(shown.size(), hidden.size());
  // Unclosed and stray markup draws without failing.
  QPicture broken;
  // There is no expectation for these calls: an unfinished attribute, an unclosed rule and surplus
  // closing tags just have to return normally.
  QPainter p(&broken);
  PaintPositionedBoxes(p, "<body><div id='A'><div id=\"", "#A {", 40);
  PaintPositionedBoxes(p, "<div id=A>x</div></div>", "}{", 40);
}

}  // namespace
}  // namespace qv
