// What the tests of the terminology forms share: one terminology peer (with
// the ICD-10 and LOINC tables) for the whole executable, a fresh terminology
// cache per test talking to it without stored replies, and a way to drive a
// form that a class function runs modally.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hl7/hl7_combo_base.h"
#include "qt_test_application.h"
#include "terminology/sm_cache.h"
#include "terminology/sm_file_cache.h"
#include "terminology/terminology_peer.h"
#include "terminology/ui/shown_form.h"
#include "terminology/ui/terminology_prompt.h"

namespace qv::test {

class TerminologyForms : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!peer_) peer_ = std::make_unique<TTerminologyPeer>("normal", TTerminologyPeer::WithICD10AndLoinc());
  }
  static void TearDownTestSuite() { peer_.reset(); }
  void SetUp() override {
    transport_ = MakeRef<TMLLPTransport>(peer_->Port());
    oldTransport_ = SetHL7ComboTransport(transport_);
    oldFiles_ = SetSMFileCache(nullptr);
    oldCache_ = SetSMCache(MakeRef<TSMCache>());
    TerminologyErrorHook() = [this](const std::string& text) { errors.push_back(text); };
  }
  void TearDown() override {
    TerminologyErrorHook() = nullptr;
    SetSMCache(oldCache_);
    SetSMFileCache(oldFiles_);
    SetHL7ComboTransport(oldTransport_);
  }

  template <class TForm>
  static std::function<int(QDialog&)> Driving(std::function<int(TForm&)> Drive) {
    return ShownForm<TForm>(std::move(Drive));
  }

  // Where each of Steps presses of Tab puts the focus, by object name (a
  // button without one by its caption).
  static std::vector<std::string> TabWalk(int Steps) {
    std::vector<std::string> walk;
    for (int i = 0; i < Steps; ++i) {
      EXPECT_TRUE(Tab());
      QWidget* f = QApplication::focusWidget();
      QString name = f ? f->objectName() : QString("-");
      if (auto* b = qobject_cast<QAbstractButton*>(f); b && name.isEmpty()) name = b->text().remove('&');
      walk.push_back(Utf8(name));
    }
    return walk;
  }

  // The segment of each request at Index (1: the QRD of a terminology question).
  std::vector<Ref<IInterface>> Requests(int Index) {
    std::vector<Ref<IInterface>> found;
    std::lock_guard<std::mutex> g(transport_->lock);
    for (const std::string& r : transport_->requests) {
      THL7ComboBase m;
      m.SetMessageText(r);
      found.push_back(m.GetHL7Decoder().GetSegment(Index));
    }
    return found;
  }
  int Sends() const { return transport_->sends; }
  // A new cache: nothing answered from memory.
  static void FreshCache() { SetSMCache(MakeRef<TSMCache>()); }

  Ref<TMLLPTransport> transport_;
  std::vector<std::string> errors;

 private:
  static inline std::unique_ptr<TTerminologyPeer> peer_;
  Ref<IHL7ComboTransport> oldTransport_;
  Ref<ISMFileCache> oldFiles_;
  Ref<ISMCache> oldCache_;
};

}  // namespace qv::test
