// The document dialog on the screens of small offices: it grows with the
// posting chosen and the rows a choice brings, and stays on the screen with
// its buttons in reach.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "documents/ui/entry/docdlg.h"
#include "documents/ui/posting/docposting.h"
#include "documents/ui/tests/docuitest.h"

using kalder::testing::ScopedModalDriver;
using kalder::testing::TypeInto;

namespace screen_test {

class DocScreenTest : public DocUiTest {
 protected:
  // Where the window lies on the screen and its buttons with it.
  struct Placement {
    QRect frame;
    QRect save;
    QRect cancel;
  };
  static Placement PlacementOf(QDialog& d) {
    auto button = [&](int id) {
      QWidget* b = FindCtrl(&d, id);
      return QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
    };
    return {d.frameGeometry(), button(IDOK), button(IDCANCEL)};
  }

  // The window on the screen's work area, room for its caption kept, the
  // buttons inside the window.
  static void ExpectOnScreen(QDialog& d, const QRect& area) {
    const Placement p = PlacementOf(d);
    EXPECT_TRUE(area.contains(p.frame)) << "window " << p.frame.x() << "," << p.frame.y() << " "
                                        << p.frame.width() << "x" << p.frame.height();
    EXPECT_LE(d.height() + DialogCaptionHeight(), area.height());
    const QRect inside(d.mapToGlobal(QPoint(0, 0)), d.size());
    for (const QRect& button : {p.save, p.cancel}) {
      EXPECT_TRUE(inside.contains(button) && area.contains(button))
          << "button at " << button.x() << "," << button.y();
    }
  }

  // A new document of March 2024 whose dialog opens with the posting given.
  void RunDocument(int command, const std::function<void(DocDlg&)>& drive) {
    const std::int32_t firm = MakeFirm("Sklep Alfa", "7740001454");
    DocumentMonth month;
    ASSERT_TRUE(LoadDocumentMonth(firm, regkind::kBookVat, 2024, 3, month));
    DocRecord r;
    r.Init(regkind::kBookVat, MakePackedDate(2024, 3, 12), 3);
    DocDlg dlg(month.context, nullptr, 0, 0);
    dlg.SetMode(DocDlgMode::NewDocuments);
    dlg.SetRememberedCommand(command);
    dlg.LoadDocument(r, {}, {});
    ScopedMsgBoxAnswers answers;
    ScopedModalDriver driver({[&](QDialog& q) {
      drive(dynamic_cast<DocDlg&>(q));
      q.done(IDCANCEL);
    }});
    dlg.DoModal();
    EXPECT_EQ(driver.runs().size(), 1u);
  }
};

// Takings turned into an invoiced sale ("Zmień dekret"): the dialog, opened
// low on the screen, grows past the bottom of a 1366 x 768 screen unless it
// is moved up and its page scrolls.
TEST_F(DocScreenTest, ATakingsEntryTurnedIntoASaleStaysOnTheScreen) {
  const QRect area(0, 0, 1366, 768);
  SetDialogScreenSize(area.size());
  RunDocument(33016, [&](DocDlg& d) {
    d.move(100, area.bottom() - d.frameGeometry().height() - 10);
    QApplication::processEvents();
    d.OnCommand(33000);  // Do księgi i rejestru VAT, Sprzedaż towarów i usług
    QApplication::processEvents();
    ExpectOnScreen(d, area);
    EXPECT_GT(d.ScrollOverflow(), 0) << "the sale's page is taller than the screen";
    EXPECT_TRUE(kalder::testing::RenderToPng(&d, Gallery("docdlg-sale-1366x768", 0)));
  });
}

// A purchase whose VAT is deducted shows "dot. pojazdu", and the vehicle's
// rows once it is ticked: on the 1600 x 1000 screen the buttons stay where
// the mouse left them, on 1366 x 768 the dialog stays within the screen.
TEST_F(DocScreenTest, TheVehicleRowsKeepTheButtonsInPlaceAndOnTheScreen) {
  for (const QSize screen : {QSize(1600, 1000), QSize(1366, 768)}) {
    SCOPED_TRACE(screen.width());
    const QRect area(QPoint(0, 0), screen);
    SetDialogScreenSize(screen);
    RunDocument(33005, [&](DocDlg& d) {  // Pozostałe wydatki, to the book and VAT
      d.move(100, area.bottom() - d.frameGeometry().height() - 10);
      QApplication::processEvents();
      auto* vehicle = FindCtrlAs<QCheckBox>(&d, 1212);
      ASSERT_NE(vehicle, nullptr);
      EXPECT_FALSE(vehicle->isVisibleTo(&d));
      const Placement before = PlacementOf(d);
      TypeInto(d, 6213, "1000");  // the net of 23 %: the VAT is deducted
      QApplication::processEvents();
      ASSERT_TRUE(vehicle->isVisibleTo(&d)) << "dot. pojazdu";
      vehicle->click();
      QApplication::processEvents();
      ASSERT_TRUE(FindCtrl(&d, 4888)->isVisibleTo(&d)) << "the vehicle's deduction";
      ExpectOnScreen(d, area);
      const Placement after = PlacementOf(d);
      if (d.ScrollOverflow() == 0) {
        EXPECT_EQ(after.save.topLeft(), before.save.topLeft()) << "Zapisz stays in place";
        EXPECT_EQ(after.cancel.topLeft(), before.cancel.topLeft()) << "Wyjdź stays in place";
      }
      if (screen.height() == 768) {
        EXPECT_TRUE(kalder::testing::RenderToPng(&d, Gallery("docdlg-vehicle-1366x768", 0)));
      }
    });
  }
}

}  // namespace screen_test
