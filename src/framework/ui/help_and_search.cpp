#include "framework/ui/help_and_search.h"

#include <cxxabi.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "framework/framework.h"
#include "framework/registrar.h"
#include "platform/class_registry.h"
#include "platform/sys_exceptions.h"

namespace qv {
namespace {

const TClassRegistration<TebHTMLHelp> kHelpClass("TebHTMLHelp");
const TClassRegistration<Tebfilefinder> kFinderClass("TebFileFinder");
const bool kRegistered = [] {
  Registrar().RegisterImplementation("IProvideHelp", "TebHTMLHelp", "ANY", ckInterfacedObject);
  Registrar().RegisterImplementation("IebFileFinder", "TebFileFinder", "ANY", ckComponent);
  return true;
}();

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::mutex& FetchLock() {
  static std::mutex m;
  return m;
}
THelpFetcher& Fetcher() {
  static THelpFetcher f;
  return f;
}

std::string Fetch(const std::string& address) {
  THelpFetcher f;
  {
    std::lock_guard<std::mutex> g(FetchLock());
    f = Fetcher();
  }
  if (!f) throw std::runtime_error("Help pages come from the messaging server, which this program does not reach");
  return f(address);
}

void Tell(const std::string& text) {
  if (TebHTMLHelp::MessageHook())
    TebHTMLHelp::MessageHook()(text);
  else if (QApplication::instance())
    QMessageBox::information(QApplication::activeWindow(), "Help", Q(text));
}

void ShowWindow(THelpForm& form) {
  if (TebHTMLHelp::ShowHook())
    TebHTMLHelp::ShowHook()(form);
  else
    form.exec();
}

// The viewer asks for images and other resources through the help service.
class THelpViewer : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int type, const QUrl& name) override {
    if (type != QTextDocument::ImageResource) return QTextBrowser::loadResource(type, name);
    std::string data;
    try {
      if (auto help = Supports<IProvideHelpService>(GetFramework()->GetHelp()))
        help->LoadImage(name.toString().toStdString(), data);
    } catch (const std::exception&) {
      return {};
    }
    return QByteArray(data.data(), static_cast<qsizetype>(data.size()));
  }
};

}  // namespace

void SetHelpDocumentFetcher(THelpFetcher fetcher) {
  std::lock_guard<std::mutex> g(FetchLock());
  Fetcher() = std::move(fetcher);
}

std::function<void(QDialog&)>& TebHTMLHelp::ShowHook() {
  static std::function<void(QDialog&)> hook;
  return hook;
}

std::function<void(const std::string&)>& TebHTMLHelp::MessageHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

std::string ErrorClassName(const std::exception& e) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                              std::free);
  std::string n = status == 0 && name ? name.get() : typeid(e).name();
  const auto colon = n.rfind("::");
  return colon == std::string::npos ? n : n.substr(colon + 2);
}

void TebHTMLHelp::ShowHelp(const std::string& address) {
  try {
    const std::string html = Fetch(address);
    THelpForm form;
    form.LoadDocument(html);
    ShowWindow(form);
  } catch (const std::exception& e) {
    Tell("Unable to display Help - Application Error:\n" + ErrorClassName(e) + ":" + e.what());
  }
}

void TebHTMLHelp::ShowHelpStrings(const std::vector<std::string>* lines) {
  Assert(lines != nullptr, "ShowHelpStrings needs the lines");
  std::string html;
  for (const auto& l : *lines) html += l + "\r\n";
  THelpForm form;
  form.LoadDocument(html);
  ShowWindow(form);
}

void TebHTMLHelp::LoadImage(const std::string& address, std::string& data) {
  try {
    data = Fetch(address);
  } catch (const std::exception& e) {
    Tell("Unable to Load Image - Application Error:\n" + ErrorClassName(e) + ":" + e.what());
  }
}

std::string HelpWindowSetting(const std::string& firstLine, const std::string& name) {
  const std::string open = "<" + name + ">", close = "</" + name + ">";
  const auto a = firstLine.find(open);
  if (a == std::string::npos) return {};
  const auto from = a + open.size();
  const auto b = firstLine.find(close, from);
  if (b == std::string::npos) return {};
  return firstLine.substr(from, b - from);
}

THelpForm::THelpForm(QWidget* parent) : QDialog(parent) {
  setObjectName("HelpForm");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  viewer_ = new THelpViewer(this);
  viewer_->setOpenLinks(false);
  layout->addWidget(viewer_);
  QObject::connect(viewer_, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
    if (auto help = Supports<IProvideHelpService>(GetFramework()->GetHelp()))
      help->ShowHelp(url.toString().toStdString());
  });
}

