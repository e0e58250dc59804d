#pragma once

#include <QListWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "firms/suspensions.h"
#include "fixedassets/assets/amort.h"
#include "fixedassets/assets/assetrow.h"
#include "platform/dao/dao.h"

class CGraph;
class CGrid;
class CNumEdit;
class CheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioBtn;

// "Warunki amortyzacji" (853): the conditions from a year on.
class CRokEditDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 853;
  // lowestYear: the acceptance year, not before 1997; cap: the highest
  // coefficient the act allows the asset (CoefficientCapOf).
  CRokEditDlg(int lowestYear, const CRokItem& item, CoefficientCap cap = {}, QWidget* parent = nullptr);
  // The asset whose rate is asked about when it passes the annex's
  // (ConfirmRateAboveAnnex); none: no question.
  const AssetRow* asset = nullptr;
  CRokItem item;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowKind();
  int lowestYear_;
  CoefficientCap cap_;
  QLineEdit* year_;
  CheckBox* computed_;
  QLabel* valueLabel_;
  CNumEdit* rate_;
  CNumEdit* fixed_;
  QLabel* coefficientLabel_;
  CNumEdit* coefficient_;
  CheckBox* months_[12] = {};
};

// The yearly conditions in ascending year, drawn in columns (year, rate,
// coefficient, fixed write-off, seasonal use).
class CRokListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CRokListBox(QWidget* parent = nullptr);
  void SetItems(std::vector<CRokItem> items);
  const std::vector<CRokItem>& Items() const { return items_; }
  // Adds (or, with replace >= 0, replaces that item) keeping the year order;
  // selects it.
  void Put(const CRokItem& item, int replace = -1);
  void Remove(int index);
  int Find(int year, int except = -1) const;
  // "%d\t%3.2lf%%\t%1.1lf\t\t%s" or "%d\t\t\t%s\t%s".
  static std::string AccessibleText(const CRokItem& item);

 private:
  void Rebuild(int select);
  std::vector<CRokItem> items_;
};

class CPlanAmortSheet;

// "Stan na początek '97" (861).
class CPAwpPg : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 861;
  explicit CPAwpPg(CPlanAmortSheet& sheet);
  CAmount Value() const;
  CAmount WriteOffs() const;
  CNumEdit* ValueEdit() const { return value_; }
  // Refuses a value before 1997 below the write-offs before 1997.
  bool OnKillActive() override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  CPlanAmortSheet& sheet_;
  CNumEdit* value_ = nullptr;
  CNumEdit* writeOffs_ = nullptr;
};

// "Warunki amortyzacji" (862): the method and the yearly conditions.
class CPArokPg : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 862;
  CPArokPg(CPlanAmortSheet& sheet, bool degressive, std::vector<CRokItem> items);
  bool Degressive() const { return degressive_; }
  // The cap of the method chosen; false after its message when an item's
  // coefficient passes it.
  CoefficientCap Cap() const;
  bool CoefficientsHold();
  CRokListBox* List() const { return list_; }
  const std::vector<CRokItem>& Items() const;
  void Add();
  void Edit();
  void Delete();

 protected:
  void CreateControls() override;
  bool OnKillActive() override { return true; }

 private:
  void Changed();
  CPlanAmortSheet& sheet_;
  bool degressive_;
  std::vector<CRokItem> initial_;
  RadioBtn* linear_ = nullptr;
  RadioBtn* degressiveBtn_ = nullptr;
  CRokListBox* list_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* delete_ = nullptr;
};

// "Odpisy amortyzacyjne" (863): the monthly write-offs year by year.
class CPAplanPg : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 863;
  explicit CPAplanPg(CPlanAmortSheet& sheet);
  void Fill();
  CGrid* Grid() const { return grid_; }
  QLabel* Info() const { return info_; }
  CheckBox* CostsOnly() const { return costs_; }

 protected:
  void CreateControls() override;
  bool OnKillActive() override { return true; }

 private:
  CPlanAmortSheet& sheet_;
  CGrid* grid_ = nullptr;
  QLabel* info_ = nullptr;
  CheckBox* costs_ = nullptr;
};

// "Wartość środka" (864): the value left after each month, with a chart.
class CPAWartPg : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 864;
  explicit CPAWartPg(CPlanAmortSheet& sheet);
  void Fill();
  CGrid* Grid() const { return grid_; }
  CGraph* Chart() const { return chart_; }

 protected:
  void CreateControls() override;
  bool OnKillActive() override { return true; }

 private:
  CPlanAmortSheet& sheet_;
  CGrid* grid_ = nullptr;
  CGraph* chart_ = nullptr;
};

// "Plan amortyzacji": how one asset is amortised, with its plan computed at
// once from what the pages hold. OK stores the 1997 values, the conditions
// and the method with the asset's new end of amortisation in one
// transaction; a failure keeps the sheet open.
class CPlanAmortSheet : public BaseSheet {
  Q_OBJECT
 public:
  CPlanAmortSheet(platform::dao::CdbDatabase& db, const AssetRow& asset,
                  const SuspensionList& suspensions, QWidget* parent = nullptr);
  ~CPlanAmortSheet() override;

  // Reads the asset's conditions and improvements; false after a database
  // error (shown): the sheet is then not shown.
  bool Load();
  void Recompute();

  const CAmort& Schedule() const { return amort_; }
  const AssetRow& Asset() const { return asset_; }
  bool Before1997() const { return asset_.AcceptedBefore1997(); }
  CPAwpPg* WpPage() const { return wp_.get(); }
  CPArokPg* RokPage() const { return rok_.get(); }
  CPAplanPg* PlanPage() const { return plan_.get(); }
  CPAWartPg* ValuePage() const { return value_.get(); }

  void OnCommand(int id) override;

 protected:
  bool OnInitDialog() override;

 private:
  platform::dao::CdbDatabase& db_;
  AssetRow asset_;
  const SuspensionList& suspensions_;
  std::vector<AmortImprovement> improvements_;
  CAmort amort_;
  std::unique_ptr<CPAwpPg> wp_;
  std::unique_ptr<CPArokPg> rok_;
  std::unique_ptr<CPAplanPg> plan_;
  std::unique_ptr<CPAWartPg> value_;
};
