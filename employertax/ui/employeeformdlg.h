#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "edeclarations/ui/edekdlg.h"

class CNumEdit;
class CNumStatic;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
struct Pit11Taxpayer;

// What the kit's forms about one employee (PIT-11 of every edition, PIT-40)
// share: the scrolled page under the office and correction controls, the
// controls by id, the print mode the print commands choose, and focusing the
// control a failed check names.
class EmployeeFormDlg : public EdekDlg {
  Q_OBJECT
 public:
  EmployeeFormDlg(unsigned templateId, unsigned barFlags, const EdekEdition& edition, QWidget* parent);
  ~EmployeeFormDlg() override;

 protected:
  const EdekEdition* GetEdition() const override { return &edition_; }

  // The office and the correction controls above a scrolled page (at least
  // 860 x 560) whose grid is returned; EndPage puts the filled page in place.
  QGridLayout* BeginPage();
  void EndPage();
  QWidget* Page() const { return page_; }
  // A caption and a text under its control id, spanning the columns given.
  void AddTextLine(int& line, int id, const QString& caption, const QString& value, int span);
  // The text of a line edit, empty where the form has none.
  std::string TextOf(int id) const;
  void Focus(int ctrl);

  // Before the kit runs a command: a print command chooses the print mode,
  // an e-declaration command takes the controls into the data first, and a
  // form with PIT-R (read after that) is not signed (told; false).
  bool PrepareKitCommand(int id, const bool& pitR);

  // The document of a builder (data, sending, prompter, name, filler); on
  // failure the control the prompter names takes the focus.
  template <class Prompter, class Data, class Builder>
  XmlElemRef BuildFocusing(const Data& d, bool sending, Builder build) {
    Prompter ui;
    std::string name;
    EdekFillerData filler;
    XmlElemRef root = build(d, sending, ui, name, filler);
    if (!root && ui.focusCtrl) Focus(ui.focusCtrl);
    return root;
  }
  // The check of the data before printing; on failure the control the
  // prompter names takes the focus.
  template <class Prompter, class Check>
  bool CheckFocusing(Check check) {
    Prompter ui;
    if (check(ui)) return true;
    if (ui.focusCtrl) Focus(ui.focusCtrl);
    return false;
  }

  EdekEdition edition_;
  int printMode_ = 0;
  bool notifications_ = true;
  std::map<int, CNumEdit*> edits_;
  std::map<int, CNumStatic*> displays_;
  std::map<int, QCheckBox*> boxes_;
  std::map<int, QLineEdit*> texts_;

 private:
  QVBoxLayout* outer_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* page_ = nullptr;
};

// The register target of an employee's form: the taxpayer named, the firm,
// the employee as the sub key, the payer's birth as the signer's hint and the
// forms program's title ("<first name> <surname>: <form>").
EdekTarget EmployeeFormTarget(const Pit11Taxpayer& taxpayer, std::int32_t firmId, std::int32_t employeeId,
                              PackedDate payerBirth, bool correction, const std::string& form);
