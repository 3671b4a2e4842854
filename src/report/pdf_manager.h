// The PDF (or PostScript) documents of result pages: written as temporary
// files into the main directory's "TEMP" folder, shown in the panels the
// HTML viewer makes for them by the viewer the settings name
// (PDFVIEWER/IMPLEMENTER, "WPTOOLS" by default), and deleted when the
// manager ends.
//
//   std::string path;
//   GetPDFViewManager()->SaveText(digest + ".pdf", bytes, path);
//   GetPDFViewManager()->ShowPDF(panel, path);
//
// The files are owner-only. The names written are also kept in a list file
// beside them, held locked while the manager lives, so that the next
// manager removes what a crashed process left.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "config/archetype_config.h"
#include "platform/interfaced.h"
#include "report/html_page.h"

namespace qv {

// A component that shows PDF files in panels; implemented by viewer libraries.
class IPDFViewer : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{52E02106-69B8-4548-BE52-78C243D55F9D}"};
  // Panel: the viewer's panel widget (a QWidget*).
  virtual void ShowFile(void* Panel, const std::string& FilePath) = 0;
  virtual bool IsAvailable() = 0;
};

class IPDFViewManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{9C47799A-1A39-4989-9B9E-D1C8AA203369}"};
  // Writes the file unless this manager wrote the name before (in any
  // case); Path is the file's path in every case. A name with a folder part
  // is refused (std::invalid_argument).
  virtual void SaveText(const std::string& Name, const std::string& Text, std::string& Path) = 0;
  virtual void SaveStream(const std::string& Name, const TMemoryStream& Stream, std::string& Path) = 0;
  // An unavailable viewer is ignored.
  virtual void RegisterViewer(const std::string& Name, const Ref<IPDFViewer>& Viewer) = 0;
  virtual void DeleteTempFile(const std::string& Name) = 0;
  // The configured viewer, else the first registered; none: nothing happens.
  virtual void ShowPDF(void* Panel, const std::string& FilePath) = 0;
};

class TPDFViewManager : public TebInterfacedObject, public IPDFViewManager {
 public:
  // MainDirectory ends in "/"; Config gives the viewer's name (the process's
  // HTML configuration when empty, read at each showing).
  TPDFViewManager(const std::string& MainDirectory, Ref<IHTMLConfig> Config = nullptr);
  ~TPDFViewManager() override;

  void SaveText(const std::string& Name, const std::string& Text, std::string& Path) override;
  void SaveStream(const std::string& Name, const TMemoryStream& Stream, std::string& Path) override;
  void RegisterViewer(const std::string& Name, const Ref<IPDFViewer>& Viewer) override;
  void DeleteTempFile(const std::string& Name) override;
  void ShowPDF(void* Panel, const std::string& FilePath) override;

  const std::string& TempFolder() const { return tempFolder_; }
  const std::vector<std::string>& WrittenFiles() const { return written_; }

 private:
  void RemoveLeftovers();
  void RecordName(const std::string& Name);
  const std::string* Written(const std::string& Name) const;

  std::string tempFolder_;
  Ref<IHTMLConfig> config_;
  std::vector<std::string> written_;
  struct TViewer {
    std::string Name;  // upper case
    Ref<IPDFViewer> Viewer;
  };
  std::vector<TViewer> viewers_;
  int listFd_ = -1;
  std::string listName_;
};

// The process's manager over the framework's main directory, made on first
// use under the creation lock; the registered viewer makers are asked then.
Ref<IPDFViewManager> GetPDFViewManager();

// A viewer library registers its maker when it loads; the viewer is made and
// registered when the manager is.
class TPDFViewerRegistration {
 public:
  TPDFViewerRegistration(const std::string& Name, std::function<Ref<IPDFViewer>()> Maker);
};

}  // namespace qv
