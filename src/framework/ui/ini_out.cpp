/*
 * Moves Qt property values between a form's object tree and an IebStorage, as text. Loading and
 * saving both parse Items afresh, find each item's object by name and its property through the
 * meta-object, then convert with SetPropertyText or PropertyText. The two converters share their
 * text formats, so a format changed in one needs the same change in the other, or saved values
 * will not read back. When Storage is not set, the framework's store is locked for the whole pass.
 */
#include "framework/ui/ini_out.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QMetaProperty>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "framework/framework.h"
#include "platform/ui/qt_text.h"

namespace qv {
namespace {

// An index past the end gives an empty text, so an item line may stop early. The cast to unsigned
// char matters: as negative chars, the bytes of UTF-8 letters would be below 33 and be trimmed
// like blanks.
std::string Field(const std::vector<std::string>& fields, size_t i) {
  if (i >= fields.size()) return {};
  const std::string& s = fields[i];
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) < 33) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) < 33) --e;
  return s.substr(b, e - b);
}

// Empty fields are kept, because Parsed finds fields by position: "a;;b" gives "a", "" and "b".
// There is no escape for a semicolon, so no field, the default included, can contain one.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t semi = line.find(';', start);
    out.push_back(line.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return out;
}

// Read in both directions: shape to name when saving, name to shape when loading. A shape not
// listed here is stored as its number.
const std::pair<Qt::CursorShape, const char*> kCursors[] = {
    {Qt::ArrowCursor, "crArrow"},         {Qt::CrossCursor, "crCross"},       {Qt::IBeamCursor, "crIBeam"},
    {Qt::SizeBDiagCursor, "crSizeNESW"},  {Qt::SizeVerCursor, "crSizeNS"},    {Qt::SizeFDiagCursor, "crSizeNWSE"},
    {Qt::SizeHorCursor, "crSizeWE"},      {Qt::UpArrowCursor, "crUpArrow"},   {Qt::WaitCursor, "crHourGlass"},
    {Qt::DragMoveCursor, "crDrag"},       {Qt::ForbiddenCursor, "crNo"},      {Qt::SplitVCursor, "crVSplit"},
    {Qt::SplitHCursor, "crHSplit"},       {Qt::BusyCursor, "crAppStart"},     {Qt::WhatsThisCursor, "crHelp"},
    {Qt::PointingHandCursor, "crHandPoint"}, {Qt::SizeAllCursor, "crSizeAll"},
};

// Just the first character decides: "1", "true" and "Yes" are true, while "0", "no" or a text with
// a leading blank are false.
bool TrueText(const std::string& t) {
  return !t.empty() && (t[0] == '1' || t[0] == 'T' || t[0] == 'Y' || t[0] == 't' || t[0] == 'y');
}

}  // namespace

// Enumerations and flags are written by key name before the switch, which goes by the value's
// type. An unknown property gives an empty text.
std::string TIniOut::PropertyText(const QObject& object, const char* property) {
  const QMetaObject* meta = object.metaObject();
  const int index = meta->indexOfProperty(property);
  if (index < 0) return {};
  const QMetaProperty p = meta->property(index);
  const QVariant v = p.read(&object);
  if (p.isEnumType()) {
    const QMetaEnum e = p.enumerator();
    // Qt joins the set keys with "|"; the stored form is "[A,B]" for two flags A and B.
    if (p.isFlagType()) return "[" + std::string(e.valueToKeys(v.toInt()).replace('|', ',').constData()) + "]";
    const char* key = e.valueToKey(v.toInt());
    // A value without a key is written as the enumeration's first key, so the stored text still
    // names a valid value.
    return key ? key : (e.keyCount() > 0 ? e.key(0) : "");
  }
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? "1" : "0";
    // The form is "#rrggbb"; the alpha part of the colour is not stored.
    case QMetaType::QColor: return FromQString(v.value<QColor>().name());
    case QMetaType::QCursor: {
      const Qt::CursorShape shape = v.value<QCursor>().shape();
      for (const auto& [s, name] : kCursors)
        if (s == shape) return name;
      return std::to_string(static_cast<int>(shape));
    }
    case QMetaType::QChar: return FromQString(QString(v.toChar()));
    // A value object: its parts, as Qt lists them.
    case QMetaType::QFont: return FromQString(v.value<QFont>().toString());
    case QMetaType::QStringList: return FromQString(v.toStringList().join('|'));
    case QMetaType::QObjectStar: {
      const QObject* o = v.value<QObject*>();
      // An object reference is stored as the object's name, which SetPropertyText looks up again
      // from the topmost parent.
      return o ? FromQString(o->objectName()) : std::string();
    }
    case QMetaType::QVariantList: {  // a list of values, as a splitter's sizes
      QStringList parts;
      for (const QVariant& x : v.toList()) parts << x.toString();
      return FromQString(parts.join(','));
    }
    default:
      if (v.canConvert<QString>()) return FromQString(v.toString());
      // Reached by integer lists that have no string conversion of their own: sizes 300 and 500
      // become "300,500".
      if (v.canConvert<QList<int>>()) {
        QStringList parts;
        for (int x : v.value<QList<int>>()) parts << QString::number(x);
        return FromQString(parts.join(','));
      }
      return {};
  }
}