void THelpForm::LoadDocument(const std::string& html) {
  viewer_->setHtml(Q(html));
  const std::string first = html.substr(0, html.find_first_of("\r\n"));
  const std::string caption = HelpWindowSetting(first, "caption");
  if (!caption.empty()) setWindowTitle(Q(caption));
  auto number = [&](const char* tag) {
    std::string digits;
    for (char c : HelpWindowSetting(first, tag))
      if ((c >= '0' && c <= '9') || (c == '-' && digits.empty())) digits += c;
    try {
      return digits.empty() ? 0 : std::stoi(digits);
    } catch (const std::exception&) {
      return 0;
    }
  };
  const int h = number("formheight"), w = number("formwidth");
  if (h > 0) resize(width(), h);
  if (w > 0) resize(w, height());
}

void ShowHTMLDialog(const std::string& html, int height, int width) {
  THelpForm form;
  form.LoadDocument(html);
  if (height != 0 && width != 0)
    form.resize(width, height);
  else
    form.setWindowState(Qt::WindowMaximized);
  ShowWindow(form);
}

// The file search.

std::function<std::vector<std::string>()>& TfrmSearch::Drives() {
  static std::function<std::vector<std::string>()> drives = [] {
    std::vector<std::string> roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
      if (v.isValid() && v.isReady()) roots.push_back(v.rootPath().toStdString());
    return roots;
  };
  return drives;
}

TfrmSearch::TfrmSearch(QWidget* parent) : QDialog(parent) {
  setObjectName("frmSearch");
  setWindowTitle("Looking for:");
  auto* layout = new QVBoxLayout(this);
  drives_ = new QComboBox(this);
  layout->addWidget(drives_);
  layout->addWidget(new QLabel("Drives", this));
  driveBar_ = new QProgressBar(this);
  layout->addWidget(driveBar_);
  layout->addWidget(new QLabel("Directories", this));
  dirBar_ = new QProgressBar(this);
  layout->addWidget(dirBar_);
}

void TfrmSearch::Search() {
  namespace fs = std::filesystem;
  setWindowTitle(Q("Searching for: " + Filename));
  const std::vector<std::string> drives = Drives()();
  drives_->clear();
  for (const auto& d : drives) drives_->addItem(Q(d));
  driveBar_->setRange(0, static_cast<int>(drives.size()));
  driveBar_->setValue(0);
  dirBar_->setValue(0);
  for (size_t i = 0; i < drives.size(); ++i) {
    drives_->setCurrentIndex(static_cast<int>(i));
    try {
      dirBar_->setRange(0, 1500);
      std::vector<fs::path> dirs;
      std::error_code ec;
      // Depth first, a parent before its children; links are not followed,
      // so a loop of links cannot trap the search.
      for (fs::recursive_directory_iterator it(drives[i], fs::directory_options::skip_permission_denied, ec), end;
           !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        if (it->is_directory(sec) && !it->is_symlink(sec)) dirs.push_back(it->path());
      }
      dirs.insert(dirs.begin(), fs::path(drives[i]));
      dirBar_->setRange(0, static_cast<int>(dirs.size() * 2));
      dirBar_->setValue(static_cast<int>(dirs.size()));
      for (const auto& d : dirs) {
        dirBar_->setValue(dirBar_->value() + 1);
        QApplication::processEvents();
        std::error_code fec;
        if (fs::is_regular_file(d / Filename, fec)) Filelist.push_back((d / Filename).string());
      }
      dirBar_->setValue(0);
    } catch (const std::exception&) {
      // One drive's failure does not end the search.
    }
    driveBar_->setValue(static_cast<int>(i + 1));
  }
  accept();
}

bool Tebfilefinder::Execute() {
  if (filename_.empty()) throw std::runtime_error("Filename for search not specified");
  selected_.clear();
  matches_ = TebStringList();
  {
    TfrmSearch search;
    search.show();
    search.Filename = filename_;
    search.Search();
    for (const auto& f : search.Filelist) matches_.Add(f);
  }
  if (matches_.Count() == 1) {
    selected_ = matches_[0];
    return true;
  }
  if (matches_.Count() == 0) return false;
  if (!askUser_) return true;
  std::vector<std::string> lines = matches_.Items();
  const int chosen = As<IebPopupService>(GetFramework()->GetPopup())->SelectFromTStrings(&lines, caption_);
  if (chosen < 0) return false;
  selected_ = lines.at(chosen);
  return true;
}

}  // namespace qv
