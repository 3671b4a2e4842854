// Letterhead copies of a result: the recipient on every page, the laboratory
// block on plain paper only, every page of a long report.
#include "report/ui/letterhead_print.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QPainter>
#include <QPicture>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "config/config_codecs.h"
#include "config/config_test_support.h"
#include "report/hl7_image_list.h"
#include "report/print_fixtures.h"
#include "report/result_signer.h"

namespace qv {
namespace {

using test::Doctor;

class TQuietSigner : public TebInterfacedObject, public IResultSigner {
 public:
  TResultSignatureState ProcessSignatures(IMESSAGE_ORX&) override { return TResultSignatureState::None; }
};

std::string PDFText(const std::filesystem::path& pdf) {
  const std::filesystem::path txt = pdf.string() + ".txt";
  const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::string all;
  if (std::FILE* f = std::fopen(txt.c_str(), "rb")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) all.append(buf, n);
    std::fclose(f);
  }
  std::filesystem::remove(txt);
  return all;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++n;
  return n;
}

class LetterheadTest : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    try {
      savedSigner_ = GetPKISigner();
    } catch (const std::exception&) {
    }
    RegisterPKISigner(MakeRef<TQuietSigner>());
    printer_ = std::make_unique<TPrinterObject>();
    printer_->SetPrinters({"Letterhead"});
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    printer_->SetPrinter(std::move(pdf));
    SetGlobal("LETTERHEAD", "LAB_BLOCK", "Quorvane Pathology\n1 Lab Street");
    SetGlobal("LETTERHEAD", "LAB_NAME", "QLAB");
    manager_ = MakeRef<TPrinterManager>(framework_, printer_.get());
    setup_ = manager_->AddReportSetup("Letter");
    setup_->MarginTopA4 = 7.6;
    setup_->MarginTopCustom = 11.5;
    setup_->MarginLeft = setup_->MarginRight = 1.0;
    setup_->MarginBottom = 1.7;
    setup_->BodyFontSize = 8;
  }
  void TearDown() override {
    manager_ = nullptr;
    printer_.reset();
    RegisterPKISigner(savedSigner_);
    ConfigTest::TearDown();
  }
  std::filesystem::path Pdf(const std::string& name) {
    const std::filesystem::path pdf = dir_ / (name + ".pdf");
    printer_->Printer().setOutputFileName(QString::fromStdString(pdf.string()));
    return pdf;
  }
  Ref<IMESSAGE_ORX> Report(const std::string& obx = "OBX|1|ST|HB^Haemoglobin||135|g/L") {
    return test::Result(handler_, "PID|1||123||Citizen^Jane||19800101|F",
                        "OBR|1|R77|F123^QLAB|FBC^Full blood count|||20240101" + std::string(15, '|') +
                            "20240102101500" + std::string(6, '|') + "246810AT^Jones^Ann~55^Lee^Kim",
                        obx);
  }

  std::unique_ptr<TPrinterObject> printer_;
  Ref<TPrinterManager> manager_;
  TReportSetup* setup_ = nullptr;
  Ref<IORXHandler> handler_;
  Ref<IResultSigner> savedSigner_;
};

TEST_F(LetterheadTest, EachRecipientGetsACopyAndCustomStationeryHasNoLaboratoryBlock) {
  manager_->SetCustomPrinting(cfg::XCNListFromText("55^Lee^Kim"));
  TdmProfessionalPrint module(*manager_);
  module.SetResult(Report());
  QWidget host;

  const std::filesystem::path a4 = Pdf("a4");
  module.SetRecipient(Doctor("246810AT", "Jones", "Ann"));
  module.PrintCopy(*setup_, &host);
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
  EXPECT_EQ(manager_->GetPrintHistory().Count(), 2);
  EXPECT_TRUE(host.findChildren<QWidget*>().isEmpty());  // the viewer was the copy's own
}

TEST_F(LetterheadTest, ALongReportPrintsEveryPage) {
  std::string text;
  for (int i = 0; i < 7000; ++i) text += "Line " + std::to_string(i) + " of the comment\\.br\\";
  TdmProfessionalPrint module(*manager_);
  module.SetResult(Report("OBX|1|FT|NOTE^Comment||" + text));
  const std::filesystem::path pdf = Pdf("long");
  module.SetRecipient(Doctor("246810AT", "Jones", "Ann"));
  module.PrintCopy(*setup_, nullptr);
  ASSERT_GT(module.PageCount, 99);
  const std::string all = PDFText(pdf);
  const std::string total = "of " + std::to_string(module.PageCount);
  EXPECT_EQ(Count(all, "\f"), static_cast<size_t>(module.PageCount));
  EXPECT_EQ(Count(all, total), static_cast<size_t>(module.PageCount));
  const size_t lastPage = all.rfind('\f', all.size() - 2);
  const std::string last = all.substr(lastPage == std::string::npos ? 0 : lastPage);
  EXPECT_NE(last.find("Page " + std::to_string(module.PageCount)), std::string::npos);
  EXPECT_NE(last.find(total), std::string::npos);
}

TEST_F(LetterheadTest, ACopyAlreadyPrintedOrForANonPrintingDoctorIsSkipped) {
  manager_->SetTrackPrintingActivity(true);
  manager_->SetNonPrinting(cfg::XCNListFromText("55"));
  TdmProfessionalPrint module(*manager_);
  Ref<IMESSAGE_ORX> orx = Report();
  module.SetResult(orx);
  manager_->AddPrintHistory(orx, Doctor("246810AT", "Jones", "Ann"));
  for (const char* id : {"246810AT", "55"}) {
    const std::filesystem::path pdf = Pdf(std::string("skip") + id);
    module.SetRecipient(Doctor(id, "X", "Y"));
    module.PrintCopy(*setup_, nullptr);
    EXPECT_FALSE(std::filesystem::exists(pdf)) << id;
  }
  EXPECT_EQ(manager_->GetPrintHistory().Count(), 1);
  TdmProfessionalPrint empty(*manager_);
  EXPECT_ANY_THROW(empty.PrintCopy(*setup_, nullptr));  // nothing to print
}

