#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// An edit that turns what is typed into capitals (names and passwords of
// users and groups), with its control id and length (0: none).
QLineEdit* MakeCapitalsEdit(QWidget* parent, int id, int maxLength = 0);

// A password typed in capitals in one of two edits that take one place: the
// one that hides the text and the plain one. Only what is typed is ever in
// them; a stored password is never shown.
class PasswordPair {
 public:
  PasswordPair(QWidget* parent, int hiddenId, int plainId, int maxLength);
  // The label in the column before and both edits in one cell of the grid;
  // the label's accelerator reaches the visible edit.
  void AddTo(QGridLayout* grid, int row, int column, const QString& label);
  // Copies the visible text into the other edit and shows that one.
  void Show(bool plain);
  QLineEdit* Visible() const;
  QString Text() const;

 private:
  QLineEdit* hidden_;
  QLineEdit* plain_;
  QLabel* label_ = nullptr;
};
