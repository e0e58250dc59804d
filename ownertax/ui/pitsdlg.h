#pragma once

#include <map>

#include "baseui/ui/dialogs/basedlg.h"
#include "ownertax/taxhub.h"

class DropList;
class QAbstractButton;
class QLabel;
class QWidget;

// "Podatki": the owner's income tax of a year: the advances on general rules
// (PIT-5, PIT-5L, simplified), their summaries and exports, the returns, the
// lump sum's computation and deductions, the health contributions and the
// spouse. Controls follow the hub's rules (ComputeHubLayout).
class CPitsDlg : public BaseDlg {
  Q_OBJECT
 public:
  // The lists of the form of taxation (scale, 19 %) and of the advances
  // (monthly, quarterly, simplified).
  static constexpr int kTaxFormList = 3116;
  static constexpr int kAdvancesList = 3117;

  CPitsDlg(const HubOwner& owner, int year, QWidget* parent = nullptr);

  TaxHub& Hub() { return hub_; }
  bool LoadData() { return hub_.LoadData(); }
  QWidget* Control(int id) const;
  // The 2022 options byte written when the dialog closes or PIT-36 opens.
  bool SaveSw2022() { return hub_.SaveSw2022(); }

  void OnCommand(int id) override;

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;

 private:
  void ApplyLayout();
  // Refuses before the year (told); true when the command may go on.
  bool Allowed(int firstYear) const;
  // The month (or the quarter's last month) asked in the hub's year.
  bool AskHubMonth(int& month, bool quarter);
  void OpenPit5(int month, int use);
  void OpenPit5L(int month, int use);
  // Shows the form of taxation and the advances of the hub's year.
  void ShowTaxForm();
  // Stores the choice of the two lists for the hub's year and lays the
  // controls out for it; a failure (told) shows the stored choice again.
  void OnTaxFormChosen();

  TaxHub hub_;
  DropList* taxForm_ = nullptr;
  DropList* advances_ = nullptr;
  std::map<int, QAbstractButton*> buttons_;
  std::map<int, QLabel*> labels_;
};

// The owners window's "Podatek dochodowy..." for the owner and the working
// year.
void OpenOwnerTaxHub(std::int32_t ownerId, int year, QWidget* parent);
