#include "report/ui/html_view.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

#include "platform/text_case.h"
#include "platform/ui/qt_text.h"
#include "report/display_images.h"
#include "report/pdf_manager.h"
#include "report/user_messages.h"

namespace qv {

namespace {

constexpr int kWindowWidth = 220;  // as the report style sheet sizes "div.window"
constexpr int kWindowHeight = 100;
// Rows of a long table taken in at a time: a few screens, laid out in well
// under a tenth of a second.
constexpr size_t kRowsPerPart = 100;

// The index of a numbered placeholder name ("qvimg:3"), or -1.
int PlaceholderIndex(const QString& name, const char* prefix, qsizetype count) {
  if (!name.startsWith(QLatin1String(prefix))) return -1;
  bool ok = false;
  const int n = name.mid(static_cast<qsizetype>(qstrlen(prefix))).toInt(&ok);
  return ok && n >= 0 && n < count ? n : -1;
}

// A notice window floating over the page; its images and links are the page's.
class TWindowBrowser : public QTextBrowser {
 public:
  TWindowBrowser(THtmlView* owner, std::function<QVariant(const QString&)> image)
      : QTextBrowser(owner->viewport()), image_(std::move(image)) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, owner, [owner](const QUrl& url) { owner->Activate(url.toString()); });
  }
  QVariant loadResource(int type, const QUrl& name) override {
    return type == QTextDocument::ImageResource ? image_(name.toString()) : QVariant();
  }

 private:
  std::function<QVariant(const QString&)> image_;
};

QVariant ImageBytes(const TStreamRef& stream) {
  if (!stream) return {};
  return QByteArray(stream->Bytes.data(), static_cast<qsizetype>(stream->Bytes.size()));
}

}  // namespace

THtmlView::THtmlView(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  // A page's one-pixel cells ("<td width=1>Requested&nbsp;by:</td>") mean
  // "as narrow as the text"; Qt's rich text would break their text after
  // every letter.
  document()->setDefaultStyleSheet("td[width=\"1\"], th[width=\"1\"] { white-space: nowrap }");
  connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          [this] { PlaceControls(); });
  // Between two things the user does, the next part of a long table.
  partTimer_ = new QTimer(this);
  partTimer_->setInterval(0);
  connect(partTimer_, &QTimer::timeout, this, [this] { TakeInPart(); });
}

THtmlView::~THtmlView() { ClearWidgets(); }

void THtmlView::SetPage(Ref<IHTMLPage> page) {
  page_ = std::move(page);
  if (page_) printScale_ = page_->GetPrintMarginSettings()->GetScaling();
  Reload();
}

void THtmlView::Reload() {
  const int w = viewport()->width();
  const int h = viewport()->height();
  Ref<IUserMessages> notices = GetUserMessages();
  notices->SetWidth(w);
  notices->SetHeight(h);
  ShowMarkup(page_ ? page_->GetContent(w, h) : std::string());
}

void THtmlView::FinishLayout() {
  if (PartsPending() > 0) {
    // One edit for all the parts: Qt lays the document out once, at its end.
    // The end of each edit that adds a table goes over the frames of the
    // whole document, so parts taken in one edit each cost more the longer
    // the page already is.
    MeasureColumns();
    QTextCursor edit(document());
    edit.beginEditBlock();
    while (TakeInPart()) {
    }
    edit.endEditBlock();
  }
  (void)document()->documentLayout()->documentSize();
}

bool THtmlView::TakeInPart() {
  if (nextPart_ >= parts_.size()) {
    partTimer_->stop();
    return false;
  }
  MeasureColumns();
  QTextCursor at(document());
  at.movePosition(QTextCursor::End);
  const int start = at.position();
  TPageMarkup read = ReadPageMarkup(parts_[nextPart_], markup_.Images.size());
  for (std::string& image : read.Images) markup_.Images.push_back(std::move(image));
  const QString part = ToQString(read.Html);
  // The part and its columns in one edit, laid out once.
  at.beginEditBlock();
  at.insertHtml(part);
  if (nextPart_ + 1 < parts_.size()) {
    AlignColumns(start);
  } else {
    // The last part is what followed the table: its first paragraph went
    // into the block after the table, which keeps its own format unless
    // given the paragraph's (its margins).
    QTextDocument tail;
    tail.setDefaultStyleSheet(document()->defaultStyleSheet());
    tail.setHtml(part);
    QTextCursor first(document());
    first.setPosition(start);
    first.setBlockFormat(tail.begin().blockFormat());
  }
  at.endEditBlock();
  if (++nextPart_ == parts_.size()) {
    parts_.clear();
    nextPart_ = 0;
    partTimer_->stop();
  }
  return true;
}

