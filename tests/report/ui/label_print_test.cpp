// Label layouts from the settings and the definition file: the label page,
// the field controls of one label and the Code 128 bar codes.
#include "report/ui/label_print.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <fstream>

#include "config/config_test_support.h"
#include "platform/text_case.h"
#include "report/ui/printer_manager.h"

namespace qv {
namespace {

// The odd spellings are deliberate input: blanks around "barcode", a style list in lower case
// without a comma, a field without a Y and a bottom margin that is no number. The last label
// leaves out sizes to test how they are filled in.
const char* const kDefs = R"(<?xml version="1.0"?>
<LabelDefinitions>
  <Label_Defs>
    <LABEL TYPE="Specimen" SOURCEDATATYPE="PID">
      <Fields>
        <F X="5" Y="4" WIDTH="150" HEIGHT="20" FONT_STYLE="BOLD,ITALIC" FONT_SIZE="9" LABEL="Name:">Patient Name</F>
        <F X="5" Y="30" WIDTH="300" HEIGHT="60"> barcode </F>
        <F X="7" WIDTH="50" HEIGHT="10" ALIGN="RIGHT" VALIGN="BOTTOM" FONT_STYLE="bold italic">MRN</F>
      </Fields>
    </LABEL>
    <LABEL TYPE="Other" SOURCEDATATYPE="STF"><Fields><F>Name</F></Fields></LABEL>
    <LABEL TYPE="Unsized"><Fields><F X="3" Y="2" FONT_SIZE="14">Patient Full Name And Address Line</F>
      <F X="6" WIDTH="40" ALIGN="RIGHT">Right edge stays</F></Fields></LABEL>
  </Label_Defs>
  <Margins_Defs>
    <PAGE_MARGINS TYPE="Small"><LEFT>3</LEFT><TOP>4</TOP><RIGHT>5</RIGHT><BOTTOM>x</BOTTOM>
      <Pitch_HORZ>7</Pitch_HORZ><Pitch_VERT>8</Pitch_VERT></PAGE_MARGINS>
  </Margins_Defs>
  <Layout_Defs><CELLS TYPE="TwoByThree"><COLUMNS>2</COLUMNS><ROWS>3</ROWS></CELLS></Layout_Defs>
</LabelDefinitions>
)";

// The value a bar code field shows.
class TValueLabel : public TebXMLPrintLabel {
 public:
  using TebXMLPrintLabel::TebXMLPrintLabel;
  // A text field gets its own name back as its value, so the tests can foresee its text. The name
  // is compared in upper case because it arrives as written in the file.
  std::string GetFieldValue(const std::string& dataName) override {
    asked.push_back(dataName);
    return AsciiUpper(dataName).find("BARCODE") != std::string::npos ? "UR12345-67" : dataName;
  }
  std::vector<std::string> asked;
};

class LabelTest : public test::ConfigTest {
 protected:
  void SetUp() override {
    // The base class goes first, since the lines below use its folder, framework and
    // configuration.
    ConfigTest::SetUp();
    std::ofstream(dir_ / "labelDefs.Xml") << kDefs;
    printer_ = std::make_unique<TPrinterObject>();
    printer_->SetPrinters({"Labeller"});
    // Writing to PDF gives the label code a real page size and resolution without a printer
    // attached.
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    printer_->SetPrinter(std::move(pdf));
    printer_->SetPrinterIndex(0);
    manager_ = MakeRef<TPrinterManager>(framework_, printer_.get());
    labels_ = config_->GetPrinterLabels();
  }
  void TearDown() override {
    // Taken down in reverse: the manager was given the bare address of the printer object, so it
    // is let go before that object, and the base class comes last.
    labels_ = nullptr;
    manager_ = nullptr;
    printer_.reset();
    ConfigTest::TearDown();
  }
  // Writes layout n as the settings section "LABELS" plus n. Margins and cells name entries of the
  // definition file, and orientation "1" is portrait.
  void Layout(int n, const std::string& name, const std::string& printer, const std::string& label = "Specimen",
              const std::string& orientation = "1") {
    const std::string s = "LABELS" + std::to_string(n);
    SetGlobal(s, "LABELLAYOUTNAME", name);
    SetGlobal(s, "PRINTER", printer);
    SetGlobal(s, "PRINTLABEL", label);
    SetGlobal(s, "PAGEMARGINS", "Small");
    SetGlobal(s, "PAGELAYOUT", "TwoByThree");
    SetGlobal(s, "ORIENTATION", orientation);
  }

