#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "baseui/ui/dialogs/basedlg.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "jpk/send/jpkmenu.h"

class DropList;

// "Opcje JPK": what to do with a finished JPK (send, register, save), with
// which signature, whether it is a correction and with which number; the
// preview shows the file before it goes anywhere.
class JpkMenuDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 249;

  explicit JpkMenuDlg(JpkMenuRequest& request, QWidget* parent = nullptr);

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  int Action() const;
  void OnActionChanged();
  void OnMarkCorrection();
  void OnPreview();

  JpkMenuRequest& request_;
  QLabel* heading_ = nullptr;
  std::array<QRadioButton*, 6> actions_{};
  QLabel* note_ = nullptr;
  QLabel* kindLabel_ = nullptr;
  DropList* kinds_ = nullptr;
  QCheckBox* correction_ = nullptr;
  QLabel* numberLabel_ = nullptr;
  UNumEdit2d0* number_ = nullptr;
  QPushButton* preview_ = nullptr;
};

// The JPK question box (caption "JPK_VAT"): a text, a check box for not
// asking again, "&Kontynuuj" and "Przerwij".
class JpkMsgBoxDlg : public Base0Dlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 423;

  JpkMsgBoxDlg(const std::string& text, const std::string& checkText, QWidget* parent = nullptr);
  bool Checked() const { return checked_; }

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;

 private:
  std::string text_;
  std::string checkText_;
  QCheckBox* check_ = nullptr;
  bool checked_ = false;
};

// The writers joined to the program (jpkwriters.cpp): saving and sending,
// the period dialogs, the viewers' rebuilds and the JPK commands of the firm
// list, the documents window and the invoices window. Part of InstallJpkUi.
void InstallJpkWriterSeams();
