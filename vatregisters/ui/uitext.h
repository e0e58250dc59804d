#pragma once

#include <QString>
#include <string>

// Core texts (UTF-8) to widget texts and back.
inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.trimmed().toStdString(); }
