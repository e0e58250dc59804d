/*
 * Runs the company register wizard and the VAT number checks through their real dialogs and
 * message boxes, with fake services answering in place of the public ones. The sandbox directs
 * each named host to a fake, which holds prepared answers. A test queues its dialog handlers or
 * box answers first, because the lookup call blocks until the user interface is closed, and checks
 * the returned data and messages afterwards. Request counts show which numbers were turned down
 * without asking a service.
 */
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "base/settings/machineini.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "firms/firmrecord.h"
#include "firms/net/tests/lookuptest.h"
#include "firms/ui/guswizard.h"
#include "firms/ui/lookupboxes.h"
#include "firms/ui/newfirmlookup.h"

using kalder::testing::ClickButton;
using kalder::testing::FakeRegonService;
using kalder::testing::FakeVatStatusService;
using kalder::testing::FakeViesService;
using kalder::testing::ScopedModalDriver;

namespace {

// The wizard has two pages, told apart by template id: 3121 takes the number and 3123 lists the
// entities found. The fake register is a member, so it is already constructed when the constructor
// body hands out its server.
class GusWizardTest : public LookupTest {
 protected:
  GusWizardTest() {
    kalder::testing::EnsureApplication();
    sandbox.Use(fake.server(), "RegonHost");
    // The key is taken from the fake itself, so the one the client reads from the settings matches
    // what the service expects.
    SetMachineIniString("lookups", "RegonKey", fake.key.c_str());
    fake.mtom = true;
    // Both records share the NIP 5261040828, so a search for it finds two entities and the user
    // has to choose. The second has its postal code without a dash and has a flat number, which
    // exercises the address formatting.
    fake.records = {
        {"000331501", "5261040828", "ODLEW SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ", "MAZOWIECKIE",
         "m. st. Warszawa", "Śródmieście", "Warszawa", "00-950", "ul. Test-Krucza", "208", "", "P",
         "Warszawa"},
        {"00033150100017", "5261040828", "ODLEW ODDZIAŁ PŁOCK", "MAZOWIECKIE", "Płock", "Płock",
         "Płock", "09411", "ul. Chemików", "7", "12", "LP", "Płock"},
    };
  }

  // The cast is to a reference, so a dialog that is not a sheet throws instead of giving a null
  // pointer.
  static unsigned ActivePage(QDialog& d) {
    return dynamic_cast<Base0Sheet&>(d).GetActivePage()->GetTemplateId();
  }
  static QLineEdit* NumberEdit(QDialog& d) { return FindCtrlAs<QLineEdit>(&d, 3122); }
  static QTreeWidget* Entities(QDialog& d) { return FindCtrlAs<QTreeWidget>(&d, 3124); }

  FakeRegonService fake;
};

// Follows one run through a failed search, a corrected number and a choice. 1234563218 is not
// among the fake's records, so the wizard stays on page 3121; 526-104-08-28 then leads to page
// 3123 with two rows.
TEST_F(GusWizardTest, TheNumberThenTheEntityChosenFillsTheData) {
  GusData data;
  data.number = "1234563218";
  data.date = CDate(2025, 2, 28);
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_EQ("1234563218", NumberEdit(d)->text());
    // No entity: told, and the number stays to be corrected.
    EXPECT_TRUE(ClickButton(&d, "&Dalej >"));
    EXPECT_EQ(3121u, ActivePage(d));
    EXPECT_EQ("W rejestrze REGON nie ma podmiotu o numerze 1234563218.\n", Shown());
    NumberEdit(d)->setText("526-104-08-28");
    EXPECT_TRUE(ClickButton(&d, "&Dalej >"));
    // ASSERT returns from the handler only, but it keeps the lines below from using rows that do
    // not exist.
    ASSERT_EQ(3123u, ActivePage(d));
    ASSERT_EQ(2, Entities(d)->topLevelItemCount());
    // Picks the second row, the branch, so the checks after the call can tell the user's choice
    // from the first record.
    Entities(d)->setCurrentItem(Entities(d)->topLevelItem(1));
    // The parts 09411, 7 and 12 of the record are shown as "09-411" and "7 m.12".
    EXPECT_TRUE(FindCtrlAs<QLabel>(&d, 3125)->text().contains("09-411 Płock, ul. Chemików 7 m.12"));
    EXPECT_TRUE(ClickButton(&d, "&Zakończ"));
  }});
  ASSERT_TRUE(GusLookupByNumber(data));
  EXPECT_EQ("ODLEW ODDZIAŁ PŁOCK", data.name);
  EXPECT_EQ("5261040828", data.nip);
  EXPECT_EQ("00033150100017", data.regon);
  EXPECT_EQ("09-411", data.postalCode);
  EXPECT_EQ("Płock", data.town);
  EXPECT_EQ("ul. Chemików", data.street);
  EXPECT_EQ("7", data.houseNumber);
  EXPECT_EQ("12", data.flatNumber);
  // The register supplies no date here, so the one set before the call must come through the fill
  // unchanged.
  EXPECT_EQ(CDate(2025, 2, 28), data.date);
  EXPECT_EQ(0, driver.timeouts());
}

