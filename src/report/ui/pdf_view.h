// The PDF viewer of result pages over QtPdf: a QPdfView filling the panel
// the HTML viewer made for the document. Registered with the PDF manager as
// "WPTOOLS", the name the settings give by default. A file QtPdf cannot read,
// or one with a page larger than PDF allows, shows a line saying why instead;
// pages are rendered at a size bounded in pixels.
#pragma once

#include "report/pdf_manager.h"

class QWidget;

namespace qv {

class TQtPdfViewer : public TebInterfacedObject, public IPDFViewer {
 public:
  // Panel is a QWidget*; what an earlier showing put there is replaced.
  void ShowFile(void* Panel, const std::string& FilePath) override;
  bool IsAvailable() override { return true; }
};

}  // namespace qv
