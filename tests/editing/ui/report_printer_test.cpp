// A printed report: every page carries the patient and the printing user.
#include "editing/ui/report_printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPrinter>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "editing/editing_model.h"
#include "editing/model_services.h"
#include "report/html_page.h"

namespace qv {
namespace {

// The text of each page of a PDF, through pdftotext.
std::vector<std::string> PDFPages(const std::filesystem::path& pdf) {
  const std::filesystem::path txt = pdf.string() + ".txt";
  const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::FILE* f = std::fopen(txt.c_str(), "rb");
  std::string all;
  if (f) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) all.append(buf, n);
    std::fclose(f);
  }
  std::filesystem::remove(txt);
  std::vector<std::string> pages;
  size_t a = 0;
  for (size_t b; (b = all.find('\f', a)) != std::string::npos; a = b + 1) pages.push_back(all.substr(a, b - a));
  if (a < all.size() && all.find_first_not_of(" \n", a) != std::string::npos) pages.push_back(all.substr(a));
  return pages;
}

TEST(ReportPrinter, EveryPageShowsThePatientAndWhoPrintedIt) {
  THL7EditingModel model;
  model.SetPIDText("PID|1||123||SMITH^JOHN");
  std::string text;
  for (int i = 0; i < 400; ++i) text += "Line " + std::to_string(i) + " of the report.\n";
  model.SetOBXText(text);
  const std::filesystem::path pdf =
      std::filesystem::temp_directory_path() / ("report_printer_" + std::to_string(getpid()) + ".pdf");
  QWidget form;
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    EXPECT_TRUE(PrintReport(model, &form, false, &printer));
  }
  std::vector<std::string> pages = PDFPages(pdf);
  std::filesystem::remove(pdf);
  ASSERT_GE(pages.size(), 2u);
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_NE(pages[i].find("Patient: John Smith"), std::string::npos) << "page " << i + 1;
    EXPECT_NE(pages[i].find("Printed by:"), std::string::npos) << "page " << i + 1;
  }
  EXPECT_NE(pages[0].find("Line 0 of the report."), std::string::npos);
  // The viewer was the call's own.
  EXPECT_TRUE(form.findChildren<QWidget*>().isEmpty());
}

TEST(ReportPrinter, TheReportsPicturesArePrinted) {
  // The installed report names one picture and hands it over.
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  SetHTMLResultReport([&](const Ref<IInterface>&, const std::vector<std::string>&, bool, TReportImageList* images) {
    EXPECT_TRUE(images);
    if (images) {
      TStreamRef stream = std::make_shared<TMemoryStream>();
      stream->Bytes.assign(png.constData(), static_cast<size_t>(png.size()));
      images->push_back({"IMG_1.png", stream});
    }
    return std::string("<html><body><p>Chest film</p><img src=\"IMG_1.png\" width=\"200\"></body></html>");
  });
  THL7EditingModel model;
  model.SetPIDText("PID|1||123||SMITH^JOHN");
  const std::filesystem::path pdf =
      std::filesystem::temp_directory_path() / ("report_images_" + std::to_string(getpid()) + ".pdf");
  QWidget form;
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    EXPECT_TRUE(PrintReport(model, &form, false, &printer));
  }
  SetHTMLResultReport({});
  // pdfimages lists two header lines, then one line per picture.
  const std::string list = pdf.string() + ".list";
  EXPECT_EQ(std::system(("pdfimages -list '" + pdf.string() + "' > '" + list + "'").c_str()), 0);
  std::FILE* f = std::fopen(list.c_str(), "rb");
  std::string listed;
  for (int c; f && (c = std::fgetc(f)) != EOF;) listed += static_cast<char>(c);
  if (f) std::fclose(f);
  std::filesystem::remove(list);
  std::filesystem::remove(pdf);
  // One picture of 40 by 20 (with a mask of its own, when Qt writes one).
  EXPECT_NE(listed.find(" image      40    20 "), std::string::npos) << listed;
}

}  // namespace
}  // namespace qv
