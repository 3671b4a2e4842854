// The program as it is linked: the libraries behind some menus (spelling,
// scanning, bar codes, the public directory, photos' dates, certificates,
// PDF documents, printing, metafile pictures) are not mapped when the main window opens, and each is
// opened on its first call and answers like a linked one; nor does the
// first paint load the image-format plugins.
#include <gtest/gtest.h>
#include <link.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTextDocument>
#include <QWidget>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../../qt_test_application.h"
#include "app/collection_files.h"
#include "app/editor_startup.h"
#include "app/editor_form_fixture.h"
#include "framework/settings_test_support.h"
#include "messaging/smime_service.h"
#include "clinical/ui/image_preparation.h"
#include "config/identity_config.h"
#include "pki/ldap_peer.h"
#include "pki/pki_test_ca.h"
#include "report/pdf_manager.h"
#include "report/spell_checker.h"
#include "report/ui/html_pager.h"
#include "report/ui/label_print.h"
#include "report/ui/metafile_drawer.h"
#include "report/ui/metafile_fixture.h"
#include "report/ui/printer_settings.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Whether a library whose file name begins with `stem` is mapped.
bool Mapped(const std::string& stem) {
  struct TSearch {
    const std::string* stem;
    bool found = false;
  } search{&stem};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<TSearch*>(data);
        const std::string name = fs::path(info->dlpi_name ? info->dlpi_name : "").filename().string();
        if (name.rfind(*s->stem, 0) == 0) s->found = true;
        return 0;
      },
      &search);
  return search.found;
}

// SANE's test backend leaves the names it made behind when sane_exit
// unloads it (a scan is left out: its reader thread's buffer goes the same
// way, with no frame of libsane to tell it by). Found by its callers in libsane: the backend's own frames
// have no frame pointers, so the stacks are read in full.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
// QtPdf 6.4 keeps what a view's page renderer allocates, and Qt the flick
// gesture a scroll view grabs.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libsane\nleak:libQt6Pdf.so\nleak:QScroller::grabGesture\n";
}

const std::vector<std::string> kOnDemand = {"libhunspell", "libmythes", "libldap", "liblber",
                                            "libsane.",    "libzint",   "libexif", "libp11.",
                                            "libcrypto",   "libQt6Pdf", "libQt6PrintSupport",
                                            "libQt6Svg"};

// Whether an image-format plugin is loaded.
bool ImagePluginLoaded() {
  int loaded = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name && std::string(info->dlpi_name).find("/imageformats/") != std::string::npos)
          ++*static_cast<int*>(data);
        return 0;
      },
      &loaded);
  return loaded > 0;
}

TEST(ProgramAsLinked, TheMainWindowOpensWithoutTheLibrariesOfItsMenus) {
  PrepareTemplateApplication(*qApp);
  TfrmArchetypeEdit form(nullptr, CreateCollectionFiles(), MakeRef<test::TMemoryStore>());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.repaint();
  QCoreApplication::processEvents();
  for (const std::string& stem : kOnDemand) EXPECT_FALSE(Mapped(stem)) << stem << " is mapped at start";
  EXPECT_FALSE(ImagePluginLoaded()) << "the first paint loaded the image plugins";
}

struct TFirstCall {
  const char* library;  // the stem of its file name
  std::function<void(const fs::path& dir)> use;
};

class OnDemandLibraries : public test::TempFolderTest {};

