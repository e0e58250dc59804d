#pragma once

#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "baseui/ui/browser/childframe.h"

class CBrowser;
class QAction;
class QMenuBar;
class QVBoxLayout;

// "&Zamknij" of a list window's menu.
inline constexpr int ID_LIST_CLOSE = 32768;

// A list window over one browser: an MDI child whose menu resource (every
// pop-up of it) is kept in a hidden bar, which the main window shows in its
// own bar while the window is active. Commands of that menu, of the main
// window's toolbar, of the browser's row menu and of the window's keys come to
// OnCommand while IsCommandEnabled allows them. The list commands (new, edit,
// delete, find, find next, close) are handled here and reach AddRecord,
// EditRecord and DeleteRecord; any other command is the browser's.
class CListFrame : public CChildFrame {
  Q_OBJECT
 public:
  CListFrame();
  ~CListFrame() override;

  // The menus from the menu resource, and the window's keys (key sequence
  // text, command; none: Ins, Ctrl+Enter, Ctrl+Del, Ctrl+F, Shift+F4, Ctrl+F4).
  void BuildMenus(unsigned menuId, std::vector<std::pair<QString, int>> shortcuts = {});
  // The browser filling the window (once).
  void SetBrowser(CBrowser* browser);
  CBrowser* ListBrowser() const { return browser_; }
  // Enables the menu's items by IsCommandEnabled (done whenever a pop-up opens).
  void UpdateMenus();
  // The menu item of a command (null when the menu has none).
  QAction* MenuAction(int id) const;
  // The window's name in the saved tab layout.
  void SetDocumentName(const QString& name);

  void OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;
  // The commands of its menu and keys are its own while it is active, also
  // where the main menu has the same number.
  bool OwnsCommand(int id) const override;
  QMenuBar* FrameMenuBar() const override;

 protected:
  virtual bool HasRows() const;
  virtual void AddRecord() {}
  virtual void EditRecord() {}
  virtual void DeleteRecord() {}
  // Creates the browser (with its layout name) and makes the window an MDI
  // child; false when either fails.
  bool CreateList(const std::string& title, const std::string& layoutName, unsigned menuId);

 private:
  QMenuBar* menuBar_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  CBrowser* browser_ = nullptr;
  std::vector<int> keyCommands_;
};

// Registers the menu of a plain list window, once: one pop-up with the list
// commands (new, edit, delete, find, find next, close).
void RegisterListMenu(unsigned menuId, const QString& title, const QString& newText);
