/*
 * Builds and runs the message box that answers a request with the Windows id of a button.
 * InstallMsgBoxDialog registers a handler that creates a MsgDlg and returns what DoModal gives.
 * The constructor turns the type bits into button codes and colours and creates the controls;
 * OnInitDialog fills them, then calls LayOut, which breaks and measures the text and grows the
 * designed box around it. A click, a typed mnemonic letter, the timeout, and Esc where the type
 * allows it, lead to EndDialog.
 */
#include "baseui/ui/dialogs/msgdlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "base/msgbox/msgbox.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/msglayout.h"
#include "baseui/ui/dialogs/screenfit.h"

// The body of the box: its controls placed by dialog units as designed; before
// the layout it has the template's size in the current font.
class MsgBody : public QWidget {
 public:
  QSize sizeHint() const override {
    if (laidOut.isValid()) return laidOut;
    const DialogUnits du = DialogUnits::Of(this);
    return QSize(du.X(210), du.Y(40));
  }
  // Invalid until LayOut stores the final pixel size; sizeHint takes the validity as the sign that
  // the layout has run.
  QSize laidOut;
};

namespace {

constexpr int kIconSize = 32;  // the system icon size

struct BandColors {
  QColor light;
  QColor dark;
};

BandColors BandOf(unsigned iconKind) {
  switch (iconKind) {
    case MB_ICONERROR:
      return {QColor(255, 208, 208), QColor(64, 0, 0)};
    case MB_ICONQUESTION:
      return {QColor(208, 255, 136), QColor(0, 32, 0)};
    case MB_ICONWARNING:
      return {QColor(255, 255, 160), QColor(255, 255, 85)};
    case MB_ICONINFORMATION:
      return {QColor(215, 240, 255), QColor(9, 28, 61)};
    // No icon: a neutral band that reads well in both schemes.
    default:
      return {QColor(232, 232, 232), QColor(40, 40, 40)};
  }
}

QStyle::StandardPixmap IconOf(unsigned iconKind) {
  switch (iconKind) {
    case MB_ICONERROR:
      return QStyle::SP_MessageBoxCritical;
    case MB_ICONQUESTION:
      return QStyle::SP_MessageBoxQuestion;
    case MB_ICONWARNING:
      return QStyle::SP_MessageBoxWarning;
    default:
      return QStyle::SP_MessageBoxInformation;
  }
}

// Tells the four kinds that have a picture from other icon bits, for which IconOf would fall back
// to the information icon.
bool KnownIcon(unsigned iconKind) {
  return iconKind == MB_ICONERROR || iconKind == MB_ICONQUESTION || iconKind == MB_ICONWARNING ||
         iconKind == MB_ICONINFORMATION;
}

// The coloured band under the icon and the text.
class MsgBand : public QWidget {
 public:
  MsgBand(QColor color, QWidget* parent) : QWidget(parent), color_(color) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), color_);
  }

 private:
  QColor color_;
};

}  // namespace

QString MsgButtonCaption(int code) {
  switch (code) {
    case IDOK:
      return QStringLiteral("OK");
    case IDCANCEL:
      return QStringLiteral("Anuluj");
    case IDABORT:
      return QStringLiteral("P&rzerwij");
    case IDRETRY:
      return QStringLiteral("&Ponów próbę");
    case IDIGNORE:
      return QStringLiteral("&Ignoruj");
    case IDYES:
      return QStringLiteral("&Tak");
    case IDNO:
      return QStringLiteral("&Nie");
    case IDTRYAGAIN:
      return QStringLiteral("&Ponów próbę");
    case IDCONTINUE:
      return QStringLiteral("&Kontynuuj");
    default:
      return {};
  }
}

MsgDlg::MsgDlg(const QString& text, const QString& caption, unsigned type, int helpId,
               QWidget* parent)
    : Base0Dlg(kTemplateId, parent), text_(text), type_(type) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(caption);
  SetHelpId(static_cast<unsigned>(helpId));
  const MsgBoxButtons b = MsgBoxButtonsOf(type);
  std::copy(std::begin(b.code), std::end(b.code), codes_);
  const bool dark = IsDarkScheme();
  // The raw icon bits pick the band, so a kind that BandOf does not list gets the neutral one,
  // while IconKind reports it as 0 and no icon shows.
  const unsigned kind = type & MB_ICONMASK;
  band_ = dark ? BandOf(kind).dark : BandOf(kind).light;
  // The warning band is a bright yellow in the dark scheme too, so its text stays black; a change
  // of that colour in BandOf has to be matched here.
  textColor_ = dark && kind != MB_ICONWARNING ? QColor(Qt::white) : QColor(Qt::black);

  body_ = new MsgBody;
  ReplaceBody(body_);
  bandWidget_ = new MsgBand(band_, body_);
  icon_ = new QLabel(body_);
  SetCtrlId(icon_, kIconId);
  textEdit_ = new QTextEdit(body_);
  SetCtrlId(textEdit_, kTextId);
  textEdit_->setReadOnly(true);
  textEdit_->setFrameShape(QFrame::NoFrame);
  textEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  textEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The wrap mode and the zero document margin must match those in MeasureMessageText, or lines
  // would break elsewhere than measured and the computed height would not fit.
  textEdit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  textEdit_->document()->setDocumentMargin(0);
  textEdit_->viewport()->setAutoFillBackground(false);
  textEdit_->setAutoFillBackground(false);
  for (int i = 0; i < 3; ++i) {
    buttons_[i] = new PushBtn(body_);
    SetCtrlId(buttons_[i], kButtonIds[i]);
    const int position = i;
    // The handler keeps the position and reads codes_ at the click; a position with code 0 ends
    // nothing.
    connect(buttons_[i], &QPushButton::clicked, this, [this, position] {
      if (codes_[position] != 0) EndDialog(codes_[position]);
    });
  }
}