  // Layout 0 of the specimen label, built on the design widget.
  std::unique_ptr<TValueLabel> Built(QWidget& design) {
    Layout(0, "Specimens", "");
    auto label = std::make_unique<TValueLabel>(labels_, manager_, printer_.get(), dir_);
    // The label keeps the widget's address, so the caller declares the widget first and it
    // outlives the label.
    label->DesignControl = &design;
    label->LoadFromConfig();
    return label;
  }

  std::unique_ptr<TPrinterObject> printer_;
  Ref<TPrinterManager> manager_;
  Ref<IPrinterLabels> labels_;
};

TEST_F(LabelTest, TheFieldsOfALabelAreBuiltOnceByPosition) {
  QWidget design;
  std::unique_ptr<TValueLabel> built = Built(design);
  TValueLabel& label = *built;
  label.Rebuild();  // twice: one set of fields
  ASSERT_EQ(label.Fields().size(), 3u);
  EXPECT_EQ(design.findChildren<QLabel*>().size(), 3);
  // Blanks become underscores, and the field's place is added so that two fields with the same
  // text still get different names.
  EXPECT_EQ(label.Fields()[0]->objectName(), "_Patient_Name_0");
  EXPECT_EQ(LabelFieldName("Patient Name", 2), "_Patient_Name_2");
  auto* name = dynamic_cast<TebXMLTLabel*>(label.Fields()[0]);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->text(), "Name: Patient Name");
  EXPECT_TRUE(name->font().bold());
  EXPECT_TRUE(name->font().italic());
  EXPECT_EQ(name->geometry(), QRect(5, 4, 150, 20));
  EXPECT_TRUE(dynamic_cast<TebXMLTImage*>(label.Fields()[1]));  // " barcode "
  // Its value is asked for under its text as read, not under "BARCODE".
  EXPECT_EQ(std::count(label.asked.begin(), label.asked.end(), "BARCODE"), 0);
  auto* mrn = dynamic_cast<TebXMLTLabel*>(label.Fields()[2]);
  ASSERT_TRUE(mrn);
  EXPECT_FALSE(mrn->font().bold());  // lower-case styles are not styles
  // On the right, X is counted from the right edge: the left side is the design's width less the
  // field's 50 and the 7 of X.
  EXPECT_EQ(mrn->x(), design.width() - 50 - 7);
  // The field gives no Y, which counts as 1, measured here from the bottom edge.
  EXPECT_EQ(mrn->y(), design.height() - 10 - 1);
  EXPECT_EQ(label.LabelSelection.pvColumns, 2);
  EXPECT_EQ(label.LabelSelection.pvRows, 3);
  EXPECT_EQ(label.PageMarginLeft, 3);
  EXPECT_EQ(label.PageMarginBottom, 0);  // not a number
  EXPECT_EQ(label.DistanceVert, 8);
  EXPECT_EQ(label.SourceDataType(), "PID");
}

TEST_F(LabelTest, ABarCodeCarriesItsValueAlone) {
  QWidget design;
  std::unique_ptr<TValueLabel> built = Built(design);
  TValueLabel& label = *built;
  auto* code = dynamic_cast<TebXMLTImage*>(label.Fields().at(1));
  ASSERT_TRUE(code);
  // Enlarged so that the bars are wide enough for the decoder to tell apart.
  QImage image = code->pixmap().toImage().scaled(900, 180);
  const std::filesystem::path png = dir_ / "code.png";
  ASSERT_TRUE(image.save(QString::fromStdString(png.string())));
  const std::string out = (dir_ / "code.txt").string();
  // Needs the zbarimg program on the path. With --raw it prints the decoded value without the name
  // of the code type, so the line read below can be compared directly.
  ASSERT_EQ(std::system(("zbarimg -q --raw '" + png.string() + "' > '" + out + "'").c_str()), 0);
  std::ifstream in(out);
  std::string decoded;
  std::getline(in, decoded);
  EXPECT_EQ(decoded, "UR12345-67");
}

