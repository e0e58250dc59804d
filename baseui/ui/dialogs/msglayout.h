#pragma once

#include <QFont>
#include <QSize>
#include <QString>

// Text of a message box as the box shows it: every CR removed, every LF made
// CR LF.
QString PrepareMessageText(const QString& text);

// Breaks runs longer than lineLimit characters without a space or line break
// by inserting CR LF: after the last comma when it lies at most tolerance
// characters back, else before the last '<' when it lies less than tolerance
// characters back (a token in angle brackets stays whole), else at the
// position reached. Ordinary word wrapping is left to the text control.
QString InsertForcedBreaks(QString text, int lineLimit, int tolerance);

// The CR LF form turned into the line breaks of a text control.
QString DisplayMessageText(const QString& prepared);

// The size the text takes when wrapped at width (words, or anywhere within a
// word longer than the width), in the font.
QSize MeasureMessageText(const QString& displayText, const QFont& font, int width);
