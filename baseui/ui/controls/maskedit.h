#pragma once

#include <QLineEdit>

#include "base/text/formtext.h"

// An edit that keeps to a mask such as "99-999" (see CFormText for the mask
// letters): the literals are shown and skipped, each input position takes
// only its class of character, and every character overwrites (no insert
// mode). GetText returns the data of the input positions, padded with blanks;
// text() is the display with the literals.
class CMaskEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CMaskEdit(const QString& mask = {}, QWidget* parent = nullptr);

  void SetMask(const QString& mask);
  QString GetMask() const;
  // The data (cut to the input positions) shown in the mask.
  void SetText(const QString& data);
  QString GetText() const;
  const CFormText& Engine() const { return engine_; }

  // Takes the place of the dialog's edit with that id.
  bool SubclassDlgItem(int id, QWidget* dialog);

  // Pastes the clipboard's text as if it were typed, skipping the mask's
  // literals.
  void PasteTyped();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Show();
  void TypeOne(char32_t ch);

  CFormText engine_;
};
