#pragma once

#include <string>

#include "baseui/ui/dialogs/basesheet.h"

class BasePage;
class ORD_ZU_Pg;

// The sheet of every annual return: the print drop-down (41985, 41986 and
// 41988; 41987, the kit's forms-program seam, only where the return has
// it), the e-declaration drop-down
// (42331 to 42338), the title, the transfer and the question on Cancel. A
// return supplies the work of each command; the sheet clears its modified
// mark only when the return says a register row was written.
class AnnualReturnSheet : public BaseSheet {
  Q_OBJECT
 public:
  // barFlags: 12 + 16 with the e-declaration drop-down, or 15.
  AnnualReturnSheet(bool edekMenu, bool printOnly, QWidget* parent = nullptr);

  // "Nowo tworzony " before a return not yet stored, the form name, the year.
  void SetReturnTitle(bool newlyFilled, const std::string& formName, int taxYear);
  void OnCommand(int id) override;

 protected:
  bool OnInitDialog() override;

  // The return's own work: printing with a print command; an e-declaration
  // command (true when a register row was written); the transfer.
  virtual void PrintReturn(int command) = 0;
  virtual bool RunEdekCommand(int command) = 0;
  // Whether the return was made new (the question on Cancel).
  virtual bool IsNewReturn() const = 0;
  // The register symbol and the tax year of the return: a new return of a
  // year past what its family's newest edition serves says so as it opens.
  virtual std::string ReturnSymbol() const { return {}; }
  virtual int ReturnYear() const { return 0; }
  // Whether the return prints through the outside forms program (41987).
  virtual bool HasFormsProgramCommand() const { return false; }
  // Takes the active page's entries; false keeps the user there.
  bool LeaveActivePage();
  // Turns to a page the sheet shows, shows it afresh and puts the focus on
  // its control (0 or less: none); a page not shown is passed over.
  void TurnTo(BasePage* page, int control);
  // Adds the page at the end or removes it as it is to show.
  void ShowPage(BasePage* page, bool show);
  // The justification on ORD-ZU, taken from its page once that was shown.
  static std::string JustificationOf(ORD_ZU_Pg& page);

 private:
  void OnCancel();
  bool edekMenu_;
};
