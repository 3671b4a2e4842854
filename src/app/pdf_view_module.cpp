// The entry of the PDF viewer's module ("qv_pdf_view.so", beside a program
// linked from the libraries' objects): the viewer and QtPdf, with QtNetwork,
// Kerberos and OpenJPEG under it, load when a PDF is first shown
// (pdf_view_on_demand.cpp) rather than at every start.
#include "report/ui/pdf_view.h"

extern "C" __attribute__((visibility("default"))) void qv_pdf_viewer_create(qv::Ref<qv::IPDFViewer>* viewer) {
  *viewer = qv::MakeRef<qv::TQtPdfViewer>();
}
