#pragma once

#include <QString>

class QPainter;

// The field-number labels of numeric fields (the number of the box on the
// official form), drawn in a tiny font of our own five pixels high: the digits,
// a to d, brackets, '/' and '-'; '.' is one pixel on the last row. Other
// characters are skipped. Light grey in the dark scheme, else black. Returns
// the width drawn (the pen's advance).
int DrawPixelDigits(QPainter& painter, int x, int y, const QString& text);
// The width DrawPixelDigits takes for the text.
int PixelDigitsWidth(const QString& text);