void THtmlView::FillView() {
  const auto wanted = [this] {
    return verticalScrollBar()->value() + 2 * viewport()->height() >
           document()->documentLayout()->documentSize().height();
  };
  while (PartsPending() > 0 && wanted() && TakeInPart()) {
  }
}

void THtmlView::MeasureColumns() {
  if (columnsMeasured_) return;
  columnsMeasured_ = true;
  // The first part's table is the last one of the page shown so far.
  QTextDocument* doc = document();
  QAbstractTextDocumentLayout* layout = doc->documentLayout();
  QTextCursor c(doc);
  c.movePosition(QTextCursor::End);
  QTextTable* first = c.currentTable();
  if (!first) {
    c.movePosition(QTextCursor::PreviousBlock);
    first = c.currentTable();
  }
  if (!first || first->columns() < 2) return;
  // On its last row of single cells.
  const double spacing = first->format().cellSpacing();
  for (int r = first->rows() - 1; r >= 0 && columnWidths_.empty(); --r) {
    bool single = true;
    for (int k = 0; k < first->columns() && single; ++k)
      single = first->cellAt(r, k).columnSpan() == 1 && first->cellAt(r, k).rowSpan() == 1;
    if (!single) continue;
    for (int k = 0; k + 1 < first->columns(); ++k) {
      const double left = layout->blockBoundingRect(first->cellAt(r, k).firstCursorPosition().block()).x();
      const double right = layout->blockBoundingRect(first->cellAt(r, k + 1).firstCursorPosition().block()).x();
      columnWidths_.push_back(right - left - spacing);
    }
  }
}

void THtmlView::AlignColumns(int partStart) {
  QTextDocument* doc = document();
  // The new part's table: the first one starting at or after its start,
  // found by its first cell's format (inside an edit Qt places new frames in
  // the frame tree only at the edit's end). The block before it ends the
  // table before.
  QTextTable* table = nullptr;
  for (int p = partStart; p <= std::min(partStart + 2, doc->characterCount() - 1) && !table; ++p) {
    table = qobject_cast<QTextTable*>(doc->objectForFormat(doc->findBlock(p).charFormat()));
    if (table && table->firstPosition() < partStart) table = nullptr;
  }
  if (!table || columnWidths_.empty() || static_cast<size_t>(table->columns()) != columnWidths_.size() + 1) return;
  QTextTableFormat format = table->format();
  QList<QTextLength> widths;
  for (double w : columnWidths_) widths.append(QTextLength(QTextLength::FixedLength, w));
  widths.append(QTextLength());
  format.setColumnWidthConstraints(widths);
  table->setFormat(format);
}

void THtmlView::ClearWidgets() {
  for (const QPointer<QWidget>& w : controls_) delete w.data();
  for (const QPointer<QTextBrowser>& w : windows_) delete w.data();
  controls_.clear();
  windows_.clear();
}

