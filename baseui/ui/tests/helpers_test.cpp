#include "baseui/ui/helpers/windowhelpers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/windowplacement.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/testing/uiapp.h"
#include "baseui/ui/uistartup.h"

namespace {

// "a|b" items, "-" separators, "name(...)" sub-menus.
QMenu* BuildMenu(const QString& layout, QWidget* parent = nullptr) {
  auto* menu = new QMenu(parent);
  int i = 0;
  std::function<void(QMenu*)> fill = [&](QMenu* m) {
    while (i < layout.size()) {
      const QChar c = layout.at(i++);
      if (c == ')') return;
      if (c == '-') {
        m->addSeparator();
      } else if (i < layout.size() && layout.at(i) == '(') {
        ++i;
        fill(m->addMenu(QString(c)));
      } else {
        m->addAction(QString(c));
      }
    }
  };
  fill(menu);
  return menu;
}

QString Describe(const QMenu* menu) {
  QString out;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator())
      out += '-';
    else if (a->menu())
      out += a->text() + '(' + Describe(a->menu()) + ')';
    else
      out += a->text();
  }
  return out;
}

TEST(WindowHelpers, PruneEmptyMenusLeavesNoEmptyPopupOrStraySeparator) {
  kalder::testing::EnsureApplication();
  struct Case {
    const char* menu;
    const char* pruned;
  } cases[] = {
      {"a--b", "a-b"},
      {"a-b-", "a-b"},
      {"-a-b", "a-b"},
      {"ap(--)b", "ab"},
      {"ap(-x--y-)-q(-)-b", "ap(x-y)-b"},
      {"---", ""},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QMenu> menu(BuildMenu(c.menu));
    PruneEmptyMenus(menu.get());
    EXPECT_EQ(Describe(menu.get()), QString(c.pruned)) << c.menu;
  }
}

TEST(WindowHelpers, TransparentColourIsLeftOut) {
  kalder::testing::EnsureApplication();
  QImage picture(4, 1, QImage::Format_RGB32);
  picture.setPixelColor(0, 0, Qt::red);
  picture.setPixelColor(1, 0, Qt::blue);
  picture.setPixelColor(2, 0, Qt::red);
  picture.setPixelColor(3, 0, Qt::green);
  for (const QColor& transparent : {QColor(Qt::red), QColor(Qt::yellow)}) {
    QImage target(4, 1, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter p(&target);
    DrawTransparentBitmap(p, picture, 0, 0, transparent);
    p.end();
    const bool redGoes = transparent == QColor(Qt::red);
    EXPECT_EQ(target.pixelColor(0, 0), redGoes ? QColor(Qt::white) : QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(1, 0), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(3, 0), QColor(Qt::green));
  }
}

TEST(WindowHelpers, VerticalSeparatorMovesToTheMiddleOfItsGap) {
  kalder::testing::EnsureApplication();
  QWidget dialog;
  dialog.resize(400, 100);
  auto* a = new QLabel("A", &dialog);
  auto* b = new QLabel("B", &dialog);
  a->setGeometry(10, 20, 100, 20);
  b->setGeometry(150, 20, 100, 20);
  SetCtrlId(a, 500);
  SetCtrlId(b, 501);
  auto* line = new QFrame(&dialog);
  line->setFrameShape(QFrame::VLine);
  line->setGeometry(112, 10, 3, 40);
  CenterVerticalSeparators(&dialog, 500, 2);
  EXPECT_EQ(line->x(), 130);
}

TEST(WindowHelpers, TextGoesToTheClipboard) {
  kalder::testing::EnsureApplication();
  CopyTextToClipboard("Zażółć gęślą jaźń");
  EXPECT_EQ(QApplication::clipboard()->text(), QString("Zażółć gęślą jaźń"));
}

TEST(WindowHelpers, CoreCodeReachesTheClipboardOnceTheUiIsInstalled) {
  kalder::testing::EnsureApplication();
  InstallBaseUi();
  SendTextToClipboard("NIP 525-000-00-01");
  EXPECT_EQ(QApplication::clipboard()->text(), QString("NIP 525-000-00-01"));
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  EXPECT_EQ(InitWindowPlacementSection(), QStringLiteral("Window Placement %1x%2")
                                              .arg(screen.width())
                                              .arg(screen.height())
                                              .toStdString());
  SetMsgBoxHandler(nullptr);
  SetScreenSizeSource(nullptr);
  SetClipboardHandler(nullptr);
  SetWaitCursorHandler(nullptr);
}

TEST(MenuResources, PrintMenusHoldTheDesignedCommands) {
  kalder::testing::EnsureApplication();
  std::unique_ptr<QMenu> menu(LoadSubMenu(kPrintMenuForms, 0));
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->title(), QString("Drukuj"));
  EXPECT_EQ(MenuCommandOf(FindMenuCommand(menu.get(), 41987)), 41987);
  EXPECT_TRUE(DeleteMenuCommand(menu.get(), 41987));
  EXPECT_EQ(FindMenuCommand(menu.get(), 41987), nullptr);
  EXPECT_EQ(menu->actions().size(), 3);
  std::unique_ptr<QMenu> invoice(LoadSubMenu(kPrintMenuInvoice, 0));
  ASSERT_TRUE(invoice);
  EXPECT_EQ(invoice->actions().at(1)->text(), QString("&duplikat"));
  EXPECT_EQ(LoadSubMenu(9999, 0), nullptr);
}

}  // namespace
