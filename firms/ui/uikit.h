#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/dates/packeddate.h"
#include "base/ui/browser/childframe.h"
#include "base/ui/helpers/menuresources.h"

class CBrowser;
class CDateCombo;
class CheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenuBar;
class QVBoxLayout;
class QWidget;

// What the windows and dialogs of the firms subsystem share.

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }

// The right (class, option, object) while logins are in force; the refusal is
// told. True without logins.
bool RightAllowed(int rightClass, int option, std::int32_t object);

// Marks the page modified whenever one of its fields is edited (line edits,
// check boxes, numeric fields, date combos).
void ConnectModified(class BasePage* page);

// Takes the fields of every page the sheet has shown; false (the page
// shown) when one of them refuses.
bool TakeShownPages(class Base0Sheet* sheet);

// Activates an open list window and answers true.
bool ActivateFrame(CChildFrame* frame);

// Rows of labelled fields in a grid: the label right-aligned in the first
// column (its accelerator goes to the field), the field in the second.
class FormRows {
 public:
  explicit FormRows(QWidget* parent, QGridLayout* grid = nullptr);

  QGridLayout* Grid() const { return grid_; }
  // A line edit of at most maxLength characters, about minChars wide.
  QLineEdit* Edit(const QString& label, int maxLength, int minChars = 20);
  CDateCombo* Date(const QString& label);
  // A check box across both columns.
  CheckBox* Check(const QString& text);
  // Any field after a label; span 2 puts it across both columns.
  void Add(const QString& label, QWidget* field);
  void AddWide(QWidget* field);
  // A title line across both columns.
  QLabel* Section(const QString& text);
  void Stretch();

 private:
  QWidget* parent_;
  QGridLayout* grid_;
  int row_ = 0;
};

void SetEditText(QLineEdit* edit, const std::string& text);
std::string EditText(QLineEdit* edit);
// A packed date into and out of a date combo (0: empty).
void SetComboDate(CDateCombo* combo, PackedDate date);
PackedDate ComboDate(CDateCombo* combo);
// Checks a date combo: an empty one is 0 when allowed; a wrong date is told
// ("Niepoprawna data"), focused and gives false.
bool ReadComboDate(CDateCombo* combo, PackedDate& out, bool allowEmpty = true);
// The postal code as the address page's masked field keeps it (the digits)
// and back as the records keep it ("99-999", empty for none).
std::string PostalCodeToMaskData(const std::string& stored);
std::string PostalCodeFromMaskData(const std::string& data);

// Tells a wrong entry and puts the focus on its field; false.
bool RefuseField(QWidget* field, const std::string& message);

// A list window of this subsystem: an MDI child with its own menu bar above
// its browser. Commands of the menu, of the browser's row menu and of the main
// window's toolbar come to OnCommand when IsCommandEnabled allows them; the
// list commands (new, edit, delete, find, find next, close) are handled here
// and reach the window's AddRecord, EditRecord and DeleteRecord.
class ListFrame : public CChildFrame {
  Q_OBJECT
 public:
  ListFrame();
  ~ListFrame() override;

  QMenuBar* MenuBar() const { return menuBar_; }
  // Builds the menu bar from the pop-ups of a registered menu resource, and
  // the window's keyboard shortcuts (key sequence text, command); without
  // shortcuts the list commands' usual keys.
  void BuildMenus(unsigned menuId, std::vector<std::pair<QString, int>> shortcuts = {});
  // Puts the browser below the menu bar (once); Enter or a double click on a
  // row edits it.
  void SetBrowser(CBrowser* browser);
  // Enables the menu's items by IsCommandEnabled (done whenever a pop-up opens).
  void UpdateMenus();
  // The menu item of a command (null when the menu has none).
  class QAction* MenuAction(int id) const;

  // The window's name in the saved tab layout (empty for none).
  void SetDocumentName(const QString& name);

  void OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;

 protected:
  virtual bool HasRows() const;
  virtual void AddRecord() {}
  virtual void EditRecord() {}
  virtual void DeleteRecord() {}
  // Makes the frame of the browser's window an MDI child; the browser takes
  // the layout name.
  bool CreateList(const std::string& title, const std::string& layoutName, unsigned menuId);

 private:
  QMenuBar* menuBar_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  CBrowser* browser_ = nullptr;
};

// Registers the menu of a plain list window: one pop-up with the list
// commands (new, edit, delete, find, find next, close); once.
void RegisterListMenu(unsigned menuId, const QString& title, const QString& newText);

// The open list window of the kind and key, activated; else a new one made
// and created (null when that fails).
template <class Window>
Window* OpenListWindow(int kind, const std::string& key) {
  if (auto* open = dynamic_cast<Window*>(FindChildFrame(kind, key))) {
    ActivateFrame(open);
    return open;
  }
  auto* window = new Window;
  if (!window->Create()) {
    delete window;
    return nullptr;
  }
  return window;
}

// Sends a window message to the open list windows (the rightmost tab first):
// with firstAnswer until one answers non-zero (its answer is returned), else
// to every one of them (0 is returned).
qintptr SendToListWindows(int message, qintptr wParam, qintptr lParam, bool firstAnswer);