MsgDlg::~MsgDlg() = default;

unsigned MsgDlg::IconKind() const {
  const unsigned kind = type_ & MB_ICONMASK;
  return KnownIcon(kind) ? kind : 0;
}

bool MsgDlg::OnInitDialog() {
  Base0Dlg::OnInitDialog();
  // Icon.
  const unsigned kind = IconKind();
  if (kind != 0)
    icon_->setPixmap(
        style()->standardIcon(IconOf(kind), nullptr, this).pixmap(kIconSize, kIconSize));
  icon_->setVisible(kind != 0);
  // Buttons: captions by code, the default one gets the focus.
  for (int i = 0; i < 3; ++i) {
    buttons_[i]->setText(MsgButtonCaption(codes_[i]));
    buttons_[i]->setVisible(codes_[i] != 0);
  }
  // The default position is used as an index into buttons_, so it has to lie in 0 to 2.
  QPushButton* def = buttons_[MsgBoxDefaultPosition(type_)];
  def->setDefault(true);
  def->setFocus(Qt::OtherFocusReason);
  // Colours of the band, the icon and the text.
  QPalette p = textEdit_->palette();
  // The three groups get the same colours, so the text area does not change when the window loses
  // activation.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Base, band_);
    p.setColor(group, QPalette::Text, textColor_);
    p.setColor(group, QPalette::Window, band_);
  }
  textEdit_->setPalette(p);
  LayOut();
  // The dialog is the timer's context object, so a box destroyed earlier drops the callback. The
  // answer is IDOK whatever buttons the type shows.
  if (timeoutMs_ > 0)
    QTimer::singleShot(static_cast<int>(timeoutMs_), this, [this] { EndDialog(IDOK); });
  return false;
}

