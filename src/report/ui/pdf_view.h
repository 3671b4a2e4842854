// The PDF viewer of result pages over QtPdf: a QPdfView filling the panel
// the HTML viewer made for the document. Registered with the PDF manager as
// "WPTOOLS", the name the settings give by default. A file QtPdf cannot read
// shows a line saying why instead.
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
