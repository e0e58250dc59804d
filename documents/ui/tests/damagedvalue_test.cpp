// The documents window over a month holding a value another program wrote
// that its field cannot hold.
#include <gtest/gtest.h>

#include <QApplication>
#include <fstream>
#include <iterator>

#include "documents/posting/docseries.h"
#include "documents/ui/documentsui.h"
#include "documents/ui/tests/docuitest.h"
#include "documents/ui/window/docbrowser.h"
#include "platform/testing/foreignwrite.h"

namespace {

class DamagedValueUiTest : public DocUiTest {
 protected:
  DamagedValueUiTest() { InstallDocumentsUi(); }

  // Sales of March 2024 on the days given, their IDs in order.
  void Sales(std::int32_t firmId, std::initializer_list<int> days) {
    DocTables t;
    t.Open(FirmDb(firmId));
    DocSeries series(t, regkind::kBookVat, firmId, 2024, 3, false);
    int n = 0;
    for (const int day : days) {
      DocRecord r;
      r.Init(regkind::kBookVat, MakePackedDate(2024, 3, day), 1);
      r.group = 1;
      r.subKind = 1;
      r.netBasic = CAmount::FromRaw(1000000);
      r.vatBasic = CAmount::FromRaw(230000);
      r.ComputeTotals();
      r.ord = ++n;
      r.SetNumber("FV/" + std::to_string(n) + "/2024");
      r.DataVAT = r.InvDate = r.DocDate;
      series.Add(r, {{r.DataVAT, r.GrossTotal(), RegisterLine::kClosing}}, {});
    }
    EXPECT_TRUE(series.Save());
    t.Close();
  }

  static std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

// The list shows the documents before the damaged one and tells the damaged
// value once, however often it is drawn and walked; nothing is written.
TEST_F(DamagedValueUiTest, TheListTellsTheDamagedValueOnceAndEndsBeforeIt) {
  const std::int32_t firm = MakeFirm("Sklep Alfa", "7740001454");
  Sales(firm, {5, 6, 10});
  ref_.Release();
  // Document 2 moved half a day on: a date the field cannot hold.
  ASSERT_EQ(kalder::testing::WriteAsAnotherProgram(GetFirmDatabasePath(firm),
                                                   "UPDATE Ledger SET DocDate = DocDate + 0.5 "
                                                   "WHERE ID = 2"),
            "");
  const std::string before = FileBytes(GetFirmDatabasePath(firm));
  ScopedMsgBoxAnswers answers;
  CFrmDocuments* window = OpenThroughFirmList(firm, 2024, 3);
  ASSERT_NE(window, nullptr);
  window->resize(1000, 600);
  window->show();
  for (int i = 0; i < 3; ++i) {
    window->Browser()->ShowFirst();
    window->Browser()->LineDown();
    window->repaint();
    QApplication::processEvents();
  }
  ASSERT_TRUE(window->Browser()->HasRows());
  window->Browser()->ShowFirst();
  EXPECT_EQ(window->Browser()->Current().GetNumber(), "FV/1/2024");
  EXPECT_EQ(window->Browser()->GetFilled(), 1);
  int told = 0;
  for (const MsgBoxRequest& r : answers.asked())
    told += r.text == "Błąd 3049 związany z bazą danych:\nUszkodzona wartość w tabeli Ledger pole "
                      "DocDate rekord ID=2: „" +
                          std::to_string(MakePackedDate(2024, 3, 6)) + ".5”";
  EXPECT_EQ(told, 1);
  EXPECT_EQ(answers.asked().size(), 1u);
  delete window;
  EXPECT_TRUE(FileBytes(GetFirmDatabasePath(firm)) == before) << "the firm's file changed";
}

}  // namespace
