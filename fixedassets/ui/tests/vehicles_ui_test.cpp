// The mileage record, its trip and template dialogs, the rates list, the
// vehicle choice and the equipment register, driven as the user drives them.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>

#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/daycombo.h"
#include "baseui/ui/helpers/framemessage.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "firms/ui/firmsuiids.h"
#include "firms/ui/wslbro.h"
#include "fixedassets/assets/assetrow.h"
#include "fixedassets/ui/equipment/equipmentwindow.h"
#include "fixedassets/ui/tests/fauitest.h"
#include "fixedassets/ui/vehicles/mileagewindow.h"
#include "fixedassets/ui/vehicles/ratesdlg.h"
#include "fixedassets/ui/vehicles/tripdlg.h"
#include "fixedassets/ui/vehicles/vehiclechoicedlg.h"
#include "fixedassets/ui/vehiclesui.h"
#include "shell/firms/firmoperations.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"

using namespace fa_ui_test;
namespace dao = platform::dao;
using kalder::testing::ClickButton;

namespace {

// Fixture for the vehicle windows. Its helpers write rows with plain SQL, so a test can set up
// rates and trips without going through the dialogs it checks. Rates go to the shared database
// behind db, trips to the firm's own behind firmDb().
class VehiclesUi : public FaUiTest {
 protected:
  // The handlers have to be installed before a test asks for a command or opens a window.
  VehiclesUi() { InstallVehiclesUi(); }

  // kind2 is a raw amount in ten-thousandths, so 8358 is a rate of 0,8358. It fills STAWKA_2, the
  // rate used for the trips that Trip() inserts with PZD_RODZAJ 2.
  void Rate(PackedDate date, std::int64_t kind2) {
    db->Execute("INSERT INTO B2 (DATA, STAWKA_2) VALUES (?, ?)", dao::dbFailOnError,
                {DateVariant(date), dao::Variant::Currency(kind2)});
  }
  // Leaves STAWKA and WARTOSC unset. A value shown for such a trip is therefore worked out from
  // the B2 rates and not read back from the row.
  void Trip(const std::string& number, PackedDate date, std::int32_t km,
            const std::string& route = "Kraków") {
    firmDb().Execute(
        "INSERT INTO F1 (DATA, PZD_NR, PZD_RODZAJ, TRASA, DYSTANS) VALUES (?, ?, 2, ?, ?)",
        dao::dbFailOnError,
        {DateVariant(date), dao::Variant(number), dao::Variant(route), dao::Variant(km)});
  }
  // Opens the record of one vehicle number for a month of 2024, April by default. The result may
  // be null, so callers assert on it before use.
  CEwPrzMDI* Open(const std::string& number, int month = 4) {
    auto* w = OpenMileageRecord({kFirm, 2024, static_cast<std::uint8_t>(month), number}, 2, 0,
                                "Firma testowa", "Ewidencja przebiegu");
    if (w) {
      w->resize(1000, 500);
      w->show();
      // Lets the pending show and resize events run, so that the table is laid out before a test
      // reads it.
      QApplication::processEvents();
    }
    return w;
  }
  // Reads the label's text and not a stored amount, so the tests check the rounding and the
  // decimal comma the user sees.
  static std::string Total(CEwPrzMDI& w) { return S(w.TotalPane()->text()); }
  // Makes each INSERT into the table abort until the trigger is dropped as temp.fault. Here "main"
  // is SQLite's name for the schema of the connection's own database, which is the firm's, not the
  // shared database in db.
  void Fail(const std::string& table) {
    FirmSql("CREATE TEMP TRIGGER fault BEFORE INSERT ON main." + table +
            " BEGIN SELECT RAISE(ABORT, 'fault'); END");
  }
  // Enter in the dialog's focused field, as the user confirms.
  static void Enter(QDialog& q) { SendKey(&q, Qt::Key_Return); }
};

// Main frame, firm, owner and document commands are kept in separate registries, so each group of
// ids is asked for through its own function.
TEST_F(VehiclesUi, EveryCommandIsRegistered) {
  EXPECT_TRUE(CMainFrame::IsCommandRegistered(cmd::kMileageRates));
  for (int id : {firmcmd::kMileageRecord, firmcmd::kVehicleSettlement, firmcmd::kEquipment})
    EXPECT_TRUE(IsFirmOperationRegistered(id)) << id;
  for (int id : {kCmdVehicles, kCmdVehicleExpenses}) EXPECT_TRUE(HasOwnerCommandHandler(id)) << id;
  for (int id : {doccmd::kOwnerVehicle, doccmd::kEquipment})
    EXPECT_TRUE(IsDocumentsCommandRegistered(id)) << id;
}

TEST_F(VehiclesUi, OneWindowPerFirmMonthAndNumber) {
  CEwPrzMDI* first = Open("KR1");
  ASSERT_NE(first, nullptr);
  // The same firm, month and number must give back the very same window, while another month makes
  // a new one.
  EXPECT_EQ(Open("KR1"), first);
  EXPECT_NE(Open("KR1", 5), first);
  // KR12 begins with KR1, so the pair shows that the whole number is compared and not just its
  // start.
  MileageRecordKey same{kFirm, 2024, 4, "KR1"}, other{kFirm, 2024, 4, "KR12"};
  // The key travels as a pointer in lParam, so it has to stay alive until SendFrameMessage
  // returns.
  EXPECT_EQ(SendFrameMessage(first, CEwPrzMDI::kMsgFind, 0, reinterpret_cast<qintptr>(&same)), 1);
  EXPECT_EQ(SendFrameMessage(first, CEwPrzMDI::kMsgFind, 0, reinterpret_cast<qintptr>(&other)), 0);
}

TEST_F(VehiclesUi, AnEmptyMonthOffersOnlyAddAndClose) {
  // The trips lie in the months on either side of February, so a month limit that is off by one
  // would bring one of them into the table or the total.
  Trip("KR1", D(2024, 1, 5), 10);
  Trip("KR1", D(2024, 3, 5), 10);
  CEwPrzMDI* w = Open("KR1", 2);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Total(*w), "0,00");
  using namespace mileagecmd;
  EXPECT_TRUE(w->IsCommandEnabled(kAdd));
  // These commands need a current row, and here there is none.
  for (int id : {kEdit, kDelete, kCopy, kPrint}) EXPECT_FALSE(w->IsCommandEnabled(id)) << id;
}

