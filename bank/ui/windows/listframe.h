#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/ui/browser/browser2.h"
#include "base/ui/browser/childframe.h"
#include "platform/dao/recordset.h"

class QMenuBar;

// A column whose text a function gives.
class FnColumn : public CColumn2 {
 public:
  explicit FnColumn(std::function<std::string()> text) : text_(std::move(text)) {}
  std::string GetText() const override { return text_(); }

 private:
  std::function<std::string()> text_;
};

// A browser over one table-type recordset that it opens when it is created
// (OnOpen), with its columns added by the window.
class CTableBro : public CBrowser2 {
  Q_OBJECT
 public:
  using Opener = std::function<platform::dao::CdbRecordset()>;
  CTableBro(Opener open, std::function<void()> fetch, std::function<void()> edit);

  platform::dao::CdbRecordset* GetRecordset() override { return &rs_; }
  void FetchRow() override { fetch_(); }
  void EditCurrent() override { edit_(); }
  void AddTextColumn(unsigned id, const std::string& title, int widthQuarters,
                     std::function<std::string()> text, int alignment = 0);
  // Shows the row of the key (or the next after it) as the current row.
  void ShowKey(const std::vector<platform::dao::Variant>& key);

 protected:
  bool OnCreate() override;

 private:
  Opener open_;
  std::function<void()> fetch_;
  std::function<void()> edit_;
  platform::dao::CdbRecordset rs_;
};

// The list windows of the bank subsystem: a menu bar of the window's menu
// resource over the browser; the list commands (new, edit, delete, the
// browser's search and moves) reach the window from its menu, the main
// toolbar and the row menu.
class CBankListFrame : public CChildFrame {
  Q_OBJECT
 public:
  ~CBankListFrame() override;

  bool IsCommandEnabled(int id) const override;
  void OnCommand(int id) override;
  CTableBro* Browser() const { return browser_; }

  virtual void AddRecord() = 0;
  virtual void EditRecord() = 0;
  virtual void DeleteRecord() = 0;

 protected:
  CBankListFrame() = default;
  // Builds the window around the browser (made by the derived window) and
  // makes it an MDI child; false when it cannot be made.
  bool CreateList(CTableBro* browser, unsigned menuId, const std::string& title,
                  const std::string& layoutName);
  bool HasRows() const;

 private:
  CTableBro* browser_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
};

// Registers the menus of the two windows (once).
void RegisterBankMenus();
inline constexpr unsigned kBanksMenuId = 402;
inline constexpr unsigned kAccountsMenuId = 403;