TEST_F(OnDemandLibraries, EachOpensOnItsFirstCallAndAnswers) {
  const std::vector<TFirstCall> cases = {
      // First: the public directory's SASL modules open it too.
      {"libcrypto",
       [](const fs::path&) {
         test::TTestCA ca("linked");
         const TPassPhraseRequest previous = SetPassPhraseRequest([](const std::string&) { return std::string(); });
         SetPKISettings({ca.Store("alice", {"alice"}, {"bob"}).string(), "", ""});
         std::string certificate;
         EXPECT_TRUE(GetSMimeService()->FindCertificate("Bob Example", kCertForEncryption, certificate));
         EXPECT_FALSE(GetSMimeService()->FindCertificate("Nobody", kCertForEncryption, certificate));
         SetPassPhraseRequest(previous);
         SetPKISettings({});
       }},
      {"libhunspell",
       [](const fs::path& dir) {
         TSpellSettings s = TSpellChecker::DefaultSettings();
         s.DictionaryDirs = {dir.string(), QV_TESTDATA_DIR "/spell"};
         s.SystemDictionaryDir = QV_TESTDATA_DIR "/spell";
         s.DefaultMain = {"en_TEST"};
         s.ConfigFile = (dir / "Spell.cfg").string();
         s.ConfigID = "tester";
         TSpellChecker checker(s);
         EXPECT_TRUE(checker.IsCorrect("patient"));
         EXPECT_FALSE(checker.IsCorrect("recieve"));
         const std::vector<std::string> suggested = checker.Suggest("recieve");
         ASSERT_FALSE(suggested.empty());
         EXPECT_EQ(suggested.front(), "receive");
       }},
      {"libldap",
       [](const fs::path&) {
         test::TLdapPeer peer;
         std::vector<std::string> names;
         for (const auto& e : LdapSearchByName("smith", peer.Settings()))
           names.push_back(e->FindAttribute("CN")->GetValue(0));
         std::sort(names.begin(), names.end());
         EXPECT_EQ(names, (std::vector<std::string>{"Jane Smithers", "John Smith"}));
       }},
      {"libsane.",
       [](const fs::path&) {
         ::setenv("SANE_CONFIG_DIR", QV_TESTDATA_DIR "/sane", 1);
         const std::vector<std::string> sources = ScannerSources();
         ASSERT_NE(std::find(sources.begin(), sources.end(), "test:0"), sources.end())
             << "SANE's test backend is not installed";
       }},
      {"libzint",
       [](const fs::path&) {
         QImage image(200, 50, QImage::Format_RGB32);
         image.fill(Qt::white);
         {
           QPainter painter(&image);
           EXPECT_TRUE(DrawCode128BarCode("ABC", painter, QRectF(0, 0, 200, 50), false));
         }
         bool dark = false;
         for (int x = 0; x < image.width() && !dark; ++x) dark = qGray(image.pixel(x, 25)) < 64;
         EXPECT_TRUE(dark) << "no bar drawn";
       }},
      {"libQt6Pdf",
       [](const fs::path& dir) {
         const fs::path file = dir / "one.pdf";
         {
           QPdfWriter writer(QString::fromStdString(file.string()));
           QPainter painter(&writer);
           painter.drawText(100, 100, "Page 1");
         }
         QWidget panel;
         GetPDFViewManager()->ShowPDF(&panel, file.string());
         auto* shown = panel.findChild<QWidget*>("qvPdfShown");
         ASSERT_TRUE(shown) << "nothing shown";
         EXPECT_TRUE(shown->inherits("QPdfView")) << shown->metaObject()->className();
         QObject* document = panel.findChild<QObject*>("qvPdfDocument");
         ASSERT_TRUE(document);
         EXPECT_EQ(document->property("pageCount").toInt(), 1);
       }},
      {"libQt6PrintSupport",
       [](const fs::path& dir) {
         TPrinterObject printer;
         printer.SetPrinters({"Ward_Laser"});
         printer.SetPrinterIndex(0);
         ASSERT_EQ(printer.GetPrinterIndex(), 0);
         TDeviceMode* mode = printer.DeviceMode();
         ASSERT_TRUE(mode);
         EXPECT_EQ(mode->Fields[static_cast<int>(TDeviceField::Orientation)], 1) << "portrait";
         // A page printed through it, to a PDF file.
         const fs::path file = dir / "printed.pdf";
         QPrinter& device = printer.Printer();
         device.setOutputFormat(QPrinter::PdfFormat);
         device.setOutputFileName(QString::fromStdString(file.string()));
         QTextDocument document;
         document.setHtml("<p>Ward report</p>");
         THtmlPager pager(document);
         ASSERT_EQ(pager.Layout(device), 1);
         ASSERT_TRUE(pager.Print(device, 1, 1));
         QFile pdf(QString::fromStdString(file.string()));
         ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
         EXPECT_TRUE(pdf.read(5) == "%PDF-");
       }},
      {"libQt6Svg",
       [](const fs::path&) {
         ASSERT_FALSE(QStandardPaths::findExecutable("emf2svg-conv").isEmpty()) << "emf2svg-conv is not installed";
         std::string bmp;
         ASSERT_TRUE(DrawMetafile(test::RedRectangleMetafile(), 300, 150, bmp));
         QImage image;
         ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<int>(bmp.size()), "BMP"));
         EXPECT_EQ(QColor(image.pixel(120, 75)), QColor(Qt::red));
         EXPECT_EQ(QColor(image.pixel(250, 75)), QColor(Qt::white));
       }},
      {"libexif",
       [](const fs::path&) {
         EXPECT_EQ(ExifImageDate(EncodeJpeg(QImage(8, 8, QImage::Format_RGB32), 80)), "");
         EXPECT_EQ(ExifImageDate("not an image"), "");
       }},
  };
  for (const TFirstCall& c : cases) {
    SCOPED_TRACE(c.library);
    EXPECT_FALSE(Mapped(c.library)) << "opened before its first call";
    c.use(dir_);
    EXPECT_TRUE(Mapped(c.library)) << "not opened by its first call";
  }
}

}  // namespace
}  // namespace qv
