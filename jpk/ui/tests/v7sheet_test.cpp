// The JPK_V7 sheet over a document held in memory: what its pages show and
// mark, how typing makes a correction, the checks before sending, the
// commands' refusals, and pictures of its pages.
#include "jpk/ui/sheet/v7sheet.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>

#include "base/dates/monthnames.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/helpers/qtext.h"
#include "baseui/ui/testing/dialoginput.h"
#include "baseui/ui/testing/render.h"
#include "edeclarations/ui/tests/edekuitest.h"

namespace {

using kalder::testing::ScopedModalDriver;

bool Marked(QWidget* w) { return w && w->property("kalderMarked").toBool(); }

class V7SheetTest : public EdekUiTest {
 protected:
  void SetUp() override { SetDialogScreenSize(QSize(1280, 1024)); }
  void TearDown() override {
    SetDialogScreenSize(QSize());
    SetColorScheme(0);
  }

  // A stored JPK_V7M(2) of March 2024 whose books have moved on: another
  // phone, a sales sum and one more sales row than the file.
  static void FillStored(V7Document& d) {
    d.variant = 1;
    d.taxOfficeCode = "1471";
    d.taxOfficeName = "Urząd Skarbowy Warszawa-Mokotów";
    d.fileTaxpayer = {false, "5260250274", "", "", 0, "Przykładowa Spółka z o.o.",
                      "biuro@przyklad.pl", "22 123 45 67"};
    d.booksTaxpayer = d.fileTaxpayer;
    d.booksTaxpayer.phone = "22 765 43 21";
    for (auto& s : d.fileSums.sums) s = Zloty(0);
    d.fileSums.P(19) = Zloty(1000);
    d.fileSums.P(20) = Zloty(230);
    d.booksSums = d.fileSums;
    d.booksSums.P(19) = Zloty(1500);
    d.booksSums.P(20) = Zloty(345);
    for (auto& p : d.declaration.p) p = Zloty(0);
    d.declaration.P(39) = Zloty(50);
    d.verifiedCarry = Zloty(50);
    RecomputeV7(d, true);
    SprzedazRow a;
    a.number = "PL5252248481";
    a.name = "Nabywca sp. z o.o.";
    a.document = "FV/1/03/2024";
    a.issueDate = MakePackedDate(2024, 3, 5);
    a.docType = 1;
    a.K(19) = Zloty(1000);
    a.K(20) = Zloty(230);
    a.gtu = 1 | (1u << 11);
    SprzedazRow b = a;
    b.document = "FV/2/03/2024";
    b.K(19) = Zloty(500);
    b.K(20) = Zloty(115);
    d.rows().Append(V7RowStore::kFileSales, a);
    d.rows().Append(V7RowStore::kBooksSales, a);
    d.rows().Append(V7RowStore::kBooksSales, b);
    d.UpdateStaleTaxpayer();
    d.UpdateStaleDeclaration();
    d.UpdateStaleSales();
    d.UpdateStalePurchases();
    d.TakeSnapshot();
  }