TEST_F(VehiclesUi, EditedDistanceAndChangedRatesMoveTheTotal) {
  Rate(D(2024, 1, 1), 8358);
  Trip("KR1", D(2024, 4, 10), 10);
  // Another vehicle's trips on the first and last day of the month. Had they leaked in, the row
  // count would be 3 and the total far above 8,36.
  Trip("KR12", D(2024, 4, 1), 100);
  Trip("KR12", D(2024, 4, 30), 100);
  CEwPrzMDI* w = Open("KR1");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Browser()->GetFilled(), 1);
  // 10 km at 0,8358 is 8,358, rounded to 8,36.
  EXPECT_EQ(Total(*w), "8,36");
  // OnCommand does not return until the dialog closes, so the steps to be done inside the dialog
  // must be in place before the command is sent.
  ScopedModalDriver driver({[&](QDialog& q) {
    EXPECT_EQ(S(q.windowTitle()), "Przebieg KR1");
    Type(q, 1038, "12", false);
    Enter(q);
  }});
  w->OnCommand(mileagecmd::kEdit);
  EXPECT_EQ(driver.runs().size(), 1u);
  // 12 km at 0,8358 is 10,0296, rounded to 10,03.
  EXPECT_EQ(Total(*w), "10,03");  // + 1,67
  EXPECT_EQ(w->Browser()->GetCellText(1, 5), QStringLiteral("10,03"));

  // New rates: the window follows, the stored fields keep the old ones.
  db->Execute("UPDATE B2 SET STAWKA_2 = 10000", dao::dbFailOnError);
  // The rates were changed by SQL, behind the back of the rates dialog, so the test sends the
  // window the message itself.
  SendFrameMessage(w, CEwPrzMDI::kMsgRatesChanged);
  // 12 km at the new rate of 1,0000. Column 4 of the row shows that rate, column 5 the value.
  EXPECT_EQ(Total(*w), "12,00");
  EXPECT_EQ(w->Browser()->GetCellText(1, 4), QStringLiteral("1,0000"));
  dao::CdbRecordset f1 = firmDb().OpenRecordset(
      "SELECT STAWKA, WARTOSC FROM F1 WHERE PZD_NR = 'KR1'", dao::dbOpenSnapshot);
  // The edit wrote the rate and the value of its own moment. The value is stored already rounded:
  // 100300 is 10,03 and not 10,0296.
  EXPECT_EQ(AmountFromVariant(f1.FieldValue(0)).GetRaw(), 8358);
  EXPECT_EQ(AmountFromVariant(f1.FieldValue(1)).GetRaw(), 100300);
}

