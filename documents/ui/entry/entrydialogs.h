#pragma once

#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "documents/entry/entrydata.h"

class CNumEdit;
class CheckBox;
class QLabel;

// The entry settings of the program (the application object's options).
EntrySettings LoadEntrySettings();
void StoreEntrySettings(const EntrySettings& settings);

// "Sposób rejestracji dokumentów" (template 714): documents per save, the
// posting menu first, confirmation, gross and VAT typed.
class CDocEntryDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 714;
  explicit CDocEntryDlg(QWidget* parent = nullptr);
  ~CDocEntryDlg() override;

  EntrySettings settings;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CNumEdit* batch_ = nullptr;
  CheckBox* menu_ = nullptr;
  CheckBox* confirm_ = nullptr;
  CheckBox* gross_ = nullptr;
  CheckBox* vat_ = nullptr;
};
// Runs it over the settings; true on OK with them changed.
bool RunEntrySettings(EntrySettings& settings, QWidget* parent);

// "Kwoty dokumentu po przeliczeniu na PLN" (template 838): the VAT table
// converted to PLN, and the deducted VAT and the book part.
class PlnDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 838;
  explicit PlnDlg(QWidget* parent = nullptr);
  ~PlnDlg() override;

  // 21 amounts of the table (net, VAT, gross of each row; rows without VAT
  // give net and gross) and the three totals, by their designed ids.
  std::vector<std::pair<int, CAmount>> amounts;
  std::string deductedVat;
  std::string bookPart;

 protected:
  bool OnInitDialog() override;
};

// The PLN view of a document's amounts: the PlnDlg of a VAT document, or one
// message with the amount of a document without VAT part.
void ShowDocumentInPln(const EntryData& d, const std::string& deductedText,
                       const std::string& bookPartText, QWidget* parent);

// The codes of a dictionary chosen by the user (procedure marks, GTU).
bool ChooseEntryCodes(const std::string& dictionary, int codeWidth,
                      std::vector<std::string>& codes);
