/*
 * Checks how adding, replacing, expiring and clearing notices changes the HTML window, and what
 * status listeners hear about it. The fixture gives each test a new notice list and a listener
 * that joins the framework's status manager when it is built and is taken off again at teardown.
 * Tests change the list, then compare the rendered text with the events heard. The last test works
 * on the list shared by the whole process and ends with it empty.
 */
#include "report/user_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/framework.h"

namespace qv {
namespace {

class TEvents : public TebInterfacedObject, public IStatusListener {
 public:
  // Registers itself on construction, while the destructor does not unregister; Stop must
  // therefore run before the last reference goes, which the fixture's TearDown sees to.
  TEvents() { GetFramework()->GetStatusManager()->AddListener(this); }
  ~TEvents() override = default;
  void Stop() { GetFramework()->GetStatusManager()->RemoveListener(this); }
  void GlyphChanged(const std::string&, int32_t, int32_t) override {}
  void TextChanged(const std::string&, int32_t) override {}
  void EventSignalled(int32_t code, const std::string& text, int32_t value, int32_t tag) override {
    // Events of other codes are dropped, so unrelated signals do not disturb the comparisons. An
    // entry reads text|value|tag, for example "a<b|0|1".
    if (code == 27) heard.push_back(text + "|" + std::to_string(value) + "|" + std::to_string(tag));
  }
  std::vector<std::string> heard;
};

class UserMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { events_ = MakeRef<TEvents>(); }
  void TearDown() override { events_->Stop(); }

  std::string Window() {
    TStringBuffer buffer(16, 16);
    messages_->RenderTo(buffer);
    return buffer.CopyText();
  }

  Ref<TUserMessages> messages_ = MakeRef<TUserMessages>();
  Ref<TEvents> events_;
};

// An empty list writes no window frame either, so the text already in the buffer stays as it was.
TEST_F(UserMessagesTest, NoNoticesAppendNothing) {
  TStringBuffer buffer(16, 16);
  buffer.Append("page");
  messages_->RenderTo(buffer);
  EXPECT_EQ(buffer.CopyText(), "page");
  EXPECT_FALSE(messages_->HasMessages());
}

TEST_F(UserMessagesTest, TheWindowShowsEachNoticeEscaped) {
  messages_->Add("a<b", 1, 60, false);
  // The bytes 02 and 03 come out as the start and end of the red font, and the blank as &nbsp;.
  // Listeners get the raw text with those bytes still in it.
  messages_->Add("\x02hot\x03 now", 2, 60, false);
  EXPECT_TRUE(messages_->HasMessages());
  EXPECT_EQ(Window(),
            "<div class=\"window\">\r\n"
            "<div class=titlebar><a href=\"action=CLEARMESSAGES\" class=action><img src=\"close.png\" align=\"right\" "
            "border=\"0\"></a></div><div class=messagecontent>\r\n"
            "a&lt;b</br>\r\n"
            "<FONT COLOR=\"RED\">hot</FONT>&nbsp;now</br>\r\n"
            "</div></div>\r\n");
  EXPECT_EQ(events_->heard, (std::vector<std::string>{"a<b|0|1", "\x02hot\x03 now|0|2"}));
}

TEST_F(UserMessagesTest, ReplacingRemovesOnlyNoticesOfTheSameKind) {
  messages_->Add("k3 first", 3, 60, false);
  messages_->Add("k3 second", 3, 60, false);
  messages_->Add("k4", 4, 60, false);
  // With the last argument true, earlier notices of kind 3 go before this one is appended, so it
  // ends up behind "k4".
  messages_->Add("k3 last", 3, 60, true);
  const std::string w = Window();
  EXPECT_EQ(w.find("k3&nbsp;first"), std::string::npos);
  EXPECT_EQ(w.find("k3&nbsp;second"), std::string::npos);
  EXPECT_LT(w.find("k4</br>"), w.find("k3&nbsp;last</br>"));
  // The tag is the number of notices left, here 2, and not the kind, which is 3.
  EXPECT_EQ(events_->heard.back(), "k3 last|0|2");
}

TEST_F(UserMessagesTest, ExpiredNoticesGoAndClearTellsTheListeners) {
  // A lifetime of -1 has run out by the time the next notice is added, while 0 is still listed in
  // the calls below.
  messages_->Add("gone", 1, -1, false);
  messages_->Add("stays", 1, 0, false);
  EXPECT_EQ(events_->heard.back(), "stays|0|1");  // the first expired at that scan
  EXPECT_TRUE(messages_->HasMessages());
  EXPECT_EQ(Window().find("gone"), std::string::npos);
  messages_->Clear();
  EXPECT_FALSE(messages_->HasMessages());
  // Clearing is announced with an empty text and a count of 0.
  EXPECT_EQ(events_->heard.back(), "|0|0");
}

TEST_F(UserMessagesTest, TheDisplaySizeIsAtLeast200) {
  EXPECT_EQ(messages_->GetWidth(), 450);
  EXPECT_EQ(messages_->GetHeight(), 450);
  // 150 is raised to the minimum of 200, while 900 is above it and is kept.
  messages_->SetHeight(150);
  messages_->SetWidth(900);
  EXPECT_EQ(messages_->GetHeight(), 200);
  EXPECT_EQ(messages_->GetWidth(), 900);
}

TEST_F(UserMessagesTest, TheProcessHasOneListAndItsCloseLinkClearsIt) {
  Ref<IUserMessages> a = GetUserMessages();
  EXPECT_EQ(a, GetUserMessages());
  a->Add("note", 9, 60, false);
  EXPECT_FALSE(HandleUserMessagesAction("action=PIDDetails&hint=Click+here"));
  EXPECT_TRUE(a->HasMessages());
  // The action is found after another parameter and in lower case, although the window's link
  // writes it in capitals.
  EXPECT_TRUE(HandleUserMessagesAction("hint=Close&action=clearmessages"));
  EXPECT_FALSE(a->HasMessages());
}

}  // namespace
}  // namespace qv