TEST_F(LabelTest, OnlyTheDymoSetupKeepsItsBoxAndPitch) {
  for (const char* name : {"DYMO LabelWriter 400 Turbo", "dymo labelwriter 400 turbo"}) {
    TebPrintLabel label(labels_, manager_, printer_.get());
    label.LabelSelection.pvBoxWidth = 11;
    label.LabelSelection.pvPitchVert = 12;
    label.PrinterSetupName = name;
    // Setting the orientation works out the page again. The 11 and 12 set above are kept for the
    // exact setup name and overwritten for the one that differs in case.
    label.SetLandscape(false);
    const bool dymo = std::string(name) == "DYMO LabelWriter 400 Turbo";
    EXPECT_EQ(label.LabelSelection.pvBoxWidth == 11, dymo) << name;
    EXPECT_EQ(label.LabelSelection.pvPitchVert == 12, dymo) << name;
    EXPECT_EQ(label.LabelSelection.pvPaperWidth, label.PageWidth);
    EXPECT_LT(label.PageWidth, label.PageHeight);  // portrait
  }
}

TEST_F(LabelTest, AnyOrientationButOneIsLandscapeAndIsWrittenAsTwo) {
  for (const char* stored : {"0", "3", "2"}) {
    Layout(0, "L", "", "Specimen", stored);
    // The constructor alone reads layout 0; no call to LoadFromConfig is needed for the
    // orientation.
    TebXMLPrintLabel label(labels_, manager_, printer_.get(), dir_);
    EXPECT_TRUE(label.Landscape) << stored;
    EXPECT_GT(label.PageWidth, label.PageHeight) << stored;
    label.SaveToConfig(0);
    EXPECT_EQ(Global("LABELS0", "ORIENTATION"), "2") << stored;
  }
  Layout(0, "L", "", "Specimen", "1");
  EXPECT_FALSE(TebXMLPrintLabel(labels_, manager_, printer_.get(), dir_).Landscape);
}

TEST_F(LabelTest, ABlankNameIsSavedAsSetupLabelAndCells) {
  Layout(0, "  ", "Desk");
  TebXMLPrintLabel label(labels_, manager_, printer_.get(), dir_);
  // Read from layout 0 but saved as layout 1, so what is found there was written by this call. The
  // blank name becomes setup, label type and cells joined by spaces.
  label.SaveToConfig(1);
  EXPECT_EQ(Global("LABELS1", "LABELLAYOUTNAME"), "Desk Specimen TwoByThree");
  EXPECT_EQ(Global("LABELS1", "PAGEMARGINS"), "Small");
}

