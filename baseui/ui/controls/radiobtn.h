#pragma once

#include <QRadioButton>

// The program's radio button: drawn by the style (a circle with a dot in every
// scheme).
class RadioBtn : public QRadioButton {
  Q_OBJECT
 public:
  explicit RadioBtn(QWidget* parent = nullptr);
  explicit RadioBtn(const QString& text, QWidget* parent = nullptr);

  // The text at the left and the circle at the right.
  void SetLeftText(bool left);
};