TEST_F(VehiclesUi, DeletingATripTakesItsValueFromTheTotal) {
  Rate(D(2024, 1, 1), 8358);
  Trip("KR1", D(2024, 4, 10), 10);
  Trip("KR1", D(2024, 4, 11), 12);
  CEwPrzMDI* w = Open("KR1");
  ASSERT_NE(w, nullptr);
  // The sum of two rounded values, 8,36 for 10 km and 10,03 for 12 km.
  EXPECT_EQ(Total(*w), "18,39");
  // A failed delete keeps the row and the total.
  FirmSql(
      "CREATE TEMP TRIGGER fault BEFORE DELETE ON main.F1 BEGIN SELECT RAISE(ABORT, 'fault'); END");
  // The answer is queued before the command, because the question is asked and answered inside
  // OnCommand.
  answers.Push(IDYES);
  w->OnCommand(mileagecmd::kDelete);
  // Dropped at once, so that the confirmed delete further down can succeed.
  FirmSql("DROP TRIGGER temp.fault");
  EXPECT_EQ(w->Browser()->GetFilled(), 2);
  EXPECT_EQ(Total(*w), "18,39");
  // Refusing the question must leave the row in place, just as the failed delete did.
  answers.Push(IDNO);
  w->OnCommand(mileagecmd::kDelete);
  EXPECT_EQ(w->Browser()->GetFilled(), 2);
  answers.Push(IDYES);
  w->OnCommand(mileagecmd::kDelete);
  EXPECT_EQ(w->Browser()->GetFilled(), 1);
  // The current row was the first one, of 10 km and 8,36. What is left is the 12 km trip.
  EXPECT_EQ(Total(*w), "10,03");
  EXPECT_EQ(answers.lastText(), "Czy usunąć zaznaczoną pozycję?");
}

TEST_F(VehiclesUi, PastedTripsTakeThisMonthOrDayOne) {
  Rate(D(2024, 1, 1), 8358);
  // The 31st is chosen because April has only 30 days, so the pasted trip cannot keep its day.
  Trip("KR1", D(2024, 3, 31), 10, "Kraków - Tarnów");
  CEwPrzMDI* march = Open("KR1", 3);
  ASSERT_NE(march, nullptr);
  march->OnCommand(mileagecmd::kCopy);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  // An assertion and not an expectation, since the paste below has nothing to work with unless the
  // copy left this format on the clipboard.
  ASSERT_TRUE(data->hasFormat(QString::fromLatin1(MileageEntry::kMimeType)));
  CEwPrzMDI* april = Open("KR1", 4);
  ASSERT_NE(april, nullptr);
  EXPECT_TRUE(april->IsCommandEnabled(mileagecmd::kPaste));
  april->OnCommand(mileagecmd::kPaste);
  EXPECT_EQ(answers.lastText(), "Niewłaściwy numer dnia - przyjmujemy 1.");
  // The route comes over unchanged and only the date is moved, to the first day of the target
  // month.
  EXPECT_EQ(
      Scalar("SELECT COUNT(*) FROM F1 WHERE DATA = '2024-04-01' AND TRASA = 'Kraków - Tarnów'"), 1);
  EXPECT_EQ(Total(*april), "8,36");

  // "written" tells whether a row must be added, "told" whether a message must be shown. A block
  // that is too short is refused without a word, and a bad day is reported but still written.
  struct Case {
    const char* name;
    std::string block;
    bool written;
    bool told;
  };
  MileageEntry e;
  e.day = 0;
  e.route = "A";
  e.distance = 5;
  const auto encode = [](const MileageEntry& m) {
    const auto b = m.Encode();
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
  };
  // A full block of 106 bytes with no zero to end its texts. The first byte gives day 7, by which
  // the last query of the test finds the row.
  std::string noZero(106, 'B');
  noZero[0] = 7;
  noZero[104] = 1;
  noZero[105] = 0;
  const Case cases[] = {
      {"105 bytes", encode(e).substr(0, 105), false, false},
      {"day 0", encode(e), true, true},
      {"texts without their zero", noZero, true, false},
  };
  for (const Case& c : cases) {
    // The earlier paste and the cases before this one leave their rows and messages behind, so
    // each case compares the counts before and after and not fixed numbers.
    const std::size_t asked = answers.asked().size();
    const auto rows = Scalar("SELECT COUNT(*) FROM F1");
    EXPECT_EQ(april->PasteBlock(c.block), c.written) << c.name;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM F1"), rows + (c.written ? 1 : 0)) << c.name;
    EXPECT_EQ(answers.asked().size() > asked, c.told) << c.name;
  }
  // With no closing zero in the block the route must stop at 50 characters and not run on into the
  // bytes behind it.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM F1 WHERE DATA = '2024-04-07' AND length(TRASA) = 50"), 1);
}

