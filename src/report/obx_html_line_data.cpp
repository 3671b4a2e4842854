// The lines of observations that carry data: encapsulated data, reference
// pointers and waveforms. Their rows name panels and images; the data
// behind the names goes to the report's list through TakeImage.
#include <cmath>
#include <cstring>

#include "config/framework_config.h"
#include "hl7/hl7_dt_decoder.h"
#include "hl7/hl7_routines.h"
#include "platform/text_case.h"
#include "report/html_text.h"
#include "report/obx_html_line_kinds.h"
#include "report/pdf_manager.h"
#include "report/series_grapher.h"
#include "report/user_messages.h"
#include "util/encoders.h"
#include "util/exceptions.h"
#include "util/http_get.h"

namespace qv {
namespace {

// Held in a function-local static, so it is built at first use and can be installed while other
// statics are still starting up. It begins empty, and calling an empty std::function throws, which
// is why PrepareImage tests it first.
TImageSizeReader& SizeReader() {
  static TImageSizeReader reader;
  return reader;
}
// Kept the same way as the size reader; DrawMetafile tests it for being empty before it draws.
TMetafileDrawer& Drawer() {
  static TMetafileDrawer drawer;
  return drawer;
}

// In pixels: the widest an embedded image is shown with SHOWEXTRA on, and the exact width every
// metafile is drawn at.
constexpr int32_t kMaxImageWidth = 600;

std::string SaveLink(const std::string& action) {
  return "&nbsp; &nbsp;<a href=\"action=" + action +
         "\" class=\"Action\">Save &nbsp; As<img height=\"24\" width=\"24\" border=\"0\" src=\"Save_As.gif\"></a>";
}

// The encapsulated-data and reference-pointer lines both branch on this range: inside it they
// write an img row, outside it a data, link or panel row.
bool IsImageType(int type) { return type >= 4 && type <= 7; }

// The lines share what their options allow and the row start.
class TDataLine : public TOBXHtmlLine {
 public:
  using TOBXHtmlLine::TOBXHtmlLine;

 protected:
  // Empty options allow the links, since SHOWEXTRA defaults to true and FORPRINTER to false.
  // Printing turns them off whatever SHOWEXTRA says.
  static bool LinksAllowed(const TLineOptions& o) {
    return o.Boolean("SHOWEXTRA", true) && !o.Boolean("FORPRINTER", false);
  }
  std::string RowStart() { return "<tr class=\"" + RowClass() + "\"" + RowStyle() + ">"; }
  // OBX-3's text as a link parameter.
  std::string LinkT() { return FormEncode(Identifier()); }
};

// Render has to come before TakeImage: it sets E and EDName, which TakeImage reads, and for an
// image it may leave the decoded data in EDStream.
class TOBXHtmlLineED : public TDataLine {
 public:
  using TDataLine::TDataLine;

