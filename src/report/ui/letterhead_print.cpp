#include "report/ui/printer_manager.h"

namespace qv {

std::unique_ptr<TPrintModule> CreateProfessionalPrint(TPrinterManager&) { return nullptr; }

}  // namespace qv