TEST_F(LetterheadTest, TemplatesFromTheFolderReplaceTheBuiltInOnes) {
  TdmProfessionalPrint module(*manager_);
  const std::filesystem::path folder = module.TemplateFolder();
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  {
    std::FILE* f = std::fopen((folder / "Path1_Footer.html").c_str(), "wb");
    std::fputs("<html><body><div id='Footer'>Seite <#PageNumber> fuer <#CopyFor></div></body></html>", f);
    std::fclose(f);
  }
  module.LoadTemplatesFromFiles();
  module.SetRecipient(Doctor("", "Jones", "Ann"));
  EXPECT_NE(module.FooterHTML().find("Seite 0 fuer"), std::string::npos);
  EXPECT_NE(module.HeaderHTML().find("LabNameandAddress"), std::string::npos);  // the others stay
}

TEST_F(LetterheadTest, CopiesLeaveOutTheRequestingDoctor) {
  std::ofstream(TdmProfessionalPrint(*manager_).TemplateFolder() + "Path1_Footer.html")
      << "<body>[<#CopiesToHorizontal>][<#CopiesToVerticle>]</body>";
  TdmProfessionalPrint module(*manager_);
  module.LoadTemplatesFromFiles();
  Ref<IMESSAGE_ORX> orx =
      test::Result(handler_, "PID|1||123||Citizen^Jane",
                   "OBR|1||F1^QLAB|X^Y" + std::string(12, '|') + "246810AT^Jones^Ann" + std::string(12, '|') +
                       "246810AT^Jones^Ann~55^Lee^Kim~66^Roe^Al");
  module.SetResult(orx);
  const std::string footer = module.FooterHTML();
  EXPECT_EQ(footer.find("Jones"), std::string::npos) << footer;
  EXPECT_NE(footer.find("<span>"), std::string::npos);
  EXPECT_NE(footer.find(", </span><span>"), std::string::npos) << footer;
  EXPECT_NE(footer.find("<br>"), std::string::npos);
  EXPECT_EQ(Count(footer, "<br>"), 2u);
}

TEST_F(LetterheadTest, AddressAgeInterpreterAndUnitRecordTags) {
  std::ofstream(TdmProfessionalPrint(*manager_).TemplateFolder() + "Path1_Footer.html")
      << "<body>[<#PatientAddressFull>][<#PatientAge>][<#REPORTEDBY>][<#URNUMBER>]{<#LabNo>}</body>";
  TdmProfessionalPrint module(*manager_);
  module.LoadTemplatesFromFiles();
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
  EXPECT_NE(html.find("[30"), std::string::npos) << html;
  EXPECT_NE(html.find("Smith"), std::string::npos) << html;
  EXPECT_NE(html.find("[X1]"), std::string::npos) << "the first unit record, escaped: " << html;
  EXPECT_NE(html.find("{F1}"), std::string::npos) << "no LN value: the filler's number";
  // An unreadable birth date; an interpreter known only by a number that is
  // no provider number; no unit record.
  html = footer("PID|1||123^^^QLAB^PI||Citizen^Jane||1994XX01", "OBR|1||F1^QLAB|X^Y|||20240105" + std::string(25, '|') + "L77");
  EXPECT_NE(html.find("[][Error in age calculation][][]"), std::string::npos) << html;
  // The filler field's "LN" value comes first.
  html = footer("PID|1||123||Citizen^Jane", "OBR|1||F1^QLAB|X^Y" + std::string(16, '|') + "LN=24-123456,ZZ=1");
  EXPECT_NE(html.find("{24-123456}"), std::string::npos) << html;
}

TEST_F(LetterheadTest, ServerPicturesAreAskedForByTheirDecodedName) {
  std::vector<std::string> asked;
  SetRPImageRetriever([&](const std::string& reference) {
    asked.push_back(reference);
    TRPImageReply reply;
    reply.Success = reference.find("missing") == std::string::npos;
    reply.ImageData = reply.Success ? "GIF89a" : "";
    return reply;
  });
  TdmProfessionalPrint module(*manager_);
  EXPECT_EQ(module.LetterheadImage("hl7://IMG%20one%5EPACS"), QByteArray("GIF89a"));
  EXPECT_TRUE(module.LetterheadImage("hl7://missing").isEmpty());
  EXPECT_TRUE(module.LetterheadImage("logo.png").isEmpty());  // not the server's
  SetRPImageRetriever(nullptr);
  EXPECT_EQ(asked, (std::vector<std::string>{"hl7://IMG one^PACS", "hl7://missing"}));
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
    PaintPositionedBoxes(p, "<body><div id='B'>two<div id='C'>three</div></div></body>", css, 40);
  }
  EXPECT_GT(shown.size(), hidden.size());
  // Unclosed and stray markup draws without failing.
  QPicture broken;
  QPainter p(&broken);
  PaintPositionedBoxes(p, "<body><div id='A'><div id=\"", "#A {", 40);
  PaintPositionedBoxes(p, "<div id=A>x</div></div>", "}{", 40);
}

}  // namespace
}  // namespace qv
