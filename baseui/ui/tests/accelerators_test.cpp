// Accelerators of labels and controls: a label's Alt+letter leads to the
// field laid out beside it, and the galleries' check finds labels leading
// nowhere and letters taken twice on one page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "baseui/ui/controls/basectrls.h"
#include "baseui/ui/dialogs/base0dlg.h"
#include "baseui/ui/testing/dialogaudit.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"

using kalder::testing::MenuBarProblems;
using kalder::testing::ShortcutProblems;

namespace {

class AcceleratorsTest : public ::testing::Test {
 protected:
  void SetUp() override { kalder::testing::EnsureApplication(); }
};

// A dialog made as the entry dialogs are: a button first in the dialog's
// order, the fields before their labels, a field with its unit in a box, two
// fields taking turns in one place.
class EntryDlg : public Base0Dlg {
 public:
  EntryDlg() : Base0Dlg(0) {
    auto* grid = new QGridLayout(Body());
    list = new QPushButton(QStringLiteral("Lista"), Body());
    day = new QLineEdit(Body());
    number = new QLineEdit(Body());
    distance = new QLineEdit;
    auto* withUnit = new QWidget(Body());
    auto* unit = new QHBoxLayout(withUnit);
    unit->addWidget(distance);
    unit->addWidget(new QLabel(QStringLiteral("km"), withUnit));
    shown = new QLineEdit(Body());
    hidden = new QLineEdit(Body());
    grid->addWidget(list, 0, 2, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("&Dzień zdarzenia:"), Body()), 0, 0);
    grid->addWidget(day, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("&Numer:"), Body()), 1, 0);
    grid->addWidget(number, 1, 1);
    auto* distanceLabel = new QLabel(QStringLiteral("D&ystans:"), Body());
    distanceLabel->setBuddy(withUnit);
    grid->addWidget(distanceLabel, 2, 0);
    grid->addWidget(withUnit, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("&Stawka:"), Body()), 3, 0);
    grid->addWidget(hidden, 3, 1);
    grid->addWidget(shown, 3, 1);
  }
  bool OnInitDialog() override {
    hidden->hide();
    return true;
  }
  QPushButton* list;
  QLineEdit* day;
  QLineEdit* number;
  QLineEdit* distance;
  QLineEdit* shown;
  QLineEdit* hidden;
};

TEST_F(AcceleratorsTest, ALabelsKeyLeadsToTheFieldBesideIt) {
  EntryDlg dlg;
  dlg.PrepareDialog();
  dlg.show();
  EXPECT_TRUE(ShortcutProblems(&dlg).isEmpty()) << ShortcutProblems(&dlg).join('\n').toStdString();
  const struct {
    int key;
    QWidget* field;
  } cases[] = {{Qt::Key_D, dlg.day},
               {Qt::Key_N, dlg.number},
               {Qt::Key_Y, dlg.distance},
               {Qt::Key_S, dlg.shown}};
  for (const auto& c : cases) {
    kalder::testing::FocusWidget(dlg.list);
    kalder::testing::SendKey(&dlg, c.key, Qt::AltModifier);
    EXPECT_TRUE(c.field->hasFocus()) << c.key;
  }
}

TEST_F(AcceleratorsTest, TheCheckFindsLabelsLeadingNowhereAndLettersTakenTwiceOnAPage) {
  QWidget window;
  auto* box = new QVBoxLayout(&window);
  auto* orphan = new QLabel(QStringLiteral("&Uwagi:"), &window);
  box->addWidget(orphan);
  box->addWidget(new QCheckBox(QStringLiteral("&Korekta"), &window));
  auto* tabs = new QTabWidget(&window);
  box->addWidget(tabs);
  // The same letters on two pages are no clash; on one page, or against a
  // control outside the pages, they are.
  for (const char* second : {"&Od:", "&Kwota:"}) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* from = new QLabel(QStringLiteral("&Od:"), page);
    auto* field = new QLineEdit(page);
    from->setBuddy(field);
    grid->addWidget(from, 0, 0);
    grid->addWidget(field, 0, 1);
    auto* other = new QLabel(QString::fromUtf8(second), page);
    auto* otherField = new QLineEdit(page);
    other->setBuddy(otherField);
    grid->addWidget(other, 1, 0);
    grid->addWidget(otherField, 1, 1);
    tabs->addTab(page, QStringLiteral("Strona"));
  }
  auto* hiddenButton = new QPushButton(QStringLiteral("&Uwagi"), &window);
  hiddenButton->hide();
  box->addWidget(hiddenButton);
  const QStringList problems = ShortcutProblems(&window);
  EXPECT_EQ(problems.size(), 3) << problems.join('\n').toStdString();
  EXPECT_TRUE(problems.filter(QStringLiteral("\"&Uwagi:\" leads to no control")).size() == 1);
  EXPECT_EQ(problems.filter(QStringLiteral("Alt+O is both \"&Od:\" and \"&Od:\"")).size(), 1)
      << "one page holds it twice";
  EXPECT_EQ(problems.filter(QStringLiteral("Alt+K is both \"&Korekta\" and \"&Kwota:\"")).size(), 1);
}

// The menus' check: a letter twice among one menu's visible items (the
// bar's titles being one menu, each pull-down and submenu another) is told
// with the path of titles; the same letter in two menus, a hidden item and
// an item with no letter are none.
TEST_F(AcceleratorsTest, TheMenusCheckFindsALetterTwiceInOneMenu) {
  QMenuBar bar;
  QMenu* file = bar.addMenu(QStringLiteral("&Plik"));
  file->addAction(QStringLiteral("&Otwórz"));
  file->addSeparator();
  file->addAction(QStringLiteral("Koniec"));
  file->addAction(QStringLiteral("&Koniec"));
  QAction* hidden = file->addAction(QStringLiteral("&Odśwież"));
  hidden->setVisible(false);
  QMenu* reports = file->addMenu(QStringLiteral("&Raporty"));
  reports->addAction(QStringLiteral("&Księga"));
  reports->addAction(QStringLiteral("&Kontrola zapisów"));
  reports->addAction(QStringLiteral("&Otwarte"));
  bar.addMenu(QStringLiteral("&Pomoc"))->addAction(QStringLiteral("&Otwórz stronę"));
  const QStringList problems = MenuBarProblems(&bar, QStringLiteral("Okno"));
  const QStringList expected = {
      QStringLiteral("Okno: Alt+P is both \"&Plik\" and \"&Pomoc\""),
      QStringLiteral("Okno ▸ Plik ▸ Raporty: Alt+K is both \"&Księga\" and \"&Kontrola zapisów\""),
  };
  EXPECT_EQ(problems, expected) << problems.join('\n').toStdString();
}

TEST_F(AcceleratorsTest, NumberedRowsTakeTheDigitsThereAre) {
  const struct {
    int number;
    const char* label;
  } cases[] = {{1, "&1."}, {9, "&9."}, {10, "1&0."}, {11, "11."}, {15, "15."}};
  for (const auto& c : cases)
    EXPECT_EQ(NumberedRowLabel(c.number, QStringLiteral(".")), QString::fromUtf8(c.label));
}

}  // namespace
