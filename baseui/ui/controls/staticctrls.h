#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QLabel>

// The kinds of static text the dialogs mark by the first two characters of
// their text: "^L" a small label on one line, "^l" a small label over several
// lines, "^m" plain text in the small font, "^t" a bold section title.
enum class StaticKind { None, LabelSingle, LabelMulti, SmallText, SectionTitle };

// The kind marked by a text, None for a text without a marker or of two
// characters only.
StaticKind StaticKindOf(const QString& text);

// The fonts of the marked statics, made from the dialog's font: the small font
// (3/4 of its height, normal weight) and the section-title font (3 pixels
// higher, bold).
QFont SmallStaticFont(const QFont& dialogFont);
QFont SectionTitleFont(const QFont& dialogFont);

// Gives a label the look of its kind (font, colour, alignment, wrapping).
void ApplyStaticLook(QLabel* label, StaticKind kind);

// A small label (grey text in the small font), on one line at the bottom of its
// rectangle or over several lines.
class Label : public QLabel {
  Q_OBJECT
 public:
  explicit Label(const QString& text = {}, bool singleLine = true, QWidget* parent = nullptr);
  bool IsSingleLine() const { return singleLine_; }

 private:
  bool singleLine_;
};

// A section title: bold grey text on one line at the bottom of its rectangle.
class SectTitle2 : public QLabel {
  Q_OBJECT
 public:
  explicit SectTitle2(const QString& text = {}, QWidget* parent = nullptr);
};

// Thin lines between groups of controls, grey frames and filler rectangles.
class HorzLine : public QFrame {
  Q_OBJECT
 public:
  explicit HorzLine(QWidget* parent = nullptr);
};

class VertLine : public QFrame {
  Q_OBJECT
 public:
  explicit VertLine(QWidget* parent = nullptr);
};

class GrayFrame : public QFrame {
  Q_OBJECT
 public:
  explicit GrayFrame(QWidget* parent = nullptr);
};

class WhiteRect : public QFrame {
  Q_OBJECT
 public:
  explicit WhiteRect(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class GroupBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit GroupBox(const QString& title = {}, QWidget* parent = nullptr);
};
