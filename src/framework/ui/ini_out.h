// Keeps named properties of a form or of its children (splitter positions,
// column widths, check boxes) in the per-user storage, through Qt's property
// system. Each item is one line of ";"-separated fields:
//   component;property;default;section;key;(unused);1 = restore only
// The form's own name means the form; other names are its children's object
// names.
//
//   TIniOut settings(this);
//   settings.Items = {"splMain;sizes;300,500;SplitterMain;Sizes;1;0"};
//   settings.LoadSettings();   // when the form is made
//   settings.SaveSettings();   // when it closes
#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "framework/services.h"

class QWidget;

namespace qv {

class TIniOut {
 public:
  explicit TIniOut(QWidget* form) : form_(form) {}

  std::vector<std::string> Items;
  // Where the values go; the framework's per-user storage when not set.
  Ref<IebStorage> Storage;

  // Items whose component or property is missing are skipped; an error of one
  // item does not stop the others.
  void LoadSettings();
  // Every item not marked restore-only, then the storage's file once.
  void SaveSettings();

  // The property as text, and the text into the property (empty text leaves
  // integers, characters and Booleans as they are).
  static std::string PropertyText(const QObject& object, const char* property);
  static void SetPropertyText(QObject& object, const char* property, const std::string& text);

 private:
  struct TItem {
    std::string component, property, def, section, key;
    bool restoreOnly = false;
  };
  std::vector<TItem> Parsed() const;
  QObject* Component(const std::string& name) const;
  Ref<IebStorage> Target();

  QWidget* form_;
};

}  // namespace qv
