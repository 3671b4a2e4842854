// What a report that arrived as a word-processor document says of its
// patient and doctors in free text: the patient's name, date of birth and
// reference ("RE: Mr John SMITH DOB: 12/03/1961 Ref: 12345"), addresses in
// letter form and provider numbers. Each extractor fills a segment of its
// own: a PID for the patient and the addresses (PID-11, phones in PID-13),
// a PV1 whose referring doctors (PV1-8) are the providers found.
//
// The patterns run on PCRE2 with match and depth limits; a limit hit raises
// EExtractionLimit, which the model logs as a failed extraction.
//
//   Ref<IPIDExtract> pid = MakeRef<TPIDExtractGeneric>();
//   pid->Extract(text);
//   pid->GetPID()->GetPatient_Name(0)->GetFamilyName();   // "SMITH"
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hl7/hl7_combo_base.h"
#include "hl7/hl7_segments.h"

namespace qv {

class EExtractionLimit : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One compiled pattern. Modifier letters: i caseless, m multi-line, s dot
// matches line ends, g greedy (on unless "-g" or "g" is left out of a
// modifier text that begins with "-"); r is accepted and ignored.
class TExtractRegex {
 public:
  struct TMatch {
    // Start and end of each group; npos for a group that took no part.
    std::vector<std::pair<size_t, size_t>> groups;
    bool Has(size_t group) const { return group < groups.size() && groups[group].first != std::string::npos; }
    std::string Group(std::string_view subject, size_t group) const;
    size_t Start() const { return groups[0].first; }
    size_t End() const { return groups[0].second; }
  };

  TExtractRegex(std::string_view pattern, bool caseless, bool multiline, bool dotAll, bool greedy);
  ~TExtractRegex();
  TExtractRegex(const TExtractRegex&) = delete;
  TExtractRegex& operator=(const TExtractRegex&) = delete;
  // The first match at or after Offset; a limit hit raises EExtractionLimit.
  bool Match(std::string_view subject, size_t offset, TMatch& match, bool anchored = false) const;

  // Per start position of a search.
  static constexpr uint32_t kMatchLimit = 200000;
  static constexpr uint32_t kDepthLimit = 20000;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

// "jan" to "dec" (the first three letters, any case) as "01" to "12";
// anything else raises "Invalid Month".
std::string MonthNumber(std::string_view text);
bool IsValidDay(std::string_view text);
bool IsValidMonth(std::string_view text);
// A two-character year in the current century, or the one before when that
// would lie in the future; other texts unchanged.
std::string ExpandYear(std::string_view text, int currentYear);
std::string ExpandYear(std::string_view text);
bool IsNameParticle(std::string_view word);
// A provider number that the setting "IGNORED_PROV_IDs" (section
// "CAPTURE_MESSAGE") lists; compared after FixProviderNumber, any case.
bool IsIgnoredProvider(std::string_view number);
// Ignored, or one of the practice's doctors' numbers.
bool IsLocalProvider(std::string_view number);

class IPIDExtract : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{E8D10F6D-B495-47F1-9771-658E9A2F9951}"};
  virtual Ref<IPID> GetPID() = 0;
  virtual void Extract(const std::string& text) = 0;
};

class TPIDExtractBase : public TebInterfacedObject, public IPIDExtract {
 public:
  TPIDExtractBase();
  Ref<IPID> GetPID() override { return pid_; }

 protected:
  THL7ComboBase message_;
  Ref<IPID> pid_;
};

class TPIDExtractGeneric : public TPIDExtractBase {
 public:
  TPIDExtractGeneric();
  ~TPIDExtractGeneric() override;
  void Extract(const std::string& text) override;
  // The name's words into the first PID-5 repetition of a temporary PID
  // (valid until the next call).
  Ref<IHL7XPN> ParseName(const std::string& name);

 private:
  struct TPatterns;
  struct TNameParts {
    std::string family, given, middle;
  };
  TNameParts ParseNameParts(const std::string& name);
  // Labels a search for the name reads at most.
  static constexpr int kMaxNameLabels = 1000;
  void ExtractDOB(std::string_view text);
  // The DOB pattern on "dob: " and the text from Offset on.
  void ExtractDOBAfter(std::string_view text, size_t offset);
  void ApplyDOB(std::string_view subject, const TExtractRegex::TMatch& m);
  void ExtractRef(std::string_view text);
  bool ExtractName(std::string_view text);

  std::unique_ptr<TPatterns> patterns_;
  std::unique_ptr<THL7ComboBase> scratchMessage_;
  Ref<IPID> scratch_;
  // Where the DOB pattern next matches the text being searched.
  size_t nextDOB_ = 0;
  size_t nextDOBFrom_ = std::string::npos;
};

class IXCNExtract : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{700AAB6C-3BD6-46B4-A427-45C9E0EA2D4A}"};
  virtual Ref<IHL7XCN> GetXCN(int32_t index) = 0;
  virtual void Extract(const std::string& text) = 0;
  virtual std::vector<std::string> GetIDList() = 0;
  virtual int32_t GetCount() = 0;
  virtual Ref<IHL7XCNList> GetXCNList() = 0;
};

class TXCNExtractBase : public TebInterfacedObject, public IXCNExtract {
 public:
  TXCNExtractBase();
  Ref<IHL7XCN> GetXCN(int32_t index) override { return pv1_->GetReferring_Doctor(index); }
  std::vector<std::string> GetIDList() override;
  int32_t GetCount() override { return pv1_->GetReferring_DoctorCount(); }
  Ref<IHL7XCNList> GetXCNList() override { return pv1_->GetReferring_Doctor_List(); }

 protected:
  THL7ComboBase message_;
  Ref<IPV1> pv1_;
};

// Every provider number of the text that is not ignored, in order. The
// practice's own numbers are kept: the model takes the report's
// interpreter from them.
class TXCNExtract : public TXCNExtractBase {
 public:
  void Extract(const std::string& text) override;
};

class IXADExtract : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{380908F8-463F-4DB1-B03C-32A5FB61B07B}"};
  virtual Ref<IHL7XAD> GetXAD(int32_t index) = 0;
  virtual void Extract(const std::string& text) = 0;
  virtual int32_t GetCount() = 0;
  virtual Ref<IHL7XADList> GetXADList() = 0;
};

class TXADExtractBase : public TebInterfacedObject, public IXADExtract {
 public:
  TXADExtractBase();
  Ref<IHL7XAD> GetXAD(int32_t index) override { return pid_->GetPatient_Address(index); }
  int32_t GetCount() override { return pid_->GetPatient_AddressCount(); }
  Ref<IHL7XADList> GetXADList() override { return pid_->GetPatient_Address_List(); }
  Ref<IPID> GetPID() { return pid_; }

 protected:
  THL7ComboBase message_;
  Ref<IPID> pid_;
};

class TXADExtract : public TXADExtractBase {
 public:
  void Extract(const std::string& text) override;
  // Letters start an address block with a "Re:" line or two; the rest of a
  // text holding more is not read, nor more of a line than this.
  static constexpr int kMaxAddressWindows = 100;
  static constexpr size_t kMaxAddressLine = 512;
};

}  // namespace qv