void THtmlView::ShowMarkup(const std::string& html) {
  ClearWidgets();
  parts_.clear();
  nextPart_ = 0;
  partTimer_->stop();
  columnWidths_.clear();
  columnsMeasured_ = false;
  // A long table is given part by part: the first screen waits for its own
  // rows only, each part read and laid out as it is taken in. A viewer
  // hidden on purpose (one made to print) takes the page whole.
  std::optional<TPageParts> parts;
  if (!(isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide))) parts = SplitLongTable(html, kRowsPerPart);
  markup_ = ReadPageMarkup(parts ? parts->First : html);
  setHtml(ToQString(markup_.Html));
  if (parts) {
    parts_ = std::move(parts->Rest);
    partTimer_->start();
  }
  for (const TPageControl& c : markup_.Controls) controls_.append(MakeControl(c));
  for (const TPageWindow& w : markup_.Windows) {
    auto inner = std::make_shared<TPageMarkup>(ReadPageMarkup(w.Html));
    auto* window = new TWindowBrowser(this, [this, inner](const QString& name) {
      const int i = PlaceholderIndex(name, "qvimg:", static_cast<qsizetype>(inner->Images.size()));
      return ResolveImage(i < 0 ? FromQString(name) : inner->Images[static_cast<size_t>(i)]);
    });
    window->setObjectName("window");
    window->setHtml(ToQString(inner->Html));
    window->setGeometry(w.Left, w.Top, kWindowWidth, kWindowHeight);
    window->show();
    windows_.append(window);
  }
  PlaceControls();
  // The page's controls take Tab in page order, right after the view.
  QWidget* previous = this;
  auto chain = [&previous](QWidget* w) {
    if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || w->focusProxy()) return;
    setTabOrder(previous, w);
    previous = w;
  };
  for (const QPointer<QWidget>& w : controls_) {
    if (!w) continue;
    chain(w);
    for (QWidget* inner : w->findChildren<QWidget*>()) chain(inner);
  }
}

bool THtmlView::focusNextPrevChild(bool next) {
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus != this && viewport()->isAncestorOf(focus)) return QWidget::focusNextPrevChild(next);
  return QTextBrowser::focusNextPrevChild(next);
}

QWidget* THtmlView::MakeControl(const TPageControl& c) {
  QWidget* widget = nullptr;
  const QString source = ToQString(c.Source);
  if (c.Element == "panel") {
    auto* frame = new QFrame(viewport());
    widget = frame;
  } else if (c.Element == "select") {
    auto* combo = new QComboBox(viewport());
    for (const std::string& o : c.Options) combo->addItem(ToQString(o).trimmed());
    widget = combo;
  } else if (c.Element == "textarea") {
    auto* edit = new QPlainTextEdit(viewport());
    edit->setPlainText(source);
    widget = edit;
  } else if (SameText(c.Type, "checkbox")) {
    widget = new QCheckBox(viewport());
  } else if (SameText(c.Type, "radio")) {
    widget = new QRadioButton(viewport());
  } else {
    auto* edit = new QLineEdit(viewport());
    edit->setText(source);
    if (SameText(c.Type, "password")) edit->setEchoMode(QLineEdit::Password);
    widget = edit;
  }
  widget->setObjectName(ToQString(c.Name));
  widget->setProperty("qvType", ToQString(c.Type));
  widget->resize(c.Width, c.Height);
  widget->show();
  // A result page's PDF document shows in its panel whichever page holds it.
  if (c.Element == "panel" && SameText(c.Name, "pdfview"))
    GetPDFViewManager()->ShowPDF(widget, c.Source);
  else if (c.Element == "panel" && panelHook_)
    panelHook_(ToQString(c.Name), ToQString(c.Type), source, widget);
  return widget;
}

void THtmlView::PlaceControls() {
  if (controls_.isEmpty()) return;
  QTextDocument* doc = document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.charFormat().isImageFormat()) continue;
      const int i = PlaceholderIndex(f.charFormat().toImageFormat().name(), "qvctl:", controls_.size());
      if (i < 0 || !controls_[i]) continue;
      QTextCursor c(doc);
      c.setPosition(f.position());
      const QRect r = cursorRect(c);
      controls_[i]->move(r.left(), r.top());
    }
  }
}

QWidget* THtmlView::Control(const QString& name) const {
  for (const QPointer<QWidget>& w : controls_)
    if (w && w->objectName() == name) return w;
  return nullptr;
}

