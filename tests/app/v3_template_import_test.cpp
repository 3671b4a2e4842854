// The HL7 v3 template document and its import into a new archetype.
#include "app/v3_template_import.h"

#include <gtest/gtest.h>

#include <cmath>

#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "archetype/description.h"
#include "archetype/ontology.h"
#include "framework/local_now.h"
#include "util/date_time.h"

namespace qv {
namespace {

// The declaration ends in a newline, so the template body starts on the second line of the text.
const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::string Doc(const std::string& Body) { return kDecl + Body; }

// Loading does not fail when the root is not a Template: the importer is handed back all the same,
// without a template, and the error comes from the later call to GetTemplate or ImportTemplate.
// Text that is not well formed already throws here.
Ref<TebV3TemplateImporter> Importer(const std::string& Xml) {
  Ref<TebV3TemplateImporter> I(new TebV3TemplateImporter);
  I->LoadTemplateFromString(Doc(Xml));
  return I;
}

Ref<IArchetypeCollection> NewCollection() { return Ref<IArchetypeCollection>(new TArchetypeCollection); }

// The importer is a temporary and is gone when this returns, so the raw pointer must not be used
// for longer than the archetype is held. Callers therefore pass in a Ref of their own, which is
// replaced with a new collection, and keep it in scope while they look at the result.
TArchetype* ImportOne(const std::string& Xml, Ref<IArchetypeCollection>& Collection) {
  Collection = NewCollection();
  return Importer(Xml)->ImportTemplate(Collection);
}

// The importer puts the entry group first under the root group, and the features of the model hang
// below it. The cast also checks that this first item is a group and not a data element.
TDataGroup* EntryOf(TArchetype* A) {
  auto* Entry = dynamic_cast<TDataGroup*>(A->GetDefinition()->GetRootGroup()->GetItem(0));
  EXPECT_NE(Entry, nullptr);
  return Entry;
}

// A namespace prefix on the root is ignored, but the case of the name counts: "t:Template" is a
// template and "template" is not. A refused root gives a document that converts to false, not an
// exception.
TEST(V3TemplateDocument, RootIsMatchedByLocalNameAndCase) {
  EXPECT_TRUE(bool(LoadTemplateDocumentFromString(Doc("<t:Template xmlns:t=\"urn:x\" name=\"n\"/>"))));
  EXPECT_FALSE(bool(LoadTemplateDocumentFromString(Doc("<template name=\"n\"/>"))));

  auto Lower = Importer("<template/>");
  // The inner block checks the message and throws again, so that the outer macro can still check
  // the exception's type. GetTemplate and ImportTemplate word their messages differently, in the
  // case of the letters, and both are compared in full.
  EXPECT_THROW(
      {
        try {
          Lower->GetTemplate();
        } catch (const std::exception& E) {
          EXPECT_STREQ(E.what(), "no template assigned");
          throw;
        }
      },
      std::runtime_error);
  auto Collection = NewCollection();
  try {
    Lower->ImportTemplate(Collection);
    FAIL() << "imported without a template";
  } catch (const std::exception& E) {
    EXPECT_STREQ(E.what(), "No Template assigned");
  }
  // The missing template is noticed before an archetype is added, so the collection stays empty.
  EXPECT_EQ(Collection->GetCount(), 0);
}

// The children of the model are mixed on purpose. "f2" is the fifth child but the second feature,
// so it must come back at index 1: each list counts its own elements and skips the others.
TEST(V3TemplateDocument, AbsentPartsReadEmptyAndListsHoldOnlyTheirOwnElements) {
  const TXMLTemplate T = LoadTemplateDocumentFromString(Doc(
      "<Template><model name=\"m\"><constraint name=\"c1\"/><feature name=\"f1\"/><choice typeName=\"x\"/>"
      "<constraint name=\"c2\"/><feature name=\"f2\"/><choice/><feature name=\"f3\"/></model>"
      "<revision comment=\"r1\"/><revision><author name=\"a\"/><author name=\"b\"/><author name=\"c\"/></revision>"
      "</Template>"));
  ASSERT_TRUE(bool(T));
  // A missing attribute and a missing id element both read as an empty string. Code that walks a
  // template can chain these calls without testing first whether the element is there.
  EXPECT_EQ(T.GetName(), "");
  EXPECT_EQ(T.GetId().GetRoot(), "");
  EXPECT_EQ(T.GetId().GetExtension(), "");

  const TXMLCloneClass Model = T.GetModel();
  EXPECT_EQ(Model.Constraints().Count(), 2);
  EXPECT_EQ(Model.Features().Count(), 3);
  EXPECT_EQ(Model.Choices().Count(), 2);
  EXPECT_EQ(Model.Features().GetItem(1).GetName(), "f2");
  EXPECT_EQ(Model.Choices().GetItem(0).GetTypeName(), "x");
  // With three features the valid indexes are 0 to 2, so 3 is the first one out of range.
  EXPECT_THROW(Model.Features().GetItem(3), std::out_of_range);

  // The lists are nested: the document has a list of revisions, and each revision is itself a list
  // of authors. The first revision names no author, and the second has three, with "c" at index 2.
  const TXMLRevisionList Revisions = T.GetRevision();
  ASSERT_EQ(Revisions.Count(), 2);
  EXPECT_EQ(Revisions.GetItem(1).Count(), 3);
  EXPECT_EQ(Revisions.GetItem(1).GetItem(2).GetName(), "c");

  // Typed attributes: an absent or malformed value is a conversion error.
  EXPECT_THROW(Model.Features().GetItem(0).GetMin(), EConvertError);
  // Insert puts the new feature before "f1" and returns a handle to it. The handle writes into the
  // document itself, which is why the values set through Added are seen by a separate GetItem(0)
  // afterwards, and why a const handle can still be used to change the element.
  const TXMLFeature Added = Model.Features().Insert(0);
  Added.SetMin(-3);
  Added.SetMandatory(true);
  EXPECT_EQ(Model.Features().GetItem(0).GetMin(), -3);
  EXPECT_TRUE(Model.Features().GetItem(0).GetMandatory());
  EXPECT_EQ(Model.Features().Count(), 4);
  // Deleting index 0 takes out the inserted feature again, and the former first feature moves back
  // into its place.
  Model.Features().Delete(0);
  EXPECT_EQ(Model.Features().GetItem(0).GetName(), "f1");
}

// Templates from other tools are any well-formed XML, not only the subset
// the light reader takes; what is not well formed is still refused.
TEST(V3TemplateDocument, AnyWellFormedTextIsReadAndMalformedTextRefused) {
  struct Case {
    std::string Text;
    std::string Name, Feature, Code;  // the template's name, its model's feature and vocabulary code
  };
  // The code holds a character reference: &#51; is the digit 3, so "12&#51;" must be read as
  // "123". The rows that use this model thereby check that references in attributes are resolved.
  const std::string Model =
      "<model name=\"m\"><feature name=\"code\"><vocabulary code=\"12&#51;\"/></feature></model>";
  // The rows vary what may stand around or in the template: no declaration, single quotes with an
  // entity, a byte order mark and a comment, a document type with a CDATA section, another
  // encoding, and prefixed elements. In the ISO-8859-1 row the single byte E9 must arrive as the
  // two UTF-8 bytes C3 A9.
  const Case Cases[] = {
      {"<Template name=\"Obs\">" + Model + "</Template>", "Obs", "code", "123"},  // no declaration
      {"<?xml version='1.0'?><Template name='O&apos;b'>" + Model + "</Template>", "O'b", "code", "123"},
      {"\xEF\xBB\xBF<!-- from a tool -->\n<Template name=\"Obs\">" + Model + "</Template>", "Obs", "code", "123"},
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE Template>\n<Template name=\"Obs\"><description><![CDATA[a < b]]></description>" +
           Model + "</Template>",
       "Obs", "code", "123"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Template name=\"Caf\xE9\">" + Model + "</Template>",
       "Caf\xC3\xA9", "code", "123"},
      {"<hl7:Template xmlns:hl7=\"urn:hl7-org:v3\" name=\"Obs\"><hl7:model><hl7:feature name=\"code\">"
       "<hl7:vocabulary code=\"123\"/></hl7:feature></hl7:model></hl7:Template>",
       "Obs", "code", "123"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text);
    // The text is loaded as it stands, not through Importer, which would put a second declaration
    // in front of it.
    Ref<TebV3TemplateImporter> I(new TebV3TemplateImporter);
    ASSERT_NO_THROW(I->LoadTemplateFromString(C.Text));
    const TXMLTemplate T = I->GetTemplate();
    EXPECT_EQ(T.GetName(), C.Name);
    const TXMLFeature F = T.GetModel().Features().GetItem(0);
    EXPECT_EQ(F.GetName(), C.Feature);
    // The vocabulary is looked up by its local name, so the same call finds "hl7:vocabulary" in
    // the prefixed row.
    EXPECT_EQ(F.Child<TXMLBoundNode>("vocabulary").GetAttr("code"), C.Code);
    Ref<IArchetypeCollection> Collection = NewCollection();
    TArchetype* A = I->ImportTemplate(Collection);
    EXPECT_EQ(A->GetDescription()->GetUniversalServiceID()->GetText(), C.Name);
  }
  // Index 3 is the row with the CDATA section. A row added before it moves that index. The markup
  // character inside the section must come through as plain text.
  const TXMLTemplate Cdata = LoadTemplateDocumentFromString(Cases[3].Text);
  EXPECT_EQ(Cdata.GetChildText("description"), "a < b");

