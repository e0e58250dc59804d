#pragma once

#include <QString>
#include <QTreeWidget>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"

class QRadioButton;

// The title tree: an item's full text as its tooltip when the column cuts it.
class CPodmiotTree : public QTreeWidget {
  Q_OBJECT
 public:
  using QTreeWidget::QTreeWidget;

 protected:
  bool viewportEvent(QEvent* event) override;
};

// "Tytuł ubezpieczenia": builds a six-digit insurance title code from the
// title list of the year (a tree of groups and four-digit titles) and the
// two digits of the pension right and the degree of disability.
class CTytulUbDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 746;
  static constexpr int kTree = 2023, kPensionFirst = 2024, kDisabilityFirst = 2027;

  CTytulUbDlg(int year, QWidget* parent = nullptr);

  // In: the current code (may be empty); out after IDOK: the new code.
  std::string code;

  CPodmiotTree* Tree() const { return tree_; }
  QRadioButton* Pension(int i) const { return pension_[i]; }
  QRadioButton* Disability(int i) const { return disability_[i]; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int year_;
  CPodmiotTree* tree_ = nullptr;
  QRadioButton* pension_[3] = {};
  QRadioButton* disability_[5] = {};
};

// Runs the dialog over the code; true with the new code after OK.
bool ChooseInsuranceTitle(QWidget* parent, int year, std::string& code);
