/*
 * Runs the show and edit cycle shared by the attachment pages and makes their controls. Refresh
 * raises showing_ while the derived page's Show writes the model into the controls; OnEntry
 * ignores signals during that time, otherwise changes the model, marks the sheet modified and
 * refreshes. The attachui functions fill boxes, convert line breaks and lay out labelled rows.
 */
#include "ownertax/attachments/ui/attachpage.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"

AttachPage::AttachPage(unsigned templateId, const QString& title) : BasePage(templateId) { SetTitle(title); }

// Show must not call Refresh: showing_ is a plain flag, so the inner call would clear it while the
// outer one is still filling controls.
void AttachPage::Refresh() {
  showing_ = true;
  Show();
  showing_ = false;
}

bool AttachPage::OnInitDialog() {
  SetModelDisplayed(true);
  Refresh();
  return true;
}

bool AttachPage::OnSetActive() {
  Refresh();
  return true;
}

// The change runs before Refresh so that Show reads the model as it stands after the entry.
void AttachPage::OnEntry(const std::function<void()>& take) {
  if (showing_) return;
  take();
  SetModified();
  Refresh();
}

CNumEdit* AttachPage::Entry(int id, int position, int intDigits) {
  auto* edit = new CNumEdit(intDigits, 2, false, true, this);
  edit->SetNonNegative(true);
  edit->setMinimumWidth(110);
  edit->setMaximumWidth(160);
  SetCtrlId(edit, id);
  if (position) edit->SetLabel(QStringLiteral("%1.").arg(position));
  return edit;
}

CNumEdit* AttachPage::WholeEntry(int id, int position, int digits) {
  auto* edit = new CNumEdit(digits, 0, false, digits > 4, this);
  edit->SetNonNegative(true);
  edit->setMinimumWidth(70);
  SetCtrlId(edit, id);
  if (position) edit->SetLabel(QStringLiteral("%1.").arg(position));
  return edit;
}

CNumStatic* AttachPage::Value(int id, int position, bool showZero) {
  auto* s = new CNumStatic(true, 2, showZero, this);
  s->setMinimumWidth(110);
  s->setMaximumWidth(160);
  if (id) SetCtrlId(s, id);
  if (position) s->SetLabel(QStringLiteral("%1.").arg(position));
  return s;
}

QPlainTextEdit* AttachPage::TextEntry(int id, int maxChars) {
  auto* edit = new QPlainTextEdit(this);
  SetCtrlId(edit, id);
  edit->setTabChangesFocus(true);
  edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 4 + 12);
  connect(edit, &QPlainTextEdit::textChanged, this, [edit, maxChars] {
    // The designed limit of the edit: a paste or key beyond it is cut.
    const QString text = edit->toPlainText();
    // setPlainText emits textChanged again; the nested call finds the text within the limit and
    // returns. With maxChars 100 and a paste ending at 105, the text is cut to 100 and the cursor
    // put at 100.
    if (text.size() <= maxChars) return;
    QTextCursor cursor = edit->textCursor();
    const int at = cursor.position();
    edit->setPlainText(text.left(maxChars));
    cursor.setPosition(std::min(at, maxChars));
    edit->setTextCursor(cursor);
  });
  return edit;
}

void AttachPage::AddRow(QGridLayout* grid, int row, const QString& label, std::initializer_list<QWidget*> widgets) {
  attachui::AddLabelledRow(this, grid, row, label, widgets);
}

namespace attachui {

// A null box matches neither cast and is skipped, so a page can pass controls it did not create.
void ShowAmount(QWidget* box, CAmount a) {
  if (auto* edit = qobject_cast<CNumEdit*>(box)) {
    if (edit->GetAmount() != a) edit->SetAmount(a);
  } else if (auto* value = qobject_cast<CNumStatic*>(box)) {
    value->SetAmount(a);
  }
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

QString FromModelText(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.remove(QLatin1Char('\r'));
  return s;
}

std::string ToModelText(const QString& text) {
  QString s = text;
  // Existing CRs go first, or "\r\n" would become "\r\r\n".
  s.remove(QLatin1Char('\r'));
  s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return s.toStdString();
}

void AddLabelledRow(QWidget* page, QGridLayout* grid, int row, const QString& label,
                    std::initializer_list<QWidget*> widgets) {
  auto* text = new QLabel(label, page);
  text->setWordWrap(true);
  grid->addWidget(text, row, 0);
  int column = 1;
  for (QWidget* w : widgets) {
    if (w) grid->addWidget(w, row, column);
    // The column advances for a null too: {a, null, b} puts a in column 1 and b in column 3.
    ++column;
  }
}

}  // namespace attachui
