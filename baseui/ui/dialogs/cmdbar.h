#pragma once

#include <QAbstractButton>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <vector>

class CommandTarget;
class QMenu;

// Bar flags of BaseDlg and BaseSheet.
inline constexpr unsigned kBarConfirmMask = 0x03;  // 0 none, 1 "Zapisz", 2 "Wybierz", 3 "OK"
inline constexpr unsigned kBarHelp = 0x04;
inline constexpr unsigned kBarPrint = 0x08;
inline constexpr unsigned kBarEdek = 0x10;
inline constexpr unsigned kBarUpdate = 0x20;

// Command kinds of the bar.
enum CmdKind {
  kCmdClose = 0,   // no confirm command: "Zamknij"
  kCmdCancel = 1,  // "Anuluj"
  kCmdHelp = 2,    // "Pomoc"
  kCmdOk = 3,      // "OK"
  kCmdSave = 4,    // "Zapisz"
  kCmdChoose = 5,  // "Wybierz"
  kCmdPrint = 6,   // "Drukuj"
  kCmdEdek = 7,    // "e-Deklaracje"
  kCmdUpdate = 8,  // "Aktualizuj"
};

// The command id a kind sends: 2, 2, 57670, 1, 1, 1, 21, 22, 23.
int CommandOfKind(int kind);
// The tooltip of a kind's caption button ("Anuluj [Esc]", ...).
QString TooltipOfKind(int kind);

// One button of the caption-button strip.
class CaptionButton : public QAbstractButton {
  Q_OBJECT
 public:
  CaptionButton(int kind, bool hasDropDown, QWidget* parent = nullptr);
  int Kind() const { return kind_; }
  bool HasDropDown() const { return dropDown_; }
  // Disabled commands cannot be pressed; only "Aktualizuj" looks different.
  void SetCommandEnabled(bool enabled);
  bool IsCommandEnabled() const { return isEnabled(); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int kind_;
  bool dropDown_;
};

// The menu bar of a dialog in the menu-bar modes: right-justified items.
class DialogMenu : public QMenuBar {
  Q_OBJECT
 public:
  DialogMenu(unsigned barFlags, QWidget* parent = nullptr);
  unsigned BarFlags() const { return flags_; }

 private:
  unsigned flags_;
};

// The commands of an editing dialog or sheet (close or cancel, help, confirm,
// print, e-declaration, update), chosen by the bar flags and shown as a strip
// of small buttons at the window's top edge (the caption-button mode; the
// window manager owns the real caption) or as a right-justified menu bar.
class CmdBar : public QObject {
  Q_OBJECT
 public:
  CmdBar(QWidget* owner, CommandTarget* target, unsigned barFlags);
  ~CmdBar() override;

  unsigned BarFlags() const { return flags_; }

  // The sub-menu at pos of a menu resource becomes the drop-down of the print
  // (or e-declaration) command. In the menu-bar modes call them before the
  // owner is initialised.
  void SetPrintMenu(unsigned menuId, int pos);
  void SetEdekMenu(unsigned menuId, int pos);
  QMenu* GetPrintMenu() const { return printMenu_; }
  QMenu* GetEdekMenu() const { return edekMenu_; }

  // Builds the strip or the menu bar (the owner's initialisation calls it);
  // returns the widget to put above the owner's body, or nullptr (menu-bar mode
  // with bar flags 0).
  QWidget* Build();
  QWidget* Widget() const { return widget_; }
  // The height the built bar will take, for fitting the owner to the screen.
  int ExpectedHeight() const;

  void EnableCommand(int kind, bool enable);
  bool IsCommandEnabled(int kind) const;

  // Entries of the caption strip, entry 0 being the rightmost.
  int EntryCount() const { return static_cast<int>(kinds_.size()); }
  int EntryKind(int index) const { return kinds_[static_cast<std::size_t>(index)]; }
  CaptionButton* EntryButton(int index) const;
  DialogMenu* Menu() const { return menuBar_; }

  // Carries out a command as a click on its entry (a drop-down opens).
  void Invoke(int kind);
  // The menu that the last click on a drop-down command opened.
  QMenu* OpenMenu() const { return openMenu_; }

 private:
  void LoadDropDown(QMenu*& slot, unsigned menuId, int pos);
  void BuildStrip();
  void BuildMenu();
  bool KindPresent(int kind) const;
  void PopupAt(QMenu* menu, QWidget* anchor);

  QWidget* owner_;
  CommandTarget* target_;
  unsigned flags_;
  std::vector<int> kinds_;
  std::vector<bool> enabled_;
  QMenu* printMenu_ = nullptr;
  QMenu* edekMenu_ = nullptr;
  QPointer<QWidget> widget_;
  std::vector<CaptionButton*> buttons_;
  DialogMenu* menuBar_ = nullptr;
  QPointer<QMenu> openMenu_;
};
