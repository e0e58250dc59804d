// The owner's vehicle bills window, its bill dialog, the vehicle filter and
// the kinds of expenses, driven as the user drives them.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "baseui/ui/controls/daycombo.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "fixedassets/assets/assetrow.h"
#include "fixedassets/ui/tests/fauitest.h"
#include "fixedassets/ui/vehicles/billswindow.h"
#include "fixedassets/ui/vehiclesui.h"

using namespace fa_ui_test;
namespace dao = platform::dao;
using kalder::testing::ClickButton;

namespace {

class BillsUi : public FaUiTest {
 protected:
  static constexpr std::int32_t kOwner = 3;
  BillsUi() {
    InstallVehiclesUi();
    schema::CreateDatabaseFile(GetOwnerDatabasePath(kOwner), schema::OwnerSchema());
    OpenOwnerDatabase(owner, kOwner);
    Run("INSERT INTO W2 (WSL_ID, PZD_NR, PZD_RODZAJ) VALUES (3, 'KR1', 2)");
    Run("INSERT INTO W2 (WSL_ID, PZD_NR, PZD_RODZAJ) VALUES (3, 'KR2', 2)");
  }
  ~BillsUi() override {
    for (CChildFrame* frame : GetChildFrames()) delete frame;
    owner.Release();
  }
  void Bill(const std::string& nr, int day, std::int64_t grosze) {
    owner.GetDatabase()->Execute(
        "INSERT INTO W3 (PZD_NR, DATA, WARTOSC) VALUES (?, ?, ?)", dao::dbFailOnError,
        {dao::Variant(nr), DateVariant(D(2024, 3, day)), dao::Variant::Currency(grosze * 100)});
  }
  std::int64_t StoredSum() {
    dao::CdbRecordset rs = owner.GetDatabase()->OpenRecordset(
        "SELECT SUM(WARTOSC) FROM W3 WHERE DATA >= '2024-03-01' AND DATA <= '2024-03-31'",
        dao::dbOpenSnapshot);
    return AmountFromVariant(rs.FieldValue(0)).GetRaw() / 100;
  }
  CMDIListaRachPoj* Open() {
    auto* w =
        OpenVehicleBills(kOwner, 2024, 3, "Jan Nowak", "Wydatki samochodowe MAR.2024, Jan Nowak");
    if (w) {
      w->resize(900, 500);
      w->show();
      QApplication::processEvents();
    }
    return w;
  }
  static std::string Total(CMDIListaRachPoj& w) { return S(w.TotalPane()->text()); }
  static void Enter(QDialog& q) { SendKey(&q, Qt::Key_Return); }
  void Fail(const char* event) {
    owner.GetDatabase()->Execute(std::string("CREATE TEMP TRIGGER fault BEFORE ") + event +
                                     " ON main.W3 BEGIN SELECT RAISE(ABORT, 'fault'); END",
                                 dao::dbFailOnError);
  }
  void Heal() { owner.GetDatabase()->Execute("DROP TRIGGER temp.fault", dao::dbFailOnError); }
  DbRef owner;
};

TEST_F(BillsUi, TheTotalIsAlwaysTheSumOfTheStoredRows) {
  Bill("KR1", 5, 10000);
  CMDIListaRachPoj* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Total(*w), " 100,00 zł.");
  EXPECT_EQ(S(w->FilterPane()->text()), " Wszystkie");
  // A new bill typed key by key; today (20 March) is proposed.
  ScopedModalDriver driver({[&](QDialog& q) {
    EXPECT_EQ(S(q.windowTitle()), "Nowy rachunek");
    EXPECT_EQ(Ctl<CDayCombo>(q, 1057)->GetDay(), 20);
    Type(q, 1058, "F/7");
    Type(q, 1060, "-25,5", false);
    Enter(q);
  }});
  w->OnCommand(billcmd::kAdd);
  EXPECT_EQ(Total(*w), " 74,50 zł.");
  EXPECT_EQ(StoredSum(), 7450);
  struct Case {
    const char* name;
    const char* event;
    int command;
  } cases[] = {{"add", "INSERT", billcmd::kAdd}, {"edit", "UPDATE", billcmd::kEdit}};
  for (const Case& c : cases) {
    Fail(c.event);
    std::string again;
    ScopedModalDriver failing({[&](QDialog& q) {
                                 Type(q, 1060, "999", false);
                                 Enter(q);
                               },
                               [&](QDialog& q) {
                                 again = Ctl<CNumEdit>(q, 1060)->GetAmount().FormatEx(true, 2, true,
                                                                                      false, true);
                                 q.done(IDCANCEL);
                               }});
    w->OnCommand(c.command);
    EXPECT_EQ(again, "999,00") << c.name;
    Heal();
    EXPECT_EQ(StoredSum(), 7450) << c.name;
    EXPECT_EQ(Total(*w), " 74,50 zł.") << c.name;
  }
}

