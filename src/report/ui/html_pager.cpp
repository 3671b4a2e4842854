/*
 * Turns a private copy of a rich-text document into printed pages or recorded pictures. Print and
 * Pictures both call Layout first, because DrawPage reads the rects, factor and page count it
 * stores. Margins and orientation must be on the printer before that, so ApplyPrintMargins belongs
 * ahead of either call.
 */
#include "report/ui/html_pager.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace qv {

namespace {
constexpr double kScreenDpi = 96.0;  // the document's units are screen pixels
}

namespace {
// A copy of a document keeps only the pictures added to it, not those its
// viewer loaded on demand (and a viewer never shown has loaded none), so the
// copy gets each picture the document it was made from resolves.
std::unique_ptr<QTextDocument> CopyWithImages(const QTextDocument& document) {
  std::unique_ptr<QTextDocument> copy(document.clone());
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QUrl name(format.toImageFormat().name());
      const QVariant image = document.resource(QTextDocument::ImageResource, name);
      // Stored under the same URL that the text's image format names, so the copy finds it without
      // its viewer.
      if (image.isValid()) copy->addResource(QTextDocument::ImageResource, name, image);
    }
  return copy;
}
}  // namespace

THtmlPager::THtmlPager(const QTextDocument& document) : doc_(CopyWithImages(document)) {}

int THtmlPager::Layout(QPrinter& printer) {
  paperRect_ = printer.paperRect(QPrinter::DevicePixel);
  pageRect_ = printer.pageRect(QPrinter::DevicePixel);
  if (pageRect_.width() < 1 || pageRect_.height() < 1) pageRect_ = paperRect_;
  // the page rect is given from the printable corner; pictures cover the paper
  pageRect_.translate(-paperRect_.topLeft());
  // At 600 dpi and scale 1.25 this is 600 / 96 / 1.25 = 5 printer pixels per unit, so a page rect
  // 4500 pixels wide lays text out 900 units wide.
  factor_ = printer.resolution() / kScreenDpi / scale_;
  doc_->setPageSize(QSizeF(pageRect_.width() / factor_, pageRect_.height() / factor_));
  // At least 1, which keeps the clamp bounds in Print valid.
  pageCount_ = std::max(1, doc_->pageCount());
  return pageCount_;
}

void THtmlPager::DrawPage(QPainter& painter, int page) {
  const QSizeF size = doc_->pageSize();
  painter.save();
  if (header_)
    header_(painter, QRectF(pageRect_.left(), 0, pageRect_.width(), pageRect_.top()), page, pageCount_);
  if (footer_)
    footer_(painter, QRectF(pageRect_.left(), pageRect_.bottom(), pageRect_.width(), paperRect_.height() - pageRect_.bottom()),
            page, pageCount_);
  painter.translate(pageRect_.topLeft());
  painter.scale(factor_, factor_);
  // Pages are slices of one tall layout: with a height of 1000 units, page 2 is 1000 to 2000, and
  // the shift below brings its top to the page rect's corner.
  const QRectF clip(0, (page - 1) * size.height(), size.width(), size.height());
  painter.translate(0, -clip.top());
  // Set after the transforms, so it is in document units, and after the bands, which lie outside
  // it and would be cut off.
  painter.setClipRect(clip);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = clip;
  doc_->documentLayout()->draw(&painter, context);
  painter.restore();
}

bool THtmlPager::Print(QPrinter& printer, int first, int last, const TProgress& progress) {
  if (progress && !progress(0)) return false;
  Layout(printer);
  first = std::clamp(first, 1, pageCount_);
  // Uses the clamped first as lower bound, so a reversed range prints one page: 8 to 3 of 10 gives
  // page 8.
  last = std::clamp(last, first, pageCount_);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // the painter of a printer starts at the printable corner
  painter.translate(-printer.pageRect(QPrinter::DevicePixel).topLeft() + paperRect_.topLeft());
  for (int page = first; page <= last; ++page) {
    if (progress && !progress(page)) {
      printer.abort();
      return false;
    }
    // Beginning the painter already opened the first sheet.
    if (page > first) printer.newPage();
    DrawPage(painter, page);
  }
  return painter.end();
}

std::vector<QPicture> THtmlPager::Pictures(QPrinter& printer, const TProgress& progress) {
  std::vector<QPicture> pages;
  if (progress && !progress(0)) return pages;
  Layout(printer);
  for (int page = 1; page <= pageCount_; ++page) {
    if (progress && !progress(page)) return {};
    QPicture picture;
    QPainter painter(&picture);
    painter.setClipRect(QRectF(QPointF(0, 0), paperRect_.size()));
    DrawPage(painter, page);
    // Recording must end before the picture is moved away.
    painter.end();
    pages.push_back(std::move(picture));
  }
  return pages;
}

}  // namespace qv

#include <QPageLayout>

#include "report/html_page.h"

namespace qv {

void ApplyPrintMargins(QPrinter& printer, IPrintMarginSettings& m) {
  // Applied even when the margins are not overridden.
  printer.setPageOrientation(m.GetLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!m.GetOverrideMargins()) return;
  // Centimetres, limited to 0 to 20, become millimetres: 2.5 gives 25, 30 gives 200.
  auto mm = [](double cm) { return std::clamp(cm, 0.0, 20.0) * 10.0; };
  printer.setPageMargins(QMarginsF(mm(m.GetMarginLeft()), mm(m.GetMarginTop()), mm(m.GetMarginRight()),
                                   mm(m.GetMarginBottom())),
                         QPageLayout::Millimeter);
}

}  // namespace qv