TEST_F(VehiclesUi, AFailedWriteOpensTheTripAgainWithWhatWasTyped) {
  Rate(D(2024, 1, 1), 8358);
  CEwPrzMDI* w = Open("KR1");
  ASSERT_NE(w, nullptr);
  // Set after the window is open and before the add, so the first write is the one that fails.
  Fail("F1");
  std::string second;
  ScopedModalDriver driver({[&](QDialog& q) {
                              EXPECT_EQ(Ctl<CDayCombo>(q, 1035)->GetDay(), 1);  // not this month
                              Type(q, 1036, "Klient A");
                              Type(q, 1037, "Kraków - Wieliczka");
                              Type(q, 1038, "25", false);
                              Enter(q);
                            },
                            [&](QDialog& q) {
                              // Read before anything is typed in the second dialog, so it can only
                              // hold what was carried over from the first.
                              second = S(Ctl<QLineEdit>(q, 1037)->text());
                              // With the trigger gone the same input goes through. Nothing is
                              // typed again, so the row written consists wholly of the kept
                              // values.
                              FirmSql("DROP TRIGGER temp.fault");
                              Enter(q);
                            }});
  w->OnCommand(mileagecmd::kAdd);
  EXPECT_EQ(driver.runs().size(), 2u);
  EXPECT_EQ(second, "Kraków - Wieliczka");
  // 25 km at 0,8358 is 20,895, and the half is rounded up to 20,90.
  EXPECT_EQ(Total(*w), "20,90");
  // Exactly one row, so the failed attempt left nothing behind.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM F1"), 1);
}

TEST_F(VehiclesUi, TripDialogQuestionsAndTemplates) {
  // A zero distance asks; Cancel returns to the dialog.
  {
    CEPDodaj d(firmDb(), kFirm, 2024, 4);
    answers.Push(IDCANCEL);
    bool open = false;
    ScopedModalDriver driver({[&](QDialog& q) {
      Type(q, 1036, "Klient A", false);
      Enter(q);
      // The question is answered inside Enter, so by now the dialog has either closed or stayed.
      // It is then ended by hand, or DoModal would not return.
      open = q.isVisible();
      q.done(IDCANCEL);
    }});
    d.DoModal();
    EXPECT_TRUE(open);
    EXPECT_EQ(answers.lastText(), "Przebieg jest zerowy");
  }
  // Saving a template under a name that exists keeps the editor open on the
  // name; a new name is written.
  FirmSql(
      "INSERT INTO F1_wzor (NAZWA, TRASA, CEL, DYSTANS) VALUES ('Biuro', 'Kraków', 'Klient B', "
      "15)");
  // The index can be set only on a recordset opened as a table, which is why no query is used
  // here.
  dao::CdbRecordset rs = firmDb().OpenRecordset("F1_wzor", dao::dbOpenTable);
  rs.SetIndex("PrimaryKey");
  {
    CTrEditDlg d(rs, true);
    bool open = false;
    ScopedModalDriver driver({[&](QDialog& q) {
      // Differs from the stored "Biuro" only in case, so names must count as repeated whatever
      // their capitals.
      Type(q, 1046, "biuro");
      Type(q, 1049, "12", false);
      Enter(q);
      open = q.isVisible();
      EXPECT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>(q, 1046));
      // Only the name is typed again. The 12 found in DYSTANS afterwards proves that the first
      // refusal did not clear the other fields.
      Type(q, 1046, "Dom", false);
      Enter(q);
    }});
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_TRUE(open);
    EXPECT_EQ(answers.asked().at(answers.asked().size() - 1).text, "Powtórzona nazwa trasy");
  }
  EXPECT_EQ(Scalar("SELECT DYSTANS FROM F1_wzor WHERE NAZWA = 'Dom'"), 12);
  // Choosing a template with "&Nie" at the purpose keeps it; the route comes.
  {
    CEPDodaj d(firmDb(), kFirm, 2024, 4);
    // A purpose already filled in is what brings up the question answered with "Nie" in the third
    // step.
    d.purpose = "Klient A";
    // The three dialogs are nested: the click in the first step returns only after the list and
    // the question have closed, and the Enter behind it then confirms the trip.
    ScopedModalDriver driver(
        {[&](QDialog& q) {
           ClickButton(&q, QStringLiteral("Słownik..."));
           Enter(q);
         },
         [&](QDialog& list) {
           auto& t = dynamic_cast<CTrasyDlg&>(list);
           // "Biuro" from the SQL above and "Dom" saved in the block before, so row 0 is "Biuro"
           // with its route Kraków and 15 km.
           ASSERT_EQ(t.List()->count(), 2);
           t.List()->setCurrentRow(0);
           Enter(list);
         },
         [&](QDialog& question) { ClickButton(&question, QStringLiteral("Nie")); }});
    // The trip dialog's driver ends after "Słownik..." returned.
    d.DoModal();
    EXPECT_EQ(d.purpose, "Klient A");
    EXPECT_EQ(d.route, "Kraków");
    EXPECT_EQ(d.distance, 15);
  }
}

