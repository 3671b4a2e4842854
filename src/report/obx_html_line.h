// One observation of a result as rows of the five-column result table. The
// result report asks CreateOBXHtmlLine for a line per OBX, renders it and
// then takes the images and documents it names into its list.
//
//   Ref<IOBXHtmlLine> line;
//   CreateOBXHtmlLine(obx->GetValue_Type(), "odd", true, line, orx, obx);
//   line->Render(buffer, options, index);
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hl7/hl7_msg_intf.h"
#include "platform/interfaced.h"
#include "report/html_page.h"
#include "util/string_buffer.h"

namespace qv {

// A name the page refers to, with its data (none for a DICOM image).
struct TReportImage {
  std::string Name;
  TStreamRef Stream;
};
using TReportImageList = std::vector<TReportImage>;
bool ReportImageListHolds(const TReportImageList& list, std::string_view name);

// The "name=value" options of a rendering ("FORPRINTER", "FORWEB",
// "SHOWEXTRA", "ALTERNATIVE_DISPLAY").
class TLineOptions {
 public:
  void Set(const std::string& name, const std::string& value);
  // Absent names give the default; a present value is true when it reads
  // "true" in any case.
  bool Boolean(std::string_view name, bool def) const;
  std::string Value(std::string_view name) const;
  bool Has(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};

class IOBXHtmlLine : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F2DA2ABE-697D-421D-A126-BE8EAE9C8E7A}"};
  // A line may consume the observations after it (index moves on).
  virtual void Render(TStringBuffer& buffer, const TLineOptions& options, int32_t& index) = 0;
  // Image or document k; the stream passes to the list's owner.
  virtual bool TakeImage(int32_t k, std::string& name, const TReportImageList* list, TStreamRef& stream) = 0;
  virtual bool IsCorrected() = 0;
  virtual bool IsAbnormal() = 0;
};

// Asks the line for image 0, 1, 2 and so on until it has no more, adding
// each to the list; a list of nil takes nothing.
void CollectLineImages(IOBXHtmlLine& line, TReportImageList* list);

// What a rendered line reported of its result.
struct TLineFlags {
  bool Corrected = false;
  bool Abnormal = false;
};
// The line of an observation by its value type, rendered into the buffer,
// its images taken into the list.
TLineFlags RenderOBXLine(TStringBuffer& buffer, const Ref<IMESSAGE_ORX>& message, const Ref<IOBX>& observation,
                         const std::string& rowClass, bool showName, const TLineOptions& options, int32_t& index,
                         TReportImageList* images);

// A row of free text across the table: the text is HTML already.
std::string FreeTextRow(const std::string& rowClass, const std::string& html);
// The deliberate HTML of a report observation, sanitised, as a row.
void WriteReportHTMLRow(TStringBuffer& buffer, const std::string& rowClass, std::string_view html);

// The note after an order group's heading for its result status (any
// case): C, P, R and X, and D only withDeleted; nothing for others.
std::string ResultStatusSuffix(std::string_view status, bool withDeleted);
// The heading row of an order group: the service's text, the suffix and a
// hint link with the service's code and coding system.
std::string OrderHeadingRow(const Ref<IOBR>& obr, const std::string& suffix);

void CreateOBXHtmlLine(const std::string& valueType, const std::string& rowClass, bool showName,
                       Ref<IOBXHtmlLine>& line, const Ref<IMESSAGE_ORX>& message, const Ref<IOBX>& observation);

// The height of a rich text laid out at a width (700 at first), in pixels.
// Measuring needs the rich-text engine: the report library's user interface
// installs it; without it every text is 0 high.
class IRTFMeasurement : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{1A3801DC-C0C3-408E-BF43-8AACAEBB66A6}"};
  virtual int32_t GetWidth() = 0;
  virtual void SetWidth(int32_t value) = 0;
  virtual int32_t MeasureHeight(const std::string& rtf) = 0;
};
Ref<IRTFMeasurement> GetRTFMeasurement();
void SetRTFHeightMeasure(std::function<int32_t(const std::string& rtf, int32_t width)> measure);

// The pixel size of an image in its bytes ("JPEG", "GIF", "TIFF", "PNG",
// or "" to tell by content); the report library's user interface installs
// the reader (Qt's image readers). Without one no size is known.
using TImageSizeReader = std::function<bool(const std::string& bytes, const std::string& format, int32_t& width,
                                            int32_t& height)>;
void SetImageSizeReader(TImageSizeReader reader);
// Draws an enhanced metafile stretched over a white bitmap of the size
// given, written as BMP. Without one a metafile is not shown.
using TMetafileDrawer =
    std::function<bool(const std::string& emf, int32_t width, int32_t height, std::string& bmp)>;
void SetMetafileDrawer(TMetafileDrawer drawer);
// The bounds of an enhanced metafile from its header record; false for
// anything that is not one.
bool ReadMetafileSize(std::string_view emf, int32_t& width, int32_t& height);

}  // namespace qv
