#pragma once

#include <QString>
#include <string>
#include <string_view>

// UTF-8 texts of the core and the widgets' texts, for the document register's
// windows.
inline QString ToQ(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQ(const QString& text) { return text.toStdString(); }