TEST_F(LabelTest, TheListStopsAtTheFirstMissingLayoutAndFilters) {
  Layout(0, "First", "");
  Layout(1, "Second", "", "Other");
  // Number 2 is left out, so the list ends after layout 1 and this one is not reached.
  Layout(3, "Fourth", "");
  TebLabelListController list(framework_, labels_, manager_, printer_.get(), dir_);
  std::vector<std::string> names;
  // Fills the names at once and keeps the address, so later changes to the list show up in the
  // same vector.
  list.SetTarget(&names);
  EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));
  list.SourceDataType = "STF";
  // A new filter takes effect on Refresh. STF is the source type of the "Other" label, so just the
  // second layout is left.
  list.Refresh();
  EXPECT_EQ(names, std::vector<std::string>{"Second"});
  list.RemoveLabel(0);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(LabelTest, ARemovedOrSavedLabelIsTheOneAtThatPlaceOfTheList) {
  Layout(0, "First", "");
  Layout(1, "Second", "", "Other");
  TebLabelListController list(framework_, labels_, manager_, printer_.get(), dir_);
  std::vector<std::string> names;
  list.SetTarget(&names);
  // With two entries the valid places are 0 and 1. Anything else throws before the list or the
  // names change.
  for (const int outside : {2, 5, -1}) EXPECT_THROW(list.RemoveLabel(outside), std::out_of_range) << outside;
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));
  // Filtered, the only entry is layout 1: saved there, layout 0 untouched.
  list.SourceDataType = "STF";
  list.Refresh();
  ASSERT_EQ(list.Count(), 1);
  list.Label(0).LayoutName = "Renamed";
  // Place 0 of the filtered list must be traced back to layout 1; using the place as the layout
  // number would overwrite "First".
  list.SaveLabel(0);
  EXPECT_EQ(Global("LABELS1", "LABELLAYOUTNAME"), "Renamed");
  EXPECT_EQ(Global("LABELS0", "LABELLAYOUTNAME"), "First");
  EXPECT_EQ(Global("LABELS0", "PRINTLABEL"), "Specimen");
}

TEST_F(LabelTest, ATextFieldWithoutASizeTakesTheSizeOfItsText) {
  Layout(0, "Unsized", "", "Unsized");
  QWidget design;
  TValueLabel label(labels_, manager_, printer_.get(), dir_);
  label.DesignControl = &design;
  label.LoadFromConfig();
  ASSERT_EQ(label.Fields().size(), 2u);
  auto* wide = dynamic_cast<TebXMLTLabel*>(label.Fields()[0]);
  ASSERT_TRUE(wide);
  // Measured with the label's own font, which the definition sets to size 14, since another font
  // would give another width.
  const QFontMetrics metrics(wide->font());
  EXPECT_EQ(wide->pos(), QPoint(3, 2));
  EXPECT_GE(wide->width(), metrics.horizontalAdvance(wide->text())) << "clipped";
  EXPECT_GE(wide->height(), metrics.height());
  // A width given stays; a right-aligned label keeps its right edge.
  auto* right = dynamic_cast<TebXMLTLabel*>(label.Fields()[1]);
  ASSERT_TRUE(right);
  EXPECT_EQ(right->width(), 40);
  // X is 6 and is counted from the right, so the right edge lies 6 pixels inside the design
  // whatever the width.
  EXPECT_EQ(right->x() + right->width(), design.width() - 6);
}

TEST_F(LabelTest, NoDefinitionFileMeansNoFields) {
  Layout(0, "First", "");
  QWidget design;
  TebXMLPrintLabel label(labels_, manager_, printer_.get(), dir_ / "nowhere");
  label.DesignControl = &design;
  label.LoadFromConfig();
  EXPECT_TRUE(label.Fields().empty());
  // The settings ask for TwoByThree, but without the file it cannot be looked up, so the cells
  // fall back to one column and one row.
  EXPECT_EQ(label.LabelSelection.pvColumns, 1);
  std::vector<std::string> info;
  label.InfoLines = &info;
  label.WriteInfo();
  // Stops the test here if the count is wrong, as the lines below read the first and last entry.
  ASSERT_EQ(info.size(), 23u);
  EXPECT_EQ(info[0], "All measurements in pixels");
  EXPECT_EQ(info.back(), "pvRows:1");
}

TEST(Code128, AnUnencodableValueDrawsNothing) {
  QImage image(200, 50, QImage::Format_RGB32);
  QPainter painter(&image);
  EXPECT_TRUE(DrawCode128BarCode("ABC", painter, QRectF(0, 0, 200, 50), true));
  // The result tells the caller whether there was anything to encode; an empty value gives false.
  EXPECT_FALSE(DrawCode128BarCode("", painter, QRectF(0, 0, 200, 50), false));
}

}  // namespace
}  // namespace qv
