#include "editing/ui/report_printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <memory>

#include "editing/editing_model.h"
#include "framework/framework.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_values.h"
#include "platform/ui/qt_text.h"
#include "report/html_page.h"
#include "report/ui/html_pager.h"
#include "report/ui/html_view.h"
#include "report/ui/preview_form.h"
#include "security/login.h"

namespace qv {

namespace {

// The header's places are given in screen pixels from the paper's corner.
constexpr double kHeaderLeft = 50, kHeaderTop = 40, kHeaderGap = 10;
constexpr double kScreenDpi = 96.0;

QString PrintedBy() {
  try {
    Ref<IebLoginService> login = LoginService(GetFramework());
    Ref<IHL7XCN> xcn;
    if (login && login->IsLoggedIn()) login->GetXCN(xcn);
    if (xcn) return ToQString(XCNToDisplayText(xcn, false, false, false, false, false));
  } catch (const std::exception&) {
    // Nobody to name: the header still shows its label.
  }
  return {};
}

}  // namespace

void PaintReportHeader(QPainter& painter, const QRectF& band, const QString& patient, const QString& printedBy) {
  painter.save();
  const double unit = painter.device() ? painter.device()->logicalDpiX() / kScreenDpi : 1.0;
  // Eight points at the device's resolution.
  QFont font("Arial");
  font.setPixelSize(std::max(1, static_cast<int>(8.0 * unit * kScreenDpi / 72.0 + 0.5)));
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const QString left = "Patient: " + patient;
  const QString right = " Printed by: " + printedBy;
  const double y = kHeaderTop * unit;
  painter.drawText(QPointF(kHeaderLeft * unit, y + metrics.ascent()), left);
  const double rightEdge = band.right() > 0 ? band.right() : painter.device()->width();
  painter.drawText(QPointF(rightEdge - metrics.horizontalAdvance(right) - kHeaderGap * unit, y + metrics.ascent()),
                   right);
  painter.restore();
}

bool PrintReport(THL7EditingModel& model, QWidget* setupForm, bool preview, QPrinter* printer) {
  TReportImageList images;
  const std::string html = model.RenderHTML({}, false, &images);
  // The viewer lives on the setup form, hidden, only as long as this call;
  // the report's pictures are its page's own images.
  auto viewer = std::make_unique<THtmlView>(setupForm);
  viewer->hide();
  if (!html.empty()) {
    auto page = MakeRef<TFixedHTMLPage>(html);
    for (const TReportImage& image : images) page->SetImage(image.Name, image.Stream);
    viewer->SetPage(page);
  }
  viewer->SetPrintScale(1.25);
  const QString patient = ToQString(XPNToDisplayText(model.GetPID()->GetPatient_Name(0)));
  const QString printedBy = PrintedBy();
  viewer->SetPrintHeader([patient, printedBy](QPainter& painter, const QRectF& band, int, int) {
    PaintReportHeader(painter, band, patient, printedBy);
  });
  if (preview) {
    TPreviewForm form(setupForm, viewer.get());
    if (!form.Cancelled()) form.exec();
    return true;
  }
  std::unique_ptr<QPrinter> own;
  if (!printer) {
    own = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer = own.get();
  }
  // Margins of one centimetre left and right; the top one leaves the header
  // its band (two centimetres, as the viewer's own default).
  QMarginsF margins = printer->pageLayout().margins(QPageLayout::Millimeter);
  margins.setLeft(10);
  margins.setRight(10);
  margins.setTop(std::max(margins.top(), 20.0));
  printer->setPageMargins(margins, QPageLayout::Millimeter);
  THtmlPager pager(*viewer->document());
  pager.SetPrintScale(viewer->PrintScale());
  pager.SetHeaderPainter(viewer->PrintHeader());
  return pager.Print(*printer, 1, 100);
}

}  // namespace qv