TEST_F(BillsUi, FilteredToOneVehicle) {
  Bill("KR1", 5, 100);
  Bill("KR2", 6, 200);
  Bill("WA7", 7, 400);  // no longer the owner's
  CMDIListaRachPoj* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Browser()->GetFilled(), 3);
  {
    ScopedModalDriver driver({[&](QDialog& q) {
      auto* list = Ctl<QListWidget>(q, 1028);
      ASSERT_EQ(list->count(), 3);
      EXPECT_EQ(list->currentRow(), 0);
      list->setCurrentRow(2);
      Enter(q);
    }});
    w->OnCommand(billcmd::kFilter);
  }
  EXPECT_EQ(S(w->FilterPane()->text()), " KR2");
  EXPECT_EQ(w->Browser()->GetFilled(), 1);
  EXPECT_EQ(Total(*w), " 2,00 zł.");
  {
    ScopedModalDriver driver({[&](QDialog& q) {
      auto* vehicle = Ctl<QComboBox>(q, 1053);
      EXPECT_FALSE(vehicle->isEnabled());
      EXPECT_EQ(S(vehicle->currentText()), "KR2");
      q.done(IDCANCEL);
    }});
    w->OnCommand(billcmd::kAdd);
  }
  // Back to all: a vehicle with bills but no longer in W2 is still offered.
  {
    ScopedModalDriver driver({[&](QDialog& q) {
                                Ctl<QListWidget>(q, 1028)->setCurrentRow(0);
                                Enter(q);
                              },
                              [&](QDialog& q) {
                                auto* vehicle = Ctl<QComboBox>(q, 1053);
                                EXPECT_TRUE(vehicle->isEnabled());
                                EXPECT_GE(vehicle->findText(QStringLiteral("WA7")), 0);
                                q.done(IDCANCEL);
                              }});
    w->OnCommand(billcmd::kFilter);
    w->OnCommand(billcmd::kAdd);
  }
  // A choice of nothing leaves the filter empty.
  {
    ScopedModalDriver driver({[&](QDialog& q) {
      Ctl<QListWidget>(q, 1028)->clearSelection();
      Enter(q);
    }});
    w->OnCommand(billcmd::kFilter);
  }
  EXPECT_EQ(S(w->FilterPane()->text()), " Brak ");
  EXPECT_EQ(w->Browser()->GetFilled(), 0);
  EXPECT_FALSE(w->IsCommandEnabled(billcmd::kEdit));
  EXPECT_FALSE(w->IsCommandEnabled(billcmd::kPrint));
}

TEST_F(BillsUi, KindsOfExpensesStayUnique) {
  Run("INSERT INTO W3_opis (opis) VALUES ('myjnia')");
  Run("INSERT INTO W3_opis (opis) VALUES ('paliwo')");
  CWydSamDlg d;
  d.text = "pal";
  ScopedModalDriver driver(
      {[&](QDialog& q) {
         EXPECT_EQ(S(d.List()->currentItem()->text()), "paliwo");
         ClickButton(&q, QStringLiteral("Nowy"));
         EXPECT_EQ(answers.lastText(), "Pozycja 'Paliwo' już isnieje w spisie");
         ClickButton(&q, QStringLiteral("Zmień"));
         EXPECT_EQ(answers.lastText(), "Pozycja 'myjnia' już isnieje w spisie");
         EXPECT_EQ(d.List()->count(), 2);
         ClickButton(&q, QStringLiteral("Usuń"));
         d.List()->setCurrentRow(0);
         ClickButton(&q, QStringLiteral("Usuń"));
         EXPECT_EQ(d.List()->count(), 0);
         EXPECT_FALSE(d.DeleteButton()->isEnabled());
         q.done(IDCANCEL);
       },
       [&](QDialog& q) {
         Type(q, 1027, "Paliwo", false);
         Enter(q);
       },
       [&](QDialog& q) {
         // The refused text comes back to be changed.
         EXPECT_EQ(S(Ctl<QLineEdit>(q, 1027)->text()), "Paliwo");
         q.done(IDCANCEL);
       },
       [&](QDialog& q) {
         Type(q, 1027, "myjnia", false);
         Enter(q);
       },
       [&](QDialog& q) { q.done(IDCANCEL); }});
  d.DoModal();
  EXPECT_EQ(driver.runs().size(), 5u);
}

}  // namespace