// An unknown property is ignored. What an empty text does depends on the type, so a new case has
// to decide that for itself.
void TIniOut::SetPropertyText(QObject& object, const char* property, const std::string& text) {
  const QMetaObject* meta = object.metaObject();
  const int index = meta->indexOfProperty(property);
  if (index < 0) return;
  const QMetaProperty p = meta->property(index);
  const QString q = ToQString(text);
  if (p.isEnumType()) {
    const QMetaEnum e = p.enumerator();
    if (p.isFlagType()) {
      int value = 0;
      // Starts from no flags and adds each key found in the text, so flags that the text does not
      // name are cleared rather than kept.
      for (int i = 0; i < e.keyCount(); ++i)
        if (q.contains(QString::fromLatin1(e.key(i)))) value |= e.value(i);
      p.write(&object, value);
      return;
    }
    bool ok = false;
    const int value = e.keyToValue(text.c_str(), &ok);
    if (ok) p.write(&object, value);  // a name of no value leaves the property
    return;
  }
  switch (p.typeId()) {
    case QMetaType::Bool:
      if (!text.empty()) p.write(&object, TrueText(text));
      return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong: {
      if (text.empty()) return;
      bool ok = false;
      const qlonglong n = q.toLongLong(&ok);
      // A text that is not wholly a number, such as "12px", leaves the property as it was.
      if (ok) p.write(&object, n);
      return;
    }
    case QMetaType::QChar:
      if (!q.isEmpty()) p.write(&object, q.at(0));
      return;
    case QMetaType::QColor:
      if (!text.empty()) p.write(&object, QColor(q));
      return;
    case QMetaType::QCursor:
      if (text.empty()) return;
      for (const auto& [s, name] : kCursors)
        if (text == name) {
          p.write(&object, QCursor(s));
          return;
        }
      // Reads back the number that PropertyText writes for an unlisted shape. A text that is
      // neither a known name nor a number converts to 0, the arrow.
      p.write(&object, QCursor(static_cast<Qt::CursorShape>(q.toInt())));
      return;
    case QMetaType::QStringList: p.write(&object, q.split('|')); return;
    case QMetaType::QFont: {
      QFont font;
      // The property is written only after the text has parsed, so an unreadable font description
      // leaves the current font.
      if (!q.isEmpty() && font.fromString(q)) p.write(&object, font);
      return;
    }
    case QMetaType::QObjectStar: {
      // The search starts at the topmost parent, since the named object is often a sibling and not
      // a child of this one. A name that is not found writes a null pointer.
      QObject* root = &object;
      while (root->parent()) root = root->parent();
      p.write(&object, QVariant::fromValue(root->findChild<QObject*>(q)));
      return;
    }
    default: {
      // Lists of integers (a splitter's sizes) come as "300,500".
      if (p.metaType() == QMetaType::fromType<QList<int>>()) {
        QList<int> values;
        for (const QString& part : q.split(',', Qt::SkipEmptyParts)) values << part.trimmed().toInt();
        p.write(&object, QVariant::fromValue(values));
        return;
      }
      // Other types receive the text itself, and Qt converts it to the property's type where it
      // can.
      p.write(&object, q);
    }
  }
}

// A line is dropped when component, property, section and key are all empty, even if it has a
// default. In "splMain;sizes;300,500;SplitterMain;Sizes;1;0" the "1" is field 5, which is not
// read; field 6 is "0", so the item is also saved.
std::vector<TIniOut::TItem> TIniOut::Parsed() const {
  std::vector<TItem> items;
  for (const std::string& line : Items) {
    const std::vector<std::string> f = Split(line);
    TItem item{Field(f, 0), Field(f, 1), Field(f, 2), Field(f, 3), Field(f, 4), Field(f, 6) == "1"};
    if (item.component.empty() && item.property.empty() && item.section.empty() && item.key.empty()) continue;
    items.push_back(std::move(item));
  }
  return items;
}

// The form's own name is compared without regard to case, but a child's name must match exactly.
// Children are found at any depth; null means no form or no such object.
QObject* TIniOut::Component(const std::string& name) const {
  if (!form_) return nullptr;
  const QString q = ToQString(name);
  if (QString::compare(form_->objectName(), q, Qt::CaseInsensitive) == 0) return form_;
  return form_->findChild<QObject*>(q);
}

Ref<IebStorage> TIniOut::Target() {
  if (Storage) return Storage;
  return Ref<IebStorage>(GetFramework()->GetStore()->GetUserStorage().get());
}

void TIniOut::LoadSettings() {
  Ref<IebStorage> storage = Target();
  Ref<IebStore> store = Storage ? nullptr : GetFramework()->GetStore();
  // Stays empty when the caller supplied Storage; otherwise it holds the store's read lock until
  // the method returns.
  std::optional<TebReadLock<IebStore>> lock;
  if (store) lock.emplace(*store);
  for (const TItem& item : Parsed()) {
    try {
      QObject* c = Component(item.component);
      if (!c || c->metaObject()->indexOfProperty(item.property.c_str()) < 0) continue;
      // The item's default goes along with the read, for a key the storage does not have.
      SetPropertyText(*c, item.property.c_str(), storage->ReadString(item.section, item.key, item.def));
    } catch (const std::exception&) {
      // One item's failure does not stop the others.
    }
  }
}

void TIniOut::SaveSettings() {
  Ref<IebStorage> storage = Target();
  Ref<IebStore> store = Storage ? nullptr : GetFramework()->GetStore();
  std::optional<TebWriteLock<IebStore>> lock;
  if (store) lock.emplace(*store);
  for (const TItem& item : Parsed()) {
    if (item.restoreOnly) continue;
    try {
      QObject* c = Component(item.component);
      if (!c || c->metaObject()->indexOfProperty(item.property.c_str()) < 0) continue;
      storage->WriteString(item.section, item.key, PropertyText(*c, item.property.c_str()));
    } catch (const std::exception&) {
    }
  }
  // Runs while the write lock is still held, and after the loop, so one write covers the items
  // saved. It is outside the try blocks: an exception from it reaches the caller, unlike one from
  // a single item.
  storage->UpdateFile();
}

}  // namespace qv