  // Runs the sheet; the driver acts on it.
  static void Run(V7Document& d, const std::function<void(V7Sheet&)>& act) {
    ScopedModalDriver driver({[&](QDialog& dlg) {
      act(static_cast<V7Sheet&>(dlg));
      if (dlg.isVisible()) dlg.done(IDCANCEL);
    }});
    V7Sheet sheet(d, true);
    sheet.AddPages();
    sheet.DoModal();
  }
};

// What a stored file whose books changed shows in red, and what typing does.
TEST_F(V7SheetTest, StaleMarksAndTypingMakeACorrection) {
  V7Document d(7, 2024, 3, false);
  FillStored(d);
  answers = {IDOK, IDOK, IDOK};
  ASSERT_TRUE(d.rows().ok());
  ASSERT_EQ(d.rows().Count(V7RowStore::kFileSales), 1);
  ASSERT_TRUE(d.staleDeclaration);
  Run(d, [&](V7Sheet& s) {
    EXPECT_EQ(s.windowTitle(), QStringLiteral("JPK_V7M(2) za ") + Q(FormatMonthYear(2024, 3)));
    EXPECT_EQ(s.GetPageCount(), 4);
    EXPECT_TRUE(Marked(FindCtrl(s.GetPage(0), 4260)));   // P_19 differs from the books
    EXPECT_FALSE(Marked(FindCtrl(s.GetPage(0), 4259)));  // P_18 does not
    EXPECT_FALSE(Marked(FindCtrl(s.GetPage(0), 4283)));  // the carry is verified
    s.SetActivePage(3);
    EXPECT_TRUE(Marked(FindCtrl(&s, 4319)));   // the phone
    EXPECT_FALSE(Marked(FindCtrl(&s, 4322)));  // the NIP
    s.SetActivePage(1);
    auto* list = FindCtrlAs<QTableView>(s.GetPage(1), 1093);
    EXPECT_EQ(list->model()->rowCount(), 1);
    EXPECT_TRUE(Marked(FindCtrl(s.GetPage(1), 6153)));  // one row fewer than the books
    EXPECT_EQ(FindCtrlAs<QLabel>(&s, 5013)->text(), QStringLiteral("01, 12"));
    // Sending a stale register first needs an update.
    s.OnCommand(ID_CMD_EDEK);
    EXPECT_EQ(LastMessage(),
              "Ewidencja sprzedaży jest nieaktualna. Przed wysłaniem lub zarejestrowaniem "
              "korekty trzeba wykonać aktualizację.");
    // Typing on the declaration page makes the file a correction.
    s.SetActivePage(0);
    EXPECT_FALSE(FindCtrl(s.GetPage(0), 5734)->isEnabled());
    FindCtrlAs<CNumEdit>(s.GetPage(0), 4279)->SetAmount(Zloty(10));
    emit FindCtrlAs<CNumEdit>(s.GetPage(0), 4279)->changed();
    EXPECT_TRUE(d.correction);
    EXPECT_TRUE(FindCtrl(s.GetPage(0), 5734)->isEnabled());
    EXPECT_EQ(d.declaration.P(38), Zloty(240));
    EXPECT_TRUE(s.IsModified());
    // The update takes the books: nothing is red any more.
    s.OnCommand(ID_CMD_UPDATE);
    EXPECT_TRUE(d.rebuilt);
    EXPECT_FALSE(Marked(FindCtrl(s.GetPage(0), 4260)));
    s.SetActivePage(1);
    EXPECT_EQ(list->model()->rowCount(), 3);  // the books' rows and the extra row of P_33
    s.OnCommand(IDCANCEL);
    EXPECT_EQ(LastMessage(), LoadStringId(61219));
  });
}

// An entered position typed key by key (whole złote): the sum after it
// follows each key, the field keeps what is typed.
TEST_F(V7SheetTest, APositionTypedKeyByKeyCarriesTheSum) {
  const struct {
    const char* keys;
    long long value;
  } cases[] = {{"750", 750}, {"8000", 8000}, {"12,5", 125}, {"1 234", 1234}, {"7x5", 75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    V7Document d(7, 2024, 3, false);
    FillStored(d);
    Run(d, [&](V7Sheet& s) {
      s.SetActivePage(0);
      kalder::testing::TypeInto(*s.GetPage(0), 4279, c.keys);
      EXPECT_EQ(FindCtrlAs<CNumEdit>(s.GetPage(0), 4279)->GetAmount(), Zloty(c.value));
      EXPECT_EQ(d.declaration.P(38), Zloty(230 + c.value));
      EXPECT_TRUE(s.IsModified());
    });
  }
}

// The checks before sending, in their order, each with its page and focus.
TEST_F(V7SheetTest, ChecksBeforeSending) {
  V7Document d(7, 2024, 3, false);
  FillStored(d);
  d.isNew = true;
  d.rebuilt = true;
  d.declaration.P(54) = Zloty(500);
  d.declaration.refundTerm = -1;
  RecomputeV7(d, false);
  Run(d, [&](V7Sheet& s) {
    s.OnCommand(ID_CMD_EDEK);
    EXPECT_EQ(LastMessage(), "Trzeba wybrać termin zwrotu");
    EXPECT_EQ(s.GetActiveIndex(), 0);
    d.taxOfficeCode = "14";
    s.OnCommand(ID_CMD_EDEK);
    EXPECT_EQ(LastMessage(), "Niepoprawny kod urzędu skarbowego (Firmy ▸ Edycja ▸ Urząd skarbowy)");
    EXPECT_EQ(s.GetActiveIndex(), 3);
    s.OnCommand(ID_CMD_UPDATE);
    EXPECT_EQ(LastMessage(), "Nowo tworzony JPK_V7 jest zawsze aktualny");
    answers = {IDCANCEL};
    s.OnCommand(IDCANCEL);
    EXPECT_EQ(LastMessage(), LoadStringId(65374));
    EXPECT_TRUE(s.isVisible());
  });
}

// A file of a natural person whose taxpayer block lacks the owner's NIP and
// the firm's e-mail: sending tells both at once, each with where it is
// entered, on the taxpayer's page.
TEST_F(V7SheetTest, SendingTellsEveryMissingItemOfTheTaxpayerAtOnce) {
  V7Document d(7, 2024, 3, false);
  FillStored(d);
  d.isNew = true;
  d.rebuilt = true;
  d.fileTaxpayer = {true, "", "Jan", "Nowak", MakePackedDate(1970, 5, 15), "", "", "22 123 45 67"};
  d.booksTaxpayer = d.fileTaxpayer;
  Run(d, [&](V7Sheet& s) {
    messages.clear();
    s.OnCommand(ID_CMD_EDEK);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(),
              "W danych właściciela firmy brak NIP (Właściciele ▸ Edycja ▸ Dane osobowe ▸ NIP)\n"
              "W danych firmy brak adresu e-mail (Firmy ▸ Edycja ▸ Miejsce działalności ▸ E-mail)");
    EXPECT_EQ(s.GetActiveIndex(), 3) << "the taxpayer's page";
  });
}

// Before writing a file for a period past the known edition, and for a
// book firm without an owner, the sheet warns; each once when confirmed.
TEST_F(V7SheetTest, WarningsBeforeWritingComeOnceConfirmed) {
  // A period past the editions the program knows.
  V7Document d(7, 2027, 1, false);
  FillStored(d);
  d.variant = d.PeriodVariant();
  d.isNew = true;
  d.rebuilt = true;
  d.bookWithoutOwner = true;
  const std::string edition = V7EditionWarning(V7FormName(d), 2027, 1, false);
  const std::string person = V7PersonWarning(false, true);
  ASSERT_FALSE(edition.empty());
  Run(d, [&](V7Sheet& s) {
    answers = {IDCANCEL};
    s.OnCommand(ID_CMD_EDEK);
    EXPECT_EQ(messages, std::vector<std::string>{edition});
    messages.clear();
    answers = {IDOK, IDCANCEL};
    s.OnCommand(ID_CMD_EDEK);
    EXPECT_EQ(messages, (std::vector<std::string>{edition, person}));
    EXPECT_EQ(s.GetActiveIndex(), 3) << "the taxpayer's page";
    messages.clear();
    answers = {IDOK};
    s.OnCommand(ID_CMD_EDEK);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), person);
    messages.clear();
    s.OnCommand(ID_CMD_EDEK);
    for (const std::string& m : messages) {
      EXPECT_NE(m, edition);
      EXPECT_NE(m, person);
    }
  });
}

