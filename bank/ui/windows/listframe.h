#pragma once

#include <functional>
#include <memory>
#include <string>

#include "baseui/ui/browser/browser2.h"
#include "baseui/ui/browser/listframe.h"
#include "platform/dao/recordset.h"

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

// The list windows of the bank subsystem: the base's list frame over a
// table browser, with the keys Ins, Del, Ctrl+F and Shift+F4.
class CBankListFrame : public CListFrame {
  Q_OBJECT
 public:
  ~CBankListFrame() override;

  CTableBro* Browser() const { return browser_; }

  void AddRecord() override = 0;
  void EditRecord() override = 0;
  void DeleteRecord() override = 0;

 protected:
  CBankListFrame() = default;
  // Builds the window around the browser (made by the derived window) and
  // makes it an MDI child; false when it cannot be made.
  bool CreateList(CTableBro* browser, unsigned menuId, const std::string& title,
                  const std::string& layoutName);

 private:
  CTableBro* browser_ = nullptr;
};

// Registers the menus of the two windows (once).
void RegisterBankMenus();
inline constexpr unsigned kBanksMenuId = 402;
inline constexpr unsigned kAccountsMenuId = 403;
