#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

#include <QApplication>

#include "edeclarations/kit/edekopen.h"
#include "edeclarations/ui/edekdlg.h"
#include "employertax/ift1/ift1form.h"
#include "employertax/ui/signeredits.h"

class CDateCombo;
class QCheckBox;
class QGridLayout;
class QLineEdit;

// What the IFT-1 forms of every edition share on the kit's `EdekDlg`: the
// scrolled page with the annual box, the dates and the signer's edits, their
// exchange with the data, Aktualizuj and the print mode, and the focus (the
// text selected) on the control a failed check names.
class Ift1FormDlg : public EdekDlg {
  Q_OBJECT
 public:
  Ift1FormDlg(unsigned templateId, bool edekCommands, const Ift1Common& data, QWidget* parent);
  ~Ift1FormDlg() override;

  void OnCommand(int id) override;

 protected:
  using TextEdit = LabelledEdit;

  bool OnInitDialog() override;
  void OnOK() override {}
  const EdekEdition* GetEdition() const override { return &edition_; }
  EdekTarget GetTarget() const override;
  std::string InstructionText() const override;

  // The form's data, its computed values taken over, and whether the period
  // or the bills' line differs from them.
  virtual Ift1Common& Common() = 0;
  const Ift1Common& Common() const { return const_cast<Ift1FormDlg*>(this)->Common(); }
  virtual void TakeComputed() = 0;
  virtual bool Differs() const = 0;

  // The office and correction controls above a scrolled page of at least the
  // size given, opened with the annual box; EndPage puts the page in place.
  QGridLayout* BeginPage(int minWidth, int minHeight, int& line, std::function<void(bool)> onAnnual);
  void EndPage();
  QWidget* Page() const { return page_; }
  void AddDate(int& line, int id, const char* caption);
  // "Okres od" and "Okres do": a change is taken at once, Aktualizuj follows.
  void AddPeriod(int& line, std::function<void()> onChange);
  // The request, passing and filling dates.
  void AddClosingDates(int& line);
  void AddTextEdits(int& line, std::initializer_list<TextEdit> edits);
  // The annual box, the dates and the texts to or from the data.
  void ExchangeCommon(bool save);
  void UpdateRefreshCommand();
  void Focus(int ctrl);

  // The document of a builder (prompter, symbol, filler) from the controls;
  // on failure the control the prompter names takes the focus.
  XmlElemRef BuildFocusing(const std::function<XmlElemRef(Pit11MsgBoxPrompter&, std::string&, EdekFillerData&)>& build);
  // The check before printing, from the controls; the focus as above.
  bool CheckFocusing(const std::function<bool(Pit11MsgBoxPrompter&)>& check);
  std::string PrintedRefNo() const;

  EdekEdition edition_;
  bool listMode_ = false;
  bool reacting_ = true;
  std::map<int, CDateCombo*> dates_;
  std::map<int, QLineEdit*> texts_;
  QCheckBox* annual_ = nullptr;

 private:
  QGridLayout* grid_ = nullptr;
  QWidget* page_ = nullptr;
  QWidget* scroll_ = nullptr;
};

// A stored IFT-1 from the register read into the form's data (the employee
// of its sub key) and shown; nothing opens when it cannot be read or the
// bills fail.
template <class Form, class Data, class Read>
void OpenIft1FromRegister(const StoredDeclaration& row, std::int32_t employeeId, Read read) {
  Data d;
  d.firmId = row.id;
  d.employeeId = employeeId;
  d.refNo = row.ref;
  Pit11MsgBoxPrompter ui;
  if (!read(row.document, row.filler, d, ui)) return;
  if (!SumForeignContractBills(d.firmId, d.employeeId, d.year, d.computed)) return;
  Form form(d, row.edekFlag != 0, QApplication::activeWindow());
  form.DoModal();
}