  void Render(TStringBuffer& b, const TLineOptions& options, int32_t&) override {
    // Every later step relies on E, so a value of another kind goes to the base line's rendering.
    // That call gets the member Unused, so the caller's index does not move; this line consumes no
    // further observations.
    E = Supports<IHL7ED>(FirstOBXValue(Observation));
    if (!E) {
      TOBXHtmlLine::Render(b, options, Unused);
      return;
    }
    // Named by the hash of its data, so the same document sent twice gets one name, and the list
    // check in TakeImage then keeps a second copy out.
    EDName = MD5Hex(E->GetData());
    const int sub = E->GetSubTypeCode(), main = E->GetTypeCode();
    const bool allow = LinksAllowed(options);
    const std::string T = Identifier();
    // The panel's height is measured from the decoded text, because the page must reserve the room
    // in advance. It is 0 when no rich-text measuring is installed. In the links the stream's name
    // stands before the bar and the suggested file name after it.
    if (sub == 11) {
      b.Append("<tr><td colspan=\"5\"><panel name=\"wptools\" src=\"" + EDName +
               "\" align=\"left\" alt=\"This is a RTF display Panel\" Height=\"" +
               std::to_string(GetRTFMeasurement()->MeasureHeight(E->GetDecodedData())) +
               "\" Width=\"700\" border=\"0\" hspace=\"0\"></td></tr>");
      b.AppendLine(RowStart());
      b.Append("<td colspan=\"2\" align=\"center\">" + SaveLink("SAVE_STREAM-" + EDName + "|" + LinkT() + ".rtf"));
      if (allow) {
        b.Append("<td colspan=\"3\" align=\"center\">&nbsp; &nbsp;");
        if (GetFrameworkConfig()->GetHTMLConfig()->GetAllowOpenWithExternalRTFEditor())
          b.Append("<a href=\"action=OPEN_WITH_WP-" + EDName + "|" + LinkT() +
                   ".rtf\" class=\"Action\">Open&nbsp;with&nbsp;external&nbsp;Word&nbsp;Processor<img height=\"24\" "
                   "width=\"24\" border=\"0\" src=\"Save_As.gif\"></a>");
      }
      b.AppendLine("</tr>");
      return;
    }
    // The data is saved first, because the path that comes back replaces EDName. The panel, the
    // save link and the name TakeImage reports must all agree on that path, so nothing may be
    // written with the hash before this.
    if (sub == 10 || sub == 17) {
      TMemoryStream data;
      data.Bytes = E->GetDecodedData();
      std::string path;
      GetPDFViewManager()->SaveStream(EDName + ".pdf", data, path);
      EDName = path;
      b.Append("<tr><td colspan=\"5\"><panel name=\"pdfview\" src=\"" + TextToHTML(EDName, false, true) +
               "\" align=\"left\" alt=\"This is a PDF display Panel\" Height=\"" +
               std::to_string(GetUserMessages()->GetHeight()) +
               "px\" Width=\"100%\" border=\"0\" hspace=\"0\"></td></tr>");
      if (allow) {
        b.AppendLine(RowStart());
        b.Append("<td colspan=\"2\" align=\"center\">" +
                 SaveLink("SAVE_STREAM-" + FormEncode(EDName) + "|" + LinkT() + ".pdf"));
        b.AppendLine("</tr>");
      }
      return;
    }
    // The text is escaped and shown in the row itself. EDName stays set on this way out, so
    // TakeImage still offers the data to the list.
    if (main == 3 || main == 8) {
      const std::string X = TextToHTML(E->GetDecodedData());
      Ref<IHL7HD> source = E->GetSourceApplication();
      if (source && source->GetNameSpaceID() == "AUSHICPKI") {
        b.AppendLine(RowStart());
        b.Append("<td colspan=\"5\" align=\"center\"><img src=\"pki_logo.gif\"><br>" + X + "</td>");
        b.AppendLine("</tr>");
      } else {
        b.Append("<tr class=\"" + RowClass() + "\" ><td colspan=\"5\" class=\"freeText\">" + X + "</td></tr>");
      }
      return;
    }
    b.AppendLine(RowStart());
    Ref<IHL7HD> source = E->GetSourceApplication();
    // The source application may be absent and then leaves its place blank: type IM, subtype JPEG
    // and encoding Base64 without a source read "Binary Data (IM : JPEG : Base64 : )".
    const std::string B = TextToHTML("Binary Data (" + E->GetMainTypeData() + " : " + E->GetDataSubType() + " : " +
                                     E->GetEncoding() + " : " + (source ? source->GetNameSpaceID() : "") + ")");
    if (!IsImageType(main)) {
      if (!T.empty())
        b.Append("<td align=\"left\" ><font color=\"blue\">" + TextToHTML("Filename: " + T) + "</font></td>");
      else
        b.Append("<td>No Filename</td>");
      b.Append("<td colspan=\"2\" align=\"left\">" + B + "</td><td align=\"right\">" +
               SaveLink("SAVE_STREAM-" + EDName + "|" + LinkT()));
    } else {
      // The name gets a full-width row of its own, so a new row must be opened for the image.
      // Without a name the row opened above serves.
      if (!T.empty()) {
        b.Append("<td colspan=\"5\">" + TextToHTML(T, false, true) + "</td></tr>");
        b.AppendLine(RowStart());
      }
      // Has to run before the width is chosen, since it fills ImageWidth.
      PrepareImage();
      const bool extra = options.Boolean("SHOWEXTRA", true);
      // With SHOWEXTRA on, an image 450 wide gives "450", while one 1800 wide, or one whose size
      // stayed 0, gives "600". With it off the width is "50%" whatever the size. Only a width is
      // written, so the page keeps the proportions.
      const std::string width = !extra ? "50%"
                                : ImageWidth >= 1 && ImageWidth <= kMaxImageWidth ? std::to_string(ImageWidth)
                                                                                 : std::to_string(kMaxImageWidth);
      // Types 4 and 5 are set to the left, 6 and 7 in the centre.
      b.Append(std::string("<td colspan=\"5\" align=\"") + (main <= 5 ? "left" : "center") + "\"><img src=\"" +
               EDName + "\" width=\"" + width + "\"><br>" + B + "</td>");
      if (allow) {
        b.AppendLine(RowStart());
        b.Append("<td colspan=\"5\" align=\"left\">" +
                 SaveLink("SAVE_STREAM-" + EDName + "|" + LinkT() + "." + FormEncode(E->GetDataSubType())));
        b.AppendLine("</tr>");
      }
    }
    b.AppendLine("</tr>");
  }

