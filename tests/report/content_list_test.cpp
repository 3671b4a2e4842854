/*
 * Turns templates into short strings and compares them, first for the scanner alone and then for
 * the producer that owns a template and renders it. The scanner tests parse a list and either
 * spell out its items or render them into a buffer, so a parse has to come before a render. Tag
 * handlers are consulted during the parse and attach procedures that run later, at render time; a
 * handler therefore has to be set before the parse. The producer tests count handler calls to tell
 * a fresh parse from a reused one.
 */
#include "report/content_list.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sys_exceptions.h"
#include "report/hl7_content_producer.h"

namespace qv {
namespace {

// The items of a parsed template as "T:text" and "G:NAME[attr|attr]".
std::vector<std::string> Items(TContentList& list) {
  // The two casts tell the item kinds apart. An item of some other kind would add nothing to the
  // result.
  std::vector<std::string> out;
  for (auto& item : list.Items) {
    if (auto* t = dynamic_cast<THTMLItem*>(item.get())) {
      // A text item is a pointer and a length into the template, with no NUL at its end, so the
      // length has to be passed on.
      out.push_back("T:" + std::string(t->Text, static_cast<size_t>(t->Length)));
    } else if (auto* g = dynamic_cast<TTagItem*>(item.get())) {
      std::string s = "G:" + g->Name;
      if (!g->Attributes.empty()) {
        s += "[";
        // The bar goes before each attribute but the first: "title=two words" and "bare" become
        // "title=two words|bare".
        for (size_t i = 0; i < g->Attributes.size(); ++i) s += (i ? "|" : "") + g->Attributes[i];
        s += "]";
      }
      out.push_back(s);
    }
  }
  return out;
}

// The result is made of copied strings because the text items point into the template of the local
// list, which dies on return.
std::vector<std::string> Scan(const std::string& text, bool skipComments = false) {
  TContentList list(text);
  list.SkipComments = skipComments;
  list.Parse();
  return Items(list);
}

// Expects a parsed list. The buffer is new on each call, so the results of two renders of one list
// can be compared.
std::string Render(TContentList& list) {
  TStringBuffer buffer(16, 16);
  list.Render(buffer);
  return buffer.CopyText();
}

// Gives the error as a string so that tables can compare it. "<parsed>" marks a parse that did not
// fail; an exception that is not a std::runtime_error passes through and fails the test.
std::string ParseError(const std::string& text, bool skipComments = false) {
  TContentList list(text);
  list.SkipComments = skipComments;
  try {
    list.Parse();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "<parsed>";
}

using V = std::vector<std::string>;

// Names are upper-cased in their ASCII letters, and a line end directly before or after a tag
// belongs to no text: "line\r\n<#Own>\r\nnext" gives "line", OWN, "next". A tag is found inside
// HTML markup and comments too, but "<<#A>" stays text as a whole.
TEST(TagTemplate, ScansIntoTextAndTagItems) {
  struct TCase {
    const char* text;
    // Expected items as Items spells them. A quote delimits a value only directly after the equals
    // sign, so a=b"c" keeps its quotes, and the other kind of quote inside a quoted value is plain
    // data.
    V items;
  } cases[] = {
      {"", {}},
      {"<p>plain</p>", {"T:<p>plain</p>"}},
      {"<#Sports> <#PregnancyCategory>", {"G:SPORTS", "T: ", "G:PREGNANCYCATEGORY"}},
      {"<#a>x", {"G:A", "T:x"}},
      {"line\r\n<#Own>\r\nnext", {"T:line", "G:OWN", "T:next"}},
      {"\r\n<#Own>\r\n", {"G:OWN"}},
      {"<table <#border0> width=100>", {"T:<table ", "G:BORDER0", "T: width=100>"}},
      {"<<#A>", {"T:<<#A>"}},
      {"<#   spaced  >", {"G:SPACED"}},
      {"<#R class=\"odd\">", {"G:R[class=odd]"}},
      {"<#R class='odd'>", {"G:R[class=odd]"}},
      {"<#R title=\"two words\" bare>", {"G:R[title=two words|bare]"}},
      {"<#R a=\"x' b=y\">", {"G:R[a=x' b=y]"}},
      {"<#R a=b\"c\">", {"G:R[a=b\"c\"]"}},
      {"<#R a=\"\">", {"G:R[a=]"}},
      {"<#A><#B>", {"G:A", "G:B"}},
      {"a<!-- <#X> -->b", {"T:a<!-- ", "G:X", "T: -->b"}},
      {"Jos\xC3\xA9 <#\xC3\xA9t\xC3\xA9>", {"T:Jos\xC3\xA9 ", "G:\xC3\xA9T\xC3\xA9"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Scan(c.text), c.items) << c.text;
}

TEST(TagTemplate, CommentsAreDroppedWhenAsked) {
  // The tag inside the comment goes with it, and the text around it stays two items instead of
  // being joined.
  EXPECT_EQ(Scan("a<!-- <#X> -->b", true), (V{"T:a", "T:b"}));
  // No tag name has been read when the open comment reaches the end, so the message ends after the
  // colon.
  EXPECT_EQ(ParseError("a<!-- open", true), "Tag not closed properly: ");
  // A "<!" without the two hyphens is plain text.
  EXPECT_EQ(Scan("a<!DOCTYPE html><#X>", true), (V{"T:a<!DOCTYPE html>", "G:X"}));
}

TEST(TagTemplate, TheTextEndsAtTheFirstNul) {
  // The length 6 counts a, b, the NUL and "<#X"; without it the string would stop at the NUL. The
  // unclosed tag behind the NUL raises no error because the scan does not get there.
  const std::string text("ab\0<#X", 6);
  EXPECT_EQ(Scan(text), (V{"T:ab"}));
}

// A name counts as read once something ends it. In "<#A> <#B" the text stops inside B, so the
// message still says A; in "<#A b" the blank has already ended A.
TEST(TagTemplate, UnclosedTagsNameTheLastNameRead) {
  struct TCase {
    const char* text;
    const char* message;
  } cases[] = {
      {"x <#A class=\"odd", "Tag not closed properly: A"},
      {"<#A> <#B", "Tag not closed properly: A"},
      {"abc<", "Tag not closed properly: "},
      {"<#", "Tag not closed properly: "},
      {"<#A x='y>", "Tag not closed properly: A"},
      {"<#A b", "Tag not closed properly: A"},
      // The first character of an attribute is taken as it stands, so the
      // closing quote of a bare quoted word opens a quote.
      {"<#R \"quoted\">", "Tag not closed properly: R"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ParseError(c.text), c.message) << c.text;
}

TEST(TagTemplate, AFailedScanKeepsWhatItReadButNoLastText) {
  TContentList list("one<#A>two<#B");
  EXPECT_THROW(list.Parse(), std::runtime_error);
  // "two" was complete when the next tag began, so it is kept. B was not finished and leaves no
  // item.
  EXPECT_EQ(Items(list), (V{"T:one", "G:A", "T:two"}));
}

TEST(TagTemplate, UnclaimedTagsShowTheirNameInBold) {
  TContentList list("<#Sports> <#PregnancyCategory>");
  list.Parse();
  EXPECT_EQ(Render(list), "<b>SPORTS</b> <b>PREGNANCYCATEGORY</b>");
  // Render's buffer is gone by now, so the list must not keep a pointer to it.
  EXPECT_EQ(list.EventData.Item, nullptr);
  EXPECT_EQ(list.EventData.Buffer, nullptr);
}

// The scanner does not care that the Row tag sits inside a quoted HTML attribute with quotes of
// its own.
TEST(TagTemplate, HandlersAttachProceduresThatReadAttributes) {
  TEventContentList list("<tr style=\"<#Row class=\"odd\">\"><#Name><#Empty></tr>");
  std::vector<std::string> asked;
  // Called during Parse, once per tag and in template order. A tag left without a procedure, here
  // NAME, falls back to its bold name.
  list.OnNeedContentProcedure = [&](TTagItem& tag) {
    asked.push_back(tag.Name);
    if (tag.Name == "ROW")
      tag.ContentProc = [](TTagItem&, TTagEventData& d) { d.Write("[" + d.Attribute("CLASS") + "]"); };
    if (tag.Name == "EMPTY")
      tag.ContentProc = [](TTagItem&, TTagEventData& d) {
        // A tag without attributes still gets a usable event: asking for a missing attribute gives
        // an empty string, so "!" and the line end are the whole output.
        EXPECT_TRUE(d.Attributes().empty());
        d.Write(d.Attribute("anything"));
        d.WriteLine("!");
      };
  };
  list.Parse();
  EXPECT_EQ(asked, (V{"ROW", "NAME", "EMPTY"}));
  EXPECT_EQ(Render(list), "<tr style=\"[odd]\"><b>NAME</b>!\r\n</tr>");
  // Rendering does not use up the items; one parse serves several renders.
  EXPECT_EQ(Render(list), Render(list));
}

TEST(TagTemplate, AnErrorOfAProcedureKeepsWhatWasWritten) {
  TEventContentList list("before<#Fail>after");
  list.OnNeedContentProcedure = [](TTagItem& tag) {
    tag.ContentProc = [](TTagItem&, TTagEventData&) { throw std::runtime_error("no data"); };
  };
  list.Parse();
  // A buffer of the test's own, since the text written before the error has to be read after the
  // exception.
  TStringBuffer buffer(16, 16);
  EXPECT_THROW(list.Render(buffer), std::runtime_error);
  EXPECT_EQ(buffer.CopyText(), "before");
  // The pointer is cleared on the error path too; otherwise it would outlive the local buffer.
  EXPECT_EQ(list.EventData.Buffer, nullptr);
}

TEST(TagTemplate, AnEmptyTextItemIsAnInternalError) {
  // The scanner must therefore skip empty text, as between the two tags of "<#A><#B>".
  EXPECT_THROW(THTMLItem("x", 0), EAssertionFailed);
}

TEST(TagTemplate, HostileTemplatesParseOrFailCleanly) {
  // The fixed seed and the plain modulo give the same texts on each run; the standard
  // distributions may differ between libraries.
  std::mt19937 random(103);
  const std::string alphabet = "<#>!-\"' =ab\r\n\t\x80\xC3";
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    for (bool skip : {false, true}) {
      TContentList list(text);
      list.SkipComments = skip;
      try {
        list.Parse();
        // Every text item lies inside the template.
        for (auto& item : list.Items)
          if (auto* t = dynamic_cast<THTMLItem*>(item.get())) {
            ASSERT_GE(t->Text, list.Template().data());
            // The end may equal the end of the template, for text that runs to its last character.
            ASSERT_LE(t->Text + t->Length, list.Template().data() + list.Template().size());
          }
        Render(list);
      } catch (const std::runtime_error& e) {
        // rfind from position 0 tests for a prefix. Another runtime error, from the parse or the
        // render, fails here.
        ASSERT_EQ(std::string(e.what()).rfind("Tag not closed properly: ", 0), 0u) << text;
      }
    }
  }
}

// ---- the producer

TEST(ContentProducer, RendersItsLinesJoinedWithLineEnds) {
  THL7ContentProducer p;
  EXPECT_EQ(p.Content(), "");
  p.SetHTMLDoc({"<#Sports> <#PregnancyCategory>"});
  EXPECT_EQ(p.Content(), "<b>SPORTS</b> <b>PREGNANCYCATEGORY</b>");
  // Joined, this is "a\r\n<#X>\r\nb"; the line ends touch the tag and vanish. Between the two
  // plain lines further down the line end stays.
  p.SetHTMLDoc({"a", "<#X>", "b"});
  EXPECT_EQ(p.Content(), "a<b>X</b>b");
  p.SetHTMLDoc({"a", "b"});
  EXPECT_EQ(p.Content(), "a\r\nb");
}

TEST(ContentProducer, AChangedLineParsesAgainAndAsksForEveryTag) {
  THL7ContentProducer p;
  int asked = 0;
  p.OnNeedContentProcedure = [&](TTagItem& tag) {
    ++asked;
    tag.ContentProc = [](TTagItem& t, TTagEventData& d) { d.Write(t.Name == "A" ? "1" : "2"); };
  };
  p.SetHTMLDoc({"<#A>", "<#B>"});
  EXPECT_EQ(p.Content(), "12");
  EXPECT_EQ(p.Content(), "12");
  // Two tags, asked once each: the second Content reused the parse.
  EXPECT_EQ(asked, 2);
  p.HTMLDoc().Put(1, "<#B>-");
  EXPECT_FALSE(p.IsParsed());
  EXPECT_EQ(p.Content(), "12-");
  // Changing one line asks again for both tags, 2 + 2. The added third line makes it 4 + 3 = 7.
  EXPECT_EQ(asked, 4);
  p.HTMLDoc().Add("<#C>");
  EXPECT_EQ(p.Content(), "12-2");
  EXPECT_EQ(asked, 7);
}

TEST(ContentProducer, TheHandlerIsReadWhenTheTemplateIsParsed) {
  THL7ContentProducer p;
  p.SetHTMLDoc({"<#A>"});
  EXPECT_EQ(p.Content(), "<b>A</b>");
  p.OnNeedContentProcedure = [](TTagItem& tag) { tag.ContentProc = [](TTagItem&, TTagEventData& d) { d.Write("a"); }; };
  // The parse is still valid, so the new handler has not been asked and the bold name stays.
  EXPECT_EQ(p.Content(), "<b>A</b>");
  p.HTMLDoc().SetText("<#A>\r\n");
  EXPECT_EQ(p.Content(), "a");
}

TEST(ContentProducer, RenderToAppendsAfterWhatTheBufferHolds) {
  THL7ContentProducer p;
  p.SetHTMLDoc({"<#X>"});
  TStringBuffer buffer(8, 16);
  buffer.Append("head:");
  p.RenderTo(buffer);
  // The second call adds its output behind the first; RenderTo does not empty the buffer.
  p.RenderTo(buffer);
  EXPECT_EQ(buffer.CopyText(), "head:<b>X</b><b>X</b>");
}

TEST(ContentProducer, ATemplateErrorRaisesOnceThenTheItemsReadRender) {
  THL7ContentProducer p;
  int asked = 0;
  p.OnNeedContentProcedure = [&](TTagItem&) { ++asked; };
  p.SetHTMLDoc({"ok<#A> <#B"});
  EXPECT_THROW(p.Content(), std::runtime_error);
  EXPECT_EQ(p.Content(), "ok<b>A</b> ");
  // A had been read before the error, yet the handler was not asked: the producer offers tags to
  // it only after a complete scan.
  EXPECT_EQ(asked, 0);
  p.SetHTMLDoc({"<#B>"});
  EXPECT_EQ(p.Content(), "<b>B</b>");
}

TEST(ContentProducer, BufferSizesAreChecked) {
  THL7ContentProducer p;
  p.SetHTMLDoc({"x"});
  p.BufferGrowSize = 10;
  EXPECT_THROW(p.Content(), std::logic_error);
  // The limits are tested from both sides: growth by 10 and a start of 0 are refused, 11 and 1
  // work.
  p.BufferGrowSize = 11;
  p.BufferStart = 0;
  EXPECT_THROW(p.Content(), std::logic_error);
  p.BufferStart = 1;
  EXPECT_EQ(p.Content(), "x");
}

TEST(ContentProducer, OneTemplatePullsInAnother) {
  THL7ContentProducer inner;
  inner.SetHTMLDoc({"<i><#Y></i>"});
  THL7ContentProducer outer;
  outer.OnNeedContentProcedure = [&](TTagItem& tag) {
    // The inner producer writes straight into the outer one's buffer. It is captured by reference
    // and so has to outlive the outer render.
    if (tag.Name == "INNER") tag.ContentProc = [&](TTagItem&, TTagEventData& d) { inner.RenderTo(*d.Buffer); };
  };
  outer.SetHTMLDoc({"[<#Inner>]"});
  EXPECT_EQ(outer.Content(), "[<i><b>Y</b></i>]");
}

}  // namespace
}  // namespace qv
