#pragma once

#include <QString>
#include <string>

// Program texts are UTF-8 std::string; widgets take QString. One pair of
// converters for every UI library, so unity builds see one definition.
inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }
