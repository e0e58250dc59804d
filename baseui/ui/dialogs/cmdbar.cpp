/*
 * Turns a set of bar flags into the command entries of a dialog and sends the picked command to
 * one CommandTarget. The CmdBar constructor derives kinds_ from the flags, and Build shows them as
 * a strip of buttons or as a menu bar, depending on UseCaptionButtons. Buttons, shortcuts and menu
 * entries without a drop-down end in Invoke, which drops disabled commands, opens a drop-down or
 * calls OnCommand. The state in enabled_ is kept apart from the widgets, so it can be set before
 * Build and outlives a rebuilt strip.
 */
#include "baseui/ui/dialogs/cmdbar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionButton>

#include "base/msgbox/msgbox.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/cmdpictures.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/commandtarget.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/helpers/menuresources.h"

namespace {

// The caption-button measures of the designed caption (SM_CYSIZE).
constexpr int kCaptionSize = 22;
// Comes to 24: buttons 18 high plus the layout margins of 2 above and below need 22, which leaves
// room for the line along the bottom edge.
constexpr int kStripHeight = kCaptionSize + 2;

// The strip that carries the caption buttons along the top edge.
class CaptionStrip : public QWidget {
 public:
  explicit CaptionStrip(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kStripHeight);
    setAutoFillBackground(false);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool dark = IsDarkScheme();
    p.fillRect(rect(), dark ? QColor(24, 24, 24) : QColor(228, 228, 228));
    p.fillRect(QRect(0, height() - 1, width(), 1),
               dark ? scheme::kLineGrey : QColor(190, 190, 190));
  }
};

// The two low bits pick the confirm command: 0x0D & 0x03 is 1, so kCmdSave. A result of -1 means
// no confirm command, which callers test with confirm >= 0.
int ConfirmKindOf(unsigned flags) {
  switch (flags & kBarConfirmMask) {
    case 1:
      return kCmdSave;
    case 2:
      return kCmdChoose;
    case 3:
      return kCmdOk;
    default:
      return -1;
  }
}

}  // namespace

// The table is indexed by kind, so its order must follow CmdKind. Close and cancel share IDCANCEL
// and the three confirm kinds share IDOK, so an id cannot be turned back into one kind. A kind
// outside 0 to 8 gives 0.
int CommandOfKind(int kind) {
  static const int kCommands[] = {IDCANCEL, IDCANCEL,     ID_HELP,     IDOK,         IDOK,
                                  IDOK,     ID_CMD_PRINT, ID_CMD_EDEK, ID_CMD_UPDATE};
  return kind >= 0 && kind <= 8 ? kCommands[kind] : 0;
}

QString TooltipOfKind(int kind) {
  switch (kind) {
    case kCmdClose:
      return QStringLiteral("Zamknij [Esc]");
    case kCmdCancel:
      return QStringLiteral("Anuluj [Esc]");
    case kCmdHelp:
      return QStringLiteral("Pomoc [F1]");
    case kCmdOk:
      return QStringLiteral("OK [Enter]");
    case kCmdSave:
      return QStringLiteral("Zapisz [Enter]");
    case kCmdChoose:
      return QStringLiteral("Wybierz [Enter]");
    case kCmdPrint:
      return QStringLiteral("Drukuj [F2]");
    case kCmdEdek:
      return QStringLiteral("Złóż e-deklarację [F3]");
    case kCmdUpdate:
      return QStringLiteral("Aktualizuj [F4]");
    default:
      return {};
  }
}

CaptionButton::CaptionButton(int kind, bool hasDropDown, QWidget* parent)
    : QAbstractButton(parent), kind_(kind), dropDown_(hasDropDown) {
  // A click on the bar must not take the keyboard focus from the control in use.
  setFocusPolicy(Qt::NoFocus);
  setToolTip(TooltipOfKind(kind));
  // The size is fixed once from dropDown_, so a button that gains a drop-down has to be replaced
  // by a new one, as BuildStrip does.
  setFixedSize(sizeHint());
}

QSize CaptionButton::sizeHint() const {
  // Gives 20 by 18 for a plain button, max(20, 18), and 27 by 18 with a drop-down.
  return QSize(std::max(kCaptionSize - 2, dropDown_ ? 27 : 18), kCaptionSize - 4);
}

