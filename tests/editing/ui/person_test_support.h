// What the provider and name editors' tests share: rights of a user, a
// doctor, and staff and patient segments parsed from a line.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "editing/ui/data_type_dialog.h"
#include "framework/error_handler.h"
#include "hl7/hl7_message.h"
#include "hl7/hl7_values.h"
#include "hl7types/hl7_segment_classes.h"
#include "security/hl7_security.h"

namespace qv::test {

using TMessages = std::vector<std::pair<TRzErrorKind, std::string>>;

inline TMessages MessagesOf(const TRzErrorHandler& errors) {
  TMessages m;
  for (const TRzError& e : errors.Items()) m.emplace_back(e.Kind, e.Message);
  return m;
}

// A fixture whose validation dialog records what it shows and answers
// Answer; the dialogs and the dialog hook are put back after each test.
class TShownErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetErrorDialogs({[this](const TRzErrorHandler& h) {
                       shown_.push_back(MessagesOf(h));
                       return answer_;
                     },
                     nullptr});
  }
  void TearDown() override {
    DataTypeDialogExecHook() = nullptr;
    SetErrorDialogs({[](const TRzErrorHandler&) { return int32_t(mrCancel); }, nullptr});
  }
  std::vector<TMessages> shown_;
  int32_t answer_ = mrCancel;
};

// A user holding exactly the rights given by number.
class TTestRights : public TebInterfacedObject, public TebUserRightsOf {
 public:
  explicit TTestRights(std::initializer_list<int> rights) {
    int32_t bits = 0;
    for (int r : rights) bits |= int32_t(1) << r;
    security_.SetRights(bits);
  }
  int32_t GetUserlevel() override { return security_.GetRights(); }
  void SetUserlevel(int32_t value) override { security_.SetRights(value); }
  Ref<IHL7XCN> CurrentXCN() override { return nullptr; }

 protected:
  THL7Security& Sec() override { return security_; }

 private:
  THL7Security security_;
};

inline Ref<IebUserRights> RightsWith(std::initializer_list<int> rights) { return MakeRef<TTestRights>(rights); }

inline Ref<IHL7XCN> Doctor(const std::string& id, const std::string& family, const std::string& given) {
  Ref<IHL7XCN> x = MakeRef<TDefaultXCN>();
  x->SetIDNumber(id);
  x->SetFamilyName(family);
  x->SetGivenName(given);
  return x;
}

// Segments keep their message only weakly: the messages live here.
class TPeople {
 public:
  // STF-2 identifiers and STF-3 name as HL7 text.
  Ref<ISTF> Staff(const std::string& ids, const std::string& name) {
    return Segment<THL7STF, ISTF>("STF|K|" + ids + "|" + name);
  }
  // PID-5 names as HL7 text.
  Ref<IPID> Patient(const std::string& names) { return Segment<THL7PID, IPID>("PID|1||||" + names); }

  // Any segment of the line, as interface I of class T.
  template <class T, class I>
  Ref<I> Segment(const std::string& line) {
    Ref<THL7_Message> m = MakeRef<THL7_Message>();
    m->SetMessageString("MSH|^~\\&|\r" + line + "\r");
    messages_.push_back(m);
    Ref<T> s = NewSegment<T>(m);
    s->SetSegmentIndex(1);
    return Ref<I>(s);
  }

 private:
  std::vector<Ref<THL7_Message>> messages_;
};

}  // namespace qv::test
