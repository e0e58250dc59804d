#include "baseui/ui/testing/dialogaudit.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QWidget>
#include <utility>
#include <vector>

#include "baseui/ui/controls/basectrls.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/uiactions.h"

namespace kalder::testing {

namespace {

// The pages a control lies on: each stack above it with the page it is on.
using PagePath = std::vector<std::pair<const QStackedWidget*, const QWidget*>>;

struct Accelerator {
  QKeySequence key;
  QString text;
  PagePath pages;
};

// False when the control is hidden from the user on its own page; the pages
// of a stack count as shown, each being looked at in its turn.
bool InForce(const QWidget* w, const QWidget* window, PagePath& pages) {
  pages.clear();
  for (const QWidget* a = w; a && a != window; a = a->parentWidget()) {
    if (auto* stack = qobject_cast<const QStackedWidget*>(a->parentWidget());
        stack && stack->indexOf(const_cast<QWidget*>(a)) >= 0) {
      pages.emplace_back(stack, a);
      continue;
    }
    if (a->isHidden()) return false;
  }
  return true;
}

// Both in force at once: no stack shows one of them on another page.
bool Together(const PagePath& a, const PagePath& b) {
  for (const auto& [stack, page] : a)
    for (const auto& [otherStack, otherPage] : b)
      if (stack == otherStack && page != otherPage) return false;
  return true;
}

bool TakesFocus(const QWidget* w) {
  while (w->focusProxy()) w = w->focusProxy();
  return w->focusPolicy() != Qt::NoFocus;
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString Describe(const QWidget* w) {
  QString out = QString::fromLatin1(w->metaObject()->className());
  if (const int id = GetCtrlId(w)) out += QStringLiteral(" %1").arg(id);
  if (auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty())
    out += QLatin1Char(' ') + Quoted(button->text());
  return out;
}

}  // namespace

QStringList ShortcutProblems(QWidget* window) {
  QStringList problems;
  if (!window) return problems;
  std::vector<Accelerator> found;
  const auto add = [&](const QString& text, const PagePath& pages) {
    const QKeySequence key = QKeySequence::mnemonic(text);
    if (!key.isEmpty()) found.push_back({key, text, pages});
  };
  PagePath pages;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window || !InForce(w, window, pages)) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->textFormat() == Qt::RichText ||
          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())) ||
          QKeySequence::mnemonic(label->text()).isEmpty())
        continue;
      QWidget* buddy = label->buddy();
      PagePath buddyPages;
      if (!buddy || buddy->window() != window) {
        problems << QStringLiteral("label %1 leads to no control").arg(Quoted(label->text()));
      } else if (!TakesFocus(buddy)) {
        problems << QStringLiteral("label %1 leads to a control that takes no focus")
                        .arg(Quoted(label->text()));
      } else if (!InForce(buddy, window, buddyPages) || !Together(pages, buddyPages)) {
        problems << QStringLiteral("label %1 leads to a hidden control").arg(Quoted(label->text()));
      } else if (QWidget* named = LabelledControl(label); named && named != buddy) {
        problems << QStringLiteral("label %1 leads to %2, not to the control beside it (%3)")
                        .arg(Quoted(label->text()), Describe(buddy), Describe(named));
      }
      add(label->text(), pages);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      add(button->text(), pages);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      add(group->title(), pages);
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) add(tabs->tabText(i), pages);
    } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      for (QAction* item : bar->actions())
        if (item->isVisible()) add(item->text(), pages);
    }
  }
  // The letters of an accelerator's text that no other one in force with it
  // takes, for whoever moves it.
  const auto freeLetters = [&](std::size_t j) {
    QString free;
    for (QChar c : QKeySequence::mnemonic(found[j].text).isEmpty() ? QString() : found[j].text) {
      if (!c.isLetterOrNumber() || free.contains(c.toLower())) continue;
      const QKeySequence key = QKeySequence::mnemonic(QStringLiteral("&") + c);
      bool taken = false;
      for (std::size_t k = 0; k < found.size() && !taken; ++k)
        taken = k != j && found[k].key == key && Together(found[k].pages, found[j].pages);
      if (!taken) free += c.toLower();
    }
    return free;
  };
  for (std::size_t i = 0; i < found.size(); ++i)
    for (std::size_t j = i + 1; j < found.size(); ++j)
      if (found[i].key == found[j].key && Together(found[i].pages, found[j].pages))
        problems << QStringLiteral("%1 is both %2 and %3 (free there: %4)")
                        .arg(found[i].key.toString(QKeySequence::PortableText),
                             Quoted(found[i].text), Quoted(found[j].text), freeLetters(j));
  return problems;
}

