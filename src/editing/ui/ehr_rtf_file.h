// A patient record's report skeleton as a temporary RTF file: the merge
// fields the flags select (InsertFieldPlaceholders), filled by the caller,
// saved under a new name in the temporary folder. Nothing of the record is
// used, so the null record's file is the same.
//
//   std::string file;
//   SaveEHRDataToTempRTFFile([&](QTextDocument& d) { FillFields(d); }, kPlaceholderFields, file);
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QTextDocument;

namespace qv {

// Fills the document's fields; what it raises passes on and no file is written.
using TRichTextFiller = std::function<void(QTextDocument& document)>;

// fileName gets the new ".rtf" file's name (MakeTempFileName) before
// anything is written; the file exists once this returns.
void SaveEHRDataToTempRTFFile(const TRichTextFiller& filler, uint8_t flags, std::string& fileName);

}  // namespace qv