TEST_F(VehiclesUi, RatesRefuseARepeatedDateAndAllZero) {
  Rate(D(2024, 1, 1), 8358);
  CB2BroDlg list;
  bool refusedDate = false, refusedZero = false;
  ScopedModalDriver driver(
      {[&](QDialog& q) {
         ClickButton(&q, QStringLiteral("Nowe..."));
         // The nested editor has closed by the time the click returns, so the flag already
         // reflects the saved rate.
         EXPECT_TRUE(list.Browser().changed);
         q.done(IDCANCEL);
       },
       [&](QDialog& q) {
         // The date of the rate inserted at the start of the test.
         Type(q, 1002, "01.01.2024");
         Type(q, 1005, "0,9", false);
         Enter(q);
         refusedDate = q.isVisible() && answers.lastText() == "Powtórzona data\nZmiany zaniechane";
         // A new date removes the first reason for refusal, so the next one can only come from the
         // rates all being zero.
         Type(q, 1002, "01.07.2024");
         Type(q, 1005, "0", false);
         Enter(q);
         refusedZero =
             q.isVisible() && answers.lastText() == "Choć jedna stawka musi być niezerowa";
         // One rate above zero is enough. This field goes to STAWKA_1, where 0,5 is raw 5000.
         Type(q, 1004, "0,5", false);
         Enter(q);
       }});
  list.DoModal();
  EXPECT_TRUE(refusedDate);
  EXPECT_TRUE(refusedZero);
  dao::CdbRecordset b2 =
      db->OpenRecordset("SELECT DATA, STAWKA_1 FROM B2 ORDER BY DATA", dao::dbOpenSnapshot);
  // The rate from the start and the one finally accepted. Neither refusal may leave a row.
  ASSERT_EQ(b2.GetRecordCount(), 2);
  b2.MoveLast();
  EXPECT_EQ(PackedFromVariant(b2.FieldValue(0)), D(2024, 7, 1));
  EXPECT_EQ(AmountFromVariant(b2.FieldValue(1)).GetRaw(), 5000);
}

// The counterpart of the test above: looking at the list and closing it must not raise the flag.
TEST_F(VehiclesUi, ClosingTheRatesUnchangedTellsNoWindow) {
  CB2BroDlg list;
  ScopedModalDriver driver({[&](QDialog& q) { q.done(IDCANCEL); }});
  list.DoModal();
  EXPECT_FALSE(list.Browser().changed);
}

