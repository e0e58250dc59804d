#include <gtest/gtest.h>

#include "base/dates/clock.h"
#include "base/xml/xmldom.h"
#include "database/schema/schemabuild.h"
#include "edeclarations/auth/authdata.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/tests/edektest.h"
#include "edeclarations/tests/xmlsecverify.h"
#include "edeclarations/xml/idblocks.h"
#include "shell/app/appstate.h"

namespace {

XmlSubject Person() {
  XmlSubject s;
  s.nip = "526-025-02-74";
  s.pesel = "44051401359";
  s.firstName = "Zofia";
  s.surname = "Żak";
  s.birth = MakePackedDate(1944, 5, 14);
  s.fullName = "Firma Sp. z o.o.";
  s.regon = "012345678";
  return s;
}

XmlAddress Address() {
  return {"PL",       "MAZOWIECKIE", "warszawski",           "Warszawa", "Prosta", "1", "",
          "Warszawa", "00-001",      std::string("Warszawa")};
}

TEST(BlocksTest, WritersRefuseIncompleteSubjectsWithTheirMessages) {
  struct Case {
    const char* what;
    XmlSubject s;
    XmlAddress a;
    std::string message;
  } cases[] = {
      {"NIP starting with 0",
       [] {
         auto s = Person();
         s.nip = "0260250274";
         return s;
       }(),
       Address(), "Podatnik ma niepoprawny NIP"},
      {"NIP with 00",
       [] {
         auto s = Person();
         s.nip = "5000250274";
         return s;
       }(),
       Address(), "Podatnik ma niepoprawny NIP"},
      {"NIP check digit",
       [] {
         auto s = Person();
         s.nip = "5260250275";
         return s;
       }(),
       Address(), "Podatnik ma niepoprawny NIP"},
      {"no first name",
       [] {
         auto s = Person();
         s.firstName = "";
         s.surname = "";
         return s;
       }(),
       Address(), "Podatnik nie ma imienia"},
      {"no birth date",
       [] {
         auto s = Person();
         s.birth = 0;
         return s;
       }(),
       Address(), "Podatnik nie ma daty urodzenia"},
      {"Polish address without commune", Person(),
       [] {
         auto a = Address();
         a.commune = "";
         return a;
       }(),
       "Podatnik ma niekompletny adres - brak gminy"},
      {"foreign address needs no commune", Person(),
       [] {
         auto a = Address();
         a.country = "DE";
         a.voivodeship = a.county = a.commune = "";
         return a;
       }(),
       ""},
      {"post office not given at all", Person(),
       [] {
         auto a = Address();
         a.postOffice.reset();
         return a;
       }(),
       ""},
      {"post office empty", Person(),
       [] {
         auto a = Address();
         a.postOffice = "";
         return a;
       }(),
       "Podatnik ma niekompletny adres - brak poczty"},
  };
  for (const Case& c : cases) {
    XmlElemRef parent = XmlElemRef::New("Podmiot1");
    EXPECT_EQ(AppendPersonWithAddressXmlNoPrefix(parent, "Osoba", "", c.s, c.a), c.message)
        << c.what;
  }
}

TEST(BlocksTest, EveryWriterReadsBackThroughItsReader) {
  const XmlSubject person = Person();
  XmlSubject company = Person();
  company.natural = false;
  company.nip = "5260250274";
  struct Pair {
    const char* what;
    std::function<std::string(XmlElemRef&)> write;
    std::function<void(const XmlElemRef&, XmlSubject&, XmlAddress&)> read;
    bool natural, address, birth, regon;
  } pairs[] = {
      {"address",
       [](XmlElemRef& p) { return AppendAddressXml(p, "", "AdresZamieszkania", Address(), true); },
       [](const XmlElemRef& p, XmlSubject&, XmlAddress& a) {
         ParseAddressXml(p.FirstChild(), a, true);
       },
       true, true, false, false},
      {"person id",
       [&](XmlElemRef& p) {
         return AppendPersonIdXml(p, "Podatnik", person, true, "", true, false);
       },
       [](const XmlElemRef& p, XmlSubject& s, XmlAddress&) {
         ReadPersonIdXml(p.FirstChild(), s, true);
       },
       true, false, true, false},
      {"person fields",
       [&](XmlElemRef& p) { return AppendPersonFieldsXml(p, "", person, false, true); },
       [](const XmlElemRef& p, XmlSubject& s, XmlAddress&) {
         ReadPersonFieldsXml(p.FirstChild(), s, false);
       },
       true, false, true, false},
      {"nip fields", [&](XmlElemRef& p) { return AppendPersonNipFieldsXml(p, person, ""); },
       [](const XmlElemRef& p, XmlSubject& s, XmlAddress&) { ReadPersonNipFieldsXml(p, s); }, true,
       false, true, false},
      {"no prefix",
       [&](XmlElemRef& p) { return AppendPersonIdXmlNoPrefix(p, "Podmiot", "Podatnik", person); },
       [](const XmlElemRef& p, XmlSubject& s, XmlAddress&) {
         ReadSubjectIdXmlNoPrefix(p.FirstChild(), s);
       },
       true, false, true, false},
      {"subject name",
       [&](XmlElemRef& p) { return AppendSubjectIdXml(p, "Podmiot", "Podatnik", company); },
       [](const XmlElemRef& p, XmlSubject& s, XmlAddress&) {
         ReadSubjectNameXml(p.FirstChild(), s);
       },
       false, false, false, false},
      {"nip or pesel",
       [&](XmlElemRef& p) {
         return AppendSubjectIdXmlNipOrPesel(p, "Podmiot", "Podatnik", person);
       },
       [](const XmlElemRef& p, XmlSubject& s, XmlAddress&) {
         ReadSubjectIdXmlNipOrPesel(p.FirstChild(), s);
       },
       true, false, true, false},
      {"person with address",
       [&](XmlElemRef& p) {
         return AppendPersonWithAddressXml(p, "Podmiot", "Podatnik", "1", person, true, Address(),
                                           true);
       },
       [](const XmlElemRef& p, XmlSubject& s, XmlAddress& a) {
         ReadPersonWithAddressXml(p.FirstChild(), s, a, true);
       },
       true, true, true, false},
      {"person with address, no prefix",
       [&](XmlElemRef& p) {
         return AppendPersonWithAddressXmlNoPrefix(p, "Podmiot", "Podatnik", person, Address());
       },
       [](const XmlElemRef& p, XmlSubject& s, XmlAddress& a) {
         ReadPersonAddressXmlNoPrefix(p.FirstChild(), s, a);
       },
       true, true, true, false},
      {"subject with address",
       [&](XmlElemRef& p) {
         return AppendSubjectWithAddressXml(p, "Podmiot", "Podatnik", company, Address(), 1);
       },
       [](const XmlElemRef& p, XmlSubject& s, XmlAddress& a) {
         ReadSubjectWithAddressXml(p.FirstChild(), s, a, 1);
       },
       false, true, false, true},
      {"company",
       [&](XmlElemRef& p) {
         return AppendCompanyIdXml(p, "Podmiot", "Podatnik", company, false, true);
       },
       [](const XmlElemRef& p, XmlSubject& s, XmlAddress&) {
         ReadSubjectIdXml(p.FirstChild(), s, false, true);
       },
       false, false, false, true},
      {"company etd",
       [&](XmlElemRef& p) { return AppendCompanyIdXmlEtd(p, "Podmiot", "Podatnik", company); },
       [](const XmlElemRef& p, XmlSubject& s, XmlAddress&) {
         ReadSubjectIdXmlEtd(p.FirstChild(), s);
       },
       false, false, false, false},
      {"with regon",
       [&](XmlElemRef& p) { return AppendSubjectIdXmlWithRegon(p, "Podmiot", "Podatnik", person); },
       [](const XmlElemRef& p, XmlSubject& s, XmlAddress&) {
         ReadSubjectIdXmlWithRegon(p.FirstChild(), s);
       },
       true, false, true, false},
  };
  for (const Pair& c : pairs) {
    XmlElemRef parent = XmlElemRef::New("Deklaracja");
    ASSERT_EQ(c.write(parent), "") << c.what;
    // Through text, as a stored document comes back.
    const XmlElemRef stored = ParseXml(parent.ToXmlText(true), "Deklaracja", false);
    XmlSubject s;
    XmlAddress a;
    c.read(stored, s, a);
    if (c.address) {
      EXPECT_EQ(a.commune, "Warszawa") << c.what;
      EXPECT_EQ(a.postalCode, "00-001") << c.what;
      EXPECT_EQ(a.flat, "") << c.what;
      if (std::string(c.what) == "address") continue;
    }
    EXPECT_EQ(s.natural, c.natural) << c.what;
    if (c.natural) {
      EXPECT_EQ(s.surname, "Żak") << c.what;
      if (c.birth) {
        EXPECT_EQ(s.birth, person.birth) << c.what;
      }
    } else {
      EXPECT_EQ(s.fullName, company.fullName) << c.what;
      EXPECT_EQ(s.nip, "5260250274") << c.what;
      if (c.regon) {
        EXPECT_EQ(s.regon, company.regon) << c.what;
      }
    }
  }
}

TEST_F(EdekTest, RegonQuestionAndOrdZuEditions) {
  XmlSubject company = Person();
  company.natural = false;
  company.regon.clear();
  XmlElemRef parent = XmlElemRef::New("Deklaracja");
  answers = {IDNO};
  EXPECT_EQ(AppendCompanyIdXml(parent, "Podmiot1", "Podatnik", company, true, true), "C");
  EXPECT_EQ(LastMessage(), "Podatnik nie ma numeru REGON.\nKontynuować bez tej danej?");
  answers = {IDYES};
  XmlElemRef other = XmlElemRef::New("Deklaracja");
  EXPECT_EQ(AppendCompanyIdXml(other, "Podmiot1", "Podatnik", company, true, true), "");
  EXPECT_EQ(other.GetDescendantText("etd:REGON"), "");
  EXPECT_EQ(other.GetDescendantText("etd:PelnaNazwa"), company.fullName);

  XmlElemRef doc = XmlElemRef::New("Deklaracja");
  AppendOrdZuXmlForEdition(doc, "Błąd w poz. 12", 8);
  const XmlElemRef att = doc.GetChild("Zalacznik_ORD-ZU");
  EXPECT_EQ(att.GetAttribute("xmlns"),
            "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/09/13/eD/ORDZU/");
  EXPECT_EQ(att.GetChild("Naglowek").GetChild("KodFormularza").GetAttribute("wersjaSchemy"),
            "10-0E");
  EXPECT_EQ(ReadOrdZuJustification(doc), "Błąd w poz. 12");
  XmlElemRef prefixed = XmlElemRef::New("Deklaracja");
  AppendOrdZuXml(prefixed, "uzasadnienie", true);
  EXPECT_EQ(ReadOrdZuJustificationNs(prefixed, true, true), "uzasadnienie");
}

TEST(KitTest, SharedHelpersOfTheForms) {
  EXPECT_EQ(SpaceOutLetters(""), "");
  EXPECT_EQ(SpaceOutLetters("ą"), "ą");
  EXPECT_EQ(SpaceOutLetters("abc"), "a  b  c");
  EXPECT_FALSE(ForeignIdKindText(5, false).has_value());
  EXPECT_EQ(ForeignIdKindText(5, true), "");
  EXPECT_EQ(ForeignIdKindText(3, false), "3 - paszport");
  EXPECT_TRUE(IsHex32Text("0123456789abcdef0123456789ABCDEF"));
  EXPECT_TRUE(IsHex32Text("0123456789abcdef0123456789ABCDEF-x"));
  EXPECT_FALSE(IsHex32Text("0123456789abcdef0123456789ABCDE"));
  EXPECT_FALSE(IsHex32Text("0123456789abcdef0123456789ABCDEF0"));
  EXPECT_EQ(FieldNameWithPrefix(7, true), "P_C7");
  EXPECT_EQ(FormatPositionNumber(12), "12.");
  EXPECT_EQ(EdekMenuId(true), 154);
  SetTestGateway(true);
  EXPECT_EQ(EdekMenuId(true), 156);
  EXPECT_EQ(EdekMenuId(false), 155);
  SetTestGateway(false);
  EXPECT_TRUE(CheckTaxOfficeCode("0271", true));
}

class AuthTest : public EdekTest {
 protected:
  void SetUp() override { GetProgramSettings().saveIncomes = 1; }
  void TearDown() override { SetAuthorizationAsker(old_); }
  AuthorizationAsker old_;
};

TEST_F(AuthTest, AuthorisationBlockIsBuiltFromTheDocumentAndTheDialog) {
  XmlElemRef doc = XmlElemRef::New("Deklaracja");
  XmlElemRef subject = XmlElemRef::New("Podmiot1");
  XmlSubject p = Person();
  p.nip.clear();
  ASSERT_EQ(AppendPersonIdXml(subject, "", p, false, "", true, false), "");
  doc.AppendChild(subject);
  std::string shownId;
  old_ = SetAuthorizationAsker([&](AuthorizationRequest& r) {
    shownId = r.hasNip ? "NIP:" + r.nip : "PESEL:" + r.pesel;
    r.income = CAmount::FromParts(12345, 6000);
    return true;
  });
  const std::string text = BuildAuthorizedDocument(doc, nullptr);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(shownId, "PESEL:44051401359");
  const XmlElemRef block = ParseXml(text, "DaneAutoryzujace", false);
  EXPECT_EQ(block.GetChild("Kwota").GetText(), "12345.60");
  EXPECT_EQ(block.GetChild("PESEL").GetText(), "44051401359");
  EXPECT_EQ(block.GetChild("DataUrodzenia").GetText(), "1944-05-14");
  const XmlElemRef standalone = ParseXml(text, "DaneAutoryzujace", false);
  EXPECT_TRUE(ValidateDocument(standalone.ToXmlText(true),
                               std::string(KALDER_SCHEMAS_DIR) + "/edeklaracje/sig-2008_v2-0.xsd"));
  // The amount entered is kept under the PESEL only; setting it back to -1 deletes it.
  auto incomes = LoadPriorYearIncomes("", "44051401359");
  EXPECT_EQ(incomes[GetToday().year() - 2], CAmount::FromParts(12345, 6000));
  EXPECT_EQ(incomes.rbegin()->first, GetToday().year() - 1);
  incomes[GetToday().year() - 2] = CAmount::FromParts(-1, 0);
  ASSERT_TRUE(StorePriorYearIncomes("", "44051401359", incomes));
  EXPECT_EQ(LoadPriorYearIncomes("", "44051401359")[GetToday().year() - 2],
            CAmount::FromParts(-1, 0));

  XmlElemRef bare = XmlElemRef::New("Deklaracja");
  EXPECT_EQ(BuildAuthorizedDocument(bare, nullptr), "");
  EXPECT_EQ(LastMessage(), "Nie znaleziono danych identyfikacyjnych podatnika");
}

}  // namespace
