#pragma once

#include <QString>
#include <string>
#include <string_view>

// UTF-8 texts of the core and the widgets' texts.
inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string S(const QString& text) { return text.trimmed().toStdString(); }
