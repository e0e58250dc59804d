#include "baseui/ui/dialogs/base0dlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "base/msgbox/msgbox.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/kalderstyle.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/dialogcommon.h"
#include "baseui/ui/dialogs/help.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/display/scheme.h"

namespace {

// The scroll area of a dialog: Tab moves the focus without the area's own
// scrolling, the dialog keeps the focused control visible itself.
class DialogScrollArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

}  // namespace

Base0Dlg::Base0Dlg(unsigned templateId, QWidget* parent)
    : QDialog(parent), templateId_(templateId), helpId_(templateId & 0xFFFFu) {
  InstallKalderStyle();
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  outer_->setSpacing(0);
  outer_->setSizeConstraint(QLayout::SetNoConstraint);
  scroll_ = new DialogScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Not a stop of Tab: the dialog scrolls to the control the focus goes to.
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setBackgroundRole(QPalette::Window);
  scroll_->viewport()->installEventFilter(this);
  body_ = new QWidget;
  body_->setBackgroundRole(QPalette::Window);
  body_->installEventFilter(this);
  scroll_->setWidget(body_);
  outer_->addWidget(scroll_);
}

Base0Dlg::~Base0Dlg() = default;

void Base0Dlg::ReplaceBody(QWidget* body) {
  if (!body || body == body_) return;
  delete scroll_->takeWidget();
  body_ = body;
  body_->setBackgroundRole(QPalette::Window);
  body_->installEventFilter(this);
  scroll_->setWidget(body_);
}

void Base0Dlg::SetTopStrip(QWidget* strip) { PlaceTopStrip(outer_, strip_, strip); }

void Base0Dlg::SetBottomStrip(QWidget* strip) {
  if (bottom_ == strip) return;
  if (bottom_) {
    outer_->removeWidget(bottom_);
    bottom_->deleteLater();
  }
  bottom_ = strip;
  if (bottom_) {
    bottom_->setParent(this);
    bottom_->setBackgroundRole(QPalette::Window);
    outer_->addWidget(bottom_);
  }
}

namespace {
int StripHeight(const QWidget* strip) {
  return strip && !strip->isHidden() ? strip->sizeHint().height() : 0;
}
}  // namespace

QSize Base0Dlg::ContentSize() const {
  if (QLayout* l = body_->layout()) {
    l->invalidate();
    l->activate();
  }
  QSize size = body_->sizeHint().expandedTo(body_->minimumSize());
  if (!size.isValid()) size = body_->size();
  for (const QWidget* strip : {strip_, bottom_}) {
    if (!strip || strip->isHidden()) continue;
    if (QLayout* l = strip->layout()) l->activate();
    const QSize s = strip->sizeHint();
    size.setHeight(size.height() + s.height());
    size.setWidth(std::max(size.width(), s.width()));
  }
  return size;
}

bool Base0Dlg::PrepareDialog() {
  if (!controlsCreated_) {
    controlsCreated_ = true;
    CreateControls();
  }
  ApplySchemePalette(this);
  setAutoFillBackground(true);
  // Marked statics present from the start are measured in their own fonts.
  ctrls_.Replace(this);
  FitToScreen();
  const bool focusFirst = OnInitDialog();
  ctrls_.Replace(this);
  // Before the final size: a button that takes Enter itself is drawn wider.
  KeepEnterForTheDialog(this);
  ApplyFinalSize();
  prepared_ = true;
  if (focusFirst && !focusWidget()) {
    for (QWidget* w : body_->findChildren<QWidget*>()) {
      if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden()) {
        w->setFocus(Qt::TabFocusReason);
        break;
      }
    }
  }
  return true;
}

void Base0Dlg::FitToScreen() {
  overflow_ = 0;
  if (!fitToScreen_) {
    setFont(DialogFont(GetDialogFontIndex()));
    fontIndexUsed_ = GetDialogFontIndex() + 1;
    ctrls_.Replace(this);
    return;
  }
  const QSize screen = DialogScreenSize();
  const int caption = DialogCaptionHeight();
  const FontFit fit = ChooseDialogFont(GetDialogFontIndex(), screen, [&](int n) {
    setFont(DialogFont(n));
    ctrls_.Replace(this);
    const QSize content = ContentSize();
    return QSize(content.width(), content.height() + caption + GetMenuBarHeight());
  });
  if (font() != DialogFont(fit.fontIndex)) {
    setFont(DialogFont(fit.fontIndex));
    ctrls_.Replace(this);
  }
  fontIndexUsed_ = fit.fontIndex + 1;
  overflow_ = fit.overflow;
  // A dialog that scrolls fits as designed; one shown in the emergency size is
  // told, with the size it needs.
  if (fit.fontIndex < 0)
    ScreenFitWarning(templateId_, screen.width(), screen.height(), fit.needed.width(),
                     fit.needed.height());
}

