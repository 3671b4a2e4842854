// The drug-database reply reader: the reply check, the structure match and
// the views' keys over hand-made replies.
#include "clinical/dm_mims_handler.h"

#include <gtest/gtest.h>

#include <sstream>

#include "mims_test_support.h"
#include "util/exceptions.h"

namespace qv {
namespace {

using test::MimsReply;

// Loads a reply into a throwaway handler and turns the exception into its text. A load that
// succeeds gives the marker text instead of an empty string, so it cannot be mistaken for an error
// without a message.
std::string LoadError(const std::string& Text) {
  Ref<IMimsHandler> h;
  try {
    createMimsHandler(Text, h);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<no error>";
}

// One product, two forms, one pack under the second form; its sport and
// look-up rows after the forms.
const std::vector<std::string> kProduct = {
    "PRODDAT|123", "FORMDAT|F0", "FORMDAT|F1", "PACKDAT|P1", "INDDAT|I0", "SPORTDAT|S", "DR|D0", "DR|D1"};

// The rows are read through indexes held by the view: FORMDATCount counts under the current
// product, and PACKDATCount under the current product and form.
TEST(MimsHandler, AbbreviatedProductRowsByIndex) {
  Ref<IMimsHandler> h;
  createMimsHandler(MimsReply(kProduct), h);
  EXPECT_TRUE(h->HasAbbrevProduct());
  EXPECT_FALSE(h->HasFullProduct());
  Ref<IMims_Msg_AbbrevProduct> p = h->AbbrevProduct();
  EXPECT_EQ(p->PRODDATCount(), 1);
  EXPECT_EQ(p->PRODDAT()->Column1(), "123");
  EXPECT_EQ(p->FORMDATCount(), 2);
  EXPECT_EQ(p->PACKDATCount(), 0);  // form 0 has none
  // Moving the form index re-aims the pack calls. P1 follows F1 in the reply, so the pack count
  // goes from 0 to 1 with no pack index being set.
  p->SetFORMDATIndex(1);
  EXPECT_EQ(p->FORMDAT()->Column1(), "F1");
  EXPECT_EQ(p->PACKDATCount(), 1);
  EXPECT_EQ(p->PACKDAT()->Column1(), "P1");
  EXPECT_EQ(p->INDDATCount(), 1);
  EXPECT_EQ(p->INDDAT()->Column1(), "I0");
  EXPECT_EQ(p->SPORTDATCount(), 1);
  EXPECT_EQ(p->DRCount(), 2);
  p->SetDRIndex(1);
  EXPECT_EQ(p->DR()->Column1(), "D1");
  // The same view, indexes kept.
  EXPECT_EQ(h->AbbrevProduct().get(), p.get());
  // A caller that asks for the view again inherits the form index 1 set above, and must set 0
  // itself to start from the first form.
  EXPECT_EQ(h->AbbrevProduct()->GetFORMDATIndex(), 1);
  // Beyond the last product nothing is found.
  p->SetPRODDATIndex(1);
  EXPECT_EQ(p->FORMDATCount(), 0);
  EXPECT_EQ(p->PACKDATCount(), 0);
  // An index past the end is accepted by the setter and the counts under it read 0, but fetching
  // the row throws, so the count has to be tested first.
  EXPECT_THROW(p->PRODDAT(), EHL7ParameterError);
}

TEST(MimsHandler, FullProductTableOfContentsAndLookups) {
  Ref<IMimsHandler> h;
  // Rows belong to the MANXXDAT before them, so the order carries the structure: both GENMAN rows,
  // CMPMAN and DRIM go to M0, and SECTMAN goes to M1.
  createMimsHandler(MimsReply({"MIMS|2026|12", "MANXXDAT|M0", "GENMAN|G0", "GENMAN|G1", "CMPMAN|C", "DRIM|X",
                               "MANXXDAT|M1", "SECTMAN|S"}),
                    h);
  EXPECT_TRUE(h->HasFullProduct());
  EXPECT_FALSE(h->HasAbbrevProduct());
  EXPECT_EQ(h->HeaderCount(), 1);
  EXPECT_EQ(h->Header()->Column2(), "12");
  Ref<IMims_Msg_FullProduct> f = h->FullProduct();
  EXPECT_EQ(f->GetMANXXDATIndex(), 0);
  EXPECT_EQ(f->MANXXDAT()->Column1(), "M0");
  EXPECT_EQ(f->MANXXDATCount(), 2);
  EXPECT_EQ(f->GENMANCount(), 2);
  f->SetGENMANIndex(1);
  EXPECT_EQ(f->GENMAN()->Column1(), "G1");
  // The row has one value only. A column beyond those sent reads as empty and does not throw.
  EXPECT_EQ(f->CMPMAN()->Column4(), "");
  EXPECT_EQ(f->DRIMCount(), 1);
  // M1 is followed by nothing but a section, so the GENMAN and DRIM counts fall to 0 although M0
  // has such rows.
  f->SetMANXXDATIndex(1);
  EXPECT_EQ(f->GENMANCount(), 0);
  EXPECT_EQ(f->DRIMCount(), 0);
  // A section after a product is the product's.
  EXPECT_EQ(f->SECTMAN()->Column1(), "S");
  EXPECT_EQ(h->MIMS_TOC()->SectionCount(), 0);

  // With no product in front, the same table names land in other views: SECTMAN and SUBMAN in the
  // table of contents, DR in the drug results, DRIM in the drug image. Both SUBMAN rows stand
  // before S1, so they are S0's.
  createMimsHandler(MimsReply({"SECTMAN|S0", "SUBMAN|U0", "SUBMAN|U1", "SECTMAN|S1", "DR|D0", "DRIM|I0",
                               "MANIDDAT|N0", "MANIDDAT|N1"}),
                    h);
  Ref<IMimsTableOfContents> toc = h->MIMS_TOC();
  EXPECT_EQ(toc->SectionCount(), 2);
  EXPECT_EQ(toc->SubsectionCount(), 2);
  toc->SetSectionIndex(1);
  EXPECT_EQ(toc->Section()->Column1(), "S1");
  EXPECT_EQ(toc->SubsectionCount(), 0);
  toc->SetSectionIndex(0);
  toc->SetSubsectionIndex(1);
  EXPECT_EQ(toc->Subsection()->Column1(), "U1");
  Ref<IMimsDrugResults> drugs = h->MIMS_DRUG_RESULTS();
  EXPECT_EQ(drugs->GetDrug_Result_Count(), 1);
  EXPECT_EQ(drugs->GetDrug_Result()->Column1(), "D0");
  EXPECT_EQ(h->DrugImage()->DRIM()->Column1(), "I0");
  Ref<IMimsMsg_MANIDDAT_List> ids = h->MANIDDATList();
  ids->SetMANIDDATIndex(1);
  EXPECT_EQ(ids->MANIDDAT()->Column1(), "N1");
}

// A view keeps the handler, and the rows it handed out, alive.
TEST(MimsHandler, AViewKeepsTheHandler) {
  Ref<IMims_Msg_AbbrevProduct> p;
  {
    Ref<IMimsHandler> h;
    createMimsHandler(MimsReply(kProduct), h);
    p = h->AbbrevProduct();
  }
  Ref<IMims_AB_PRODDAT> row = p->PRODDAT();
  // Neither the handler nor the view is referenced by the test any more; the row alone must keep
  // its text readable.
  p.reset();
  EXPECT_EQ(row->Column1(), "123");
}

// An ERR segment fails the load even when MSA says AA, and its text wins over the one in MSA. The
// text is the second subcomponent of ERR's fourth component, or else the second component of MSA's
// sixth field; "Text" in MSA's third field is not used. With neither, the general message appears.
TEST(MimsHandler, ErrorRepliesFailTheLoad) {
  const std::string head = "MSH|^~\\&|MIMS|SRV|||20261228||VQR^Q01|R1|P|2.3.1\r";
  struct TCase {
    std::string text, error;
  };
  // The index in a structure error counts segments from 0: MSH is 0, MSA 1 and QAK 2, so the first
  // row is 3. The list of expected tables depends on the place: after a PRODDAT it names what may
  // follow a product, not what may open a reply.
  const TCase cases[] = {
      {"FHS|^~\\&|MIMS\rBHS|^~\\&|MIMS\rBTS|0\rFTS|1\r", "Empty Message"},
      {head + "MSA|AA|1\rQAK|Q1|OK\rERR|\r", "Unspecified Server Error"},
      {head + "MSA|AA|1\rQAK|Q1|OK\rERR|^^^100&No such product&L\r", "No such product"},
      {head + "MSA|AE|1|Text|||^Refused\rQAK|Q1|OK\r", "Refused"},
      {head + "MSA|AR|1\rQAK|Q1|OK\r", "Unspecified Server Error"},
      {head + "MSA|AE|1|||^Refused\rERR|^^^7&Bad query\r", "Bad query"},
      // Rows that the structure cannot place, and a missing header.
      {head + "MSA|AA|1\rQAK|Q1|OK\rRDT|PACKDAT|1\r", "Invalid Segment: PACKDAT at index 3; expected MIMS, MANXXDAT, SECTMAN, DR, DRIM, MANIDDAT or PRODDAT"},
      {head + "MSA|AA|1\rQAK|Q1|OK\rRDT|PRODDAT|1\rRDT|MIMS|1\r", "Invalid Segment: MIMS at index 4; expected CMPDAT, FORMDAT, SPORTDAT, DR or PRODDAT"},
      {head + "MSA|AA|1\rQAK|Q1|OK\rRDT|NOSUCHTABLE|1\r", "Invalid Segment: NOSUCHTABLE at index 3; expected MIMS, MANXXDAT, SECTMAN, DR, DRIM, MANIDDAT or PRODDAT"},
      {head + "MSA|AA|1\r", "Missing required segment QAK"},
  };
  for (const TCase& c : cases) EXPECT_EQ(LoadError(c.text), c.error) << c.text;
}

// The delimiters are fixed whatever the header declares.
TEST(MimsHandler, FixedDelimitersAndStreams) {
  Ref<IMimsHandler> h = MakeRef<TdmMimsHandler>();
  // The header declares $ as the component separator, yet the row is still cut at ^: "123^ABC"
  // gives "123" for column 1, and "x$y" stays whole.
  std::istringstream in("MSH|$~\\&|MIMS|SRV\rMSA|AA|1\rQAK|Q1|OK\rRDT|PRODDAT|123^ABC|x$y\r");
  h->LoadFromStream(in);
  EXPECT_EQ(h->MessageCount(), 1);
  EXPECT_EQ(h->AbbrevProduct()->PRODDAT()->Column1(), "123");
  EXPECT_EQ(h->AbbrevProduct()->PRODDAT()->Column2(), "x$y");
  // One message was loaded, so 0 is the only valid index.
  EXPECT_THROW(h->SelectMessage(1), std::runtime_error);
}

// Rows laid out as repetitions of field 1 are named and read alike.
TEST(MimsHandler, RepetitionRows) {
  Ref<IMimsHandler> h;
  // The table name is the first repetition and column 1 the second, so "PRODDAT~123~ABC" puts ABC
  // in column 2, as "PRODDAT|123|ABC" would.
  createMimsHandler(MimsReply({"PRODDAT~123~ABC", "FORMDAT~F0"}), h);
  Ref<IMims_Msg_AbbrevProduct> p = h->AbbrevProduct();
  EXPECT_EQ(p->PRODDAT()->Column2(), "ABC");
  EXPECT_EQ(p->FORMDAT()->Column1(), "F0");
}

TEST(MimsHandler, BatchRepliesSelectTheirMessage) {
  Ref<IMimsHandler> h;
  // Two complete replies are joined, each with its own MSH, and each becomes a message of its own.
  createMimsHandler(MimsReply({"PRODDAT|1"}) + MimsReply({"PRODDAT|2", "FORMDAT|F"}), h);
  EXPECT_EQ(h->MessageCount(), 2);
  Ref<IMims_Msg_AbbrevProduct> p = h->AbbrevProduct();
  EXPECT_EQ(p->FORMDATCount(), 0);
  // The view was taken while message 0 was selected. It follows the handler's selection, so it
  // need not be fetched again, but anything read through it earlier may no longer match.
  h->SelectMessage(1);
  EXPECT_EQ(h->GetMessageIndex(), 1);
  EXPECT_EQ(p->PRODDAT()->Column1(), "2");
  EXPECT_EQ(p->FORMDAT()->Column1(), "F");
}

TEST(MimsHandler, HostileRepliesFailCleanly) {
  // Builds 2000 product groups in a row, each with a form row that has no columns, so the
  // structure match has to repeat a group that many times.
  std::string deep = test::kMimsHead;
  for (int i = 0; i < 2000; ++i) deep += "RDT|PRODDAT|" + std::to_string(i) + "\rRDT|FORMDAT\r";
  Ref<IMimsHandler> h;
  createMimsHandler(deep, h);
  Ref<IMims_Msg_AbbrevProduct> p = h->AbbrevProduct();
  EXPECT_EQ(p->PRODDATCount(), 2000);
  // A negative index is the map's assertion.
  p->SetPRODDATIndex(-1);
  // The setter takes -1 silently and the failure comes with the next count or fetch. This differs
  // from an index past the end, where the count is 0.
  EXPECT_THROW(p->FORMDATCount(), std::exception);
  EXPECT_THROW(p->PRODDAT(), std::exception);
  // The texts lack delimiters, a header or a table name. Only the fact that each fails is checked,
  // not the wording.
  for (const std::string& text : {std::string("MSH|^~\\&\rMSA|AA\rQAK\rRDT\r"), std::string("MSH\r"),
                                  std::string("RDT|PRODDAT\r"), std::string("MSH|^~\\&\rMSA|AA\rQAK\rRDT|~~~\r")})
    EXPECT_NE(LoadError(text), "<no error>") << text;
}

}  // namespace
}  // namespace qv
