// The result section of one PIT report: the "301" lines that show the OBX
// segments of one OBR group as aligned columns (name, value with its abnormal
// flag, units, reference range) or as text, and the normal-result mark of
// line 210. The group is measured first so that each column is as wide as its
// widest entry; each OBX then goes to the converter of its value type.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hl7/hl7_segments.h"
#include "processing/oru_process.h"
#include "util/date_time.h"

namespace qv {

// Text cut or padded with blanks to exactly Width characters.
std::string MadPad(std::string_view Text, int Width);
// "dd/mm/yyyy" and "hh:nn:ss"; blanks of the same width for the null date.
std::string PITDate(TDateTime Value);
std::string PITTime(TDateTime Value);
// The highlight and underline marks of decoded formatted text as PIT markup.
std::string ToPITMarkup(std::string_view Text);

class TPITLineFactory;

// Writes the lines of one OBX of one value type; the "NULL" converter serves
// every type without a converter of its own.
class TOBXConverter {
 public:
  explicit TOBXConverter(TPITLineFactory& Factory) : FFactory(Factory) {}
  virtual ~TOBXConverter() = default;
  virtual void ConvertOBX(const Ref<IOBX>& OBX, std::string& Buffer);
  virtual int ValueWidth(const Ref<IOBX>& OBX);

 protected:
  TPITLineFactory& FFactory;
};

class TPITLineFactory {
 public:
  TPITLineFactory();
  ~TPITLineFactory();
  TPITLineFactory(const TPITLineFactory&) = delete;
  TPITLineFactory& operator=(const TPITLineFactory&) = delete;

  // The result lines of the walker's current OBR group; moves its
  // observation index as it goes.
  void WriteResults(const Ref<IORUSegments>& Segments, std::string& Buffer);
  // "Y", "N" or empty, for line 210.
  std::string NormalResult(const Ref<IORUSegments>& Segments);

  TOBXConverter& GetConverter(std::string_view ValueType);
  bool IsCommentCode(const Ref<IHL7CE>& Identifier) const;
  bool IsNameSuppressed(const Ref<IHL7CE>& Identifier) const;
  int GetNameWidth() const { return FNameWidth; }
  int GetValueWidth() const { return FValueWidth; }
  int GetUnitsWidth() const { return FUnitsWidth; }
  int GetRangeWidth() const { return FRangeWidth; }
  bool GetFirstIsPIT() const { return FFirstIsPIT; }
  const std::string& GetArchetypeID() const { return FArchetypeID; }

 private:
  void MeasureColumns(const Ref<IORUSegments>& Segments);
  void SetArchetypeContext(const Ref<IOBX>& OBX);
  bool BlankLineBefore(const Ref<IHL7CE>& Identifier) const;

  int FNameWidth = 10;
  int FValueWidth = 1;
  int FUnitsWidth = 1;
  int FRangeWidth = 1;
  bool FFirstIsPIT = false;
  std::vector<std::pair<std::string, std::unique_ptr<TOBXConverter>>> FConverters;
  std::vector<std::string> FBlankLineCodes;
  std::vector<std::string> FUnlabelledCodes;
  std::string FArchetypeID;
};

}  // namespace qv
