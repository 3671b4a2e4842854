// A segment not yet built is read straight from its text. Every read must
// answer, count and set item indexes exactly as on the built tree, whatever
// the order of the reads, and what is written afterwards must be the same.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "hl7/hl7_message.h"
#include "fuzz/message_roundtrip.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Every list's count and item index, depth first, with the item texts.
void DumpList(const THL7List& list, std::string& out) {
  out += "[" + std::to_string(list.Count()) + "@" + std::to_string(list.GetItemIndex()) + ":";
  for (const THL7ListItem& it : list.Items()) {
    if (it.child) DumpList(*it.child, out);
    else out += it.text;
    out += ",";
  }
  out += "]";
}

std::string TreeOf(THL7_Message& m) {
  std::string out;
  for (int32_t i = 0; i < m.GetSegmentCount(); ++i) {
    if (THL7List* fields = m.GetSegmentTree(i)) DumpList(*fields, out);
    out += "\n";
  }
  return out;
}

Ref<THL7_Message> Parsed(const std::string& text, uint8_t options, bool built) {
  Ref<THL7_Message> m = fuzz::NewMessage(options);
  m->SetMessageString(text);
  if (built)
    for (int32_t i = 0; i < m->GetSegmentCount(); ++i)
      if (THL7List* fields = m->GetSegmentTree(i)) fields->HasContent();
  return m;
}

// One read at the cursor, written down with what it changed on the cursor.
std::string Read(THL7_Message& m, int kind) {
  std::string out;
  try {
    switch (kind) {
      case 0: out = "t" + m.GetText(); break;
      case 1: out = "r" + std::to_string(m.GetRepetitionCount()); break;
      case 2: out = "c" + std::to_string(m.GetComponentCount()); break;
      case 3:
        out = "s" + std::to_string(m.GetSubComponentCount(m.GetField(), m.GetRepetition(), m.GetComponent()));
        break;
      default: out = "f" + std::to_string(m.GetFieldCount()); break;
    }
  } catch (const std::exception& e) {
    out = std::string("!") + e.what();
  }
  return out + "@" + std::to_string(m.GetRepetition()) + "." + std::to_string(m.GetComponent()) + "." +
         std::to_string(m.GetSubComponent());
}

// The same reads on a message read from its text and on a built one.
struct TPair {
  Ref<THL7_Message> text, built;
};

void ExpectSame(TPair& p, const std::string& what) {
  EXPECT_EQ(TreeOf(*p.text), TreeOf(*p.built)) << what;
  EXPECT_EQ(p.text->GetMessageString(), p.built->GetMessageString()) << what;
  EXPECT_EQ(TreeOf(*p.text), TreeOf(*p.built)) << what << " (after writing)";
}

constexpr size_t kHandCases = 7;

std::vector<std::string> Cases() {
  std::vector<std::string> cases = {
      "MSH|^~\\&|A||||||ORU^R01|1|P|2.5\rPID|1||123^^^MR~456^^^NI||Doe^Jane^^^^||||||^^^^|\rOBX|1||\r",
      "MSH|^~\\&|A\rNTE|||a&&&^^~~|||\rZZZ\rZZY|\rZZX|^~&\r",
      "MSH|^~\\&|A|B\rPID|1|x^y\rBHS#*!\\$#B*C#D!E\rPID#1#a*b$c!d*#\r",
      "MSH|^~\\&|A\rPID|a^&b|a^&|a&|x~|a^^^b|c\rPV1|b^c&d~e^f|\rPV2|1234^Smith^^^Dr~5678^^^^^\r",
      "MSH|^~\\&|A\rNK1|^|~|&|^~&|a~^b|a&^|~~x|\rNK2|\rNK3|a||b\rNK4|a|&&&|b~~\r",
      "MSH|^~\\&|A\rOBX|1|TX|x||a \\S\\ b \\T\\ c \\E\\ d \\.br\\ e \\X41\\ f, and some more text that makes it longer than "
      "eighty characters to take the line engine||\r",
      "MSH|^~\\&|A\rOBX|1|FT|x||\\H\\bold\\N\\ \\.sk3\\x \\.in2\\ y \\.ti-1\\ z \\.ce\\centred\\.fi\\\\.nf\\|\"\"|\\|\r",
  };
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(QV_TESTDATA_DIR) / "hl7", ec)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    cases.push_back(ss.str());
  }
  return cases;
}

