// Small fixtures shared by the HL7 tests.
#pragma once

#include <string>
#include <vector>

#include "hl7/hl7_services.h"
#include "hl7/hl7_values.h"

namespace qv::test {

// Captures what the HL7 units write to the log while it lives.
class LogCapture {
 public:
  struct Entry {
    int level;
    std::string category;
    std::string text;
  };
  LogCapture() {
    previous_ = SetHL7LogHook([this](int Level, std::string_view Category, std::string_view Text) {
      entries.push_back({Level, std::string(Category), std::string(Text)});
    });
  }
  ~LogCapture() { SetHL7LogHook(previous_); }
  int CountOf(const std::string& text) const {
    int n = 0;
    for (const auto& e : entries) n += e.text == text;
    return n;
  }
  std::vector<Entry> entries;

 private:
  THL7LogHook previous_;
};

inline Ref<IHL7HD> MakeHD(const std::string& NameSpace, const std::string& Universal = {},
                          const std::string& Type = {}) {
  Ref<IHL7HD> hd = MakeRef<TDefaultHD>();
  hd->SetNameSpaceID(NameSpace);
  hd->SetUniversalID(Universal);
  hd->SetUniversalIDType(Type);
  return hd;
}

// Installs home designators of the system's own network and this site.
class HomeDesignators {
 public:
  HomeDesignators()
      : authority(MakeHD("QVNET", "{5D2B4C1E-0000-4000-8000-000000000001}", "GUID")),
        facility(MakeHD("SITE1", "{5D2B4C1E-0000-4000-8000-000000000002}", "GUID")) {
    previous_ = SetHL7HomeDesignators({[this] { return authority; }, [this] { return facility; }});
  }
  ~HomeDesignators() { SetHL7HomeDesignators(previous_); }
  Ref<IHL7HD> authority, facility;

 private:
  THL7HomeDesignators previous_;
};

}  // namespace qv::test
