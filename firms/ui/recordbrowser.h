#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "baseui/ui/browser/browser2.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "platform/dao/dao.h"

class QLineEdit;

// A browser over one table of a database, in the order of one of its
// indexes: the table is opened when the browser is created, then the
// columns are added. The current row is read by FetchRow into the derived
// browser's members.
class RecordBrowser : public CBrowser2 {
  Q_OBJECT
 public:
  platform::dao::CdbRecordset* GetRecordset() override { return &rs_; }

  // Adds a text or check column whose cell the function gives.
  void AddColumn(unsigned id, const std::string& title, int widthQuarters,
                 std::function<std::string()> text, int alignment = 0);
  void AddCheckColumn(unsigned id, const std::string& title, int widthQuarters,
                      std::function<bool()> value);

  bool HasRows() const { return GetFilled() > 0; }
  // The bookmark of the current row (empty without one).
  std::vector<std::uint8_t> CurrentBookmark();
  // Shows the rows from the row of the bookmark (empty or gone: from the
  // first row), reading the table anew.
  void ShowRow(const std::vector<std::uint8_t>& bookmark);
  // After the current row was deleted: the next row, else the one before.
  void ShowAfterDelete();
  // Seeks the current index with the comparison and keys and shows the rows
  // from the row found (the last row when none is after the keys); false
  // when the table has no such row.
  bool SeekAndShow(const char* comparison, std::initializer_list<platform::dao::Variant> keys);

  // Called whenever the rows may have changed.
  std::function<void()> onRowsChanged;
  // Enter or a double click on a row.
  std::function<void()> onEditCurrent;
  void EditCurrent() override {
    if (onEditCurrent) onEditCurrent();
  }

 protected:
  // Opens the table into rs with its index; false after an error (shown).
  virtual bool OpenTable(platform::dao::CdbRecordset& rs) = 0;
  virtual void AddColumns() = 0;
  bool OnCreate() override;
  void OnNoRows() override;
  void AfterFill() override;

  platform::dao::CdbRecordset rs_;
};

// A modal dialog choosing one row of a browser: a search line that moves to
// the first row from the typed text on, the browser, and "Wybierz" (Enter,
// a double click) ending with IDOK while a row is current.
class BrowserPickDlg : public BaseDlg {
  Q_OBJECT
 public:
  BrowserPickDlg(unsigned templateId, const QString& title, RecordBrowser* browser,
                 const std::string& layoutName, QWidget* parent = nullptr);

  RecordBrowser* Browser() const { return browser_; }
  QLineEdit* SearchEdit() const { return search_; }
  // The search text to start from.
  QString startText;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;
  // Moves the browser to the text; the default seeks ">=" on the index.
  virtual void SeekText(const QString& text);
  // Extra controls under the browser (none by default).
  virtual void AddExtraControls(class QVBoxLayout*) {}

 private:
  RecordBrowser* browser_;
  std::string layoutName_;
  QLineEdit* search_ = nullptr;
};