QVariant THtmlView::loadResource(int type, const QUrl& name) {
  if (type != QTextDocument::ImageResource) return {};  // no style sheets or pages from outside
  const QString text = name.toString();
  int i = PlaceholderIndex(text, "qvctl:", static_cast<qsizetype>(markup_.Controls.size()));
  if (i >= 0) {
    // The placeholder's width and height size it: one transparent pixel,
    // shared, rather than a control-sized image kept per control.
    static const QImage blank = [] {
      QImage pixel(1, 1, QImage::Format_ARGB32);
      pixel.fill(Qt::transparent);
      return pixel;
    }();
    return blank;
  }
  i = PlaceholderIndex(text, "qvimg:", static_cast<qsizetype>(markup_.Images.size()));
  // names from style sheets and background attributes arrive as they stand
  return ResolveImage(i < 0 ? FromQString(text) : markup_.Images[static_cast<size_t>(i)]);
}

// Only the page, the built-in images and the host: no name reaches the
// network or the file system.
QVariant THtmlView::ResolveImage(const std::string& source) {
  if (source.size() >= 6 && SameText(std::string_view(source).substr(0, 6), "hl7://"))
    return resolver_ ? QVariant(resolver_(ToQString(source))) : QVariant();
  return ImageBytes(page_ ? page_->GetImage(source) : GetDisplayImages()->GetImage(source));
}

QString THtmlView::HintFor(const QString& link) {
  if (!page_ || link.isEmpty()) return {};
  auto event = MakeRef<THTMLPageEvent>(this, FromQString(link), 0);
  return ToQString(page_->GetHint(*event));
}

void THtmlView::Activate(const QString& link) {
  if (link.startsWith("file:", Qt::CaseInsensitive)) {
    if (const auto path = ConfinedLinkPath(FromQString(link), localFolder_))
      emit LocalFileLink(ToQString(path->string()));
    else
      GetFramework()->GetLog()->LogMessage(2, "Link outside the local folder ignored", FromQString(link));
    return;
  }
  auto event = MakeRef<THTMLPageEvent>(this, FromQString(link), 0);
  bool handled = false;
  if (page_) page_->DoAction(*event, handled);
  if (!handled && HandleUserMessagesAction(FromQString(link))) {
    handled = true;
    event->SetReload(true);
  }
  if (!handled) emit LinkAction(link);
  if (event->Reload()) Reload();
}

void THtmlView::mouseMoveEvent(QMouseEvent* event) {
  QTextBrowser::mouseMoveEvent(event);
  const QString link = anchorAt(event->position().toPoint());
  if (link == hoverLink_) return;
  hoverLink_ = link;
  const QString hint = HintFor(link);
  viewport()->setToolTip(hint);
  emit HintChanged(hint);
}

void THtmlView::mouseReleaseEvent(QMouseEvent* event) {
  const QString link = event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : QString();
  QTextBrowser::mouseReleaseEvent(event);
  if (!link.isEmpty()) Activate(link);
}

void THtmlView::resizeEvent(QResizeEvent* event) {
  QTextBrowser::resizeEvent(event);
  PlaceControls();
}

void THtmlView::scrollContentsBy(int dx, int dy) {
  QTextBrowser::scrollContentsBy(dx, dy);
  if (PartsPending() > 0) FillView();
  PlaceControls();
}

void THtmlView::keyPressEvent(QKeyEvent* event) {
  if (PartsPending() > 0 &&
      (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::MoveToEndOfDocument) ||
       event->matches(QKeySequence::SelectEndOfDocument) || (event->key() == Qt::Key_End && isReadOnly())))
    FinishLayout();
  QTextBrowser::keyPressEvent(event);
}

void THtmlView::contextMenuEvent(QContextMenuEvent* event) {
  if (PartsPending() > 0) FinishLayout();
  QTextBrowser::contextMenuEvent(event);
}

bool DrawPageImage(IHTMLPage& page, const std::string& name, QImage& image) {
  for (TPageImage& entry : page.GetImages()) {
    if (!SameText(entry.Name, name)) continue;
    TMemoryStream written;
    const TMemoryStream* bytes = entry.Stream.get();
    if (!bytes && entry.Graphic) {
      entry.Graphic->SaveToStream(written);
      bytes = &written;
    }
    if (!bytes) return false;
    QImage decoded;
    if (!decoded.loadFromData(reinterpret_cast<const uchar*>(bytes->Bytes.data()), static_cast<int>(bytes->Bytes.size())))
      return false;
    image = decoded;
    return true;
  }
  return false;
}

}  // namespace qv
