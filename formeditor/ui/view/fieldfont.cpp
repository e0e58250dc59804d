/*
 * Builds the font of one field from its pitch, size, width and style, sized in pixels from the
 * view scale so the text grows and shrinks with the zoom.
 */
#include "formeditor/ui/view/fieldfont.h"

#include <QStringList>
#include <algorithm>

#include "formeditor/view/geometry.h"

// The size goes through MulDiv for rounding: 10 points at scale 38 give 2540 * 38 / 7200 = 13.4,
// so 13 pixels, and never less than 1.
QFont CreateFieldFont(bool proportional, int points, int widthPercent, int scale, bool bold, bool italic,
                      bool underline) {
  QFont font;
  font.setFamilies(proportional ? QStringList{QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica"),
                                              QStringLiteral("Arial")}
                                : QStringList{QStringLiteral("Nimbus Mono PS"), QStringLiteral("Courier"),
                                              QStringLiteral("Courier New")});
  font.setStyleHint(proportional ? QFont::Helvetica : QFont::Courier);
  font.setFixedPitch(!proportional);
  // A point is 254/72 tenths of a millimetre.
  font.setPixelSize(std::max(1, MulDiv(points * 254, scale, 7200)));
  font.setStretch(std::clamp(widthPercent, 1, 4000));
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setKerning(false);
  return font;
}