TEST(HL7TextCursor, AWalkOverEveryValueReadsAsTheBuiltTree) {
  const std::vector<std::string> cases = Cases();
  ASSERT_GT(cases.size(), 5u);
  for (uint8_t options : {0, 1, 2, 4})
    for (size_t n = 0; n < cases.size(); ++n) {
      const std::string& text = cases[n];
      if (options != 0 && n >= kHandCases) continue;  // the test data once, it is long
      TPair p;
      try {
        p = {Parsed(text, options, false), Parsed(text, options, true)};
      } catch (const EHL7ParserException&) {
        continue;
      }
      std::vector<std::string> a, b;
      for (int pass = 0; pass < 2; ++pass) {
        fuzz::ForEachValue(*p.text, [&](int32_t, int32_t, int32_t, int32_t, int32_t) {
          for (int kind = 0; kind < 5; ++kind) a.push_back(Read(*p.text, kind));
        });
        fuzz::ForEachValue(*p.built, [&](int32_t, int32_t, int32_t, int32_t, int32_t) {
          for (int kind = 0; kind < 5; ++kind) b.push_back(Read(*p.built, kind));
        });
      }
      EXPECT_EQ(a, b) << text.substr(0, 80);
      ExpectSame(p, text.substr(0, 80));
    }
}

// Reads in any order, in range and out of it, and a write between them.
TEST(HL7TextCursor, ReadsInAnyOrderAnswerAndIndexAsTheBuiltTree) {
  const std::vector<std::string> cases = Cases();
  std::mt19937 random(23);
  for (const std::string& text : cases)
    for (int round = 0; round < 6; ++round) {
      const uint8_t options = static_cast<uint8_t>(round % 3 == 2 ? 1 : 0);
      TPair p;
      try {
        p = {Parsed(text, options, false), Parsed(text, options, true)};
      } catch (const EHL7ParserException&) {
        break;
      }
      const int32_t segments = p.text->GetSegmentCount();
      std::vector<std::string> a, b;
      for (int step = 0; step < 400; ++step) {
        const int32_t seg = static_cast<int32_t>(random() % static_cast<unsigned>(segments));
        const int32_t field = static_cast<int32_t>(random() % 30) - 1;
        const int32_t rep = static_cast<int32_t>(random() % 5) - 1;
        const int32_t comp = static_cast<int32_t>(random() % 9) - 1;
        const int32_t sub = static_cast<int32_t>(random() % 5) - 1;
        const int kind = static_cast<int>(random() % 5);
        // A write in the middle of the reads (on the last round: never).
        const bool write = round < 5 && step == 200 + round * 20;
        for (THL7_Message* m : {p.text.get(), p.built.get()}) {
          std::vector<std::string>& out = m == p.text.get() ? a : b;
          m->SetSegmentIndex(seg);
          m->SetField(field);
          m->SetRepetition(rep);
          m->SetComponent(comp);
          m->SetSubComponent(sub);
          out.push_back(Read(*m, kind));
          if (write) out.push_back(m->GetMessageString());
        }
      }
      EXPECT_EQ(a, b) << text.substr(0, 80);
      ExpectSame(p, text.substr(0, 80));
    }
}

// A read that stops inside a list leaves the index where it stopped; many
// of them build the list, which keeps them all.
TEST(HL7TextCursor, ItemIndexesLeftInsideListsSurviveTheBuild) {
  std::string text = "MSH|^~\\&|A\rPID|";
  for (int f = 0; f < 100; ++f) text += "a^b&c&d^e~f^g|";
  text += "\r";
  TPair p{Parsed(text, 0, false), Parsed(text, 0, true)};
  for (THL7_Message* m : {p.text.get(), p.built.get()}) {
    m->SetSegmentIndex(1);
    for (int32_t f = 1; f <= 100; ++f) {
      m->SetField(f);
      m->SetRepetition(1);
      m->SetComponent(2);
      m->SetSubComponent(f % 3 + 1);
      m->GetText();
    }
    m->SetField(7);
    m->SetRepetition(2);
    m->SetComponent(1);
    m->SetSubComponent(0);
    m->GetText();
  }
  ExpectSame(p, "indexes");
}

