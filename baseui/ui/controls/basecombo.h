#pragma once

#include <QComboBox>

// The program's combo boxes, drawn by the style in the colours of the scheme
// (mark colour, focus, hover and pressed looks, a triangle arrow) with the list
// dropping directly under the field. ComboBox is the editable kind, DropList the
// drop-down list.
class BaseCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit BaseCombo(QWidget* parent = nullptr);

  // Takes the place of an existing combo of a dialog: its items, current item,
  // control id, state and place in the layout; the old combo is deleted.
  bool Attach(QComboBox* existing);

  // Lays the combo out once it is in place.
  virtual void Init() = 0;
};

// The size an editable combo needs to show the text whole in its font: the
// text, the line edit's margins and caret, the frame and the arrow.
QSize ComboSizeForText(const QComboBox* combo, const QString& text);

class ComboBox : public BaseCombo {
  Q_OBJECT
 public:
  explicit ComboBox(QWidget* parent = nullptr);
  void Init() override;
};

class DropList : public BaseCombo {
  Q_OBJECT
 public:
  explicit DropList(QWidget* parent = nullptr);
  void Init() override;
};
