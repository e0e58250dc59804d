#pragma once

#include <QColor>
#include <QString>

#include "baseui/ui/dialogs/base0dlg.h"

class QLabel;
class QPushButton;
class QTextEdit;

// The program's message box: Polish button captions by the Windows button set,
// a coloured band whose colour tells the kind of message, the kind's icon, and
// a text area that grows with the text up to the screen (long runs without
// spaces are broken, preferably after commas). Returns the Windows id of the
// button chosen; a button's underlined letter, typed alone, chooses it. Esc answers IDOK for an OK box and IDCANCEL where a Cancel
// button shows, and does nothing otherwise; the box has no close button.
class MsgDlg : public Base0Dlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 148;
  static constexpr int kIconId = 7653;
  static constexpr int kTextId = 1161;
  static constexpr int kButtonIds[3] = {7655, 7656, 7657};

  MsgDlg(const QString& text, const QString& caption, unsigned type, int helpId,
         QWidget* parent = nullptr);
  ~MsgDlg() override;

  // Closes the box with IDOK after that many milliseconds (0 = never).
  void SetTimeout(unsigned milliseconds) { timeoutMs_ = milliseconds; }

  unsigned Type() const { return type_; }
  // The Windows id of a button position (0 left .. 2 right; 0 = hidden).
  int ButtonCode(int position) const { return codes_[position]; }
  QPushButton* PositionButton(int position) const { return buttons_[position]; }
  QColor BandColor() const { return band_; }
  QColor TextColor() const { return textColor_; }
  // The icon kind shown (MB_ICONERROR ... MB_ICONINFORMATION), 0 for none.
  unsigned IconKind() const;
  // The text as shown, after the line breaking.
  QString ShownText() const { return shown_; }
  // True when the text did not fit the screen and scrolls in its control.
  bool TextScrolls() const { return textScrolls_; }
  QTextEdit* TextControl() const { return textEdit_; }
  QLabel* IconControl() const { return icon_; }

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  // A button's letter answers without Alt, as in the system's boxes.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void LayOut();

  QString text_;
  unsigned type_;
  int codes_[3] = {0, 0, 0};
  QPushButton* buttons_[3] = {nullptr, nullptr, nullptr};
  QColor band_;
  QColor textColor_;
  unsigned timeoutMs_ = 0;
  QString shown_;
  bool textScrolls_ = false;
  class MsgBody* body_ = nullptr;
  QWidget* bandWidget_ = nullptr;
  QLabel* icon_ = nullptr;
  QTextEdit* textEdit_ = nullptr;
};

// The caption of a button by its Windows id ("OK", "Anuluj", "&Tak", ...).
QString MsgButtonCaption(int code);

// Makes the message box of the program the one that MsgBox, MsgBoxId,
// MsgBoxCaption and MsgBoxTimed show (the UI programs call it at start-up).
void InstallMsgBoxDialog();
