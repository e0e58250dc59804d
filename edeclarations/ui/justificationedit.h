#pragma once

#include <QPlainTextEdit>
#include <string>

#include "edeclarations/attachments/justification.h"

// The editor of a justification: its lines break where the printout breaks
// them (the one wrapping of justification.h), shown as soft line breaks that
// are not part of the text. At most 3500 characters.
class JustificationEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit JustificationEdit(const JustificationBox& box, QWidget* parent = nullptr);

  // The text as the user wrote it (LF line ends, no soft breaks).
  std::string Text() const;
  void SetText(const std::string& text);
  // The lines as shown (and printed).
  QStringList ShownLines() const;
  // The caret to the end, nothing selected.
  void CaretToEnd();

  QSize sizeHint() const override;

 private:
  void Rewrap();

  JustificationBox box_;
  bool wrapping_ = false;
};