void CaptionButton::SetCommandEnabled(bool enabled) {
  setEnabled(enabled);
  update();
}

void CaptionButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool pushed = isDown();
  QStyleOptionButton opt;
  opt.initFrom(this);
  opt.state |= QStyle::State_Enabled;
  opt.state |= pushed ? QStyle::State_Sunken : QStyle::State_Raised;
  const QRect r = rect();
  // The designed caption buttons: a raised frame filled with the button face.
  p.fillRect(r, QColor(240, 240, 240));
  p.setPen(pushed ? QColor(105, 105, 105) : Qt::white);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(pushed ? Qt::white : QColor(105, 105, 105));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  QRect picture = r.adjusted(2, 2, -2, -2);
  if (pushed) picture.translate(1, 1);
  CmdPicture kindPicture = CmdPicture::Close;
  switch (kind_) {
    case kCmdClose:
    case kCmdCancel:
      kindPicture = CmdPicture::Close;
      break;
    case kCmdHelp:
      kindPicture = CmdPicture::Help;
      break;
    case kCmdPrint:
      kindPicture = CmdPicture::Print;
      break;
    case kCmdEdek:
      kindPicture = CmdPicture::Edek;
      break;
    case kCmdUpdate:
      kindPicture = CmdPicture::Update;
      break;
    default:
      kindPicture = CmdPicture::Check;
      break;
  }
  // A 27 by 18 button has a picture area of 23 by 14. The command's picture takes a 14 pixel
  // square on the left and the drop-down mark the remaining 9 pixels.
  if (dropDown_) {
    const int side = picture.height();
    const QRect left(picture.left(), picture.top(), side, side);
    DrawCmdPicture(p, kindPicture, left, kind_ != kCmdUpdate || isEnabled());
    DrawCmdPicture(p, CmdPicture::Popup,
                   QRect(left.right() + 1, picture.top(), picture.right() - left.right(), side));
  } else {
    DrawCmdPicture(p, kindPicture, picture, kind_ != kCmdUpdate || isEnabled());
  }
}

DialogMenu::DialogMenu(unsigned barFlags, QWidget* parent) : QMenuBar(parent), flags_(barFlags) {
  setNativeMenuBar(false);
}

CmdBar::CmdBar(QWidget* owner, CommandTarget* target, unsigned barFlags)
    : QObject(owner), owner_(owner), target_(target), flags_(barFlags) {
  const int confirm = ConfirmKindOf(flags_);
  // The order of the pushes is the order from the right edge. Flags 0x0D give cancel, help, save,
  // print, so the strip reads print, save, help, cancel from the left.
  kinds_.push_back(confirm >= 0 ? kCmdCancel : kCmdClose);
  if (flags_ & kBarHelp) kinds_.push_back(kCmdHelp);
  if (confirm >= 0) kinds_.push_back(confirm);
  if (flags_ & kBarPrint) kinds_.push_back(kCmdPrint);
  if (flags_ & kBarEdek) kinds_.push_back(kCmdEdek);
  if (flags_ & kBarUpdate) kinds_.push_back(kCmdUpdate);
  // One state for each CmdKind value, 0 to 8, indexed by kind and not by entry position.
  enabled_.assign(9, true);
}

// The bar owns the drop-downs, because QAction::setMenu does not take ownership of a menu.
// Deleting one that was not set does nothing.
CmdBar::~CmdBar() {
  delete printMenu_;
  delete edekMenu_;
}

void CmdBar::LoadDropDown(QMenu*& slot, unsigned menuId, int pos) {
  QMenu* menu = LoadSubMenu(menuId, pos);
  // The slot is replaced only after a successful load, so a failed one keeps the previous
  // drop-down.
  if (!menu) return;
  delete slot;
  slot = menu;
  // A pick in the drop-down goes straight to the target under the item's own id, not through
  // Invoke. An id of 0 is dropped.
  connect(menu, &QMenu::triggered, this, [this](QAction* a) {
    if (const int id = MenuCommandOf(a)) target_->OnCommand(id);
  });
  // A strip built already lays its buttons out again (a drop-down is wider).
  if (widget_ && !buttons_.empty()) BuildStrip();
}

