#pragma once

#include <functional>
#include <map>
#include <vector>

#include "ownertax/attachments/ui/attachpage.h"
#include "pit28/edition25/pit28return.h"

class CDateCombo;
class ComboBox;
class CheckBox;
class CNumEdit;
class CNumStatic;
class EditBtn;
class QLabel;
class QLineEdit;
class QGridLayout;

// The main page of PIT-28 (template 674): every position under its control,
// the identification, the organisation, the PIT/D choice, the refund account.
// A view over the return's page: an entry goes to its position, the chain
// runs from the step the position starts, and the page shows the return
// again.
class PIT28MainPage : public AttachPage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 674;

  explicit PIT28MainPage(PIT28_25::PIT28Return& r);

  // The page's controls that change which pages the sheet holds.
  std::function<void()> onPurposeChanged, onPitDChoiceChanged, onTransfer;

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  void Show() override;
  void SetModelDisplayed(bool) override {}

 private:
  // One position shown in a column of the rate grid.
  struct Cell {
    int column, position, ctrl;
  };
  void AddPositions(QGridLayout* grid, int& row, const QString& label, const std::vector<Cell>& cells,
                    int totalPosition = 0, int totalCtrl = 0, int decimals = 2);
  void AddSingle(QGridLayout* grid, int& row, const QString& label, int position, int ctrl, int decimals = 2);
  CNumEdit* PositionEntry(QGridLayout* grid, int& row, const QString& label, int ctrl, int position,
                          int intDigits, int decimals, void (PIT28_25::PIT28Pg::*step)(bool));
  QLineEdit* TextEntry(int ctrl, int maxChars);
  void ShowAccountBlock();
  void OnKrsEdited();
  void OnPitDChoice();

  PIT28_25::PIT28Return& r_;
  PIT28_25::PIT28Pg& pg_;
  std::map<int, CNumStatic*> statics_;    // by position
  std::map<int, CNumEdit*> entries_;      // by position
  std::map<int, QLineEdit*> texts_;       // by control
  std::map<int, CheckBox*> checks_;       // by control
  std::map<int, ComboBox*> combos_;       // by control
  CDateCombo* birth_ = nullptr;
  CNumEdit* additions_ = nullptr;
  EditBtn* office_ = nullptr;
  EditBtn* country_ = nullptr;
  QLabel* officeName_ = nullptr;
  QLabel* pitDLabel_ = nullptr;
  CNumStatic* taxBase_ = nullptr;
  std::vector<CNumStatic*> proportions_;
};