  // There is one item at most, so k of 1 ends the collecting loop. A name already listed also
  // answers false, as do a missing list and a line that was not rendered.
  bool TakeImage(int32_t k, std::string& name, const TReportImageList* list, TStreamRef& stream) override {
    if (EDName.empty() || k != 0 || !list || ReportImageListHolds(*list, EDName) || !E) return false;
    name = EDName;
    // The stream filled while rendering is handed over as it is, which saves decoding the data or
    // drawing the metafile again. It is null for the rows that are not images and for an image
    // that could not be read.
    if (EDStream) {
      stream = std::move(EDStream);
      return true;
    }
    const std::string subtype = E->GetDataSubType();
    if (SameText(subtype, "DICOM")) return true;  // named, but nothing to show
    auto data = std::make_shared<TMemoryStream>();
    if (SameText(subtype, "EMF") || SameText(subtype, "WMF")) {
      // A metafile that cannot be drawn is still reported by name, with the caller's stream left
      // as it was.
      if (!DrawMetafile(*data)) return true;
    } else {
      data->Bytes = E->GetDecodedData();
    }
    stream = std::move(data);
    return true;
  }

 private:
  // The image's size (and, for a metafile, its bitmap) before its row is
  // written; an image that cannot be read is shown without a size.
  void PrepareImage() {
    // A height other than 0 means the size is known, so a second rendering does not repeat the
    // work.
    if (ImageHeight != 0) return;
    EDStream = std::make_shared<TMemoryStream>();
    // Failures here must not cost the report its row. An EHL7Exception, thrown below or by the
    // decoding, drops the stream and leaves the width to its fallback; other exceptions pass
    // through.
    try {
      const std::string subtype = E->GetDataSubType();
      if (SameText(subtype, "DICOM")) throw EHL7Exception("Dicom not Supported");
      if (subtype != "EMF")
        EDStream->Bytes = E->GetDecodedData();
      else if (!DrawMetafile(*EDStream))
        throw EHL7Exception("Metafile not shown");
      // DrawMetafile has already set the size of a metafile, so the reader is asked only about the
      // other images.
      if (ImageHeight == 0) {
        const int sub = E->GetSubTypeCode();
        // A subtype without an entry here passes "", which leaves the reader to tell the format
        // from the bytes.
        const char* format = sub == 7 ? "JPEG" : sub == 4 ? "GIF" : sub == 12 ? "TIFF" : sub == 13 ? "PNG" : "";
        int32_t w = 0, h = 0;
        if (SizeReader() && SizeReader()(EDStream->Bytes, format, w, h)) {
          ImageWidth = w;
          ImageHeight = h;
        }
      }
    } catch (const EHL7Exception&) {
      EDStream = nullptr;
    }
  }

