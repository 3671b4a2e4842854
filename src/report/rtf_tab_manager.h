// Tab stops of the paragraphs of an RTF report, in twips, shared by the
// reader and the paragraphs created while they are current. Without stops a
// tab goes every 5 characters; with stops one character stands for 100 twips.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/interfaced.h"

namespace qv {

class ITabManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{DC295613-0286-4B93-8467-F9E3B1FB9719}"};
  // The stop of a zero-based tab index, or (index + 1) x 680 past the stops.
  virtual int64_t TabTwips(int32_t index) = 0;
  // The first stop after creation or LoadFrom replaces the stops held.
  virtual void AddTab(int64_t twips) = 0;
  // The character column of a zero-based tab index (std::logic_error below 0).
  virtual int32_t TabColumn(int32_t index) = 0;
  virtual bool IsExplicit() = 0;
  virtual void LoadFrom(ITabManager& other) = 0;
  virtual int32_t Count() = 0;
  // "Tabstops" and the stops, comma-separated, to the debug log.
  virtual void LogStops() = 0;
};

class TTabManager : public TebInterfacedObject, public ITabManager {
 public:
  // No text reaches past this column: a stop far off the page would
  // otherwise turn a few bytes of RTF into megabytes of blanks.
  static constexpr int32_t MaxTabColumn = 1000;
  // Word processors keep a few dozen stops a paragraph; more are dropped so
  // that a flood of stops costs no more than its text.
  static constexpr int32_t MaxStops = 256;

  int64_t TabTwips(int32_t index) override;
  void AddTab(int64_t twips) override;
  int32_t TabColumn(int32_t index) override;
  bool IsExplicit() override { return Explicit; }
  void LoadFrom(ITabManager& other) override;
  int32_t Count() override { return static_cast<int32_t>(Stops.size()); }
  void LogStops() override;

 private:
  std::vector<int64_t> Stops;  // sorted, no duplicates
  bool Explicit = false;
};

}  // namespace qv