void Base0Dlg::ApplyFinalSize() {
  const QRect frameBefore = isVisible() ? frameGeometry() : QRect();
  const QSize sizeBefore = size();
  // The size the body was held at for scrolling goes first: a body that
  // shrank since is measured as it is now.
  if (bodyHeld_) {
    body_->setMinimumSize(bodyOwnMinimum_);
    bodyHeld_ = false;
  }
  const QSize content = ContentSize();
  fitted_ = NaturalSize();
  const int stripH = StripHeight(strip_) + StripHeight(bottom_);
  const int bodyH = content.height() - stripH;
  // Measured again with the content the initialisation left (fields hidden
  // or shown by the kind of entry) or a later change made: what does not fit
  // the screen scrolls, at the font the fitting chose, and a dialog that
  // fits now opens whole.
  const QSize screen = DialogScreenSize();
  const int room = screen.height() - DialogCaptionHeight() - GetMenuBarHeight();
  // The window's borders, once the window manager has framed it.
  const int across = screen.width() - (frameBefore.isValid() ? frameBefore.width() - width() : 0);
  const int barW = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int wanted = std::max(content.width(), CaptionTitleWidth(windowTitle()));
  bool wide = wanted > across;
  overflow_ = std::max(0, content.height() + (wide ? barW : 0) - room);
  if (!wide && overflow_ > 0 && wanted + barW > across) {
    wide = true;
    overflow_ = std::max(0, content.height() + barW - room);
  }
  const bool tall = overflow_ > 0;
  QScrollBar* bar = scroll_->verticalScrollBar();
  scroll_->setVerticalScrollBarPolicy(tall ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // A line of the page stays in sight even on a screen too low for the
  // strips.
  const int height =
      tall ? std::max(room, stripH + (wide ? barW : 0) + 1) : content.height() + (wide ? barW : 0);
  if (tall || wide) {
    bodyOwnMinimum_ = body_->minimumSize();
    bodyHeld_ = true;
    body_->setMinimumSize(
        wide ? std::max(bodyOwnMinimum_.width(), content.width()) : bodyOwnMinimum_.width(),
        tall ? bodyH : bodyOwnMinimum_.height());
    scroll_->setFixedHeight(height - stripH);
  } else {
    scroll_->setMinimumHeight(0);
    scroll_->setMaximumHeight(QWIDGETSIZE_MAX);
  }
  setFixedSize(wide ? across : wanted + (tall ? barW : 0), height);
  if (tall) {
    const int visible = height - stripH - (wide ? barW : 0);
    overflow_ = bodyH - visible;
    bar->setSingleStep(DialogUnits::Of(this).Y(8));
    bar->setPageStep(visible);
  }
  bar->setRange(0, overflow_);
  KeepOnScreen(frameBefore, sizeBefore);
}

QSize Base0Dlg::NaturalSize() const {
  QSize size = body_->sizeHint();
  for (const QWidget* strip : {strip_, bottom_}) {
    if (!strip || strip->isHidden()) continue;
    const QSize s = strip->sizeHint();
    size.setHeight(size.height() + s.height());
    size.setWidth(std::max(size.width(), s.width()));
  }
  return size;
}

void Base0Dlg::RefitWhenGrown() {
  if (!prepared_ || refitting_) return;
  const QSize now = NaturalSize();
  if (now.width() <= fitted_.width() && now.height() <= fitted_.height()) return;
  refitting_ = true;
  ApplyFinalSize();
  refitting_ = false;
}

void Base0Dlg::KeepOnScreen(const QRect& frameBefore, const QSize& sizeBefore) {
  if (!frameBefore.isValid() || !isVisible()) return;
  const QSize frame = frameBefore.size() - sizeBefore + size();
  const QRect area = DialogWorkArea(this);
  // The buttons stay where the mouse left them: a window with its buttons
  // below the page grows at its top, one with its command bar above the
  // page at its bottom; both keep their right edge, where the buttons are.
  QPoint at = frameBefore.topLeft();
  if (frame.height() != frameBefore.height() && bottom_ && !bottom_->isHidden())
    at.setY(frameBefore.bottom() + 1 - frame.height());
  if (frame.width() != frameBefore.width()) at.setX(frameBefore.right() + 1 - frame.width());
  at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - frame.width())));
  at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - frame.height())));
  if (at != frameBefore.topLeft()) move(at);
}

