#pragma once

#include <map>
#include <string>

#include "edeclarations/ui/edekdlg.h"
#include "employertax/pit4r/pit4rform.h"

class QCheckBox;
class QLineEdit;
class QVBoxLayout;

// What the payer's yearly forms (PIT-4R, PIT-8AR) share: the office,
// correction and payer lines on top, the postponement flags and the filler
// at the bottom, the register target, and the edition of each command (the
// printouts in the form's own edition, the register and the gateway in the
// edition the year requires).
class YearlyDeclarationDlg : public EdekDlg {
  Q_OBJECT
 public:
  static constexpr int kFillerFirst = 6143;
  static constexpr int kFillerSurname = 6144;
  static constexpr int PostponedCtrl(int month0) { return 5571 + month0; }

  void OnCommand(int id) override;

 protected:
  // data: the form as it starts; formName its edition's name.
  YearlyDeclarationDlg(const YearlyPayerData& data, const char* formName, unsigned templateId, unsigned barFlags,
                       bool edekCommands, QWidget* parent);
  ~YearlyDeclarationDlg() override;

  // The derived form's data and its editions.
  virtual YearlyPayerData& Yearly() = 0;
  const YearlyPayerData& Yearly() const { return const_cast<YearlyDeclarationDlg*>(this)->Yearly(); }
  virtual EdekEdition EditionOf(int variant) const = 0;
  virtual int RequiredVariant() const = 0;
  // The text of the box "Pouczenia" before sending (empty: no box).
  virtual std::string SendingInstructions() const = 0;

  // The office, correction and payer lines.
  void AddHeadControls(QVBoxLayout* outer);
  // A postponement box of the month labelled with its position.
  QCheckBox* AddPostponement(QWidget* page, int month0, int position);
  void AddFillerControls(QVBoxLayout* outer);
  // The shared fields to and from the controls.
  void ExchangeShared(bool save);

  bool OnInitDialog() override;
  void OnOK() override {}
  const EdekEdition* GetEdition() const override { return &edition_; }
  EdekTarget GetTarget() const override;
  OrdZuIdentity GetOrdZuIdentity() const override;
  bool ConfirmBeforeBuilding(int command) override;

  int printMode_ = 0;

 private:
  EdekEdition edition_;
  std::map<int, QCheckBox*> postponed_;
  QLineEdit* fillerFirst_ = nullptr;
  QLineEdit* fillerSurname_ = nullptr;
};
