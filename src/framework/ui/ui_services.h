// Small services of the framework's user interface: button captions and
// shared images (IebResource, "TdmResource") and the list-selection dialog
// (IebPopup, "TebPopup2"), reached through GetFramework().
#pragma once

#include <QPixmap>
#include <string>
#include <vector>

#include "framework/services.h"

class QDialog;

namespace qv {

class IebResourceService : public virtual IebResource {
 public:
  // Copies image index (image 0 when there is no such image) into bitmap; 0.
  virtual int32_t GetBitmap(QPixmap& bitmap, int32_t index) = 0;
  // 22 "&Cancel", 137 "&OK", any other number its decimal text.
  virtual std::string GetCaption(int32_t number) = 0;
};

class IebPopupService : public virtual IebPopup {
 public:
  // The chosen index, or -1 (no list, an empty list, Cancel, no selection).
  virtual int32_t SelectFromTStrings(const std::vector<std::string>* strings, const std::string& caption) = 0;
};

class TdmResource : public TebInterfacedObject, public IebResourceService {
 public:
  TdmResource();
  int32_t GetBitmap(QPixmap& bitmap, int32_t index) override;
  std::string GetCaption(int32_t number) override;
  int32_t ImageCount() const { return static_cast<int32_t>(images_.size()); }

 private:
  std::vector<QPixmap> images_;
};

class TebPopup2 : public TebInterfacedObject, public IebPopupService {
 public:
  int32_t SelectFromTStrings(const std::vector<std::string>* strings, const std::string& caption) override;
  // Seen by tests: called with the prepared dialog instead of running it;
  // its answer is the dialog's result.
  static std::function<int(QDialog&)>& ExecHook();
};

// The framework's resource service, or empty when none is registered.
Ref<IebResourceService> FindResourceService();

// A sorted list without duplicates (letter case ignored).
class TebStringList {
 public:
  // False when an equal item (any case) is already there.
  bool Add(const std::string& s);
  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& operator[](int i) const { return items_.at(i); }
  const std::vector<std::string>& Items() const { return items_; }
  // The first item that begins with text, or -1; an empty text gives 0.
  int FindNearest(const std::string& text, bool ignoreCase) const;

 private:
  std::vector<std::string> items_;
};

}  // namespace qv