TEST_F(VehiclesUi, ChoosingAVehicle) {
  Run("INSERT INTO W2 (WSL_ID, PZD_NR, PZD_RODZAJ) VALUES (5, 'KR1', 3)");
  VehicleCandidates c;
  CollectOwnerVehicles(*db, {5}, c);
  // Inserted before the trips are collected, or this number would be missing from the candidates.
  Trip("ŻY1", D(2024, 4, 2), 1);
  CollectDrivenVehicles(firmDb(), 2024, 4, c);
  // A number found only among trips has no owner and brings the question, an owner's vehicle does
  // not, and an unknown number does so too but here the question is cancelled.
  struct Case {
    const char* name;
    QString typed;  // empty: the proposal
    int answer;     // to the no-owner question, 0: none asked
    bool chosen;
    std::string number;
    int kind, owner;
  } cases[] = {
      {"proposal", {}, IDOK, true, "ŻY1", 2, 0},
      {"owner's vehicle", QStringLiteral("KR1"), 0, true, "KR1", 3, 5},
      {"new number, cancelled question", QStringLiteral("GD77"), IDCANCEL, false, "", 0, 0},
  };
  for (const Case& k : cases) {
    CVehicleChoice d(c);
    bool kindEnabled = true, stayed = false;
    // Queued only where a question is expected, as an unused answer would be left over for a later
    // case.
    if (k.answer) answers.Push(k.answer);
    ScopedModalDriver driver({[&](QDialog& q) {
      EXPECT_EQ(S(d.NumberBox()->currentText()), "ŻY1") << k.name;
      if (!k.typed.isEmpty()) Type(q, 2393, k.typed, false);
      // Read after typing and before Enter. The kind is open for choice only with a number that is
      // not among the candidates, and is otherwise taken from the candidate.
      kindEnabled = d.KindBox()->isEnabled();
      Enter(q);
      stayed = q.isVisible();
      if (stayed) q.done(IDCANCEL);
    }});
    const int result = d.DoModal();
    EXPECT_EQ(result == IDOK, k.chosen) << k.name;
    EXPECT_EQ(kindEnabled, k.typed == QStringLiteral("GD77")) << k.name;
    if (k.chosen) {
      EXPECT_EQ(d.result.number, k.number) << k.name;
      EXPECT_EQ(d.result.kind, k.kind) << k.name;
      EXPECT_EQ(d.result.ownerId, k.owner) << k.name;
    }
  }
}

// Builds on the vehicle fixture for its installed handlers, and adds only a way to open the
// register.
class EquipmentUi : public VehiclesUi {
 protected:
  CEquipmentMDI* OpenRegister() {
    auto* w = OpenEquipment(kFirm, "Firma testowa", "Wyposażenie Firma testowa");
    if (w) {
      w->resize(1000, 500);
      w->show();
      QApplication::processEvents();
    }
    return w;
  }
};

TEST_F(EquipmentUi, FirstOpenMakesTheTableAndNumbersFollow) {
  // The table is dropped first, so opening the window has to create it.
  firmDb().TableDefs.Delete("Equipment");
  CEquipmentMDI* w = OpenRegister();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(TableExists(firmDb(), "Equipment"));
  EXPECT_EQ(OpenRegister(), w);
  EXPECT_EQ(SendFrameMessage(w, CEquipmentMDI::kMsgFind, 0, kFirm), 1);
  // A newly made table has no rows, and each of these commands acts on an existing item.
  for (int id : {equipcmd::kEdit, equipcmd::kDelete, equipcmd::kNote, equipcmd::kRaport,
                 equipcmd::kBreakLink})
    EXPECT_FALSE(w->IsCommandEnabled(id)) << id;
  std::string proposed;
  // Each of the two add commands below takes one step of the driver. The refusal happens inside
  // the second dialog and opens no new one.
  ScopedModalDriver driver({[&](QDialog& q) {
                              proposed = S(Ctl<CNumEdit>(q, 4031)->GetDisplayText());
                              Type(q, 4032, "Biurko");
                              Type(q, 4034, "1250", false);
                              Enter(q);
                            },
                            [&](QDialog& q) {
                              // The number of the first item: refused, the dialog stays.
                              Type(q, 4031, "1");
                              Type(q, 4032, "Krzesło", false);
                              Enter(q);
                              EXPECT_TRUE(q.isVisible());
                              EXPECT_EQ(answers.lastText(),
                                        "Podany numer już wystąpił w ewidencji");
                              Type(q, 4031, "7", false);
                              Enter(q);
                            }});
  w->OnCommand(equipcmd::kAdd);
  w->OnCommand(equipcmd::kAdd);
  EXPECT_EQ(proposed, "1");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Equipment"), 2);
  // The next number follows the highest one used, 7, and not the count of items, which would give
  // 3.
  EXPECT_EQ(NextEquipmentOrd(firmDb()), 8);
  EXPECT_EQ(w->Browser()->GetFilled(), 2);
}

