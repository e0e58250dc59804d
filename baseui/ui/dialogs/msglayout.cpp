/*
 * Prepares and measures message text with functions that keep no state: PrepareMessageText makes
 * the line ends CR LF, InsertForcedBreaks adds breaks of the same form, and DisplayMessageText
 * gives the LF text that MeasureMessageText sizes.
 */
#include "baseui/ui/dialogs/msglayout.h"

#include <QTextDocument>
#include <QTextOption>
#include <cmath>

QString PrepareMessageText(const QString& text) {
  QString out = text;
  // CR goes first, or an existing CR LF would become CR CR LF.
  out.remove(QLatin1Char('\r'));
  out.replace(QLatin1String("\n"), QLatin1String("\r\n"));
  return out;
}

QString InsertForcedBreaks(QString text, int lineLimit, int tolerance) {
  if (lineLimit <= 0) return text;
  int lastSpace = -1;  // as if a space stood before the text
  int lastComma = -1;
  int lastLt = -1;
  int pos = 0;
  // The bound leaves more than lineLimit - tolerance characters after a break, and it moves as the
  // insertions lengthen the text.
  while (pos < text.size() - lineLimit + tolerance) {
    const QChar c = text.at(pos);
    if (c == QLatin1Char(' ') || c == QLatin1Char('\n'))
      lastSpace = pos;
    else if (c == QLatin1Char(','))
      lastComma = pos;
    else if (c == QLatin1Char('<'))
      lastLt = pos;
    if (pos - lastSpace > lineLimit) {
      // With limit 10 and tolerance 2, a run of 20 letters breaks at 10; a comma at index 8 moves
      // the break to 9.
      int at = pos;
      if (lastComma > lastSpace && pos - lastComma <= tolerance)
        at = lastComma + 1;
      else if (lastLt > lastSpace && pos - lastLt < tolerance)
        at = lastLt;
      text.insert(at, QLatin1String("\r\n"));
      // The break counts as the last space; scanning goes on after it.
      lastSpace = at + 1;
      lastComma = -1;
      lastLt = -1;
      // Scanning resumes right after the break, so a '<' moved to the new line is seen and
      // remembered again.
      pos = at + 2;
      continue;
    }
    ++pos;
  }
  return text;
}

QString DisplayMessageText(const QString& prepared) {
  QString out = prepared;
  out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return out;
}

QSize MeasureMessageText(const QString& displayText, const QFont& font, int width) {
  QTextDocument doc;
  doc.setDefaultFont(font);
  doc.setDocumentMargin(0);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  doc.setDefaultTextOption(option);
  doc.setPlainText(displayText);
  doc.setTextWidth(width);
  return QSize(static_cast<int>(std::ceil(doc.idealWidth())),
               static_cast<int>(std::ceil(doc.size().height())));
}
