// The system's HTML viewer: a QTextBrowser showing an IHTMLPage. It asks the
// page for its HTML at its own client size, shows the page's images (then
// the built-in ones; "hl7://" names through the host's resolver), passes
// hovered and clicked links to the page as page events, and loads the page
// again when the page asks. Nothing is fetched from outside and no script
// runs: only the page's own images are ever loaded.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTextBrowser>
#include <functional>

#include "report/html_page.h"
#include "report/ui/html_pager.h"
#include "report/ui/page_markup.h"

class QImage;
class QLabel;
class QTimer;

namespace qv {

class THtmlView : public QTextBrowser {
  Q_OBJECT

 public:
  // The bytes of an "hl7://" image, empty when there is none.
  using TImageResolver = std::function<QByteArray(const QString& name)>;
  // Called once for each panel of a page, with the widget laid in the text
  // that the host fills.
  using TPanelHook = std::function<void(const QString& name, const QString& type, const QString& source, QWidget* panel)>;

  explicit THtmlView(QWidget* parent = nullptr);
  ~THtmlView() override;

  void SetPage(Ref<IHTMLPage> page);
  Ref<IHTMLPage> Page() const { return page_; }
  void SetImageResolver(TImageResolver resolver) { resolver_ = std::move(resolver); }
  void SetPanelHook(TPanelHook hook) { panelHook_ = std::move(hook); }
  // The folder "file:" links may open files in; without one none opens.
  void SetLocalFolder(const std::filesystem::path& folder) { localFolder_ = folder; }
  // The print scale of the pager and the preview (more is smaller print);
  // a new page brings its own from its print margins.
  double PrintScale() const { return printScale_; }
  void SetPrintScale(double value) { printScale_ = value; }
  // What the pager and the preview draw above and below each printed page.
  const THtmlPager::TBandPainter& PrintHeader() const { return printHeader_; }
  const THtmlPager::TBandPainter& PrintFooter() const { return printFooter_; }
  void SetPrintHeader(THtmlPager::TBandPainter painter) { printHeader_ = std::move(painter); }
  void SetPrintFooter(THtmlPager::TBandPainter painter) { printFooter_ = std::move(painter); }

  // Asks the page for its content at the client size and shows it.
  void Reload();
  // A page with a long table shows its first rows at once and takes in the
  // rest part by part, as the user scrolls and while the viewer is idle.
  // FinishLayout takes in what is still to come now (before the document
  // is printed, searched or copied whole); PartsPending tells how many
  // parts are still to come.
  void FinishLayout();
  size_t PartsPending() const { return parts_.size() - nextPart_; }
  // What a hover or a click of the link does.
  QString HintFor(const QString& link);
  void Activate(const QString& link);

  // The widgets standing in the text: panels and form controls, in page order.
  const QList<QPointer<QWidget>>& Controls() const { return controls_; }
  QWidget* Control(const QString& name) const;
  // The floating windows of the page ("div class=window").
  const QList<QPointer<QTextBrowser>>& Windows() const { return windows_; }

 signals:
  // A link neither the page nor the notices took.
  void LinkAction(const QString& link);
  void HintChanged(const QString& hint);
  // A "file:" link to a file inside the local folder.
  void LocalFileLink(const QString& path);

 protected:
  QVariant loadResource(int type, const QUrl& name) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  // The end of the page, selecting all and the context menu (its Select
  // All) need the whole page.
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // From a control placed on the page, Tab goes on along the window's
  // chain; from the text itself it walks the links first.
  bool focusNextPrevChild(bool next) override;

 private:
  void ShowMarkup(const std::string& html);
  void ClearWidgets();
  QWidget* MakeControl(const TPageControl& control);
  void PlaceControls();
  QVariant ResolveImage(const std::string& source);
  // The next part of a long table; false when none is left.
  bool TakeInPart();
  // Parts taken in until the page reaches a screen below what shows.
  void FillView();
  // A new part's table gets the columns of the first part's table, so that
  // the columns run on straight (a wider cell still widens its column).
  // They are measured once, before anything follows that table.
  void MeasureColumns();
  void AlignColumns(int partStart);

  Ref<IHTMLPage> page_;
  THtmlPager::TBandPainter printHeader_, printFooter_;
  TImageResolver resolver_;
  TPanelHook panelHook_;
  std::filesystem::path localFolder_;
  TPageMarkup markup_;
  QList<QPointer<QWidget>> controls_;
  QList<QPointer<QTextBrowser>> windows_;
  QString hoverLink_;
  std::vector<std::string> parts_;
  size_t nextPart_ = 0;
  QTimer* partTimer_ = nullptr;
  std::vector<double> columnWidths_;  // of the first part's table, but the last
  bool columnsMeasured_ = false;
  double printScale_ = 1.25;
};

// Draws the page's own image of that name into the image, which takes its
// size; false (the image untouched) when the page holds no such image or it
// does not decode.
bool DrawPageImage(IHTMLPage& page, const std::string& name, QImage& image);

}  // namespace qv