// Cancels on the second page, when entities have already been found, to show that the caller's
// data is written only on finishing. The typed name stays and the REGON remains empty.
TEST_F(GusWizardTest, CancelGivesFalseAndKeepsTheData) {
  GusData data;
  data.number = "5261040828";
  data.name = "Wpisana nazwa";
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_TRUE(ClickButton(&d, "&Dalej >"));
    EXPECT_EQ(3123u, ActivePage(d));
    EXPECT_TRUE(ClickButton(&d, "Anuluj"));
  }});
  EXPECT_FALSE(GusLookupByNumber(data));
  EXPECT_EQ("Wpisana nazwa", data.name);
  EXPECT_EQ("", data.regon);
}

// Option 0 never opens the wizard, option 1 asks first and opens it only on yes, and option 2
// opens it at once.
TEST_F(GusWizardTest, ANewFirmAsksTheRegisterAsTheOptionSays) {
  struct Case {
    int option;
    std::deque<int> answers;  // to the question of option 1
    bool wizard;
  };
  const Case cases[] = {{0, {}, false}, {1, {IDNO}, false}, {1, {IDYES}, true}, {2, {}, true}};
  for (const Case& c : cases) {
    TheAppState().settings.initFromGus = c.option;
    ScopedMsgBoxAnswers answers(c.answers);
    ScopedModalDriver driver;
    // A handler is queued only when the wizard is due, so a dialog opening in the other cases is
    // counted by unexpected().
    if (c.wizard) {
      driver.Push([&](QDialog& d) {
        NumberEdit(d)->setText("5261040828");
        EXPECT_TRUE(ClickButton(&d, "&Dalej >"));
        // Finishing without touching the list takes the first entity, which is why the company and
        // not its branch is expected below.
        EXPECT_TRUE(ClickButton(&d, "&Zakończ"));
      });
    }
    FirmRecord firm;
    EXPECT_EQ(c.wizard, FetchNewFirmFromGus(firm)) << c.option;
    EXPECT_EQ(c.wizard ? "ODLEW SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ" : "", firm.fullName);
    EXPECT_EQ(c.wizard ? "5261040828" : "", firm.Nip());
    EXPECT_EQ(c.wizard ? "00-950 Warszawa, ul. Test-Krucza 208" : "", firm.FormatAddress());
    // Under option 1 exactly one question is asked, whether the answer is yes or no.
    EXPECT_EQ(c.option == 1 ? 1u : 0u, answers.asked().size()) << c.option;
    EXPECT_EQ(0, driver.unexpected()) << c.option;
  }
}

TEST_F(GusWizardTest, GalleryPictures) {
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    const QString base = QStringLiteral(KALDER_BINARY_DIR "/gallery/guswizard-");
    const QString suffix = scheme == 2 ? QStringLiteral("-dark") : QString();
    ScopedModalDriver driver({[&](QDialog& d) {
      EXPECT_TRUE(kalder::testing::RenderToPng(&d, base + "number" + suffix + ".png"));
      EXPECT_TRUE(ClickButton(&d, "&Dalej >"));
      EXPECT_TRUE(kalder::testing::RenderToPng(&d, base + "entities" + suffix + ".png"));
      // Both pages are pictured by now, so the wizard is cancelled and the result of the lookup is
      // not needed.
      EXPECT_TRUE(ClickButton(&d, "Anuluj"));
    }});
    GusData data;
    data.number = "5261040828";
    GusLookupByNumber(data);
  }
  // Restores the scheme so that later tests in the same process do not run in the dark one.
  SetColorScheme(0);
  EXPECT_TRUE(QFileInfo::exists(QStringLiteral(KALDER_BINARY_DIR "/gallery/guswizard-entities.png")));
}

// Sets up no service, so each test directs its own fake to the host it needs.
class LookupBoxesTest : public LookupTest {
 protected:
  LookupBoxesTest() { kalder::testing::EnsureApplication(); }
};