void CmdBar::SetPrintMenu(unsigned menuId, int pos) { LoadDropDown(printMenu_, menuId, pos); }
void CmdBar::SetEdekMenu(unsigned menuId, int pos) { LoadDropDown(edekMenu_, menuId, pos); }

bool CmdBar::KindPresent(int kind) const {
  return std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end();
}

QWidget* CmdBar::Build() {
  if (UseCaptionButtons()) {
    BuildStrip();
    // F2, F3 and F4 reach the print, e-declaration and update commands.
    const std::pair<int, int> keys[] = {
        {Qt::Key_F2, kCmdPrint}, {Qt::Key_F3, kCmdEdek}, {Qt::Key_F4, kCmdUpdate}};
    for (const auto& [key, kind] : keys) {
      if (!KindPresent(kind)) continue;
      auto* shortcut = new QShortcut(QKeySequence(key), owner_);
      // The init-capture copies kind because a lambda cannot capture a structured binding by name
      // before C++20.
      connect(shortcut, &QShortcut::activated, this, [this, kind = kind] {
        if (IsCommandEnabled(kind)) Invoke(kind);
      });
    }
  } else if (flags_ != 0) {
    BuildMenu();
  }
  return widget_;
}

void CmdBar::BuildStrip() {
  QWidget* strip = widget_;
  if (!strip) {
    strip = new CaptionStrip(owner_);
    widget_ = strip;
  }
  // A widget that has a layout does not accept a second one, so the old one goes first. Deleting a
  // layout leaves its widgets alive, hence the separate loop over the buttons.
  delete strip->layout();
  for (CaptionButton* b : buttons_) delete b;
  buttons_.clear();
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(2);
  row->addStretch(1);
  // buttons_ runs parallel to kinds_, which EntryButton and Invoke rely on. It is sized first
  // because the loop fills it from the back.
  buttons_.resize(kinds_.size(), nullptr);
  // Entry 0 is the rightmost, so the row is filled from the last entry.
  for (std::size_t i = kinds_.size(); i-- > 0;) {
    const int kind = kinds_[i];
    const bool drop = (kind == kCmdPrint && printMenu_) || (kind == kCmdEdek && edekMenu_);
    auto* b = new CaptionButton(kind, drop, strip);
    b->SetCommandEnabled(enabled_[static_cast<std::size_t>(kind)]);
    connect(b, &QAbstractButton::clicked, this, [this, kind] { Invoke(kind); });
    row->addWidget(b);
    buttons_[i] = b;
  }
}

void CmdBar::BuildMenu() {
  const bool pictures = GetCommandBarMode() == kMenuBarPictures;
  const bool dark = IsDarkScheme();
  auto* holder = new QWidget(owner_);
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  menuBar_ = new DialogMenu(flags_, holder);
  row->addWidget(menuBar_);
  auto add = [&](int kind, const QString& text, CmdPicture picture, QMenu* dropDown) {
    QAction* a = nullptr;
    // An entry with a drop-down is not connected to Invoke: Qt opens the menu itself, and the
    // handler set in LoadDropDown sends the command.
    if (dropDown) {
      a = new QAction(text, menuBar_);
      a->setMenu(dropDown);
      dropDown->setTitle(text);
      if (pictures) a->setIcon(CmdPicturePixmap(CmdPicture::Popup, 16, true, dark));
    } else {
      a = new QAction(text, menuBar_);
      a->setData(CommandOfKind(kind));
      if (pictures) a->setIcon(CmdPicturePixmap(picture, 16, true, dark));
      connect(a, &QAction::triggered, this, [this, kind] { Invoke(kind); });
    }
    // EnableCommand reads this property to find the entries of a command.
    a->setProperty("kalderKind", kind);
    a->setEnabled(enabled_[static_cast<std::size_t>(kind)]);
    menuBar_->addAction(a);
  };
  // The menu has its own order, not that of kinds_: flags 0x0D give Zapisz, Drukuj, Anuluj, Pomoc
  // from the left. Without a confirm command no close entry is added.
  const int confirm = ConfirmKindOf(flags_);
  if (confirm == kCmdOk) add(confirm, QStringLiteral("OK"), CmdPicture::Check, nullptr);
  if (confirm == kCmdSave) add(confirm, QStringLiteral("Zapisz"), CmdPicture::Check, nullptr);
  if (confirm == kCmdChoose) add(confirm, QStringLiteral("Wybierz"), CmdPicture::Check, nullptr);
  const bool plain = GetCommandBarMode() == kMenuBarPlain;
  if (flags_ & kBarEdek)
    add(kCmdEdek,
        edekMenu_ && plain ? QStringLiteral("&e-Deklaracje>") : QStringLiteral("&e-Deklaracje"),
        CmdPicture::Edek, edekMenu_);
  if (flags_ & kBarPrint)
    add(kCmdPrint, printMenu_ && plain ? QStringLiteral("&Drukuj>") : QStringLiteral("&Drukuj"),
        CmdPicture::Print, printMenu_);
  if (flags_ & kBarUpdate)
    add(kCmdUpdate, QStringLiteral("&Aktualizuj"), CmdPicture::Update, nullptr);
  if (confirm >= 0) add(kCmdCancel, QStringLiteral("Anuluj"), CmdPicture::Close, nullptr);
  if (flags_ & kBarHelp) add(kCmdHelp, QStringLiteral("Pomoc"), CmdPicture::Help, nullptr);
  widget_ = holder;
}

