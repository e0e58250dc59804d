#pragma once

#include <string>

#include "baseui/ui/dialogs/basedlg.h"

class CBrowser;
class CheckBox;
class ComboBox;
class DropList;
class QLabel;
class RadioBtn;

// "Szukaj": what a list window looks for, in which of its columns, which way
// and from where. The browser searches itself after OK. A text column takes a
// text (offered from the search history); a check-mark column a "Tak" or
// "Nie", which becomes the text "X" or "".
class CFindDialog : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 16385;

  explicit CFindDialog(CBrowser* browser, QWidget* parent = nullptr);

  // The caller sets the options before the run and reads them after OK.
  std::string text;
  int matchCase = 0;
  int wholeField = 0;
  int direction = -1;  // 0 up, 1 down
  int range = -1;      // 0 the whole table, 1 from the current row
  int column = 0;      // the column proposed, then the one chosen

  ComboBox* TextBox() const { return textBox_; }
  DropList* ColumnBox() const { return columnBox_; }
  DropList* YesNoBox() const { return yesNoBox_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override;

 private:
  bool IsCheckColumnSelected() const;
  void ShowControlsForColumn();

  CBrowser* browser_;
  QLabel* textLabel_ = nullptr;
  ComboBox* textBox_ = nullptr;
  DropList* yesNoBox_ = nullptr;
  DropList* columnBox_ = nullptr;
  CheckBox* caseBox_ = nullptr;
  CheckBox* wholeBox_ = nullptr;
  RadioBtn* up_ = nullptr;
  RadioBtn* down_ = nullptr;
  RadioBtn* wholeTable_ = nullptr;
  RadioBtn* fromCurrent_ = nullptr;
};

// Makes the dialog the one every list window's Find runs.
void InstallFindDialog();