// The reads of a field that stop inside its lists leave item indexes the
// cursor holds until it reads another field. Whatever ends the reading of
// that segment or moves it (another message's cursor reading it, building,
// writing, deleting or replacing it, segments deleted, inserted or
// exchanged around it, the message parsing anew, the segment going away
// with another message), what is read and built afterwards is what the
// built tree gives (a written segment is pruned: its trailing empty pieces go).
TEST(HL7TextCursor, ItemIndexesAndReadsSurviveWhatEndsTheReadingOfASegment) {
  const std::string text =
      "MSH|^~\\&|A\rPID|1|a^b&c^d~e^f&g|h~i~j|k^l^m|n^^|o~|p&&||\rPV1|p^q&r|s~t^u|v\rPV2|w^x|y\r";
  using TEvent = std::function<void(THL7_Message& m, Ref<THL7_Message>& other, bool built)>;
  const std::vector<std::pair<const char*, TEvent>> events = {
      {"nothing", [](THL7_Message&, Ref<THL7_Message>&, bool) {}},
      {"another message's cursor reads it",
       [](THL7_Message& m, Ref<THL7_Message>& other, bool) {
         std::swap(m.GetSegmentList(), other->GetSegmentList());
         other->SetSegmentIndex(1);
         other->SetField(3);
         other->SetRepetition(2);
         other->GetText();
         other->SetField(2);
         other->GetComponentCount();
         std::swap(m.GetSegmentList(), other->GetSegmentList());
       }},
      {"a message goes while the segment it read lives on",
       [&text](THL7_Message&, Ref<THL7_Message>& other, bool built) {
         Ref<THL7_Message> gone = Parsed(text, 0, built);
         gone->SetSegmentIndex(1);
         gone->SetField(2);
         gone->SetRepetition(2);
         gone->SetComponent(2);
         gone->SetSubComponent(1);
         gone->GetText();
         std::swap(gone->GetSegmentList(), other->GetSegmentList());
       }},
      {"built", [](THL7_Message& m, Ref<THL7_Message>&, bool) { m.GetSegmentTree(1)->Count(); }},
      {"written", [](THL7_Message& m, Ref<THL7_Message>&, bool) { m.GetMessageString(); }},
      {"deleted", [](THL7_Message& m, Ref<THL7_Message>&, bool) { m.DeleteSegment(1); }},
      {"the one before it deleted", [](THL7_Message& m, Ref<THL7_Message>&, bool) { m.DeleteSegment(0); }},
      {"one inserted before it", [](THL7_Message& m, Ref<THL7_Message>&, bool) { m.InsertSegment(1, "ZZZ"); }},
      {"exchanged", [](THL7_Message& m, Ref<THL7_Message>&, bool) { m.ExchangeSegments(1, 2); }},
      {"its list handed out and reordered",
       [](THL7_Message& m, Ref<THL7_Message>&, bool) {
         std::swap(m.GetSegmentList()[1], m.GetSegmentList()[3]);
       }},
      {"replaced", [](THL7_Message& m, Ref<THL7_Message>&, bool) { m.SetSegmentString(1, "PID|z^y&x~w|v"); }},
      {"cleared", [](THL7_Message& m, Ref<THL7_Message>&, bool) { m.Clear(); }},
      {"parsed anew", [&text](THL7_Message& m, Ref<THL7_Message>&, bool) { m.SetMessageString(text); }},
  };
  for (const auto& [name, event] : events) {
    TPair p{Parsed(text, 0, false), Parsed(text, 0, true)};
    std::vector<std::string> a, b;
    std::string trees[2];
    for (THL7_Message* m : {p.text.get(), p.built.get()}) {
      const bool built = m == p.built.get();
      std::vector<std::string>& out = built ? b : a;
      Ref<THL7_Message> other = Parsed(text, 0, built);
      // Stops inside lists of PID-2, then of PID-3 (the field the cursor
      // holds); after the event, the same reads in the same segment, the
      // first where the cursor stood.
      const auto probe = [&] {
        m->SetSegmentIndex(1);
        for (const auto& [f, r, c, sc] :
             std::vector<std::array<int32_t, 4>>{{3, 2, 0, 0}, {2, 1, 2, 1}, {2, 2, 1, 0}, {3, 2, 0, 0}}) {
          m->SetField(f);
          m->SetRepetition(r);
          m->SetComponent(c);
          m->SetSubComponent(sc);
          for (int kind = 0; kind < 4; ++kind) out.push_back(Read(*m, kind));
        }
      };
      probe();
      event(*m, other, built);
      probe();
      fuzz::ForEachValue(*m, [&](int32_t, int32_t, int32_t, int32_t, int32_t) {
        for (int kind = 0; kind < 5; ++kind) out.push_back(Read(*m, kind));
      });
      out.push_back(m->GetMessageString());
      trees[built] = TreeOf(*m);
      if (other) trees[built] += TreeOf(*other);
    }
    EXPECT_EQ(a, b) << name;
    EXPECT_EQ(trees[0], trees[1]) << name;
  }
}

