#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "base/dates/month.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "payroll/records/parms.h"

class CNumEdit;
class PushBtn;
class QListWidget;

// "Historia parametrów": the months from which a history of parameters has
// rows, with "&Nowe...", "&Edytuj..." and "&Usuń". A derived window supplies
// the rows and their editing; this one asks before deleting ("Czy usunąć
// zaznaczoną pozycję?", No preselected), since a row serves every list that
// reads it.
class CParamBro : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 730;
  static constexpr int kList = 1941;
  static constexpr int kNew = 1942;
  static constexpr int kEdit = 1;
  static constexpr int kDelete = 1943;

  explicit CParamBro(QWidget* parent = nullptr);
  ~CParamBro() override;

  // The window title the opener may set (empty: the designed one).
  QString caption;

  QListWidget* List() const { return list_; }
  // The months listed, in order.
  std::vector<CMonth> Months() const;
  void OnCommand(int id) override;

 protected:
  // One item per stored row, in ascending month order; false closes the
  // window.
  virtual bool FillList() = 0;
  virtual bool DeleteMonth(const CMonth& month) = 0;
  // Edits the month starting from the values in force in it; true when a row
  // was stored.
  virtual bool EditMonth(const CMonth& month) = 0;
  virtual void EditSelectedMonth(const CMonth& month) { EditMonth(month); }

  // Appends a month's item (FillList).
  void AddMonthItem(const CMonth& month);

  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnNew();
  void OnDelete();
  // The item of the month, or -1; insert puts a missing one in its place.
  int FindMonth(const CMonth& month, bool insert);
  void UpdateButtons();

  QListWidget* list_ = nullptr;
  PushBtn* edit_ = nullptr;
  PushBtn* delete_ = nullptr;
};

// The statutory payroll parameters of every firm (table parms).
class CGlobalParamBro : public CParamBro {
  Q_OBJECT
 public:
  using CParamBro::CParamBro;

 protected:
  bool FillList() override;
  bool DeleteMonth(const CMonth& month) override;
  bool EditMonth(const CMonth& month) override;
};

// One page of the parameter sheet: numeric fields of the record laid out in
// a grid, each with its designed id.
class CParamPage : public BasePage {
  Q_OBJECT
 public:
  // How a field shows its figure.
  enum Kind { kAmount, kWholePercent, kPercent, kPercent3, kUPercent };
  struct Field {
    int id;
    Kind kind;
    CAmount ParmsRec::*amount;
    CRatio ParmsRec::*rate;
  };

  CParamPage(unsigned templateId, const QString& title, ParmsRec& record, QWidget* parent = nullptr);
  CNumEdit* Edit(int ctrlId) const;

 protected:
  // Adds a field at a cell of the page's grid, its label (when given) in
  // column 0.
  CNumEdit* AddField(const Field& field, int row, int column, const QString& label = {});
  class QGridLayout* Grid() const { return grid_; }
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  virtual void ExchangeExtra(bool) {}

  ParmsRec& record_;

 private:
  class QGridLayout* grid_ = nullptr;
  std::vector<Field> fields_;
};

// "Parametry <month>": the five pages of one row of parms. OK writes every
// control into the record; the start page is the one last left in this run.
class CParamSheet : public BaseSheet {
  Q_OBJECT
 public:
  CParamSheet(const CMonth& month, ParmsRec& record, const QString& caption, QWidget* parent = nullptr);
  ~CParamSheet() override;

  void OnCommand(int id) override;
  CParamPage* Page(int index) const { return pages_[static_cast<std::size_t>(index)].get(); }

 private:
  std::vector<std::unique_ptr<CParamPage>> pages_;
};
