// The image client's requests and replies without a window.
#include "clinical/image_client.h"

#include <gtest/gtest.h>

#include "hl7/hl7_datetime.h"

namespace qv {
namespace {

// The tests cover the parts of the image client that only turn values into text or text into
// values: a filter into a query string, server replies into IDs and rows, and image IDs into the
// lines of an HTML page. The last test covers the busy count that switches controls off during a
// request and on again afterwards.
TEST(ImageClientQuery, StatusDatesAndEncoding) {
  // The filter values are room, doctor, exam date, procedure and status. Status goes out as a
  // number, -1 for Reported and 0 for Unreported, while ALL is sent as it is.
  struct Case {
    TImageClientFilter filter;
    std::string query;
  } cases[] = {
      {{"ALL", "ALL", "TODAY", "ALL", "Reported"},
       "?Room=ALL&Doctor=ALL&ExamDate=TODAY&MedicalProcedure=ALL&Reported=-1"},
      {{"ALL", "ALL", "ALL", "ALL", "ALL"}, "?Room=ALL&Doctor=ALL&ExamDate=ALL&MedicalProcedure=ALL&Reported=ALL"},
      {{"Room 1", "Dr A&B", "ALL", "X=Ray", "Unreported"},
       "?Room=Room%201&Doctor=Dr%20A%26B&ExamDate=ALL&MedicalProcedure=X%3DRay&Reported=0"},
  };
  for (const Case& c : cases) EXPECT_EQ(ImageClientFilterQuery(c.filter), c.query);
  // A shown short date goes as year, month and day with the separator.
  const std::string shown = ServerDateToShortDate("2026/12/28");
  // This holds only where the user's short date format differs from yyyy/mm/dd.
  EXPECT_NE(shown, "2026/12/28");
  TImageClientFilter f;
  f.ExamDate = shown;
  const char sep = UserDateFormatSettings().DateSeparator;
  const std::string date = std::string("2026") + sep + "12" + sep + "28";
  // The separator depends on the user's settings, and a slash must be percent-encoded in a query,
  // so the expected text has two forms.
  EXPECT_NE(ImageClientFilterQuery(f).find("ExamDate=" + (sep == '/' ? std::string("2026%2F12%2F28") : date)),
            std::string::npos);
  // Month 13 makes no date, so the text comes back unchanged, as does the keyword TODAY on its way
  // to the server.
  EXPECT_EQ(ServerDateToShortDate("2026/13/01"), "2026/13/01");
  EXPECT_EQ(ShortDateToServerDate("TODAY"), "TODAY");
}

TEST(ImageClientReplies, ImageIDs) {
  // Only the first word of an entry is the ID, so the quoted "100 extra" gives 100.
  EXPECT_EQ(ReadImageIDs("9,10,\"100 extra\""), (std::vector<std::string>{"9", "10", "100"}));
}

TEST(ImageClientReplies, TheProcedureListFromTheFirstItemsBelowTheRoot) {
  const std::string xml =
      "<Reply><Head><Items><Item><ID>70000</ID><Room>R1</Room><Doctor>dr JONES</Doctor>"
      "<ExamDate>2026/12/28</ExamDate><Procedure>CHEST x-ray</Procedure><PatientName>SMITH, john</PatientName>"
      "<PatientDOB>1970</PatientDOB></Item><Item><ID>x</ID></Item></Items></Head><Items><Item/></Items></Reply>";
  // The reply has two Items elements. The nested one under Head comes first and holds two items;
  // the later one holds a single item, so two rows show which was read.
  const std::vector<TProcedureRow> rows = ReadProcedureList(xml);
  ASSERT_EQ(rows.size(), 2u);
  // Keys beyond 16 bits stay whole.
  EXPECT_EQ(rows[0].Key, 70000);
  EXPECT_EQ(rows[0].Doctor, "Dr Jones");
  EXPECT_EQ(rows[0].ExamDate, ServerDateToShortDate("2026/12/28"));
  EXPECT_EQ(rows[0].PatientName, "Smith John");
  EXPECT_EQ(rows[0].Patient, "Smith John (1970)");
  EXPECT_EQ(rows[0].Clinic, "");
  // An ID that is not a number leaves the row in the list but without a key, and its key column is
  // blank.
  EXPECT_FALSE(rows[1].HasKey);
  EXPECT_EQ(ProcedureField(rows[1], 0), "");
  // A well-formed reply without Items gives no rows, whereas a truncated one throws.
  EXPECT_TRUE(ReadProcedureList("<Reply><Other/></Reply>").empty());
  EXPECT_ANY_THROW(ReadProcedureList("<Reply><Items>"));
}

TEST(ImageClientPage, RowsBreakWhereTheNextCellWouldPassTheWidth) {
  const TThumbnailPage page = BuildThumbnailPage({"1", "2", "3"}, "http://h:1/rest/images/", 250, 600);
  EXPECT_EQ(page.Rows, (std::vector<int32_t>{0, 0, 1}));
  // An opening line, three cells and a closing line make five. The row break is no line of its own
  // but the start of the third cell, at index 3.
  ASSERT_EQ(page.Lines.size(), 5u);
  EXPECT_EQ(page.Lines.front(), "<Table border = 0><TR>");
  EXPECT_EQ(page.Lines.back(), "</TR></Table>");
  EXPECT_EQ(page.Lines[3].substr(0, 11), "\r</TR><TR>\r");
  EXPECT_EQ(page.Lines[1],
            "<TD><div style=\"border-top: ridge thin  white; border-left: ridge thin  white; border-bottom: ridge "
            "thin #808080; border-right: ridge thin #808080; background: #D8D8D8; padding: 5px; \">\r<img "
            "ID=\"img1\" src=\"http://h:1/rest/images/imagefile?ID=1\"  width=\"250\" height=\"250\" "
            "OnClick=\"display\" alt=\"\" > <BR> \r<LABEL>\r<input type=\"checkbox\" ID=\"chk1\" name=\"chk1\" "
            "CHECKED OnClick=\"display\"/> Select\r</LABEL> \r</div> </TD> \r");
  // A viewer narrower than W + 70 breaks before the first cell too.
  EXPECT_EQ(BuildThumbnailPage({"1"}, "", 250, 319).Rows, std::vector<int32_t>{1});
  // 320 is exactly 250 + 70, so the cell stays in row 0; one pixel less moves it to row 1.
  EXPECT_EQ(BuildThumbnailPage({"1"}, "", 250, 320).Rows, std::vector<int32_t>{0});
}

TEST(ImageClientPage, TickedImagesComeBackInZeroFilledOrder) {
  // Padding to ten digits makes text order agree with number order. Unpadded, "100" would sort
  // before "9".
  EXPECT_EQ(SelectedImageOrder({"100", "9", "10"}),
            (std::vector<std::string>{"0000000009", "0000000010", "0000000100"}));
}

TEST(ImageClientBusy, AFailedRequestGivesTheControlsBack) {
  TebControlState state;
  bool enabled = true;
  state.Add([&](bool on) { enabled = on; });
  try {
    TBusyScope outer(&state);
    EXPECT_FALSE(enabled);
    {
      TBusyScope inner(&state);
    }
    // The inner scope has ended but the outer one still counts, and controls come back only when
    // the count reaches zero.
    EXPECT_FALSE(enabled);
    // Unwinding destroys the outer scope before the handler runs, which is what enables the
    // controls again.
    throw std::runtime_error("server gone");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(enabled);
  EXPECT_EQ(state.BusyCount(), 0);
}

}  // namespace
}  // namespace qv