// A parsed segment's field list is made on its first use: until then the
// segment is written from its text. Whatever is done first to a message
// none of whose segments has been used (writing it, once or twice, then
// reading; deleting, inserting, adding and exchanging segments around and
// among them; handing the list out, editing through it and parsing anew;
// replacing, writing or setting one segment, clearing a field), what is
// read, written and built afterwards is what a message built first gives.
TEST(HL7TextCursor, SegmentsNotYetUsedTakeEveryEditAsBuiltOnes) {
  // Read with the delimiters of each header, a batch whose header brings
  // others is parsed too.
  const std::string plain =
      "MSH|^~\\&|A|B\rPID|1|a^b&c^d~e^f&g|h~i~j|k^^|o~|p&&||\rZZZ\rZZA|\rPV1|p^q&r|s~t^u|v\rOBX|1|TX|x^y^|\r";
  std::string text;
  using TEvent = std::function<void(THL7_Message& m, Ref<THL7_Message>& other)>;
  const std::vector<std::pair<const char*, TEvent>> events = {
      {"nothing", [](THL7_Message&, Ref<THL7_Message>&) {}},
      {"written", [](THL7_Message& m, Ref<THL7_Message>&) { m.GetMessageString(); }},
      {"written twice",
       [](THL7_Message& m, Ref<THL7_Message>&) {
         m.GetMessageString();
         m.GetMessageString();
       }},
      {"one segment written", [](THL7_Message& m, Ref<THL7_Message>&) { m.GetSegmentString(4); }},
      {"the first deleted", [](THL7_Message& m, Ref<THL7_Message>&) { m.DeleteSegment(0); }},
      {"one deleted", [](THL7_Message& m, Ref<THL7_Message>&) { m.DeleteSegment(4); }},
      {"the last deleted", [](THL7_Message& m, Ref<THL7_Message>&) { m.DeleteSegment(m.GetSegmentCount() - 1); }},
      {"inserted first", [](THL7_Message& m, Ref<THL7_Message>&) { m.InsertSegment(0, "ZZB"); }},
      {"inserted between", [](THL7_Message& m, Ref<THL7_Message>&) { m.InsertSegment(2, "ZZB"); }},
      {"inserted last", [](THL7_Message& m, Ref<THL7_Message>&) { m.InsertSegment(m.GetSegmentCount(), "ZZB"); }},
      {"added", [](THL7_Message& m, Ref<THL7_Message>&) { m.AddSegment("zzc"); }},
      {"exchanged", [](THL7_Message& m, Ref<THL7_Message>&) { m.ExchangeSegments(1, 4); }},
      {"edits in turn",
       [](THL7_Message& m, Ref<THL7_Message>&) {
         m.InsertSegment(1, "ZZB");
         m.DeleteSegment(3);
         m.ExchangeSegments(2, 5);
         m.GetMessageString();
         m.AddSegment("ZZD");
         m.DeleteSegment(0);
       }},
      {"its list handed out and edited",
       [](THL7_Message& m, Ref<THL7_Message>&) {
         THL7SegmentList& list = m.GetSegmentList();
         std::swap(list[1], list[4]);
         list.erase(list.begin() + 2);
       }},
      {"its list handed out, then parsed anew",
       [&text](THL7_Message& m, Ref<THL7_Message>&) {
         m.GetSegmentList();
         m.SetMessageString(text);
       }},
      {"its list swapped with another message's",
       [](THL7_Message& m, Ref<THL7_Message>& other) { std::swap(m.GetSegmentList(), other->GetSegmentList()); }},
      {"replaced", [](THL7_Message& m, Ref<THL7_Message>&) { m.SetSegmentString(4, "PV1|z^y&x~w|v"); }},
      {"a value set",
       [](THL7_Message& m, Ref<THL7_Message>&) {
         m.SetSegmentIndex(4);
         m.SetField(3);
         m.SetComponent(2);
         m.SetText("set");
       }},
      {"a field cleared", [](THL7_Message& m, Ref<THL7_Message>&) { m.ClearField(1, 3, 1); }},
      {"cleared", [](THL7_Message& m, Ref<THL7_Message>&) { m.Clear(); }},
      {"parsed anew", [&text](THL7_Message& m, Ref<THL7_Message>&) { m.SetMessageString(text); }},
  };
  for (uint8_t options : {0, 1})
    for (const auto& [name, event] : events) {
      text = options ? plain + "BHS#*!\\$#X\rPV2#w*x#y!z$$#\rMSH|^~\\&|C\rNTE|1||n^^\r" : plain;
      std::vector<std::string> out[2];
      std::string trees[2];
      for (bool built : {false, true}) {
        Ref<THL7_Message> m = Parsed(text, options, built);
        Ref<THL7_Message> other = Parsed(text, options, built);
        event(*m, other);
        std::vector<std::string>& o = out[built];
        for (int32_t i = 0; i < m->GetSegmentCount(); ++i) o.push_back(m->GetSegmentName(i));
        o.push_back(m->GetMessageString());
        fuzz::ForEachValue(*m, [&](int32_t, int32_t, int32_t, int32_t, int32_t) {
          for (int kind = 0; kind < 5; ++kind) o.push_back(Read(*m, kind));
        });
        o.push_back(m->GetMessageString());
        trees[built] = TreeOf(*m) + TreeOf(*other);
      }
      EXPECT_EQ(out[0], out[1]) << name << " options " << int(options);
      EXPECT_EQ(trees[0], trees[1]) << name << " options " << int(options);
    }
}

