#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "edeclarations/ui/edekdlg.h"
#include "vatdeclarations/ui/formctrls.h"
#include "vatdeclarations/vat7/vat7form.h"

class CNumEdit;
class CNumStatic;
class QAbstractButton;
class QLabel;

class VATZD_ListBox;

// VAT-7 and VAT-7K: the slots of the form's edition as display boxes (the
// registers' figures, red while they differ from what the registers give
// now) and edits (the typed amounts), the totals kept up to date, the refund
// terms, the answers, the attachments and the VAT-ZD annex, and the commands
// of the declaration forms.
class CVAT7Dlg : public EdekDlg {
  Q_OBJECT
 public:
  CVAT7Dlg(bool edekCommands, QWidget* parent = nullptr);
  ~CVAT7Dlg() override;

  Vat7Form form;

  void OnCommand(int id) override;
  // The widget of a slot (display or edit); null when the edition lacks it.
  QWidget* SlotWidget(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
  VATZD_ListBox* VatZdList() const { return zdList_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  const EdekEdition* GetEdition() const override;
  EdekTarget GetTarget() const override;
  XmlElemRef BuildDeclaration(bool sending) override;
  bool WritePositions(CMakeSth& out) override;
  OrdZuIdentity GetOrdZuIdentity() const override { return form.OrdZuIdentityOf(); }
  std::string InstructionText() const override {
    return Vat7Instruction(form.edition, form.Quarterly());
  }

 private:
  void ShowComputed();
  void ShowEntered(bool withTotals);
  void ShowTotals();
  void ShowRefundParts();
  void ShowMarks();
  void FillVatZdList();
  void OnSlotEdited(int slot);
  void OnTerm(int term);
  void OnUpdate();
  void OnPrint(int id);
  void OnSend(int id);
  void OnRefundRequest();
  void OnAccelerated();
  void OnTransfer();
  void MoveFocus(int control);

  bool edekCommands_;
  bool notifications_ = true;
  int printMode_ = 0;
  mutable EdekEdition edition_;
  std::array<QWidget*, kVat7Slots> slots_{};
  CNumStatic* buyerNet_ = nullptr;
  CNumStatic* buyerTax_ = nullptr;
  std::array<QAbstractButton*, 4> terms_{};
  QAbstractButton* art86_ = nullptr;
  std::array<QAbstractButton*, 4> answers_{};
  QAbstractButton* art89b4_ = nullptr;
  QAbstractButton* art108d_ = nullptr;
  QAbstractButton* split_ = nullptr;
  QAbstractButton* refundRequest_ = nullptr;
  QAbstractButton* accelerated_ = nullptr;
  VATZD_ListBox* zdList_ = nullptr;
  FillerEdits filler_;
};

// A new VAT-7 of the firm (year 0: the month is asked).
void CreateVat7(std::int32_t firmId, int year, int month);
// A stored VAT-7 of the register shown in the form.
void OpenStoredVat7(std::int32_t firmId, const XmlElemRef& root, const EdekFillerData& filler,
                    const std::string& ref, bool edekCommands);
