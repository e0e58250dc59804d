#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/amount/amount.h"
#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "firms/sourcestore.h"
#include "firms/ui/recordbrowser.h"
#include "firms/ui/uikit.h"

class CDateCombo;
class CheckBox;
class QLineEdit;
class QTableWidget;
class SuspensionsPg;

// The separate income sources (table Zrd) with their revenue in the working
// year.
class CZrdBro : public RecordBrowser {
  Q_OBJECT
 public:
  ZrdRecord source;  // the current row
  int Year() const { return year_; }
  void FetchRow() override;

 protected:
  bool OpenTable(platform::dao::CdbRecordset& rs) override;
  void AddColumns() override;

 private:
  int year_ = 0;
  std::map<std::int32_t, CAmount> revenue_;
};

// The source's own data.
class CZrdDanePg : public BasePage {
  Q_OBJECT
 public:
  explicit CZrdDanePg(ZrdRecord& source, QWidget* parent = nullptr);
  QLineEdit* NameEdit() const { return name_; }
  CheckBox* GeneralRulesBox() const { return general_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  ZrdRecord& source_;
  QLineEdit* name_ = nullptr;
  QLineEdit* nip_ = nullptr;
  QLineEdit* regon_ = nullptr;
  QLineEdit* kind_ = nullptr;
  QLineEdit* place_ = nullptr;
  CheckBox* general_ = nullptr;
  CheckBox* rental_ = nullptr;
  CDateCombo* start_ = nullptr;
  CDateCombo* end_ = nullptr;
};

// The source's monthly figures of one year: revenue and costs on general
// rules, the revenue by lump-sum rate otherwise, and from 2025 the parts not
// subject to the health contribution.
class CZrdStatPg : public BasePage {
  Q_OBJECT
 public:
  CZrdStatPg(ZrdStatYear& figures, int year, const ZrdRecord& source, QWidget* parent = nullptr);
  QTableWidget* Table() const { return table_; }
  // The series shown in the table's columns.
  const std::vector<int>& Series() const { return series_; }

 protected:
  void CreateControls() override;
  bool OnSetActive() override;
  bool DoDataExchange(bool save) override;

 private:
  void Build();

  ZrdStatYear& figures_;
  int year_;
  const ZrdRecord& source_;
  bool builtGeneral_ = false;
  std::vector<int> series_;
  QTableWidget* table_ = nullptr;
};

// The figures page of the source editor, made by the owner's tax windows over
// the editor's figures of the year (the page stores what it shows into them
// when it is left); without a factory the editor shows the plain table.
using SourceFiguresPageFactory =
    std::function<BasePage*(ZrdStatYear& figures, int year, const ZrdRecord& source)>;
SourceFiguresPageFactory SetSourceFiguresPageFactory(SourceFiguresPageFactory factory);

// The editor of a separate source: its data, its figures of the working year
// and its suspensions, stored together.
class CZrdSheet : public BaseSheet {
  Q_OBJECT
 public:
  CZrdSheet(std::int32_t sourceId, int year, QWidget* parent = nullptr);
  ~CZrdSheet() override;

  bool IsLoaded() const { return loaded_; }
  ZrdRecord& Source() { return source_; }
  ZrdStatYear& Figures() { return figures_; }
  std::vector<SuspensionList::Period>& Suspensions() { return suspensions_; }
  bool Store();
  void OnCommand(int id) override;

  CZrdDanePg* DataPage() const { return danePg_.get(); }
  BasePage* FiguresPage() const { return statPg_.get(); }

 private:
  int year_;
  bool loaded_ = true;
  ZrdRecord source_;
  ZrdStatYear figures_;
  std::vector<SuspensionList::Period> suspensions_;
  std::unique_ptr<CZrdDanePg> danePg_;
  std::unique_ptr<BasePage> statPg_;
  std::unique_ptr<SuspensionsPg> suspensionsPg_;
};

// The income-sources window (single instance, document "Zrd"); its list
// follows the working year.
class CZrdBroMDI : public ListFrame {
  Q_OBJECT
 public:
  CZrdBroMDI();
  bool Create();

  std::string GetInstanceKey() const override { return "Zrd"; }
  void OnMDIActivate(bool active, CChildFrame* other) override;
  CZrdBro* Browser() const { return browser_; }
  // Reads the list again when the working year is not the one shown.
  void RefillOnYearChange();

 protected:
  void AddRecord() override { EditSource(true); }
  void EditRecord() override { EditSource(false); }
  void DeleteRecord() override;

 private:
  void EditSource(bool isNew);

  CZrdBro* browser_;
};

CZrdBroMDI* OpenIncomeSourcesWindow();
