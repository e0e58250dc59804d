#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "baseui/ui/dialogs/basepage.h"
#include "firms/shares.h"
#include "firms/sourcestore.h"
#include "ownertax/sourceincome.h"

class CGrid;
class CheckBox;
class CNumEdit;
class CNumStatic;
class QPushButton;
class QStackedWidget;

// The figures of an income source kept outside the books: its monthly
// revenue and costs (general rules) or revenue by lump-sum rate, typed for a
// year, and the owner's part of them month by month.

// The edits of one year of a source's figures: revenue and costs with their
// running sums (general rules), or the revenue at each rate of the year
// (lump sum); from 2025 the parts not subject to the health contribution.
class SourceFiguresPanel : public QWidget {
  Q_OBJECT
 public:
  SourceFiguresPanel(int year, bool generalRules, bool privateRental, QWidget* parent = nullptr);

  void Show(const ZrdStatYear& figures);
  void Store(ZrdStatYear& figures) const;
  // The series the panel writes.
  std::vector<int> Series() const;
  // The edit of a month (0 to 11) of a series; null when the panel has none.
  CNumEdit* Edit(int series, int month) const;
  CNumStatic* IncomeCumulative(int month) const { return incomeCum_[static_cast<std::size_t>(month)]; }
  bool IsGeneral() const { return general_; }

 signals:
  void changed();

 private:
  void BuildGeneral();
  void BuildLumpSum(bool privateRental);
  void Sums();
  CNumEdit* AddEdit(int series, int month, int id, CNumEdit* edit);

  int year_;
  bool general_;
  std::vector<std::vector<CNumEdit*>> edits_;  // by series, 12 months
  std::array<CNumStatic*, 12> revenueCum_{}, costsCum_{}, income_{}, incomeCum_{};
};

// "Przychód źródła: …" (841, from 2025 890): a source's revenue and costs on
// general rules; OK stores them in one transaction.
class CDochAllDlg : public BaseDlg {
  Q_OBJECT
 public:
  CDochAllDlg(std::int32_t sourceId, const std::string& name, int year, QWidget* parent = nullptr);
  // From 2025 the stored parts not subject to the health contribution;
  // false (told) when they cannot be read.
  bool LoadZrdStat();
  ZrdStatYear figures;
  SourceFiguresPanel* Panel() const { return panel_; }

 protected:
  // The dialog of the template over the panel of the source's taxation.
  CDochAllDlg(unsigned templateId, std::int32_t sourceId, const std::string& name, int year, bool generalRules,
              bool privateRental, QWidget* parent);
  bool OnInitDialog() override;
  void OnOK() override;
  // The series OK writes, once the panel has stored its entries.
  virtual std::vector<int> SeriesToSave();

  std::int32_t sourceId_;
  std::string name_;
  int year_;
  SourceFiguresPanel* panel_;
};

// "Przychód źródła: …" of a lump-sum source (842 to 2020, 845 for 2021, 846
// to 2024, 847 from 2025): its revenue by rate; OK stores it.
class CDochRyczAllDlg : public CDochAllDlg {
  Q_OBJECT
 public:
  CDochRyczAllDlg(std::int32_t sourceId, const std::string& name, bool privateRental, int year,
                  QWidget* parent = nullptr);

 protected:
  std::vector<int> SeriesToSave() override;
};

// The figures page of the source editor: the panel of the source's taxation,
// shown again when the data page changed it.
class CZrdFiguresPg : public BasePage {
  Q_OBJECT
 public:
  CZrdFiguresPg(ZrdStatYear& figures, int year, const ZrdRecord& source, QWidget* parent = nullptr);
  SourceFiguresPanel* Panel() const;

 protected:
  void CreateControls() override;
  bool OnSetActive() override;
  bool DoDataExchange(bool save) override;

 private:
  void BuildLumpSum();

  ZrdStatYear& figures_;
  int year_;
  const ZrdRecord& source_;
  QStackedWidget* stack_ = nullptr;
  SourceFiguresPanel* general_ = nullptr;
  SourceFiguresPanel* lumpSum_ = nullptr;
  bool lumpRental_ = false;  // the rental mark the lump-sum panel was built for
};

// What both dialogs of the owner's part of a source share: the grid, the
// boxes of the monthly and the cumulative columns (one stays checked), the
// source's figures button (1161), the caption with the source's name and
// the first fill; each dialog fills its grid and shows its columns.
class COwnerIncomeDlg : public BaseDlg {
 public:
  std::int32_t sourceId = 0;

  CGrid* Grid() const { return grid_; }
  CheckBox* MonthlyBox() const { return monthly_; }
  CheckBox* CumulativeBox() const { return cumulative_; }

 protected:
  COwnerIncomeDlg(unsigned templateId, unsigned bars, const std::string& name, bool isFirm, const QString& caption,
                  const QString& cumulativeText, QWidget* parent);
  bool OnInitDialog() override;
  virtual void Fill() = 0;
  virtual void ShowColumns() = 0;
  // The source's figures button.
  virtual void OpenSource() = 0;

  std::string name_;
  bool isFirm_;
  CGrid* grid_;
  CheckBox* monthly_;
  CheckBox* cumulative_;
  QPushButton* source_;

 private:
  QString caption_;
};

// "Przychody ze źródła: …" (843): the owner's part of a source's revenue,
// costs and income month by month and from January, printable.
class CDochDlg : public COwnerIncomeDlg {
  Q_OBJECT
 public:
  CDochDlg(std::int32_t ownerId, int year, const std::string& name, const std::string& nip, bool isFirm,
           const CAmount* revenue, const CAmount* costs, const ShareRatio* shares, QWidget* parent = nullptr);

  const OwnerIncomeYear& Rows() const { return rows_; }
  void OnCommand(int id) override;

 private:
  void Fill() override;
  void ShowColumns() override;
  void OpenSource() override { EditSource(); }
  void EditSource();

  std::int32_t ownerId_;
  int year_;
  std::string nip_;
  CAmount revenue_[12] = {}, costs_[12] = {};
  ShareRatio shares_[12];
  OwnerIncomeYear rows_;
};

// "Przychód ze źródła - ryczałt" (844): the owner's part of a lump-sum
// source's revenue at each rate.
class CDochRyczDlg : public COwnerIncomeDlg {
  Q_OBJECT
 public:
  CDochRyczDlg(const std::string& name, bool isFirm, bool privateRental, int year,
               const CAmount (*revenue)[kLumpSumPositions], const ShareRatio* shares, QWidget* parent = nullptr);

  void OnCommand(int id) override;

 private:
  void Fill() override;
  void ShowColumns() override;
  void OpenSource() override { OnCommand(1161); }

  bool rental_;
  int year_;
  CAmount revenue_[12][kLumpSumPositions] = {};
  ShareRatio shares_[12];
};

// The owner's income from a source of the year (the owners' shares page):
// the source's figures with the owner's shares in the dialog of its taxation.
void ShowOwnerSourceIncome(std::int32_t ownerId, bool isFirm, std::int32_t sourceId, int year, QWidget* parent);