  // 600 pixels wide, as high as the metafile's proportions give.
  bool DrawMetafile(TMemoryStream& into) {
    const std::string emf = E->GetDecodedData();
    int32_t w = 0, h = 0;
    if (!ReadMetafileSize(emf, w, h) || !Drawer()) return false;
    // Bounds of 1200 by 800 give 800 / 1200 * 600 = 400. The division is safe from zero because
    // ReadMetafileSize accepts only a width of 1 or more.
    const int32_t height = static_cast<int32_t>(std::lround(static_cast<double>(h) / w * kMaxImageWidth));
    // Extreme shapes are refused: 2000 by 1 rounds from 0.3 to 0, and 10 by 1000 would need 60000
    // rows. The upper limit also bounds the memory of the bitmap.
    if (height <= 0 || height > 16384) return false;
    if (!Drawer()(emf, kMaxImageWidth, height, into.Bytes)) return false;
    // Set only once the drawing has succeeded, so after a failure the height is still 0 and reads
    // as unknown.
    ImageWidth = kMaxImageWidth;
    ImageHeight = height;
    return true;
  }

  Ref<IHL7ED> E;
  std::string EDName;
  TStreamRef EDStream;
  int32_t ImageHeight = 0, ImageWidth = 0;
  int32_t Unused = 0;
};

// The observation holds a pointer and not the data, so Render writes only names and links. By kind
// it gives a file link, a hint, a link to another result, a panel or an image.
class TOBXHtmlLineRP : public TDataLine {
 public:
  using TDataLine::TDataLine;

  void Render(TStringBuffer& b, const TLineOptions& options, int32_t& index) override {
    Ref<IHL7RP> P = Supports<IHL7RP>(FirstOBXValue(Observation));
    if (!P) {
      TOBXHtmlLine::Render(b, options, index);
      return;
    }
    // Encoded once here, because the whole pointer goes into src attributes and into link
    // parameters, where its own separators would break the markup.
    RPName = FormEncode(RPToText(P));
    Ref<IHL7HD> app = P->GetApplicationID();
    // A missing application counts as three empty strings, so the comparisons that follow need no
    // null test.
    const std::string ns = app ? app->GetNameSpaceID() : "", uid = app ? app->GetUniversalID() : "",
                      uidType = app ? app->GetUniversalIDType() : "";
    const std::string B =
        TextToHTML("Remote Data (" + P->GetTypeOfData() + " : " + P->GetSubType() + " : " + ns + ")");
    const std::string T = Identifier();
    const int main = P->GetTypeCode();
    if (SameText(ns, "file") && uid.empty() && uidType.empty()) {
      if (!T.empty()) b.Append("<tr><td colspan=\"1\">" + TextToHTML(T, false, true) + "</td>");
      const std::string file = "file://" + P->GetPointer();
      b.Append("<td colspan=\"4\" align=\"left\">&nbsp; &nbsp;<a href=\"action=BLOCK_FILE_SHELL_WARNING&FILENAME=" +
               FormEncode(file) + "\" class=\"Action\">" + TextToHTML(file) + "</a>");
      b.AppendLine("</tr>");
      return;
    }
    if (!IsImageType(main)) {
      // An entry of this coding system shows no text, just a blank carrying the pointer as its
      // hint. It is tested ahead of the other kinds, so it wins whatever the pointer's type is.
      if (CEHasCodeInSystem(Observation->GetObservation_Identifier(), "ENTRY", "EN 13606", true)) {
        b.AppendLine("<tr><td colspan=\"1\" align=\"left\"><a href=\"hint=ARCHETYPEID:" +
                     FormEncode(P->GetPointer()) + "\" class=\"hint\">&nbsp;</a></td></tr>");
      } else if (main == 1 && ns == "Observation Result" && uid == "HL7ORU" && uidType == "L") {
        if (!T.empty()) b.Append("<tr><td colspan=\"1\">" + TextToHTML("Referenced Document") + "</td>");
        // The pointer is itself an entity identifier here. It is split so that its four parts
        // travel as separately encoded parameters of the action.
        Ref<IHL7EI> ei = EIFromText(P->GetPointer());
        b.Append("<td colspan=\"3\" align=\"left\">&nbsp; &nbsp;<a href=\"action=RETRIEVE_RESULT&EI=" +
                 FormEncode(ei->GetEntityIdentifier()) + "&NamespaceID=" + FormEncode(ei->GetNameSpaceID()) +
                 "&UniversalID=" + FormEncode(ei->GetUniversalID()) +
                 "&UniversalIDType=" + FormEncode(ei->GetUniversalIDType()) + "\" class=\"Action\">" +
                 TextToHTML(T, false, true) + "</a>");
        // The last cell shows the observation's date if it has one, and otherwise the text of its
        // value.
        const std::string shown = Observation->GetDate_Of_Observation().empty() ? Display.GetValueText()
                                                                                 : Display.GetObservationDateText();
        b.AppendLine(" <td align=\"left\"" + Display.GetRowClass() + ">" + NbspIfBlank(TextToHTML(shown)) + "</td>");
        b.AppendLine("</tr>");
      } else {
        // Remaining pointers become a panel whose name tells the kind of data: type application
        // and subtype pdf give RP:application:pdf. The src carries the encoded pointer.
        b.AppendLine("<tr><td colspan=\"5\"><panel name=\"RP:" + FormEncode(P->GetTypeOfData()) + ":" +
                     FormEncode(P->GetSubType()) + "\" src=\"" + RPName +
                     "\" align=\"left\" alt=\"This is a RP display Panel\" Height=\"20\"></td></tr>");
      }
      return;
    }
    if (!T.empty()) b.Append("<tr><td colspan=\"5\">" + TextToHTML(T, false, true) + "</td></tr>");
    b.AppendLine(RowStart());
    // The bytes are not at hand while rendering, so no size is read and the width is fixed.
    b.Append("<td colspan=\"5\" align=\"left\"><img src=\"hl7://" + RPName + "\" width=\"600\"><br>" + B + "</td>");
    b.AppendLine("</tr>");
    if (LinksAllowed(options)) {
      b.AppendLine(RowStart());
      // The set ID goes in front of the file name to keep observations with the same identifier
      // text apart: set 3, text Xray and subtype jpeg give 3_Xray.jpeg.
      b.Append("<td colspan=\"5\" align=\"left\">" +
               SaveLink("SAVE_RP_STREAM-" + RPName + "|" + FormEncode(Observation->GetSet_ID()) + "_" + LinkT() +
                        "." + FormEncode(P->GetSubType())));
      b.AppendLine("</tr>");
    }
  }