// Works in three stages: break and measure the text against the room the screen leaves, derive the
// growth dx and dy over the designed box, then place the controls with it. The window title, font
// and style must be set before the call.
void MsgDlg::LayOut() {
  const DialogUnits du = DialogUnits::Of(this);
  const QSize screen = DialogScreenSize();
  const int caption = DialogCaptionHeight();
  const int sbWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // Measures of the designed box, in pixels.
  const int w = du.X(4);
  const int s = du.X(5);
  const int iconColumn = kIconSize + s;
  const int rightAllowance = sbWidth + s;
  const int textClientW = du.X(204);
  const int textClientH = du.Y(8);
  const int windowW = du.X(210);
  const int windowH = du.Y(40) + caption;
  // What stands beside the text is taken off the screen width, so a text of exactly availW makes
  // the body as wide as the screen.
  const int availW = screen.width() - (windowW - textClientW) - rightAllowance - iconColumn;
  // Some room under the text beyond the designed 3 units, so that the last
  // line does not touch the band's edge.
  const int pad = du.Y(2);
  const int availH = screen.height() - (windowH - textClientH) - pad;

  // Long runs without spaces are broken to about 80 % of what fits a line.
  const int lineLimit = std::max(1, (availW * 8 + w * 5) / (w * 10));
  // With availW 1800 and w 7 the limit is (14400 + 35) / 70 = 206 characters, rounded to the
  // nearest, and the tolerance 412 / 10 = 41.
  const int tolerance = lineLimit * 2 / 10;
  shown_ = DisplayMessageText(InsertForcedBreaks(PrepareMessageText(text_), lineLimit, tolerance));

  // The first width (of six steps up to the available width) at which the text
  // fits the screen; else the lowest one, with a scroll bar.
  QSize chosen;
  QSize lowest;
  int wrapWidth = textClientW;
  bool tried = false;
  // With textClientW 300 and availW 1800 the step is 300 and the widths are 300, 600 and so on to
  // 1800. A step of 0 or less ends the loop after the first try; a designed width beyond availW is
  // not tried at all.
  const int step = (availW - textClientW) / 5;
  for (int k = 0; k < 6; ++k) {
    const int width = textClientW + k * step;
    if (width > availW || (k > 0 && step <= 0)) break;
    tried = true;
    const QSize measured = MeasureMessageText(shown_, font(), width);
    if (measured.width() <= availW && measured.height() <= availH) {
      chosen = measured;
      wrapWidth = width;
      break;
    }
    // The width kept is the one tried, not the one measured, because the text is wrapped at it
    // again below; on equal heights the narrower one stays.
    if (!lowest.isValid() || measured.height() < lowest.height())
      lowest = QSize(width, measured.height());
  }
  textScrolls_ = false;
  if (!chosen.isValid()) {
    const int width = tried ? lowest.width() : textClientW;
    wrapWidth = width;
    chosen = MeasureMessageText(shown_, font(), width);
    chosen.setWidth(width);
    // The width alone may have been the misfit, so the height is tested again before the text is
    // cut to the screen and made to scroll.
    if (chosen.height() > availH) {
      chosen.setHeight(std::max(textClientH, availH));
      textScrolls_ = true;
    }
  }
  int textH = chosen.height();
  int rectH = textH;
  int offset = 0;
  // A text lower than the icon is centred beside it: height 16 gives an offset of (32 - 16) / 2 =
  // 8 in a row of 32.
  if (rectH < kIconSize) {
    offset = (kIconSize - textH) / 2;
    rectH = kIconSize;
  }
  // Wider for the text, or for a caption longer than the box.
  const int dx = std::max({0, chosen.width() + iconColumn + rightAllowance - textClientW,
                           CaptionTitleWidth(windowTitle()) - windowW});
  // The band grows by dy + pad and the buttons move down by as much, which keeps the designed gap
  // between them; dx moves the buttons right with the box's edge.
  const int dy = std::max(0, rectH - textClientH);

  body_->laidOut = QSize(windowW + dx, du.Y(40) + dy + pad);
  body_->setFixedSize(body_->laidOut);
  bandWidget_->setGeometry(0, 0, windowW + dx, du.Y(14) + dy + pad);
  icon_->setGeometry(du.X(6), du.Y(3), kIconSize, kIconSize);
  const int textX = du.X(6) + iconColumn;
  textEdit_->setGeometry(textX, du.Y(3) + offset, windowW + dx - textX,
                         textScrolls_ ? rectH : textH + 2);
  textEdit_->setVerticalScrollBarPolicy(textScrolls_ ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
  // Lines wrap where they were measured; the control's wider right part stays
  // a margin inside the band instead of taking text up to its edge.
  textEdit_->setLineWrapMode(QTextEdit::FixedPixelWidth);
  textEdit_->setLineWrapColumnOrWidth(wrapWidth);
  static const int kButtonX[3] = {32, 90, 148};
  for (int i = 0; i < 3; ++i)
    buttons_[i]->setGeometry(du.X(kButtonX[i]) + dx, du.Y(20) + dy + pad, du.X(50), du.Y(14));
  // The cursor goes to the start so that a scrolling text is shown from its first line.
  textEdit_->setPlainText(shown_);
  QTextCursor cursor = textEdit_->textCursor();
  cursor.clearSelection();
  cursor.movePosition(QTextCursor::Start);
  textEdit_->setTextCursor(cursor);
}

void MsgDlg::OnCancel() {
  // An answer of 0 means that the type gives Esc no meaning, and the box stays open.
  const int answer = MsgBoxEscapeAnswer(type_);
  if (answer != 0) EndDialog(answer);
}

namespace {

// The letter after a caption's single '&', upper case; null for none.
QChar MnemonicOf(const QString& caption) {
  // "P&rzerwij" gives R. A doubled '&' is a literal ampersand and is stepped over whole; an '&' at
  // the very end gives null, which matches no typed letter.
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1].toUpper();
    ++i;
  }
  return {};
}

}  // namespace

void MsgDlg::keyPressEvent(QKeyEvent* event) {
  // Shift is ignored so that capitals answer too; letters typed with Ctrl or Alt go to the base
  // class.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (mods == Qt::NoModifier && event->text().size() == 1 && event->text()[0].isLetter()) {
    const QChar typed = event->text()[0].toUpper();
    for (QPushButton* b : buttons_) {
      if (!b->isVisible() || !b->isEnabled() || MnemonicOf(b->text()) != typed) continue;
      b->click();
      return;
    }
  }
  Base0Dlg::keyPressEvent(event);
}

void InstallMsgBoxDialog() {
  SetMsgBoxHandler([](const MsgBoxRequest& r) {
    // The modal window comes first, so that a box raised from a dialog belongs to that dialog;
    // with no active window the parent stays null.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = QApplication::activeWindow();
    MsgDlg dlg(QString::fromStdString(r.text), QString::fromStdString(r.caption), r.type, r.helpId,
               parent);
    // Must precede DoModal, since OnInitDialog reads the timeout when it starts the timer.
    dlg.SetTimeout(r.timeoutMs);
    return dlg.DoModal();
  });
}