// Covers the four results: -1 for a malformed number, 0 for one the service calls wrong, 1 for not
// registered and 2 for an active payer. 5261040828 is given no code, so the fake's default answer
// is tested.
TEST_F(LookupBoxesTest, TheVatStatusBoxShowsTheAnswerWithItsIcon) {
  FakeVatStatusService status;
  sandbox.Use(status.server(), "VatStatusHost");
  status.codes["7740001454"] = {"C", "Podmiot o podanym identyfikatorze podatkowym NIP jest "
                                     "zarejestrowany jako podatnik VAT czynny"};
  status.codes["1234563218"] = {"I", "Błędny NIP"};
  struct Case {
    const char* nip;
    int result;
    unsigned icon;
    const char* text;
  };
  const Case cases[] = {
      {"123", -1, 0, "Niepoprawny NIP"},
      {"774-000-14-54", 2, MB_ICONINFORMATION,
       "Podmiot o podanym identyfikatorze podatkowym NIP jest zarejestrowany jako podatnik VAT "
       "czynny"},
      {"5261040828", 1, MB_ICONWARNING,
       "Podmiot o podanym identyfikatorze podatkowym NIP nie jest zarejestrowany jako podatnik "
       "VAT"},
      {"1234563218", 0, MB_ICONWARNING, "Błędny NIP"},
  };
  for (const Case& c : cases) {
    ScopedMsgBoxAnswers box;
    EXPECT_EQ(c.result, ShowVatStatusOfNip(nullptr, c.nip)) << c.nip;
    ASSERT_EQ(1u, box.asked().size()) << c.nip;
    EXPECT_EQ(c.text, box.asked()[0].text);
    // An icon of 0 in the table means that the icon is not checked for that case; the mask removes
    // the button bits from the box type.
    if (c.icon != 0) {
      EXPECT_EQ(c.icon, box.asked()[0].type & MB_ICONMASK) << c.nip;
    }
  }
  // Four numbers but three requests: "123" is refused before the service is asked.
  EXPECT_EQ(3u, status.requests().size());
}

// The two flags say whether the name and the address are wanted. With false and true, the typed
// name is kept while the address is filled, its line break turned into a comma. The space in "DE
// 811569869" is dropped before the request.
TEST_F(LookupBoxesTest, TheViesButtonTellsTheVerdictAndFillsWhatIsWanted) {
  FakeViesService vies;
  sandbox.Use(vies.server(), "ViesHost");
  vies.valid["DE811569869"] = {"Muster GmbH", "Hauptstr. 5\n10115 Berlin"};
  vies.faults["FR40303265045"] = "MS_UNAVAILABLE";
  std::string name = "Wpisana", address;
  EXPECT_TRUE(ViesCheckVat(nullptr, "DE 811569869", false, true, name, address));
  EXPECT_EQ("Wpisana", name);
  EXPECT_EQ("Hauptstr. 5, 10115 Berlin", address);
  EXPECT_EQ("Numer VAT DE811569869 jest poprawny według VIES.\nNazwa: Muster GmbH\nAdres: "
            "Hauptstr. 5, 10115 Berlin",
            boxes.lastText());
  EXPECT_EQ(MB_ICONINFORMATION, boxes.asked().back().type & MB_ICONMASK);

  struct Case {
    const char* number;
    const char* told;
  };
  // A number unknown to the fake and a service fault both return false but give different
  // messages. Polish numbers, with or without the PL prefix, are refused.
  const Case refused[] = {
      {"DE136695976", "Numer VAT DE136695976 nie jest poprawny według VIES."},
      {"FR40303265045", "Odpowiedź VIES: MS_UNAVAILABLE"},
      {"PL7740001454", "Polskich numerów NIP nie sprawdza się w VIES."},
      {"7740001454", "Polskich numerów NIP nie sprawdza się w VIES."},
  };
  for (const Case& c : refused) {
    // Both outputs are emptied and both are asked for, so any text left afterwards would mean that
    // a refused number had filled something.
    name.clear();
    address.clear();
    EXPECT_FALSE(ViesCheckVat(nullptr, c.number, true, true, name, address)) << c.number;
    EXPECT_EQ(c.told, boxes.lastText());
    EXPECT_EQ("", name + address);
  }
  // One accepted number, one invalid and one fault make three requests; the two Polish numbers
  // never reach the service.
  EXPECT_EQ(3u, vies.requests().size());
}

}  // namespace