int CmdBar::ExpectedHeight() const {
  if (UseCaptionButtons()) return kStripHeight;
  if (flags_ == 0) return 0;
  // A temporary menu bar with the owner's font and a single entry gives the height before anything
  // is built.
  DialogMenu probe(flags_);
  probe.setFont(owner_->font());
  probe.addAction(QStringLiteral("OK"));
  return probe.sizeHint().height();
}

CaptionButton* CmdBar::EntryButton(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
  return buttons_[static_cast<std::size_t>(index)];
}

void CmdBar::EnableCommand(int kind, bool enable) {
  if (kind < 0 || kind > 8) return;
  // Stored even when nothing is built yet; BuildStrip and BuildMenu apply it to the entries they
  // create.
  enabled_[static_cast<std::size_t>(kind)] = enable;
  for (CaptionButton* b : buttons_)
    if (b && b->Kind() == kind) b->SetCommandEnabled(enable);
  if (menuBar_) {
    // Menu entries are matched by command id, so kCmdOk also reaches an entry made as kCmdSave,
    // since both send IDOK.
    const int command = CommandOfKind(kind);
    for (QAction* a : menuBar_->actions()) {
      const int k = a->property("kalderKind").toInt();
      if (CommandOfKind(k) == command) a->setEnabled(enable);
    }
  }
}

bool CmdBar::IsCommandEnabled(int kind) const {
  return kind >= 0 && kind <= 8 && enabled_[static_cast<std::size_t>(kind)];
}

// Opens the menu with its right edge at the anchor's bottom right corner: a corner at x 800 and a
// menu 150 wide put its left edge at 650. Without an anchor the owner's top right corner is used.
// popup returns at once, so openMenu_ is set before the user picks.
void CmdBar::PopupAt(QMenu* menu, QWidget* anchor) {
  QPoint at = anchor ? anchor->mapToGlobal(anchor->rect().bottomRight())
                     : owner_->mapToGlobal(QPoint(owner_->width(), 0));
  at.rx() -= menu->sizeHint().width();
  openMenu_ = menu;
  menu->popup(at);
  if (!menu->actions().isEmpty()) menu->setActiveAction(menu->actions().first());
}

void CmdBar::Invoke(int kind) {
  if (!IsCommandEnabled(kind)) return;
  QWidget* anchor = nullptr;
  // buttons_ is empty in the menu-bar modes, hence the second bound; the anchor then stays null
  // and PopupAt falls back to the owner.
  for (std::size_t i = 0; i < kinds_.size() && i < buttons_.size(); ++i)
    if (kinds_[i] == kind) anchor = buttons_[i];
  if (kind == kCmdPrint && printMenu_) {
    PopupAt(printMenu_, anchor);
    return;
  }
  if (kind == kCmdEdek && edekMenu_) {
    PopupAt(edekMenu_, anchor);
    return;
  }
  target_->OnCommand(CommandOfKind(kind));
}