// A stored file of the third edition: its sales page shows the selected
// row's KSeF number or marker, red where the books' row says another (a
// marker where the books now know the number); the refund terms offered are
// the edition's own. A file of the second edition has no such field.
TEST_F(V7SheetTest, AThirdEditionsPageShowsEachRowsKsefReference) {
  for (const bool third : {true, false}) {
    SCOPED_TRACE(third);
    V7Document d(7, third ? 2026 : 2024, third ? 2 : 3, false);
    FillStored(d);
    d.variant = d.PeriodVariant();
    SprzedazRow stored, books;
    ASSERT_TRUE(d.rows().Get(V7RowStore::kFileSales, 0, stored));
    stored.ksefMark = v7ksef::kOFF;
    books = stored;
    books.ksefMark = v7ksef::kNone;
    books.ksefNumber = "5260250274-20260205-0100001AF629-09";
    d.rows().Clear(V7RowStore::kFileSales);
    d.rows().Clear(V7RowStore::kBooksSales);
    d.rows().Append(V7RowStore::kFileSales, stored);
    d.rows().Append(V7RowStore::kBooksSales, books);
    d.UpdateStaleSales();
    ASSERT_TRUE(d.staleSales);
    Run(d, [&](V7Sheet& s) {
      s.SetActivePage(1);
      auto* reference = FindCtrlAs<QLabel>(s.GetPage(1), 8538);
      ASSERT_NE(reference, nullptr);
      EXPECT_EQ(reference->isVisibleTo(s.GetPage(1)), third);
      if (third) {
        EXPECT_EQ(reference->text(), QStringLiteral("OFF"));
        EXPECT_TRUE(Marked(reference));
        s.OnCommand(ID_CMD_UPDATE);
        s.SetActivePage(1);
        EXPECT_EQ(reference->text(), QString::fromLatin1(books.ksefNumber.c_str()));
        EXPECT_FALSE(Marked(reference));
        s.SetActivePage(0);
        auto* terms = FindCtrlAs<QComboBox>(s.GetPage(0), 4344);
        ASSERT_NE(terms, nullptr);
        QStringList offered;
        for (int i = 0; i < terms->count(); ++i) offered << terms->itemText(i);
        EXPECT_EQ(offered, (QStringList{"w 15 dni", "na r-k VAT", "w 25 dni", "w 40 dni", "w 180 dni"}));
      }
    });
  }
}

