// One copy of a result for one recipient on paper: the result report as the
// body, and on every page a letterhead header (the laboratory, the recipient's
// address, the report details) and a footer (page numbers and the recipient).
// Header and footer are XHTML templates laid out by their style sheets'
// positioned boxes; an A4 sheet or a custom-stationery sheet is chosen by
// recipient. The printer manager makes one per report setup.
#pragma once

#include <QRectF>
#include <memory>
#include <string>

#include <QByteArray>

#include "report/hl7_content_producer.h"
#include "report/image_cache.h"
#include "report/obx_html_line.h"
#include "report/ui/printer_manager.h"

class QPainter;

namespace qv {

// The laboratory's own details, from the settings ("LETTERHEAD"), empty by
// default: the lines of the block at the head of an A4 copy (street address,
// phone and fax numbers, name, pathologists, two describing lines), the
// report title, the name that shows that block, the prefix and the two
// identifiers that colour the details.
struct TLetterheadLab {
  std::string StreetAddress, PhoneNumbers, Title1, Title2, Title3, ReportTitle = "Pathology Report";
  std::string Name, Prefix, Identifier1, Identifier2;
};

class TdmProfessionalPrint : public TPrintModule {
 public:
  explicit TdmProfessionalPrint(TPrinterManager& manager);
  ~TdmProfessionalPrint() override;

  void LoadTemplatesFromVirtualFiles() override;
  void LoadTemplatesFromFiles() override;
  void SetResult(const Ref<IMESSAGE_ORX>& report) override;
  void SetRecipient(const Ref<IHL7XCN>& doctor) override { Recipient = doctor; }
  void PrintCopy(TReportSetup& setup, QWidget* host) override;

  // The rendered header and footer of the current copy.
  std::string HeaderHTML() { return ORUHeader.Content(); }
  std::string FooterHTML() { return ORUFooter.Content(); }
  // "CSS_TEMPLATES/" in the main directory, made when missing.
  std::string TemplateFolder();

  // An "hl7://" picture of the body: from the shared cache, else asked of
  // the image server at once; empty when there is none.
  QByteArray LetterheadImage(const std::string& name);

  THL7ContentProducer cssLetterheadBase, cssLetterheadA4, cssLetterheadCustom, ORUHeader, ORUFooter;
  Ref<IHL7XCN> Recipient;
  bool CustomLayout = false;
  bool PrintBackgroundHeader = false;
  int PageNumber = 0, PageCount = 1;
  TLetterheadLab Lab;
  TImageCache ImageCache;

 private:
  void NeedContent(TTagItem& tag);
  void PaintBand(THL7ContentProducer& producer, QPainter& painter, const QRectF& band, int page, int pageCount,
                 bool printBackground);
  TPrinterManager& manager_;
  Ref<IMESSAGE_ORX> result_;
  TReportImageList images_;
};

// Draws an XHTML fragment's divisions by their style sheet's positioned
// boxes (position, left, top, width, height in cm; background; display;
// font-size in px, font-weight, font-variant) with the paper's top left
// corner as origin. Divisions inside a box are placed relative to it; a span
// with an id takes the font of its rule. Backgrounds are drawn only when
// asked, as a viewer prints them only with its print-background option.
void PaintPositionedBoxes(QPainter& painter, const std::string& html, const std::string& css, double cmToPixels,
                          bool printBackground = true);

}  // namespace qv