 private:
  std::string RPName;
};

// A waveform is spread over several observations with one sub-identifier. This line draws them as
// a single graph and moves the caller's index past those it used.
class TOBXHtmlLineCD : public TDataLine {
 public:
  using TDataLine::TDataLine;

  void Render(TStringBuffer& b, const TLineOptions&, int32_t& index) override {
    const std::string sub = Observation->GetObservation_SubID();
    Ref<IOBX> data, caption;
    // The next observation is looked at before index moves, so the first one with another
    // sub-identifier is left for the caller. From index 4, with 5 and 6 of the same group and 7 of
    // another, index ends at 6. The message's own current observation stands at 7 by then, so
    // later code must not count on it.
    while (ResultMessage && index + 1 < ResultMessage->GetOBXCount()) {
      ResultMessage->SetOBXIndex(index + 1);
      Ref<IOBX> next = ResultMessage->GetOBX();
      if (next->GetObservation_SubID() != sub) break;
      ++index;
      const std::string type = next->GetValue_Type();
      // If a group has several NA or coded observations, the last of each is used. Other value
      // types are consumed without being shown.
      if (type == "NA")
        data = next;
      else if (ValueTypeReadAs(type) == "CE")
        caption = next;
    }
    // Past this test ResultMessage cannot be null, since data was read from it; the graph's name
    // below depends on that. On the early return GraphName is still empty, so TakeImage offers
    // nothing.
    Ref<IHL7MA> samples = data ? Supports<IHL7MA>(FirstOBXValue(data)) : nullptr;
    if (!samples || samples->Count() == 0) {
      // A channel without its numbers: the page says so and goes on.
      b.AppendLine(RowStart());
      b.Append("<td colspan=\"5\">No graph data</td>");
      b.AppendLine("</tr>");
      return;
    }
    std::string title = "Graph data";
    // The title stays "Graph data" unless the caption's value really is a coded element.
    if (caption)
      if (Ref<IHL7CE> ce = Supports<IHL7CE>(FirstOBXValue(caption))) title = ce->GetText();
    auto stream = std::make_shared<TMemoryStream>();
    int32_t width = 0, height = 0;
    // Only the first sample series is drawn. The grapher fills in the width and height that the
    // img tag states below.
    CreateSeriesGrapher()->GraphToStream(title, samples->GetSample(0), width, height, *stream);
    Ref<IHL7EI> filler = ResultMessage->GetOBR()->GetFiller_Order_No();
    // The index, already advanced, keeps several graphs of one order apart: filler number A12 with
    // index 6 gives A12-6.jpeg.
    GraphName = FormEncode(filler ? filler->GetEntityIdentifier() : std::string()) + "-" + std::to_string(index) +
                ".jpeg";
    // Writing leaves the position at the end, so it is set back for whoever reads the stream from
    // the list.
    stream->Position = 0;
    GraphStream = stream;
    b.AppendLine(RowStart());
    b.Append("<td colspan=\"5\">" + TextToHTML(title, false, true) + "</td></tr>");
    b.AppendLine(RowStart());
    b.Append("<td colspan=\"5\" align=\"left\"><img src=\"" + GraphName + "\" width=\"" + std::to_string(width) +
             "\" height=\"" + std::to_string(height) + "\"><br>" + TextToHTML(title) + "</td>");
    b.AppendLine(RowStart());
    b.Append("<td colspan=\"5\" align=\"left\">" + SaveLink("SAVE_STREAM-" + GraphName + "|" + LinkT() + ".JPEG"));
    b.AppendLine("</tr>");
  }

