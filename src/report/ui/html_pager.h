// Lays a viewer's document out on printed pages and draws them: the page
// rect inside the margins, a header and a footer painter per page, a print
// scale (more screen pixels on a printed inch: smaller print) and a page
// range. The preview records the same pages as pictures.
#pragma once

#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QTextDocument>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace qv {

class THtmlPager {
 public:
  // Draws into the band above (header) or below (footer) the page rect;
  // pages count from 1.
  using TBandPainter = std::function<void(QPainter& painter, const QRectF& band, int page, int pageCount)>;
  // Told each page as it is produced (0 while formatting); false aborts.
  using TProgress = std::function<bool(int page)>;

  // Copies the document, so the viewer may change while pages are made.
  explicit THtmlPager(const QTextDocument& document);

  void SetHeaderPainter(TBandPainter p) { header_ = std::move(p); }
  void SetFooterPainter(TBandPainter p) { footer_ = std::move(p); }
  void SetPrintScale(double scale) { scale_ = scale > 0.05 ? scale : 0.05; }
  double PrintScale() const { return scale_; }

  // Lays the document out for the printer's paper and margins; the number
  // of pages.
  int Layout(QPrinter& printer);
  int PageCount() const { return pageCount_; }
  // Prints pages first..last (from 1, clipped to the document); false when
  // aborted or the printer failed.
  bool Print(QPrinter& printer, int first, int last, const TProgress& progress = {});
  // Every page as a picture in printer pixels of the whole paper; empty when
  // aborted.
  std::vector<QPicture> Pictures(QPrinter& printer, const TProgress& progress = {});

 private:
  void DrawPage(QPainter& painter, int page);

  std::unique_ptr<QTextDocument> doc_;
  TBandPainter header_, footer_;
  double scale_ = 1.25;
  int pageCount_ = 0;
  QRectF pageRect_;   // the content rect, in printer pixels of the paper
  QRectF paperRect_;
  double factor_ = 1;  // printer pixels per document unit
};

}  // namespace qv

namespace qv {
class IPrintMarginSettings;
// Gives the printer the saved margins (centimetres) and orientation, when
// the settings say they override the printer's own.
void ApplyPrintMargins(QPrinter& printer, IPrintMarginSettings& margins);
}  // namespace qv
