#pragma once

#include <QString>
#include <string>

// A program text (UTF-8) for a widget.
inline QString Q(const std::string& text) { return QString::fromStdString(text); }
