// The amortisation plan sheet with its conditions, and the improvements
// window, driven as the user drives them.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "baseui/ui/controls/charts.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/grid.h"
#include "fixedassets/ui/assets/planamort.h"
#include "fixedassets/ui/assets/ulepszdlg.h"
#include "fixedassets/ui/tests/fauitest.h"

using namespace fa_ui_test;
namespace dao = platform::dao;

namespace {

class PlanUi : public FaUiTest {
 protected:
  std::int32_t Stored(PackedDate accepted, CAmount value, std::int32_t rate = 2000,
                      CAmount value1997 = {}, CAmount before1997 = {}) {
    AssetRow a = Asset(static_cast<std::int32_t>(Scalar("SELECT count(*) FROM Srodek")) + 1, "Maszyna",
                       accepted, value);
    a.updatedValue1997 = value1997;
    a.writeOffsBefore1997 = before1997;
    return Add(a, rate);
  }
  // Runs the plan command on the asset with the driver.
  void RunPlan(std::int32_t id, const std::function<void(CPlanAmortSheet&)>& drive) {
    CSrodekMDIWnd* w = OpenRegister();
    ASSERT_NE(w, nullptr);
    w->Browser()->ShowAsset(id);
    ScopedModalDriver driver({[&](QDialog& q) { drive(dynamic_cast<CPlanAmortSheet&>(q)); }});
    w->OnCommand(stcmd::kPlan);
    EXPECT_EQ(driver.runs().size(), 1u);
  }
  static std::string Info(CPlanAmortSheet& s) { return S(s.PlanPage()->Info()->text()); }
};

TEST_F(PlanUi, PagesAndWhatThePlanSays) {
  struct Case {
    const char* name;
    PackedDate accepted;
    CAmount value;
    std::int32_t rate;
    int pages;
    std::string info;
    int planColumns;
  };
  const Case cases[] = {
      {"1995", D(1995, 5, 1), Zloty(10000), 2000, 4,
       "Data całkowitego zamortyzowania środka trwałego: 12.2001", 1 + 5},
      {"2020", D(2020, 5, 1), Zloty(10000), 2000, 3,
       "Data całkowitego zamortyzowania środka trwałego: 05.2025", 1 + 6},
      {"zero rate", D(2020, 5, 1), Zloty(10000), 0, 3,
       "Plan amortyzacji jest pusty (zerowa stawka?)", 2},
      {"past 2046", D(2020, 5, 1), Zloty(1000000), 100, 3,
       "Do zamortyzowania po roku 2046 pozostało 734\u00a0166,69 zł", 1 + 27},
  };
  for (const Case& c : cases) {
    const std::int32_t id = Stored(c.accepted, c.value, c.rate, c.value, CAmount());
    RunPlan(id, [&](CPlanAmortSheet& s) {
      EXPECT_EQ(s.GetPageCount(), c.pages) << c.name;
      EXPECT_EQ(s.GetPage(0)->GetTitle().toStdString(),
                c.pages == 4 ? "Stan na początek '97" : "Warunki amortyzacji")
          << c.name;
      EXPECT_EQ(s.GetActivePage(), s.PlanPage()) << c.name;
      EXPECT_EQ(Info(s), c.info) << c.name;
      EXPECT_EQ(s.PlanPage()->Grid()->Columns(), c.planColumns) << c.name;
      EXPECT_FALSE(s.PlanPage()->CostsOnly()->isVisible()) << c.name;
      s.done(IDCANCEL);
    });
  }
}

TEST_F(PlanUi, DecemberAcceptanceShowsItsYearOnTheValuePage) {
  const std::int32_t id = Stored(D(2023, 12, 10), Zloty(12000), 1000);
  RunPlan(id, [&](CPlanAmortSheet& s) {
    s.SetActivePage(s.ValuePage());
    CGrid* g = s.ValuePage()->Grid();
    EXPECT_EQ(g->GetCellText(0, 1).toStdString(), "2023");
    EXPECT_EQ(g->GetCellText(11, 1).toStdString(), "");
    EXPECT_EQ(g->GetCellText(12, 1).toStdString(), "12\u00a0000,00");
    EXPECT_EQ(g->GetCellText(1, 2).toStdString(), "11\u00a0900,00");
    EXPECT_TRUE(s.ValuePage()->Chart()->isVisible());
    EXPECT_EQ(s.ValuePage()->Chart()->PointCount(), 11 * 12);
    s.done(IDCANCEL);
  });
}

// The coefficient typed is refused above the act's limit for the asset and
// method: 1,4 for a building raised linearly (art. 22i ust. 2 pkt 1), 2,0
// for the degressive method (art. 22k ust. 1).
TEST_F(PlanUi, ACoefficientAboveTheActsLimitIsRefused) {
  AssetRow a = Asset(1, "Kocioł", D(2025, 1, 10), Zloty(100000));
  a.krst = "303";
  const std::int32_t id = Add(a, 700);
  RunPlan(id, [&](CPlanAmortSheet& s) {
    s.SetActivePage(s.RokPage());
    CPArokPg& rok = *s.RokPage();
    struct Case {
      bool degressive;
      const char* year;
      const char* tooHigh;
      const char* message;
      const char* highest;
    };
    const Case cases[] = {
        {false, "2026", "1,5",
         "Współczynnik podwyższający stawkę maszyn, urządzeń i środków transportu nie może być wyższy niż 1,4 (art. "
         "22i ust. 2 pkt 2 ustawy o podatku dochodowym)",
         "1,4"},
        {true, "2027", "2,5",
         "Współczynnik podwyższający stawkę w metodzie degresywnej nie może być wyższy niż 2,0 (art. 22k ust. 1 "
         "ustawy o podatku dochodowym)",
         "2"},
    };
    for (const Case& c : cases) {
      if (c.degressive) Ctl<QRadioButton>(rok, 1135)->click();
      ScopedModalDriver driver({[&](QDialog& q) {
        Type(q, 1053, c.year);
        Type(q, 1069, c.tooHigh);
        dynamic_cast<CRokEditDlg&>(q).OnCommand(IDOK);
        EXPECT_TRUE(q.isVisible()) << c.year;
        EXPECT_EQ(answers.lastText(), c.message);
        Type(q, 1069, c.highest);
        dynamic_cast<CRokEditDlg&>(q).OnCommand(IDOK);
      }});
      rok.Add();
    }
    ASSERT_EQ(rok.Items().size(), 3u);
    EXPECT_EQ(rok.Items()[1].coefficient, 140);
    EXPECT_EQ(rok.Items()[2].coefficient, 200);
    // Back to the linear method, the 2,0 of 2027 passes the boiler's limit.
    Ctl<QRadioButton>(rok, 1102)->click();
    s.OnCommand(IDOK);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(answers.lastText(),
              "Współczynnik podwyższający stawkę maszyn, urządzeń i środków transportu nie może być wyższy niż 1,4 "
              "(art. 22i ust. 2 pkt 2 ustawy o podatku dochodowym)");
    s.done(IDCANCEL);
  });
}

// Art. 22k ust. 1 of the PIT act: no degressive method for a passenger car;
// the sheet's choice is refused and stays linear.
TEST_F(PlanUi, APassengerCarIsNotMadeDegressive) {
  AssetRow a = Asset(1, "Samochód", D(2025, 1, 10), Zloty(90000));
  a.krst = "741";
  const std::int32_t id = Add(a, 2000);
  RunPlan(id, [&](CPlanAmortSheet& s) {
    s.SetActivePage(s.RokPage());
    CPArokPg& rok = *s.RokPage();
    Ctl<QRadioButton>(rok, 1135)->click();
    EXPECT_EQ(answers.lastText(),
              "Metody degresywnej nie stosuje się do samochodów osobowych (art. 22k ust. 1 ustawy o podatku "
              "dochodowym)");
    EXPECT_FALSE(rok.Degressive());
    EXPECT_TRUE(Ctl<QRadioButton>(rok, 1102)->isChecked());
    s.OnCommand(IDOK);
  });
  EXPECT_FALSE(Read(id).degressive);
}

TEST_F(PlanUi, ThePlanFollowsTheConditionsBeforeTheyAreStored) {
  AssetRow a = Asset(1, "Samochód", D(1995, 5, 1), Zloty(5000));
  a.updatedValue1997 = Zloty(10000);
  a.grant = Zloty(25);
  a.grantIsPercent = true;
  const std::int32_t id = Add(a);
  const std::string before = Dump();
  RunPlan(id, [&](CPlanAmortSheet& s) {
    EXPECT_TRUE(s.PlanPage()->CostsOnly()->isVisibleTo(&s));
    s.SetActivePage(s.RokPage());
    CPArokPg& rok = *s.RokPage();
    // Years before 1997 are refused; a second item for a year selects it.
    {
      ScopedModalDriver driver({[&](QDialog& q) {
                                  Type(q, 1053, "1996");
                                  dynamic_cast<CRokEditDlg&>(q).OnCommand(IDOK);
                                  EXPECT_TRUE(q.isVisible());
                                  EXPECT_EQ(answers.lastText(), "Rok powinien być nie wcześniejszy niż 1997");
                                  Type(q, 1053, "1997");
                                  dynamic_cast<CRokEditDlg&>(q).OnCommand(IDOK);
                                },
                                [&](QDialog& q) {
                                  Type(q, 1053, "2000");
                                  Ctl<QCheckBox>(q, 1054)->click();
                                  dynamic_cast<CRokEditDlg&>(q).OnCommand(IDOK);
                                  EXPECT_EQ(answers.lastText(), "Odpis roczny powinien być kwotą dodatnią");
                                  Type(q, 1071, "1000");
                                  Ctl<QCheckBox>(q, 1067)->click();
                                  dynamic_cast<CRokEditDlg&>(q).OnCommand(IDOK);
                                }});
      rok.Add();
      EXPECT_EQ(answers.lastText(), "Parametry na dany rok zapisano wcześniej; można je zmienić przez edycję");
      EXPECT_EQ(rok.List()->currentRow(), 0);
      EXPECT_EQ(rok.Items().size(), 1u);
      rok.Add();
    }
    ASSERT_EQ(rok.Items().size(), 2u);
    EXPECT_EQ(CRokListBox::AccessibleText(rok.Items()[1]), "2000\t\t\t1\u00a0000,00\tUżycie sezonowe");
    EXPECT_EQ(CRokListBox::AccessibleText(rok.Items()[0]), "1997\t20.00%\t1.0\t\t");
    // The plan shows the fixed year at once: 11 months of use.
    EXPECT_EQ(s.Schedule().YearTotal(2000, false), Zloty(1000));
    EXPECT_EQ(s.Schedule().MonthWriteOff(2000, 12, false), CAmount());
    // The method turns degressive.
    Ctl<QRadioButton>(rok, 1135)->click();
    EXPECT_TRUE(rok.Degressive());
    // Cost write-offs of the 25 % part.
    s.PlanPage()->CostsOnly()->click();
    EXPECT_EQ(s.PlanPage()->Grid()->GetCellText(1, 1).toStdString(), "125,00");
    // Deleting both items leaves the default conditions: an empty plan.
    answers.Push(IDYES);
    answers.Push(IDYES);
    rok.Delete();
    rok.Delete();
    EXPECT_TRUE(rok.Items().empty());
    EXPECT_FALSE(Ctl<QPushButton>(rok, 1088)->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(rok, 4)->isEnabled());
    EXPECT_EQ(Info(s), "Plan amortyzacji jest pusty (zerowa stawka?)");
    s.done(IDCANCEL);
  });
  // Cancel stored nothing.
  EXPECT_EQ(Dump(), before);
}

TEST_F(PlanUi, OkStoresTheConditionsOrStaysOpen) {
  const std::int32_t id = Stored(D(1995, 5, 1), Zloty(10000), 2000, Zloty(10000), Zloty(2000));
  // The 1997 values checked before anything is stored.
  RunPlan(id, [&](CPlanAmortSheet& s) {
    s.SetActivePage(s.WpPage());
    Type(*s.WpPage(), 1084, "1000");
    s.OnCommand(IDOK);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(answers.lastText(), "Odpisy nie mogą być większe od wartości środka");
    s.done(IDCANCEL);
  });
  // A failure of the store keeps the sheet and the tables.
  const std::string before = Dump();
  FirmSql("CREATE TEMP TRIGGER fault BEFORE INSERT ON main.WarunkiAmort BEGIN SELECT RAISE(ABORT, 'fault'); END");
  RunPlan(id, [&](CPlanAmortSheet& s) {
    s.SetActivePage(s.WpPage());
    Type(*s.WpPage(), 1084, "12000");
    s.OnCommand(IDOK);
    EXPECT_TRUE(s.isVisible());
    EXPECT_NE(answers.lastText().find("fault"), std::string::npos);
    s.done(IDCANCEL);
  });
  EXPECT_EQ(Dump(), before);
  FirmSql("DROP TRIGGER temp.fault");
  // Stored: the 1997 values, the conditions, the method and the new end.
  RunPlan(id, [&](CPlanAmortSheet& s) {
    s.SetActivePage(s.WpPage());
    Type(*s.WpPage(), 1084, "12000");
    s.SetActivePage(s.RokPage());
    Ctl<QRadioButton>(*s.RokPage(), 1135)->click();
    s.OnCommand(IDOK);
  });
  const AssetRow a = Read(id);
  EXPECT_EQ(a.updatedValue1997, Zloty(12000));
  EXPECT_TRUE(a.degressive);
  EXPECT_NE(a.endDate, D(2000, 12, 31));
  EXPECT_EQ(Scalar("SELECT count(*) FROM WarunkiAmort"), 1);
}

class ImprovementsUi : public PlanUi {
 protected:
  void RunImprovements(std::int32_t id, const std::function<void(CUlepszDlg&)>& drive,
                       std::deque<ScopedModalDriver::Driver> nested = {}) {
    CSrodekMDIWnd* w = OpenRegister();
    ASSERT_NE(w, nullptr);
    w->Browser()->ShowAsset(id);
    ScopedModalDriver driver({[&](QDialog& q) { drive(dynamic_cast<CUlepszDlg&>(q)); }});
    for (auto& d : nested) driver.Push(std::move(d));
    w->OnCommand(stcmd::kImprovements);
  }
};

TEST_F(ImprovementsUi, AddedEditedDeletedWithTheirChecks) {
  const std::int32_t id = Stored(D(2022, 12, 10), Zloty(12000));
  ASSERT_TRUE(LiquidateAsset(firmDb(), id, D(2025, 6, 30), "", false));
  const PackedDate endBefore = EndOf(id);
  struct Refusal {
    const char* accepted;
    const char* acquired;
    std::string message;
  };
  const Refusal refusals[] = {
      {"", "", "Podaj datę przyjęcia"},
      {"09.12.2022", "", "Data przyjęcia ulepszenia nie może być wcześniejsza niż data przyjęcia środka trwałego (10.12.2022)"},
      {"01.07.2025", "", "Data przyjęcia ulepszenia nie może być późniejsza niż data likwidacji środka trwałego (30.06.2025)"},
  };
  RunImprovements(
      id,
      [&](CUlepszDlg& d) {
        EXPECT_FALSE(Ctl<QPushButton>(d, CUlepszDlg::kEdit)->isEnabled());
        d.OnCommand(CUlepszDlg::kAdd);
        EXPECT_TRUE(d.Browser()->HasRows());
        EXPECT_TRUE(Ctl<QPushButton>(d, CUlepszDlg::kDelete)->isEnabled());
        answers.Push(IDYES);
        d.OnCommand(CUlepszDlg::kDelete);
        EXPECT_FALSE(d.Browser()->HasRows());
        EXPECT_FALSE(Ctl<QPushButton>(d, CUlepszDlg::kEdit)->isEnabled());
        EXPECT_FALSE(Ctl<QPushButton>(d, CUlepszDlg::kDelete)->isEnabled());
        d.done(IDOK);
      },
      {[&](QDialog& q) {
        auto& e = dynamic_cast<CUlepszEditDlg&>(q);
        for (const Refusal& r : refusals) {
          Type(q, 1048, r.accepted);
          e.OnCommand(IDOK);
          EXPECT_TRUE(q.isVisible()) << r.message;
          EXPECT_EQ(answers.lastText(), r.message);
        }
        // On the acceptance day, counted from the next month.
        Type(q, 1048, "10.12.2022");
        Type(q, 1049, "2400");
        Type(q, 1050, "modernizacja");
        Type(q, 1052, "11.12.2022", false);
        e.OnCommand(IDOK);
        EXPECT_EQ(answers.lastText(), "Data nabycia ulepszenia nie może być późniejsza niż data przyjęcia ulepszenia");
        Type(q, 1052, "01.12.2022");
        e.OnCommand(IDOK);
      }});
  EXPECT_EQ(Scalar("SELECT count(*) FROM Ulepsz"), 0);
  EXPECT_EQ(EndOf(id), endBefore);
}

// Art. 22g ust. 17 of the PIT act: 8 000 zł of improvements in 2024 do not
// pass 10 000 zł, a current cost: the plan of 60 000 zł at 20 % (12 000 a
// year) stays; another 4 000 in October passes it, the value is raised by
// 12 000 from November (14 400 a year, 1 200 a month).
TEST_F(ImprovementsUi, TheYearsImprovementsRaiseTheValueOnlyPastTheLimit) {
  const std::int32_t id = Stored(D(2023, 12, 15), Zloty(60000));
  const PackedDate plain = EndOf(id);
  const auto typed = [](const char* date, const char* value) {
    return [date, value](QDialog& q) {
      Type(q, 1048, date);
      Type(q, 1049, value);
      Type(q, 1052, date);
      dynamic_cast<CUlepszEditDlg&>(q).OnCommand(IDOK);
    };
  };
  std::string first, second;
  RunImprovements(
      id,
      [&](CUlepszDlg& d) {
        d.OnCommand(CUlepszDlg::kAdd);
        first = S(Ctl<QLabel>(d, 1089)->text());
        d.OnCommand(CUlepszDlg::kAdd);
        second = S(Ctl<QLabel>(d, 1089)->text());
        d.done(IDOK);
      },
      {typed("10.07.2024", "8000"), typed("10.10.2024", "4000")});
  EXPECT_EQ(first,
            "2024: ulepszenia 8\u00a0000,00 zł (nie więcej niż 10\u00a0000,00 zł) są kosztem bieżącym i nie "
            "podwyższają wartości początkowej (art. 22g ust. 17 ustawy o podatku dochodowym)");
  EXPECT_EQ(second,
            "2024: ulepszenia 12\u00a0000,00 zł (więcej niż 10\u00a0000,00 zł) podwyższają wartość początkową od "
            "11.2024");
  // 10 x 1 000 + 2 x 1 200 in 2024; then 14 400 a year: 72 000 - 12 400
  // = 59 600 is four years and 2 000 in January and February 2029.
  EXPECT_EQ(plain, D(2028, 12, 31));
  EXPECT_EQ(EndOf(id), D(2029, 2, 28));
}

TEST_F(ImprovementsUi, DeletingTheLastImprovementMovesTheEndBack) {
  const std::int32_t id = Stored(D(2022, 12, 10), Zloty(12000));
  const PackedDate plain = EndOf(id);
  {
    dao::CdbRecordset rs = OpenImprovements(firmDb(), id);
    ASSERT_TRUE(AddImprovement(firmDb(), rs, id, {D(2023, 6, 15), Zloty(12000), "u", "", 0}));
  }
  ASSERT_NE(EndOf(id), plain);
  RunImprovements(id, [&](CUlepszDlg& d) {
    EXPECT_EQ(d.Browser()->GetCellText(1, 1).toStdString(), "12\u00a0000,00");
    EXPECT_EQ(Ctl<QLabel>(d, 1089)->text().toStdString(),
              "2023: ulepszenia 12\u00a0000,00 zł (więcej niż 10\u00a0000,00 zł) podwyższają wartość początkową od "
              "07.2023");
    answers.Push(IDYES);
    d.OnCommand(CUlepszDlg::kDelete);
    EXPECT_EQ(answers.lastText(), "Czy usunąć to ulepszenie?");
    EXPECT_FALSE(Ctl<QPushButton>(d, CUlepszDlg::kEdit)->isEnabled());
    d.done(IDOK);
  });
  EXPECT_EQ(EndOf(id), plain);
}

TEST_F(ImprovementsUi, AFailedStoreKeepsTheEditDialogOpen) {
  const std::int32_t id = Stored(D(2022, 12, 10), Zloty(12000));
  const std::string before = Dump();
  FirmSql("CREATE TEMP TRIGGER fault BEFORE INSERT ON main.Ulepsz BEGIN SELECT RAISE(ABORT, 'fault'); END");
  bool open = false;
  RunImprovements(
      id, [&](CUlepszDlg& d) {
        d.OnCommand(CUlepszDlg::kAdd);
        EXPECT_FALSE(d.Browser()->HasRows());
        d.done(IDOK);
      },
      {[&](QDialog& q) {
        Type(q, 1048, "15.06.2023");
        Type(q, 1049, "500");
        dynamic_cast<CUlepszEditDlg&>(q).OnCommand(IDOK);
        open = q.isVisible();
        EXPECT_EQ(Ctl<CNumEdit>(q, 1049)->GetAmount(), Zloty(500));
        q.done(IDCANCEL);
      }});
  EXPECT_TRUE(open);
  EXPECT_NE(answers.lastText().find("fault"), std::string::npos);
  EXPECT_EQ(Dump(), before);
}

}  // namespace
