#include "editing/ui/ehr_rtf_file.h"

#include <QTextDocument>

#include "editing/ui/field_placeholders.h"
#include "hl7/hl7_routines.h"
#include "report/ui/hl7_rich_edit.h"
#include "util/safe_file_writer.h"

namespace qv {

void SaveEHRDataToTempRTFFile(const TRichTextFiller& filler, uint8_t flags, std::string& fileName) {
  fileName = MakeTempFileName(".rtf");
  QTextDocument document;
  InsertFieldPlaceholders(document, flags);
  if (filler) filler(document);
  // The temporary folder is everyone's: the file appears whole, and nothing
  // planted at its name is written through.
  WriteFileSafely(fileName, DocumentToRTF(document));
}

}  // namespace qv
