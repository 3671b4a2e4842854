#include "config/config_codecs.h"

#include <functional>
#include <vector>

#include "hl7/hl7_copy.h"
#include "hl7/hl7_message.h"
#include "hl7/hl7_values.h"

namespace qv::cfg {

namespace {

// Field 1 of one scratch segment holds the repetitions.
class TFieldText {
 public:
  TFieldText() : message_(MakeRef<THL7_Message>()) {
    message_->SetRewritable(true);
    message_->AddSegment("ZZZ");
  }
  explicit TFieldText(const std::string& text) : TFieldText() { message_->SetSegmentString(0, text); }

  int32_t Count() {
    At(1, 0, 0);
    return message_->GetRepetitionCount();
  }
  std::string Get(int32_t rep, int32_t comp, int32_t sub = 0) {
    At(rep, comp, sub);
    return message_->GetText();
  }
  void Set(int32_t rep, int32_t comp, int32_t sub, const std::string& value) {
    if (value.empty()) return;
    At(rep, comp, sub);
    message_->SetText(value);
  }
  // The field's text: the segment less its name and field separator.
  std::string Text() {
    std::string s = message_->GetSegmentString(0);
    return s.size() > 4 ? s.substr(4) : std::string();
  }

 private:
  void At(int32_t rep, int32_t comp, int32_t sub) {
    message_->ResetCursor();
    message_->SetSegmentIndex(0);
    message_->SetField(1);
    message_->SetRepetition(rep);
    message_->SetComponent(comp);
    message_->SetSubComponent(sub);
  }
  Ref<THL7_Message> message_;
};

// An HD at one repetition: components 1-3, or the subcomponents of one
// component when it sits inside another type.
void ReadHD(TFieldText& f, int32_t rep, int32_t comp, const Ref<IHL7HD>& hd) {
  auto part = [&](int32_t n) { return comp ? f.Get(rep, comp, n) : f.Get(rep, n); };
  hd->SetNameSpaceID(part(1));
  hd->SetUniversalID(part(2));
  hd->SetUniversalIDType(part(3));
}

void WriteHD(TFieldText& f, int32_t rep, int32_t comp, const Ref<IHL7HD>& hd) {
  if (!hd) return;
  auto put = [&](int32_t n, const std::string& v) { comp ? f.Set(rep, comp, n, v) : f.Set(rep, n, 0, v); };
  put(1, hd->GetNameSpaceID());
  put(2, hd->GetUniversalID());
  put(3, hd->GetUniversalIDType());
}

void ReadXCN(TFieldText& f, int32_t rep, const Ref<IHL7XCN>& x) {
  x->SetIDNumber(f.Get(rep, 1));
  x->SetFamilyName(f.Get(rep, 2));
  x->SetGivenName(f.Get(rep, 3));
  x->SetMiddleName(f.Get(rep, 4));
  x->SetSuffix(f.Get(rep, 5));
  x->SetPrefix(f.Get(rep, 6));
  x->SetDegree(f.Get(rep, 7));
  x->SetSourceTable(f.Get(rep, 8));
  ReadHD(f, rep, 9, x->GetAssigningAuthority());
  x->SetNameTypeCode(f.Get(rep, 10));
  x->SetIdentifierCheckDigit(f.Get(rep, 11));
  x->SetCheckDigitSchemeCode(f.Get(rep, 12));
  x->SetIdentifierTypeCode(f.Get(rep, 13));
  ReadHD(f, rep, 14, x->GetAssigningFacility());
}

void WriteXCN(TFieldText& f, int32_t rep, const Ref<IHL7XCN>& x) {
  if (!x) return;
  f.Set(rep, 1, 0, x->GetIDNumber());
  f.Set(rep, 2, 0, x->GetFamilyName());
  f.Set(rep, 3, 0, x->GetGivenName());
  f.Set(rep, 4, 0, x->GetMiddleName());
  f.Set(rep, 5, 0, x->GetSuffix());
  f.Set(rep, 6, 0, x->GetPrefix());
  f.Set(rep, 7, 0, x->GetDegree());
  f.Set(rep, 8, 0, x->GetSourceTable());
  WriteHD(f, rep, 9, x->GetAssigningAuthority());
  f.Set(rep, 10, 0, x->GetNameTypeCode());
  f.Set(rep, 11, 0, x->GetIdentifierCheckDigit());
  f.Set(rep, 12, 0, x->GetCheckDigitSchemeCode());
  f.Set(rep, 13, 0, x->GetIdentifierTypeCode());
  WriteHD(f, rep, 14, x->GetAssigningFacility());
}

void ReadCE(TFieldText& f, int32_t rep, const Ref<IHL7CE>& c) {
  c->SetIdentifier(f.Get(rep, 1));
  c->SetText(f.Get(rep, 2));
  c->SetNameOfCodingSystem(f.Get(rep, 3));
  c->SetAlternateIdentifier(f.Get(rep, 4));
  c->SetAlternateText(f.Get(rep, 5));
  c->SetNameOfAlternateCodingSystem(f.Get(rep, 6));
}

template <class I>
class TValueListBase : public TebInterfacedObject {
 protected:
  using TMake = std::function<Ref<I>()>;
  int CountOf() const { return static_cast<int>(items_.size()); }
  Ref<I> ItemOf(int index, const TMake& make) {
    if (index == CountOf()) items_.push_back(make());
    return items_.at(static_cast<size_t>(index));
  }
  void DeleteAt(int index) { items_.erase(items_.begin() + CheckedIndex(index)); }
  void SwapAt(int a, int b) { std::swap(items_[CheckedIndex(a)], items_[CheckedIndex(b)]); }
  size_t CheckedIndex(int index) const {
    if (index < 0 || index >= CountOf()) throw std::out_of_range(ListIndexError(index));
    return static_cast<size_t>(index);
  }
  std::vector<Ref<I>> items_;
};

class THDValueList : public TValueListBase<IHL7HD>, public IHL7HDList {
 public:
  int Count() override { return CountOf(); }
  Ref<IHL7HD> Item(int index) override {
    return ItemOf(index, [] { return Ref<IHL7HD>(MakeRef<TDefaultHD>()); });
  }
  void Delete(int index) override { DeleteAt(index); }
  void Swap(int a, int b) override { SwapAt(a, b); }
  void RemoveEmpty() override {
    std::erase_if(items_, [](const Ref<IHL7HD>& hd) {
      return hd->GetNameSpaceID().empty() && hd->GetUniversalID().empty() && hd->GetUniversalIDType().empty();
    });
  }
};

class TXCNValueList : public TValueListBase<IHL7XCN>, public IHL7XCNList {
 public:
  int Count() override { return CountOf(); }
  Ref<IHL7XCN> Item(int index) override {
    return ItemOf(index, [] { return Ref<IHL7XCN>(MakeRef<TDefaultXCN>()); });
  }
  void Delete(int index) override { DeleteAt(index); }
  void Swap(int a, int b) override { SwapAt(a, b); }
  void RemoveEmpty() override {
    std::erase_if(items_, [](const Ref<IHL7XCN>& x) {
      TFieldText f;
      WriteXCN(f, 1, x);
      return f.Text().find_first_not_of("^&~") == std::string::npos;
    });
  }
};

class TCEValueList : public TValueListBase<IHL7CE>, public IHL7CEList {
 public:
  int Count() override { return CountOf(); }
  int Add(const Ref<IHL7CE>& value) override {
    Ref<IHL7CE> ce = MakeRef<TDefaultCE>();
    CopyCE(value, ce);
    items_.push_back(ce);
    return CountOf() - 1;
  }
  Ref<IHL7CE> Item(int index) override {
    return ItemOf(index, [] { return Ref<IHL7CE>(MakeRef<TDefaultCE>()); });
  }
  void Delete(int index) override { DeleteAt(index); }
  void Swap(int a, int b) override { SwapAt(a, b); }
};

}  // namespace

Ref<IHL7HD> HDFromText(const std::string& text) {
  if (text.empty()) return {};
  TFieldText f(text);
  if (f.Count() == 0) return {};
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  ReadHD(f, 1, 0, hd);
  return hd;
}

std::string HDToText(const Ref<IHL7HD>& hd) {
  TFieldText f;
  WriteHD(f, 1, 0, hd);
  return f.Text();
}

Ref<IHL7XCN> XCNFromText(const std::string& text) {
  if (text.empty()) return {};
  TFieldText f(text);
  if (f.Count() == 0) return {};
  Ref<IHL7XCN> xcn = MakeRef<TDefaultXCN>();
  ReadXCN(f, 1, xcn);
  return xcn;
}

std::string XCNToText(const Ref<IHL7XCN>& xcn) {
  TFieldText f;
  WriteXCN(f, 1, xcn);
  return f.Text();
}

Ref<IHL7HDList> HDListFromText(const std::string& text) {
  Ref<IHL7HDList> list = MakeRef<THDValueList>();
  if (text.empty()) return list;
  TFieldText f(text);
  for (int32_t r = 1, n = f.Count(); r <= n; ++r) ReadHD(f, r, 0, list->Item(r - 1));
  return list;
}

std::string HDListToText(const Ref<IHL7HDList>& list) {
  TFieldText f;
  if (list)
    for (int i = 0, n = list->Count(); i < n; ++i) WriteHD(f, i + 1, 0, list->Item(i));
  return f.Text();
}

Ref<IHL7XCNList> XCNListFromText(const std::string& text) {
  Ref<IHL7XCNList> list = MakeRef<TXCNValueList>();
  if (text.empty()) return list;
  TFieldText f(text);
  for (int32_t r = 1, n = f.Count(); r <= n; ++r) ReadXCN(f, r, list->Item(r - 1));
  return list;
}

std::string XCNListToText(const Ref<IHL7XCNList>& list) {
  TFieldText f;
  if (list)
    for (int i = 0, n = list->Count(); i < n; ++i) WriteXCN(f, i + 1, list->Item(i));
  return f.Text();
}

Ref<IHL7CEList> CEListFromText(const std::string& text) {
  Ref<IHL7CEList> list = MakeRef<TCEValueList>();
  if (text.empty()) return list;
  TFieldText f(text);
  for (int32_t r = 1, n = f.Count(); r <= n; ++r) ReadCE(f, r, list->Item(r - 1));
  return list;
}

}  // namespace qv::cfg