int Base0Dlg::ScrollPos() const { return scroll_->verticalScrollBar()->value(); }
int Base0Dlg::ScrollLine() const { return scroll_->verticalScrollBar()->singleStep(); }
int Base0Dlg::ScrollPage() const { return scroll_->verticalScrollBar()->pageStep(); }

void Base0Dlg::ScrollTo(int pos) {
  if (overflow_ <= 0) return;
  scroll_->verticalScrollBar()->setValue(std::clamp(pos, 0, overflow_));
}

bool Base0Dlg::OnInitDialog() { return true; }

bool Base0Dlg::DoDataExchange(bool) { return true; }

void Base0Dlg::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void Base0Dlg::OnCancel() { EndDialog(IDCANCEL); }

void Base0Dlg::OnCommand(int id) {
  switch (id) {
    case IDOK:
      OnOK();
      break;
    case IDCANCEL:
      OnCancel();
      break;
    case ID_HELP:
      ShowHelpContext(helpId_);
      break;
    default:
      break;
  }
}

void Base0Dlg::accept() { OnCommand(IDOK); }
void Base0Dlg::reject() { OnCommand(IDCANCEL); }

void Base0Dlg::EndDialog(int result) { done(result); }

int Base0Dlg::DoModal() {
  if (!PrepareDialog()) return -1;
  return RunModalDialog(*this);
}

bool Base0Dlg::Create(QWidget* parent) {
  if (parent && parent != parentWidget()) setParent(parent, windowFlags());
  if (!PrepareDialog()) return false;
  show();
  return true;
}

void Base0Dlg::keyPressEvent(QKeyEvent* event) {
  if (!HandleDialogKey(this, this, event, tabbedTo_)) QDialog::keyPressEvent(event);
}

void Base0Dlg::showEvent(QShowEvent* event) {
  KeepEnterForTheDialog(this);
  QDialog::showEvent(event);
}

bool Base0Dlg::focusNextPrevChild(bool next) {
  const bool moved = QDialog::focusNextPrevChild(next);
  if (moved) tabbedTo_ = focusWidget();
  if (moved && overflow_ > 0) EnsureFocusVisible();
  return moved;
}

void Base0Dlg::EnsureFocusVisible() {
  QWidget* fw = focusWidget();
  if (!fw || !body_->isAncestorOf(fw)) return;
  const int top = fw->mapTo(body_, QPoint(0, 0)).y();
  const int h = fw->height();
  const int pos = ScrollPos();
  const int page = scroll_->viewport()->height();
  int wanted = pos;
  if (top < pos)
    wanted = top - h / 4;
  else if (top + h > pos + page)
    wanted = top + h + h / 4 - page;
  if (wanted != pos) ScrollTo(wanted);
}

bool Base0Dlg::event(QEvent* event) {
  // The strips' layout asks again (a button shown or renamed).
  if (event->type() == QEvent::LayoutRequest) RefitWhenGrown();
  return QDialog::event(event);
}

bool Base0Dlg::eventFilter(QObject* watched, QEvent* event) {
  // The body asks again, or its layout settled and asks the viewport.
  if ((watched == body_ || watched == scroll_->viewport()) &&
      event->type() == QEvent::LayoutRequest)
    RefitWhenGrown();
  if (watched == scroll_->viewport() && event->type() == QEvent::Wheel && overflow_ > 0) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    wheelRest_ += wheel->angleDelta().y();
    const int notches = wheelRest_ / 120;
    wheelRest_ -= notches * 120;
    const int step = (wheel->modifiers() & Qt::ControlModifier) ? ScrollPage() : ScrollLine();
    if (notches != 0) ScrollTo(ScrollPos() - notches * step);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
