#pragma once

#include <cstdint>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"

class QLabel;
class QLineEdit;

// The document-number format of a firm: the separators before the sequence
// number of its numbers.

// "Numeracja dokumentów" (dialog 219): the format, cleaned of letters and
// digits as it is typed, and "&Test".
class CDokNrSetupDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 219;
  CDokNrSetupDlg(const std::string& firmName, QWidget* parent = nullptr);
  ~CDokNrSetupDlg() override;

  std::string format;
  QLineEdit* FormatEdit() const { return edit_; }

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  void OnChange();
  QLineEdit* edit_ = nullptr;
};

// "Test" (dialog 254): the result of the format for a number typed.
class CDNSTDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 254;
  CDNSTDlg(const std::string& format, QWidget* parent = nullptr);
  ~CDNSTDlg() override;
  QLineEdit* NumberEdit() const { return number_; }
  QString Result() const;

 private:
  std::string format_;
  QLineEdit* number_ = nullptr;
  QLabel* result_ = nullptr;
};

// The text without its letters and digits, one message per removed
// character (string 61226).
std::string CleanNumberFormat(const std::string& text);

// The setup command: edits the firm's format and stores it in the firm
// record. True when it was stored.
bool EditFirmNumberFormat(std::int32_t firmId, const std::string& firmName, QWidget* parent);