// A walk counts the repetitions of each field first, which loads it in
// place of the last: what the reads of that field left (stops inside its
// lists, or at their ends where earlier reads stopped elsewhere) must be
// indexed as on the built tree. Fields of components only, with repetitions
// and with subcomponents, left unread, read part way or to their end, then
// come back to.
TEST(HL7TextCursor, ReadsLeftWhereAWalkMovesOnIndexAsTheBuiltTree) {
  const std::string text = "MSH|^~\\&|A\rPID|a^b^c|d^e|f|g~h^i|j&k^l|m^n^o\r";
  struct TStep {
    int32_t field, repetition, component, subcomponent;
  };
  // Reads of the text, then a count that moves to another field.
  const std::vector<std::vector<TStep>> cases = {
      {{1, 1, 3, 1}, {2, 0, 0, 0}},                                      // read to the end
      {{1, 1, 1, 1}, {2, 0, 0, 0}},                                      // part way
      {{1, 1, 1, 1}, {2, 0, 0, 0}, {1, 1, 3, 1}, {2, 0, 0, 0}},          // part way, back to the end
      {{2, 1, 1, 1}, {3, 0, 0, 0}, {2, 1, 2, 1}, {3, 0, 0, 0}},          // the same, not the first field
      {{6, 1, 2, 1}, {2, 0, 0, 0}, {6, 1, 3, 1}, {2, 0, 0, 0}},          // the last field
      {{2, 1, 2, 1}, {3, 0, 0, 0}, {6, 1, 1, 1}, {2, 0, 0, 0}, {2, 1, 2, 1}, {3, 0, 0, 0}},
      {{4, 2, 1, 1}, {5, 0, 0, 0}, {4, 1, 1, 1}, {5, 0, 0, 0}},          // repetitions
      {{4, 2, 2, 1}, {5, 0, 0, 0}},
      {{5, 1, 1, 2}, {6, 0, 0, 0}, {5, 1, 1, 1}, {6, 0, 0, 0}},          // subcomponents
      {{5, 1, 2, 1}, {6, 0, 0, 0}},
      {{1, 1, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {1, 1, 3, 1}, {2, 0, 0, 0}},  // unread, then read
  };
  for (size_t n = 0; n < cases.size(); ++n) {
    TPair p{Parsed(text, 0, false), Parsed(text, 0, true)};
    std::vector<std::string> a, b;
    for (THL7_Message* m : {p.text.get(), p.built.get()}) {
      std::vector<std::string>& out = m == p.text.get() ? a : b;
      m->SetSegmentIndex(1);
      for (const TStep& step : cases[n]) {
        m->SetField(step.field);
        m->SetRepetition(step.repetition);
        m->SetComponent(step.component);
        m->SetSubComponent(step.subcomponent);
        out.push_back(Read(*m, step.component == 0 ? 1 : 0));
      }
    }
    EXPECT_EQ(a, b) << "case " << n;
    ExpectSame(p, "case " + std::to_string(n));
  }
}

// A walk over every value, then random reads in and out of range: the
// same answers, cursor numbers, tree and written text on both messages.
void ExpectSameReads(TPair& p, std::mt19937& random, const std::string& what) {
  std::vector<std::string> a, b;
  fuzz::ForEachValue(*p.text, [&](int32_t, int32_t, int32_t, int32_t, int32_t) {
    for (int kind = 0; kind < 5; ++kind) a.push_back(Read(*p.text, kind));
  });
  fuzz::ForEachValue(*p.built, [&](int32_t, int32_t, int32_t, int32_t, int32_t) {
    for (int kind = 0; kind < 5; ++kind) b.push_back(Read(*p.built, kind));
  });
  const int32_t segments = p.text->GetSegmentCount();
  for (int step = 0; step < 200; ++step) {
    const int32_t seg = static_cast<int32_t>(random() % static_cast<unsigned>(segments));
    const int32_t field = static_cast<int32_t>(random() % 12);
    const int32_t rep = static_cast<int32_t>(random() % 4);
    const int32_t comp = static_cast<int32_t>(random() % 6);
    const int32_t sub = static_cast<int32_t>(random() % 4);
    const int kind = static_cast<int>(random() % 5);
    for (THL7_Message* m : {p.text.get(), p.built.get()}) {
      m->SetSegmentIndex(seg);
      m->SetField(field);
      m->SetRepetition(rep);
      m->SetComponent(comp);
      m->SetSubComponent(sub);
      (m == p.text.get() ? a : b).push_back(Read(*m, kind));
    }
  }
  EXPECT_EQ(a, b) << what;
  ExpectSame(p, what);
}

// The separators of a segment are found sixty-four characters at a time:
// separators and escapes on either side of those edges, segments ending on
// them, long fields and segments, and an escape character that is also a
// separator read as on the built tree.
TEST(HL7TextCursor, SeparatorsAtEveryPositionReadAsTheBuiltTree) {
  struct TCase {
    std::string text;
    uint8_t options;
    const char* escape;  // set on the message before parsing; null: the default
  };
  std::vector<TCase> cases;
  const std::string head = "MSH|^~\\&|A\r";
  for (size_t length : {1, 62, 63, 64, 65, 127, 128, 129, 191, 192, 193})
    for (char sep : std::string("|^~&\\"))
      for (size_t at : {0, 1, 61, 62, 63, 64, 65, 126, 127, 128, 129, 190, 191, 192}) {
        if (at >= length) continue;
        // The first field has parts; separators follow the one at at.
        std::string body(length, 'x');
        if (length > 2) body[1] = '^';
        body[at] = sep;
        for (size_t k = at + 1; k < at + 4 && k < length; ++k) body[k] = "^&~"[k - at - 1];
        cases.push_back({head + "PID|" + body + "\rPV1|" + body, 0, nullptr});
      }
  std::mt19937 random(64);
  auto randomBody = [&](size_t length, const std::string& alphabet) {
    std::string body(length, ' ');
    for (char& c : body) c = alphabet[random() % alphabet.size()];
    return body;
  };
  for (int n = 0; n < 60; ++n) {
    const size_t length = random() % 400;
    cases.push_back({head + "OBX|" + randomBody(length, "ab|^~&\\S\\T") + "\rNTE|" +
                         randomBody(length / 3, "xx|^^~&\\E"),
                     0, nullptr});
    // The escape is the component separator, or the field separator.
    cases.push_back({"MSH|^~^&|A\rOBX|" + randomBody(length, "ab|^~&S^T"), 1, nullptr});
    cases.push_back({head + "OBX|" + randomBody(length, "ab|^~&\\S"), 0, "|"});
  }
  // Long fields (counted before they are split) and a long segment.
  std::string longField, longSegment;
  for (int k = 0; k < 300; ++k) longField += "part " + std::to_string(k) + (k % 7 ? "^" : k % 3 ? "&x~" : "\\S\\");
  for (int k = 0; k < 600; ++k) longSegment += "f" + std::to_string(k) + (k % 5 ? "|" : "^a&b|");
  cases.push_back({head + "OBX|1|" + longField + "|" + longField + "x|end\r", 0, nullptr});
  cases.push_back({head + "OBX|" + longSegment + "\rOBX|" + longSegment, 2, nullptr});

  for (const TCase& c : cases) {
    TPair p;
    for (bool built : {false, true}) {
      Ref<THL7_Message> m = fuzz::NewMessage(c.options);
      if (c.escape) m->SetEscapeChar(c.escape);
      try {
        m->SetMessageString(c.text);
      } catch (const EHL7ParserException&) {
        continue;
      }
      if (built)
        for (int32_t i = 0; i < m->GetSegmentCount(); ++i)
          if (THL7List* fields = m->GetSegmentTree(i)) fields->HasContent();
      (built ? p.built : p.text) = m;
    }
    if (!p.text || !p.built) continue;
    ExpectSameReads(p, random, c.text.substr(0, 120));
  }
}

// Short values are copied as a whole small buffer where the text goes on
// far enough after them: values of every length up to past that buffer, the
// null value, and both at every distance from the end of the segment's text,
// in the last segment of the message and before another.
TEST(HL7TextCursor, ShortValuesReadAsTheBuiltTreeUpToTheEndOfTheText) {
  std::mt19937 random(16);
  struct TDelimiters {
    std::string head;
    const char* seps;  // field, component, subcomponent, escape
    uint8_t options;
  };
  const TDelimiters delimiters[] = {{"MSH|^~\\&|A\r", "|^&\\", 0}, {"MSH#*!\\$#A\r", "#*$\\", 1}};
  for (const TDelimiters& d : delimiters) {
    const std::string c(1, d.seps[1]), esc(1, d.seps[3]);
    const std::string values[] = {"", "a", "\"\"", "\"", "\"\"\"", "abcdefghijklmn", "abcdefghijklmno",
                                  "abcdefghijklmnop", "\"\"" + c + "\"\"", "a" + esc + "S" + esc + "b"};
    for (const std::string& value : values)
      for (size_t after = 0; after < 18; ++after) {
        // value, then after characters of further fields, components and subcomponents.
        std::string rest;
        for (size_t k = 0; k < after; ++k) rest += k % 4 == 3 ? 'x' : d.seps[k % 4];
        const std::string obx = "OBX" + std::string(1, d.seps[0]) + "1" + std::string(1, d.seps[0]);
        for (const std::string& text : {d.head + obx + value + rest, d.head + obx + value + rest + "\rNTE"}) {
          TPair p{Parsed(text, d.options, false), Parsed(text, d.options, true)};
          ExpectSameReads(p, random, text);
        }
      }
  }
}

// Changing a delimiter between reads: the text is no longer read under the
// separators it was split with, then again once they are back.
TEST(HL7TextCursor, ReadsAfterADelimiterChangesReadAsTheBuiltTree) {
  const std::string text = "MSH|^~\\&|A\rPID|1|a^b&c~d^e|x\\S\\y^z|*#|\rPV1|p^q|r~s\r";
  using TSetter = void (THL7_Message::*)(std::string_view);
  const std::vector<std::pair<TSetter, const char*>> delimiters = {
      {&THL7_Message::SetFieldSep, "|"},        {&THL7_Message::SetComponentSep, "^"},
      {&THL7_Message::SetRepetitionSep, "~"},   {&THL7_Message::SetSubComponentSep, "&"},
      {&THL7_Message::SetEscapeChar, "\\"}};
  for (const auto& [set, original] : delimiters) {
    TPair p{Parsed(text, 0, false), Parsed(text, 0, true)};
    std::vector<std::string> a, b;
    for (THL7_Message* m : {p.text.get(), p.built.get()}) {
      std::vector<std::string>& out = m == p.text.get() ? a : b;
      // A read where the last walk left off, a walk, a read that loads a field.
      const auto walk = [&] {
        for (int kind = 0; kind < 5; ++kind) out.push_back(Read(*m, kind));
        fuzz::ForEachValue(*m, [&](int32_t, int32_t, int32_t, int32_t, int32_t) {
          for (int kind = 0; kind < 5; ++kind) out.push_back(Read(*m, kind));
        });
        m->SetSegmentIndex(1);
        m->SetField(2);
        m->SetRepetition(1);
        m->SetComponent(2);
        m->SetSubComponent(0);
        out.push_back(Read(*m, 0));
      };
      walk();
      (m->*set)("*");
      walk();
      (m->*set)(original);
      walk();
    }
    EXPECT_EQ(a, b) << original;
    ExpectSame(p, original);
  }
}

}  // namespace
}  // namespace qv::test