TEST_F(EquipmentUi, ALinkedItemShowsItsBookUntilTheLinkIsBroken) {
  // Adds a book entry for document 42, the id the equipment item is linked by.
  const auto book = [&](int no, PackedDate d) {
    firmDb().Execute("INSERT INTO pkpir (reg_date, doc_ord, doc_id, reg_no) VALUES (?, ?, 42, ?)",
                     dao::dbFailOnError, {DateVariant(d), dao::Variant(no), dao::Variant(no)});
  };
  book(3, D(2024, 4, 2));
  book(4, D(2024, 4, 3));
  book(5, D(2024, 4, 4));
  ScopedModalDriver driver({[&](QDialog& q) {
    // Each entry reads as number, month and year, so number 3 of 2 April is "3/4/2024". Three
    // entries are listed in full.
    EXPECT_EQ(S(Ctl<QLineEdit>(q, 4036)->text()), "3/4/2024, 4/4/2024, 5/4/2024");
    EXPECT_TRUE(Ctl<QLineEdit>(q, 4036)->isReadOnly());
    EXPECT_EQ(S(Ctl<QLineEdit>(q, 4032)->text()), "Drukarka");
    Enter(q);
  }});
  // 4990000 raw is 499,00. The call opens the item's dialog, so the driver has to exist before it.
  ASSERT_TRUE(AddEquipmentFromDocument(kFirm, D(2024, 4, 2), CAmount::FromRaw(4990000), "FV 7/2024",
                                       "Drukarka", 42));
  CEquipmentMDI* w = OpenRegister();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Browser()->GetCellText(1, 6), QStringLiteral("X"));
  EXPECT_TRUE(w->IsCommandEnabled(equipcmd::kBreakLink));
  // Added while the link still holds, so breaking the link must take this fourth entry into the
  // text. With four the list ends in ", ..".
  book(6, D(2024, 4, 5));
  answers.Push(IDOK);
  w->OnCommand(equipcmd::kBreakLink);
  EXPECT_EQ(w->Browser()->GetCellText(1, 6), QString());
  EXPECT_FALSE(w->Browser()->current.Linked());
  EXPECT_EQ(w->Browser()->current.Position(), "3/4/2024, 4/4/2024, 5/4/2024, 6/4/2024, ..");
  // An entry added after the break must no longer change the text, since the item now keeps it as
  // its own.
  book(7, D(2024, 4, 6));
  EXPECT_EQ(w->Browser()->current.Position(), "3/4/2024, 4/4/2024, 5/4/2024, 6/4/2024, ..");
}

TEST_F(EquipmentUi, ReportFilterRefusesWhatCannotMatch) {
  struct Case {
    const char* name;
    std::function<void(QDialog&)> set;
    std::string message;
  };
  const Case cases[] = {
      {"dates reversed",
       [](QDialog& q) {
         Type(q, 4051, "01.05.2024");
         Type(q, 4052, "01.04.2024");
       },
       "Data końcowa nie może poprzedzać początkowej"},
      {"neither box",
       [](QDialog& q) {
         // Both boxes start out ticked, so one click on each clears them and no item could match.
         Ctl<QCheckBox>(q, 4053)->click();
         Ctl<QCheckBox>(q, 4054)->click();
       },
       "Trzeba zaznaczyć zlikwidowane lub niezlikwidowane.\nBez tego żadne wyposażenie nie spełni "
       "warunków."},
  };
  // Each case gets a fresh dialog, so a refused setting cannot spill over into the next one.
  for (const Case& c : cases) {
    CFilterDlg d;
    bool open = false;
    ScopedModalDriver driver({[&](QDialog& q) {
      c.set(q);
      Enter(q);
      open = q.isVisible();
      q.done(IDCANCEL);
    }});
    d.DoModal();
    EXPECT_TRUE(open) << c.name;
    EXPECT_EQ(answers.lastText(), c.message) << c.name;
  }
}

}  // namespace