  // Answers once for a rendered graph and gives the stream away. GraphName stays set, so it is the
  // list that stops the graph from being taken twice.
  bool TakeImage(int32_t k, std::string& name, const TReportImageList* list, TStreamRef& stream) override {
    if (GraphName.empty() || k != 0 || !list || ReportImageListHolds(*list, GraphName)) return false;
    name = GraphName;
    stream = std::move(GraphStream);
    return true;
  }

 private:
  std::string GraphName;
  TStreamRef GraphStream;
};

// Copies the four bytes instead of casting the pointer, because the offset need not be aligned.
// The caller must have checked that at + 4 lies within the text.
int32_t LittleInt(std::string_view s, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, s.data() + at, 4);
  return static_cast<int32_t>(v);
}

}  // namespace

// The line classes are private to this source, so these three makers are the way to create them.
// ShowName is left at its default for the caller to set.
Ref<TOBXHtmlLine> MakeEDLine(const Ref<IOBX>& observation, const Ref<IMESSAGE_ORX>& message,
                             const std::string& rowClass) {
  return MakeRef<TOBXHtmlLineED>(observation, message, rowClass);
}
Ref<TOBXHtmlLine> MakeRPLine(const Ref<IOBX>& observation, const Ref<IMESSAGE_ORX>& message,
                             const std::string& rowClass) {
  return MakeRef<TOBXHtmlLineRP>(observation, message, rowClass);
}
Ref<TOBXHtmlLine> MakeCDLine(const Ref<IOBX>& observation, const Ref<IMESSAGE_ORX>& message,
                             const std::string& rowClass) {
  return MakeRef<TOBXHtmlLineCD>(observation, message, rowClass);
}

// Installing replaces the earlier function, and an empty one takes the support away again. There
// is no lock, so install before lines are rendered.
void SetImageSizeReader(TImageSizeReader reader) { SizeReader() = std::move(reader); }
void SetMetafileDrawer(TMetafileDrawer drawer) { Drawer() = std::move(drawer); }

bool ReadMetafileSize(std::string_view emf, int32_t& width, int32_t& height) {
  // EMR_HEADER: type 1, size, then the bounds (left, top, right, bottom)
  // and at 40 the signature " EMF".
  if (emf.size() < 44 || LittleInt(emf, 0) != 1 || emf.substr(40, 4) != " EMF") return false;
  // The bounds are inclusive, hence the 1: left 0 and right 99 make 100. The sum is done in 64
  // bits because the extremes of two 32-bit bounds would overflow.
  const int64_t w = int64_t(LittleInt(emf, 16)) - LittleInt(emf, 8) + 1;
  const int64_t h = int64_t(LittleInt(emf, 20)) - LittleInt(emf, 12) + 1;
  // Reversed bounds and absurd sizes are refused before the results are written, so on false the
  // caller's width and height are unchanged.
  if (w <= 0 || h <= 0 || w > 1000000 || h > 1000000) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

}  // namespace qv
