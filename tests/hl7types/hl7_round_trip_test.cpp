// Received messages read through every data type and written back must come
// out exactly as they were: they may be signed.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "hl7types_test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Every published text of Object and of its published children, in order.
void Walk(TObject& Object, std::vector<std::string>& Values, size_t& At, bool Write) {
  const TPropertyTable* table = PropertiesOf(Object);
  if (!table) return;
  for (const TPropertyInfo* p : table->All()) {
    if (p->type == TPropType::ptObject) {
      // A composite the class is itself answers the object again.
      TObject* child = p->child(Object);
      if (child && child != &Object) Walk(*child, Values, At, Write);
    } else if (Write) {
      SetPropValue(Object, p->name, Values.at(At++));
    } else {
      Values.push_back(std::get<std::string>(GetPropValue(Object, p->name)));
    }
  }
}

// The parts the interfaces reach that no property publishes.
template <class T>
void Unpublished(T&, bool) {}
void Unpublished(THL7CM& cm, bool) {
  for (int i = 0, n = cm.Count(); i < n; ++i) cm.SetItem(i, cm.GetItem(i));
}
void Unpublished(THL7MA& ma, bool) {
  for (int i = 0, n = ma.Count(); i < n; ++i) ma.SetSample(i, ma.GetSample(i));
}
void Unpublished(THL7QIP& qip, bool) { qip.SetValueList(qip.GetValueList()); }

// Reads every part of field Field (repetition Repetition) of a segment as
// T, then writes each value back.
template <class T>
void ReadAndWriteBack(const Ref<THL7_Message>& m, int Segment, int Field, int Repetition) {
  auto view = test::ViewOf<T>(m, Segment, Field, Repetition);
  std::vector<std::string> values;
  size_t at = 0;
  Walk(*view->value, values, at, false);
  Walk(*view->value, values, at, true);
  Unpublished(*view->value, true);
}

template <class... T>
struct TEvery {
  static void Run(const Ref<THL7_Message>& m, int s, int f, int r) { (ReadAndWriteBack<T>(m, s, f, r), ...); }
};

using TAllTypes =
    TEvery<THL7HD, THL7CE, THL7CE_E, THL7CF, THL7CK, THL7CX, THL7EI, THL7PT, THL7JCC, THL7DLN, THL7RCD, THL7SCV, THL7QSC,
           THL7QIP, THL7CD, THL7OCC, THL7XPN, THL7XCN, THL7CN, THL7XON, THL7XAD, THL7XTN, THL7PL, THL7CM_RXO8, THL7TS,
           THL7DR, THL7FC, THL7MO, THL7CQ, THL7CP, THL7SN, THL7MA, THL7RI, THL7CM_TQ2, THL7OrderSequence, THL7TQ, THL7FT,
           THL7SimpleTypes, THL7ED, THL7RP, THL7CM, THL7CM_BLG1, THL7CM_ERR1, THL7CM_MSH9, THL7CM_PV137, THL7CM_ORC_OBR,
           THL7CM_OBR15, THL7CM_OBR23, THL7CM_OBR26, THL7CM_OBR_Common, THL7VID, THL7CM_STF>;

// The fields of a segment text as written (field 0 is the name).
std::vector<std::string> Pieces(const std::string& Segment) {
  std::vector<std::string> out;
  for (size_t from = 0;;) {
    const size_t at = Segment.find('|', from);
    out.push_back(Segment.substr(from, at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

TEST(HL7RoundTrip, EveryFieldThroughEveryDataType) {
  int files = 0;
  // What a view does depends only on the field's text: each distinct one
  // is tried once.
  std::set<std::string> seen;
  for (const auto& entry : fs::directory_iterator(fs::path(QV_TESTDATA_DIR) / "hl7")) {
    auto m = MakeRef<THL7_Message>();
    m->LoadFromFile(entry.path());
    const std::string text = m->GetMessageString();
    for (int s = 0; s < m->GetSegmentCount(); ++s) {
      m->SetSegmentIndex(s);
      const std::string name = m->GetSegmentName(s);
      const bool header = name == "MSH" || name == "FHS" || name == "BHS";
      const int fields = m->GetFieldCount();
      const std::string segment = m->GetSegmentString(s);
      const std::vector<std::string> pieces = Pieces(segment);
      for (int f = header ? 2 : 1; f <= fields; ++f) {
        if (f < static_cast<int>(pieces.size()) && !seen.insert(pieces[static_cast<size_t>(f)]).second) continue;
        m->ResetCursor();
        m->SetField(f);
        const int reps = std::max(m->GetRepetitionCount(), 1);
        for (int r = 1; r <= reps; ++r) {
          const std::string where = entry.path().filename().string() + " " + name + "-" + std::to_string(f) + "~" +
                                    std::to_string(r);
          TAllTypes::Run(m, s, f, r);
          ASSERT_EQ(m->GetSegmentString(s), segment) << where;
        }
      }
    }
    EXPECT_EQ(m->GetMessageString(), text) << entry.path();
    ++files;
  }
  EXPECT_EQ(files, 11);
}

}  // namespace
}  // namespace qv
