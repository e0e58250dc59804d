#pragma once

#include <QPlainTextEdit>

// A multi-line edit kept to a number of lines of a fixed width (texts that
// must fit boxes of printed forms): words that pass the width move to the next
// line as the user types, and nothing is kept beyond the last line.
class Fixedit : public QPlainTextEdit {
  Q_OBJECT
 public:
  Fixedit(int lines, int width, QWidget* parent = nullptr);

  int Lines() const { return lines_; }
  int Width() const { return width_; }
  // The text with CR LF between lines, as it is stored.
  QString GetText() const;
  // Takes CR LF or LF line ends; the text is wrapped to the box at once.
  void SetText(const QString& text);

  QSize sizeHint() const override;

 private:
  void Rewrap();

  int lines_;
  int width_;
  bool wrapping_ = false;
};