namespace {

// The plain text of an item, its key's part after a tab left out.
QString ItemText(const QAction* a) { return a->text().section(QLatin1Char('\t'), 0, 0); }

// Two items of the actions with one letter.
void SameLetters(const QList<QAction*>& actions, const QString& path, QStringList& problems) {
  std::vector<std::pair<QKeySequence, QString>> seen;
  for (const QAction* a : actions) {
    if (a->isSeparator() || !a->isVisible()) continue;
    const QKeySequence key = QKeySequence::mnemonic(ItemText(a));
    if (key.isEmpty()) continue;
    for (const auto& [other, text] : seen)
      if (other == key)
        problems << QStringLiteral("%1: %2 is both %3 and %4")
                        .arg(path, key.toString(QKeySequence::PortableText), Quoted(text), Quoted(ItemText(a)));
    seen.emplace_back(key, ItemText(a));
  }
}

// The letters of one menu's (or menu bar's) items, then of each submenu.
QStringList ItemsProblems(const QList<QAction*>& actions, const QString& path) {
  QStringList problems;
  SameLetters(actions, path, problems);
  for (const QAction* a : actions)
    if (a->menu() && a->isVisible())
      problems << ItemsProblems(a->menu()->actions(),
                                path + QStringLiteral(" ▸ ") + PlainText(ItemText(a)));
  return problems;
}

}  // namespace

QStringList MenuProblems(const QMenu* menu, const QString& path) {
  return menu ? ItemsProblems(menu->actions(), path) : QStringList();
}

QStringList MenuBarProblems(const QMenuBar* bar, const QString& path) {
  return bar ? ItemsProblems(bar->actions(), path) : QStringList();
}

bool ShowsWhole(const QLineEdit* edit, const QString& text) {
  QStyleOptionFrame panel;
  panel.initFrom(edit);
  panel.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                   &panel, edit)
                                     : 0;
  panel.midLineWidth = 0;
  panel.state |= QStyle::State_Sunken;
  const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit);
  const QMargins margins = edit->textMargins();
  // As the edit lays its text out: 2 pixels on each side of it and the
  // caret's pixel after it.
  const int room = contents.width() - margins.left() - margins.right() - 2 * 2;
  return qRound(QFontMetricsF(edit->font()).horizontalAdvance(text)) + 1 <= room;
}

QStringList FitProblems(QWidget* window) {
  QStringList problems;
  if (!window) return problems;
  PagePath pages;
  for (CDateCombo* combo : window->findChildren<CDateCombo*>()) {
    if (combo->window() != window || !InForce(combo, window, pages) || !combo->lineEdit()) continue;
    const QString widest = CDateCombo::WidestDateText(combo->lineEdit()->fontMetrics());
    if (!ShowsWhole(combo->lineEdit(), widest))
      problems << QStringLiteral("date field %1 shows %2 cut (%3 pixels wide)")
                      .arg(Describe(combo), widest)
                      .arg(combo->width());
  }
  // A number box narrower than its number and value together.
  for (CNumStatic* box : window->findChildren<CNumStatic*>()) {
    if (box->window() != window || !box->isVisible()) continue;
    if (box->width() < box->minimumSizeHint().width())
      problems << QStringLiteral("number box %1 shows %2 cut (%3 pixels wide, %4 needed)")
                      .arg(Describe(box), Quoted(box->GetDisplayText()))
                      .arg(box->width())
                      .arg(box->minimumSizeHint().width());
  }
  return problems;
}

QStringList NamingProblems(QWidget* window) {
  QStringList problems;
  if (!window) return problems;
  struct Named {
    const CDateCombo* field;
    QString name;
    PagePath pages;
  };
  std::vector<Named> found;
  for (CDateCombo* combo : window->findChildren<CDateCombo*>()) {
    PagePath pages;
    if (combo->window() == window && InForce(combo, window, pages))
      found.push_back({combo, FieldName(combo), pages});
  }
  // A message of a field without a name says only "Niepoprawna data": enough
  // while no other date field is in force with it.
  std::vector<bool> alone(found.size(), true);
  for (std::size_t i = 0; i < found.size(); ++i)
    for (std::size_t j = i + 1; j < found.size(); ++j) {
      if (!Together(found[i].pages, found[j].pages)) continue;
      alone[i] = alone[j] = false;
      if (!found[i].name.isEmpty() && found[i].name == found[j].name)
        problems << QStringLiteral("date fields %1 and %2 are both named %3")
                        .arg(Describe(found[i].field), Describe(found[j].field),
                             Quoted(found[i].name));
    }
  for (std::size_t i = 0; i < found.size(); ++i)
    if (found[i].name.isEmpty() && !alone[i])
      problems << QStringLiteral("date field %1 has no name beside other date fields")
                      .arg(Describe(found[i].field));
  return problems;
}

}  // namespace kalder::testing
