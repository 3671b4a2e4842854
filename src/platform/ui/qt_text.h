// The one place where text crosses between the system (std::string holding
// UTF-8) and Qt (QString). Every widget converts through these two.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

namespace qv {

// Takes the length from the view, so text with embedded NULs survives.
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQString(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace qv