  // In the last text each entity repeats the one before it ten times. Entity a has 10 characters,
  // b 100, c 1000, and so on up to f with 1,000,000. The name uses f ten times and would grow to
  // 10,000,000 characters from a few hundred bytes of input.
  for (const std::string& Bad : {std::string("<Template name=\"n\"><model></Template>"), std::string("<Template name=\"n\">"),
                                std::string("<Template name=n/>"), std::string(""),
                                // With a declaration the same: every kind of malformed text.
                                std::string("<?xml version=\"1.0\"?><Template name=\"a\" name=\"b\"/>"),
                                std::string("<?xml version=\"1.0\"?><Template name=\"a\"/>junk"),
                                std::string("<?xml version=\"1.0\"?><Template name=\"a<b\"/>"),
                                std::string("<?xml version=\"1.0\"?><Template name=\"&nope;\"/>"),
                                std::string("<?xml version=\"1.0\"?><Template name=\"a & b\"/>"),
                                std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Template name=\"Caf\xE9\">"
                                            "<model></Template>"),
                                // Entities that expand without end are refused, not expanded.
                                std::string("<!DOCTYPE t [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                            "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                                            "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
                                            "<Template name=\"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"/>")}) {
    SCOPED_TRACE(Bad);
    Ref<TebV3TemplateImporter> I(new TebV3TemplateImporter);
    try {
      I->LoadTemplateFromString(Bad);
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& E) {
      // Searching backwards from position 0 can match only at the very start, so this tests that
      // the message begins with the given words. The text after them depends on the kind of error
      // and is left open.
      EXPECT_EQ(std::string(E.what()).rfind("XML error at line: ", 0), 0u) << E.what();
    }
    // A refused text leaves the importer without a template, just as if nothing had been loaded.
    EXPECT_THROW(I->GetTemplate(), std::runtime_error);
  }
}

TEST(V3TemplateImport, MetadataBecomesTheDescription) {
  struct Case {
    const char* Version;
    int Major;
    const char* Revision;
  };
  // The part after the point is read as a number, not as text: "07" becomes "7", and a zero gives
  // an empty revision, the same as no point at all. A major part that is not a number counts as 0
  // and does not spoil the revision, so "x.5" gives 0 and "5".
  for (const Case& C : {Case{"1.07", 1, "7"}, Case{"2", 2, ""}, Case{"1.0", 1, ""}, Case{"x.5", 0, "5"}}) {
    Ref<IArchetypeCollection> Collection;
    TArchetype* A = ImportOne(std::string("<Template version=\"") + C.Version + "\"/>", Collection);
    EXPECT_EQ(A->GetDescription()->GetStoredVersion(), C.Major) << C.Version;
    EXPECT_EQ(A->GetDescription()->GetRevision(), C.Revision) << C.Version;
  }

  struct StatusCase {
    const char* Text;
    TArchetypeStatus Status;
  };
  // The status is compared with its case: "production" in small letters is not recognised and
  // falls back to draft, as the empty status does. Two different texts, WITHDRAWN and NOT_FOR_USE,
  // share the retired status, so the original word cannot be told from the result.
  for (const StatusCase& C : {StatusCase{"PRODUCTION", TArchetypeStatus::asProduction},
                              StatusCase{"production", TArchetypeStatus::asDraft},
                              StatusCase{"DRAFT", TArchetypeStatus::asDraft},
                              StatusCase{"SUPERSEDED", TArchetypeStatus::asReplaced},
                              StatusCase{"WITHDRAWN", TArchetypeStatus::asRetired},
                              StatusCase{"NOT_FOR_USE", TArchetypeStatus::asRetired},
                              StatusCase{"", TArchetypeStatus::asDraft}}) {
    Ref<IArchetypeCollection> Collection;
    TArchetype* A = ImportOne(std::string("<Template publicationStatus=\"") + C.Text + "\"/>", Collection);
    EXPECT_EQ(A->GetDescription()->GetStatus(), C.Status) << C.Text;
  }

  Ref<IArchetypeCollection> Collection;
  TArchetype* A = ImportOne(
      "<Template name=\"Obs\" intention=\"why\" description=\"use\" cautionPoints=\"not\">"
      "<id root=\"2.16\" extension=\"7\"/><publisher name=\"Org\" email=\"x@y\"/>"
      "<revision comment=\"none\"/>"
      "<revision><author name=\"first\" email=\"f@x\"/><author name=\"second\" email=\"s@x\"/></revision>"
      "<model name=\"M\"/></Template>",
      Collection);
  // The archetype's id is the root and the extension joined by a colon, and the collection finds
  // the archetype under that joined id.
  EXPECT_EQ(A->GetArchetypeID(), "2.16:7");
  EXPECT_EQ(Collection->FindArchetype("2.16:7"), A);
  TDescription* D = A->GetDescription();
  // The attributes change their names on the way: description becomes the use, intention the
  // purpose and cautionPoints the misuse.
  EXPECT_EQ(D->GetEnglishDescription()->GetUse(), "use");
  EXPECT_EQ(D->GetEnglishDescription()->GetPurpose(), "why");
  EXPECT_EQ(D->GetEnglishDescription()->GetMisuse(), "not");
  EXPECT_EQ(D->GetUniversalServiceID()->GetText(), "Obs");
  EXPECT_EQ(D->GetSubmission()->GetNameSpaceID(), "Org");
  // Of the two authors just the later one is kept, written as name and email with a colon between
  // them. The revision that has a comment but no author adds no entry.
  ASSERT_EQ(D->GetAuthors().Count(), 1);
  EXPECT_EQ(D->GetAuthors().Get(0), "second:s@x");

  // A model without features leaves only the entry group.
  TDataGroup* Root = A->GetDefinition()->GetRootGroup();
  ASSERT_EQ(Root->ItemCount(), 1);
  EXPECT_EQ(Root->GetItem(0)->GetOpenEHRName(), "ENTRY");
  EXPECT_EQ(EntryOf(A)->ItemCount(), 0);

  // Without an id element both parts are empty and the colon alone remains, so the import still
  // succeeds.
  Ref<IArchetypeCollection> NoId;
  EXPECT_EQ(ImportOne("<Template/>", NoId)->GetArchetypeID(), ":");
}

TEST(V3TemplateImport, StatusChangeDateIsTheUtcInstantOrNow) {
  const TDateTime Day = EncodeDate(2007, 5, 14);
  struct Case {
    const char* Text;
    double Expected;  // < 0: the current time
  };
  // Dates are counted in days, so a time is a fraction of a day. 10:30 at +10:00 is 00:30 UTC,
  // which is 30 of 1440 minutes. 10:30 at -02:00 is 12:30 UTC, or 12.5 of 24 hours. The last two
  // texts, a time without seconds and zone and a date without hyphens, are not taken and give the
  // current time instead of an error.
  for (const Case& C : {Case{"2007-05-14", Day}, Case{"2007-05-14T10:30:00+10:00", Day + 30.0 / 1440},
                        Case{"2007-05-14T10:30:00-02:00", Day + 12.5 / 24}, Case{"2007-05-14T10:30", -1},
                        Case{"20070514", -1}}) {
    Ref<IArchetypeCollection> Collection;
    // Taken before the import, so that a date filled in from the clock must lie between this
    // moment and the one read after the import.
    const TDateTime Before = LocalNow();
    TArchetype* A =
        ImportOne(std::string("<Template publicationStatusChangeDate=\"") + C.Text + "\"/>", Collection);
    const TDateTime Got = A->GetDescription()->GetSubmission()->GetDate();
    if (C.Expected >= 0) {
      // A tolerance of 1e-6 days is just under a tenth of a second, enough for rounding in the
      // fractions.
      EXPECT_NEAR(Got, C.Expected, 1e-6) << C.Text;
    } else {
      EXPECT_GE(Got, Before - 1e-6) << C.Text;
      EXPECT_LE(Got, LocalNow() + 1e-6) << C.Text;
    }
  }
}

// The outboundRelationship without a target sits in the "component" feature beside the "Result"
// target, not inside it, and must be passed over without an error. The xsi prefix is not declared
// anywhere in the text, so the reader has to accept an unbound prefix for this import to work.
const char* kClinical =
    "<Template><id root=\"T\" extension=\"1\"/><model name=\"Model\">"
    "<feature name=\"code\"><vocabulary code=\"C-1\"/></feature>"
    "<feature name=\"value\" datatype=\"PQ\"/>"
    "<feature xsi:type=\"Association\" rimName=\"outboundRelationship\" max=\"*\">"
    "  <target name=\"Panel\">"
    "    <feature name=\"code\"><vocabulary code=\"P-1\"/></feature>"
    "    <feature xsi:type=\"Association\" rimName=\"component\" min=\"0\" max=\"3\">"
    "      <feature xsi:type=\"Association\" rimName=\"outboundRelationship\"/>"
    "      <target name=\"Result\"/>"
    "    </feature>"
    "  </target>"
    "</feature>"
    "<feature xsi:type=\"Association\" rimName=\"target\">"
    "  <target name=\"Direct\"><feature name=\"value\" datatype=\"CO\"/></target>"
    "</feature>"
    "<feature xsi:type=\"Association\" rimName=\"subject\" min=\"2\" max=\"5\">"
    "  <target name=\"Measure\"><feature name=\"value\" datatype=\"CO\"/></target>"
    "</feature>"
    "</model></Template>";

// One import is checked from the entry group down: first the codes and bindings, then the group
// "Panel" with its child, then the data element "Measure".
TEST(V3TemplateImport, FeaturesBuildTheTreeCodesAndKinds) {
  Ref<IArchetypeCollection> Collection;
  TArchetype* A = ImportOne(kClinical, Collection);
  TDataGroup* Entry = EntryOf(A);
  TTermDefinitionManager* Terms = A->GetOntology()->GetTerminologyDefinition();

  // The first code is at0000, the next the ontology's next free code.
  EXPECT_EQ(Entry->GetLocalCode(), "at0000");
  EXPECT_EQ(Terms->GetTermText("at0000", "en"), "Model");
  EXPECT_TRUE(Terms->HasBinding("C-1", "T:1"));  // the vocabulary code, bound under the archetype
  // The binding must also reach the written XML, not just the ontology in memory.
  EXPECT_NE(Collection->GetArchetypeXML(0).find("targetCode=\"C-1\""), std::string::npos);

  // "value" on the entry group changes nothing; "target" adds no item.
  ASSERT_EQ(Entry->ItemCount(), 2);
  auto* Panel = dynamic_cast<TDataGroup*>(Entry->GetItem(0));
  ASSERT_NE(Panel, nullptr) << "a target with further outbound relationships is a group";
  EXPECT_EQ(Panel->GetV3OutboundRelationShip(), "Panel");
  EXPECT_EQ(Panel->GetOpenEHRName(), "");
  // A missing min counts as 1. The unbounded max is not kept as unbounded here: the upper limit
  // also comes out as 1.
  EXPECT_EQ(Panel->GetOccurrencesLow(), 1);
  EXPECT_EQ(Panel->GetOccurrencesHigh(), 1);  // max "*" and no min
  EXPECT_EQ(Panel->GetLocalCode(), "at0002");
  EXPECT_EQ(Terms->GetTermText("at0002", "en"), "Panel");

  ASSERT_EQ(Panel->ItemCount(), 1);
  auto* Result = dynamic_cast<TDataElement*>(Panel->GetItem(0));
  ASSERT_NE(Result, nullptr);
  EXPECT_EQ(Result->GetOccurrencesLow(), 0);
  EXPECT_EQ(Result->GetOccurrencesHigh(), 3);

  auto* Measure = dynamic_cast<TDataElement*>(Entry->GetItem(1));
  ASSERT_NE(Measure, nullptr);
  // The datatype CO of the "value" feature inside the target turns the element into an ordinal
  // choice. On a data element "value" thus has an effect that it lacks on the entry group.
  EXPECT_EQ(Measure->GetADLMatchType(), TcADLMatchType::mtOrdinalChoice);
  EXPECT_EQ(Measure->GetOccurrencesLow(), 2);
  EXPECT_EQ(Measure->GetOccurrencesHigh(), 5);
}

// A code feature gives a term binding only where its vocabulary names a code:
// one without would be written to the file and dropped when it is read, so
// that the second save would differ from the first.
TEST(V3TemplateImport, ACodeFeatureWithoutAVocabularyCodeIsNoBinding) {
  // The three variants are no vocabulary, a vocabulary without the attribute, and one with an
  // empty attribute. All must behave alike, and the entry still gets its term.
  for (const char* Feature : {"<feature name=\"code\"/>", "<feature name=\"code\"><vocabulary/></feature>",
                              "<feature name=\"code\"><vocabulary code=\"\"/></feature>"}) {
    SCOPED_TRACE(Feature);
    Ref<IArchetypeCollection> Collection;
    TArchetype* A = ImportOne(std::string("<Template><id root=\"T\" extension=\"1\"/><model name=\"Model\">") +
                                  Feature + "</model></Template>",
                              Collection);
    EXPECT_EQ(A->GetOntology()->GetTerminologyDefinition()->GetTermText("at0000", "en"), "Model");
    const std::string First = Collection->GetXML();
    EXPECT_EQ(First.find("<binding"), std::string::npos) << First;
    // The saved text is read into a new collection and saved again. Equal texts show that nothing
    // was written that the reader drops.
    Ref<IArchetypeCollection> Back = NewCollection();
    Back->LoadFromString(First, "template.xml");
    EXPECT_EQ(Back->GetXML(), First);
  }
}

TEST(V3TemplateImport, AFailedImportLeavesTheCollectionAsItWas) {
  auto Collection = NewCollection();
  Importer("<Template><id root=\"A\"/></Template>")->ImportTemplate(Collection);
  // The digest covers what the count cannot show: a change inside the archetype that was already
  // there would leave the count at 1.
  const std::string Digest = Collection->GetMD5();

  // An association below a data element, and one without a target.
  const std::string BelowElement =
      "<Template><id root=\"B\"/><model>"
      "<feature xsi:type=\"Association\" rimName=\"subject\"><target name=\"Leaf\">"
      "  <feature xsi:type=\"Association\" rimName=\"component\"><target name=\"Inner\"/></feature>"
      "</target></feature></model></Template>";
  const std::string NoTarget =
      "<Template><id root=\"C\"/><model><feature name=\"code\"/>"
      "<feature xsi:type=\"Association\" rimName=\"subject\"/></model></Template>";
  const std::pair<std::string, const char*> Cases[] = {{BelowElement, "below the data element \"Leaf\""},
                                                       {NoTarget, "has no target"}};
  // Both failing templates go into the same collection one after the other, so the second round
  // also runs on what the first one left. Their ids differ from that of the first archetype, so a
  // half-built archetype left behind would raise the count to 2.
  for (const auto& [Xml, Message] : Cases) {
    try {
      Importer(Xml)->ImportTemplate(Collection);
      ADD_FAILURE() << "imported " << Xml;
    } catch (const std::runtime_error& E) {
      EXPECT_NE(std::string(E.what()).find(Message), std::string::npos) << E.what();
    }
    EXPECT_EQ(Collection->GetCount(), 1);
    EXPECT_EQ(Collection->GetMD5(), Digest);
  }
}

TEST(V3TemplateImport, DeepAssociationsAreRefusedNotACrash) {
  std::string Xml = "<Template><model>";
  // Each level adds two elements, a feature and its target, so with Template and model the text
  // nests 2402 elements deep.
  const int Depth = 1200;
  // The opening and closing loops must run equally often. Otherwise the text would be refused as
  // malformed, and the test would pass without having tested the depth.
  for (int I = 0; I < Depth; ++I) Xml += "<feature xsi:type=\"Association\" rimName=\"target\"><target name=\"t\">";
  for (int I = 0; I < Depth; ++I) Xml += "</target></feature>";
  Xml += "</model></Template>";
  auto Collection = NewCollection();
  // Loading and importing are both inside the checked statement, so the refusal may come from the
  // reader or from the importer.
  EXPECT_THROW(Importer(Xml)->ImportTemplate(Collection), std::runtime_error);
  EXPECT_EQ(Collection->GetCount(), 0);
}

}  // namespace
}  // namespace qv
