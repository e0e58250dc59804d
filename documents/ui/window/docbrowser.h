#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "baseui/ui/browser/browser2.h"
#include "database/pool/dbpool.h"
#include "documents/record/doctables.h"
#include "documents/ui/posting/docposting.h"
#include "documents/window/doccolumns.h"
#include "firms/firmrecord.h"

class CFrmDocBrowser;

// The right pane of the documents window: the current document as a column
// of labels and a column of values.
class CDocForm : public QWidget {
  Q_OBJECT
 public:
  explicit CDocForm(QWidget* parent = nullptr);
  void AddLine(const std::string& label, const std::string& value);
  void Clear();
  const std::vector<std::pair<std::string, std::string>>& Lines() const { return lines_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<std::pair<std::string, std::string>> lines_;
};

// The documents of one month of one firm, one row per Ledger row in event
// date order, with the columns of the firm's register kind. The month bounds
// every move.
class CFrmDocBrowser : public CBrowser2 {
  Q_OBJECT
 public:
  CFrmDocBrowser(std::int32_t firmId, const FirmRecord& firm, int year, int month, int kind);
  ~CFrmDocBrowser() override;

  // Opens the firm's database and tables and creates the browser in the
  // parent; false after a database failure (shown).
  bool Open(int entryFlag, const std::string& layoutName, QWidget* parent, int paneId);
  void SetForm(CDocForm* form) { form_ = form; }

  platform::dao::CdbRecordset* GetRecordset() override { return &t_.ledger; }
  bool IsPositionValid() override;
  bool GoFirst() override;
  bool GoLast() override;
  bool GoPrev() override;
  bool GoNext() override;
  void FetchRow() override;
  void AfterFill() override;
  void OnNoRows() override;
  void EditCurrent() override;
  unsigned char GetRowMarking() override { return current_.pal; }
  bool SetRowMarking(unsigned char mark) override;

  // The commands of the browser.
  void NewDocument(bool copy);
  void EditDocument();
  void DeleteDocument();
  void ClearMonthMarkings();
  // The firm's record changed (message 1322).
  void SetFirm(const FirmRecord& firm);
  void ReadNumberFormat();

  const DocRecord& Current() const { return current_; }
  bool HasRows() const { return GetFilled() > 0; }
  int RegisterKind() const { return kind_; }
  std::int32_t FirmId() const { return firmId_; }
  int Year() const { return year_; }
  int Month() const { return month_; }
  const FirmRecord& Firm() const { return firm_; }
  DocTables& Tables() { return t_; }
  const DocumentMonth& MonthContext() const { return month_ctx_; }
  bool CashVat() const { return month_ctx_.context.cashVatFirm; }

 protected:
  bool OnCreate() override;

 private:
  bool InMonth() const;
  void BuildFormLines();
  // A damaged value met while the rows are read: told once (the list reads
  // its rows again at every repaint), and the list ends before its row.
  void TellDamaged(const platform::dao::CdbException& e);

  std::int32_t firmId_;
  FirmRecord firm_;
  int year_;
  int month_;
  int kind_;
  PackedDate firstBound_;
  PackedDate lastBound_;
  bool showEntryNumbers_ = false;
  bool netPercent_ = false;
  int entryFlag_ = 0;
  int rememberedCommand_ = 0;
  DocumentMonth month_ctx_;
  DbRef ref_;
  DocTables t_;
  DocRecord current_;
  DocRowState row_;
  CDocForm* form_ = nullptr;
  std::string toldDamage_;
};

// The browsers of the four register kinds: the lump-sum record without and
// with VAT, the tax book without and with VAT (their columns and layouts come
// from the kind).
class CF1DocBro : public CFrmDocBrowser {
 public:
  CF1DocBro(std::int32_t firmId, const FirmRecord& firm, int year, int month)
      : CFrmDocBrowser(firmId, firm, year, month, regkind::kLumpSum) {}
};
class CF3DocBro : public CFrmDocBrowser {
 public:
  CF3DocBro(std::int32_t firmId, const FirmRecord& firm, int year, int month)
      : CFrmDocBrowser(firmId, firm, year, month, regkind::kBook) {}
};
class CFDocVatBro : public CFrmDocBrowser {
 protected:
  using CFrmDocBrowser::CFrmDocBrowser;
};
class CF2DocBro : public CFDocVatBro {
 public:
  CF2DocBro(std::int32_t firmId, const FirmRecord& firm, int year, int month)
      : CFDocVatBro(firmId, firm, year, month, regkind::kLumpSumVat) {}
};
class CF4DocBro : public CFDocVatBro {
 public:
  CF4DocBro(std::int32_t firmId, const FirmRecord& firm, int year, int month)
      : CFDocVatBro(firmId, firm, year, month, regkind::kBookVat) {}
};
// The browser of a register kind (any other kind: the tax book with VAT).
CFrmDocBrowser* MakeDocBrowser(int kind, std::int32_t firmId, const FirmRecord& firm, int year,
                               int month);