// A stored file's register list against the books' rows at the same places:
// differing cells red (a missing sale date or type shown as blanks to fill),
// the last column red when an unlisted field differs or the books lack the row.
TEST_F(V7SheetTest, RegisterListMarksWhatDiffersFromTheBooks) {
  V7Document d(7, 2024, 3, false);
  SprzedazRow sale;
  sale.number = "PL5252248481";
  sale.document = "FV/1";
  sale.issueDate = MakePackedDate(2024, 3, 5);
  sale.saleDate = MakePackedDate(2024, 3, 4);
  sale.docType = 2;
  sale.K(19) = Zloty(100);
  SprzedazRow undated = sale, otherAmount = sale, extra = sale;
  undated.document = "FV/2";
  otherAmount.document = "FV/3";
  extra.document = "FV/4";
  SprzedazRow fileUndated = undated, fileOther = otherAmount;
  fileUndated.saleDate = 0;
  fileUndated.docType = 0;
  fileOther.K(19) = Zloty(200);
  for (const SprzedazRow& r : {sale, fileUndated, fileOther, extra}) d.rows().Append(V7RowStore::kFileSales, r);
  for (const SprzedazRow& r : {sale, undated, otherAmount}) d.rows().Append(V7RowStore::kBooksSales, r);
  ZakupRow purchase;
  purchase.document = "Z/1";
  purchase.purchaseDate = MakePackedDate(2024, 3, 5);
  purchase.receiptDate = MakePackedDate(2024, 3, 6);
  purchase.docType = 1;
  ZakupRow filePurchase = purchase;
  filePurchase.receiptDate = 0;
  filePurchase.docType = 0;
  d.rows().Append(V7RowStore::kFilePurchases, filePurchase);
  d.rows().Append(V7RowStore::kBooksPurchases, purchase);
  d.UpdateStaleSales();
  d.UpdateStalePurchases();
  V7RowsModel sales(d, true), purchases(d, false);
  const struct {
    const V7RowsModel* model;
    int row;
    const char* red;  // per column, X for red
    const char* date; // the second date column as shown
    const char* type;
  } cases[] = {
      {&sales, 0, "-------", "2024-03-04", "WEW"},
      {&sales, 1, "----XX-", "____ __ __", "___"},
      {&sales, 2, "------X", "2024-03-04", "WEW"},
      {&sales, 3, "XXXXXXX", "2024-03-04", "WEW"},
      {&purchases, 0, "----XX-", "", "___"},
  };
  for (const auto& c : cases) {
    std::string red;
    for (int col = 0; col < 7; ++col) {
      const QModelIndex at = c.model->index(c.row, col);
      const int role = col < 6 ? Qt::ForegroundRole : Qt::BackgroundRole;
      red += c.model->data(at, role).isValid() ? 'X' : '-';
    }
    EXPECT_EQ(red, c.red) << c.row;
    EXPECT_EQ(c.model->data(c.model->index(c.row, 4), Qt::DisplayRole).toString().toStdString(), c.date) << c.row;
    EXPECT_EQ(c.model->data(c.model->index(c.row, 5), Qt::DisplayRole).toString().toStdString(), c.type) << c.row;
  }
}

// Pictures of the four pages of a stale stored file, light and dark.
TEST_F(V7SheetTest, Gallery) {
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    V7Document d(7, 2024, 3, false);
    FillStored(d);
    Run(d, [&](V7Sheet& s) {
      const char* names[] = {"declaration", "sales", "purchases", "taxpayer"};
      for (int page = 0; page < 4; ++page) {
        s.SetActivePage(page);
        EXPECT_TRUE(kalder::testing::RenderToPng(
            &s, QStringLiteral(KALDER_BINARY_DIR "/gallery/jpk-v7-") + names[page] +
                    (scheme ? QStringLiteral("-dark.png") : QStringLiteral(".png"))));
      }
    });
  }
}

}  // namespace
