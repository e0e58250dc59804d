#pragma once

#include <QPushButton>

// A button that looks like an edit field with a "..." mark at its right: it
// shows a value (a code, a path) and is clicked to choose another.
class EditBtn : public QPushButton {
  Q_OBJECT
 public:
  explicit EditBtn(QWidget* parent = nullptr);
  explicit EditBtn(const QString& text, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
