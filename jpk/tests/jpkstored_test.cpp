#include <gtest/gtest.h>

#include "base/report/reportdata.h"
#include "base/xml/xmldom.h"
#include "docgen/zip/zipfile.h"
#include "edeclarations/tests/edektest.h"
#include "edeclarations/tests/registerfixture.h"
#include "edeclarations/tests/storedhostile.h"
#include "edeclarations/xml/xmlmismatch.h"
#include "jpk/send/jpkmenu.h"
#include "jpk/send/jpkregister.h"
#include "jpk/stored/jpkenum.h"
#include "jpk/stored/jpkviewers.h"
#include "jpk/stored/xmlcompare.h"
#include "platform/crypto/aes.h"
#include "platform/crypto/random.h"

namespace dao = platform::dao;

namespace {

const std::string kVat =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><JPK xmlns=\"http://jpk.mf.gov.pl/wzor/2017/11/13/1113/\">"
    "<Naglowek><KodFormularza kodSystemowy=\"JPK_VAT (3)\" wersjaSchemy=\"1-1\">JPK_VAT</KodFormularza>"
    "<WariantFormularza>3</WariantFormularza><CelZlozenia>0</CelZlozenia>"
    "<DataWytworzeniaJPK>2024-05-10T10:00:00</DataWytworzeniaJPK><DataOd>2024-04-01</DataOd>"
    "<DataDo>2024-04-30</DataDo><NazwaSystemu>Kalder</NazwaSystemu></Naglowek>"
    "<Podmiot1><NIP>5252248481</NIP><PelnaNazwa>Firma Próbna</PelnaNazwa></Podmiot1>"
    "<SprzedazWiersz><LpSprzedazy>1</LpSprzedazy><NrKontrahenta>5260250995</NrKontrahenta>"
    "<NazwaKontrahenta>Nabywca</NazwaKontrahenta><AdresKontrahenta>Warszawa</AdresKontrahenta>"
    "<DowodSprzedazy>FV/1</DowodSprzedazy><DataWystawienia>2024-04-15</DataWystawienia>"
    "<K_19>100.00</K_19><K_20>23.00</K_20></SprzedazWiersz>"
    "<SprzedazCtrl><LiczbaWierszySprzedazy>1</LiczbaWierszySprzedazy><PodatekNalezny>23.00"
    "</PodatekNalezny></SprzedazCtrl></JPK>";

class JpkStoredTest : public EdekTest {
 protected:
  JpkStoredTest() {
    oldShow_ = SetReportShowHandler([this](ReportContent c) { shown.push_back(std::move(c)); });
    oldSave_ = SetJpkSaveChooser(
        [this](const std::string& name, const std::string&, const std::string&) -> std::optional<std::string> {
          proposed.push_back(name);
          return std::nullopt;
        });
  }
  ~JpkStoredTest() override {
    SetReportShowHandler(oldShow_);
    SetJpkSaveChooser(oldSave_);
    SetJpkRebuilder("JPK_VAT", nullptr);
    SetJpkRebuilder("JPK_FA", nullptr);
  }

  // A row of firm 7 holding the files as a hand-over stores them.
  std::int32_t StoreRow(const std::string& symbol, const std::vector<JpkFile>& files) {
    const auto key = platform::crypto::RandomBytes(32);
    const auto iv = platform::crypto::RandomBytes(16);
    std::vector<PackedJpkPart> parts;
    for (const JpkFile& f : files) {
      PackedJpkPart p;
      EXPECT_EQ(PackJpkFile(f, work, key, iv, p), "");
      parts.push_back(p);
    }
    JpkRegisterEntry e;
    e.symbol = symbol;
    e.firstDay = MakePackedDate(2024, 4, 1);
    e.lastDay = MakePackedDate(2024, 4, 30);
    e.status = 48;
    e.name = "JPK(1)";
    e.doc = "<InitUpload/>";
    std::int32_t id = 0;
    EXPECT_EQ(WriteJpkRegisterRow(7, e, parts, id), JpkRegisterResult::Written);
    return id;
  }

  // Appends an attachment straight into the table.
  void Attach(std::int32_t id, const std::string& name, const dao::Variant& blob) {
    DbRef db;
    OpenFirmDatabase(db, 7);
    auto rs = db.GetDatabase()->OpenRecordset(EdekAttachmentTableName(), dao::dbOpenTable);
    rs.AddNew();
    SetFieldLong(rs, "edek_id", id);
    SetFieldString(rs, "name", name);
    rs.SetField("blob", blob);
    rs.Update();
  }

  // Runs the viewer of the row as the register opens it.
  void Open(std::int32_t id, const std::string& symbol) {
    DbRef db;
    OpenFirmDatabase(db, 7);
    auto rs = db.GetDatabase()->OpenRecordset(EdekRegisterTableName(), dao::dbOpenTable);
    rs.SetIndex("id");
    rs.Seek("=", {dao::Variant(id)});
    OpenStoredJpk(7, id, symbol, MakePackedDate(2024, 4, 1), MakePackedDate(2024, 4, 30),
                  *db.GetDatabase(), rs);
  }

  // The files of the row as the enumerator gives them: name and root name
  // (empty for an unreadable file).
  std::vector<std::string> Enumerate(std::int32_t id, bool* keyLoaded = nullptr) {
    DbRef db;
    OpenFirmDatabase(db, 7);
    auto rs = db.GetDatabase()->OpenRecordset(EdekRegisterTableName(), dao::dbOpenTable);
    rs.SetIndex("id");
    rs.Seek("=", {dao::Variant(id)});
    JPK::Enum source(*db.GetDatabase(), id);
    std::vector<std::string> out;
    const bool loaded = source.LoadKey(rs);
    if (keyLoaded) *keyLoaded = loaded;
    XmlElemRef tree;
    std::string name;
    while (loaded && source.Load(tree, name)) out.push_back(name + ":" + tree.GetName());
    return out;
  }

  JpkWorkFolder work;
  std::vector<ReportContent> shown;
  std::vector<std::string> proposed;

 private:
  ReportShowHandler oldShow_;
  JpkSaveChooser oldSave_;
};

// What the enumerator yields from rows of this program, rows that kept their
// key, rows without files, broken keys and broken parts.
TEST_F(JpkStoredTest, EnumeratorReadsEveryKindOfRow) {
  // A row of this program: the packed files, not the encrypted ones.
  const std::int32_t own = StoreRow("JPK_FA", {{"JPK_FA_EUR", kVat, ""}, {"JPK_FA_PLN", kVat, ""}});
  EXPECT_EQ(Enumerate(own), (std::vector<std::string>{"JPK_FA_EUR:JPK", "JPK_FA_PLN:JPK"}));

  // An older row: its key opens its encrypted parts; names are cut at the
  // first dot unless they begin with one.
  RowSpec legacy;
  legacy.type = 1;
  legacy.symbol = "JPK_VAT";
  legacy.k = platform::crypto::RandomBytes(32);
  legacy.iv = platform::crypto::RandomBytes(16);
  const std::int32_t keyed = InsertRow(false, 7, legacy);
  const std::string zipPath = work.NewFile("x.zip");
  ASSERT_TRUE(ZipStreamToFile(zipPath, "JPK_VAT.xml", [&, at = std::size_t{0}](char* b, std::size_t n) mutable {
    const std::size_t k = std::min(n, kVat.size() - at);
    std::copy_n(kVat.data() + at, k, b);
    at += k;
    return static_cast<long>(k);
  }));
  const std::string zip = kalder::testing::ReadFile(zipPath);
  platform::crypto::Bytes cipher;
  ASSERT_TRUE(platform::crypto::Aes256CbcEncrypt(legacy.k, legacy.iv, zip, cipher));
  Attach(keyed, "JPK_VAT.xml.zip.aes", dao::Variant::Binary(cipher.data(), cipher.size()));
  Attach(keyed, ".ukryty.aes", dao::Variant::Binary(cipher.data(), cipher.size()));
  Attach(keyed, "zepsuty.xml.zip.aes", dao::Variant::Binary(std::vector<std::uint8_t>(17, 7)));
  dao::Variant none;
  none.SetNull();
  Attach(keyed, "pusty.aes", none);
  messages.clear();
  EXPECT_EQ(Enumerate(keyed),
            (std::vector<std::string>{".ukryty.aes:JPK", "JPK_VAT:JPK", "pusty:", "zepsuty:"}));
  EXPECT_EQ(messages, (std::vector<std::string>{"Nie udało się odczytać pliku pusty",
                                                "Nie udało się odszyfrować pliku zepsuty"}));

  // A row without files has none; a key of a wrong size stops before any.
  RowSpec empty;
  empty.type = 1;
  bool loaded = false;
  EXPECT_TRUE(Enumerate(InsertRow(false, 7, empty), &loaded).empty());
  EXPECT_TRUE(loaded);
  RowSpec broken = legacy;
  broken.k.resize(31);
  messages.clear();
  EXPECT_TRUE(Enumerate(InsertRow(false, 7, broken), &loaded).empty());
  EXPECT_FALSE(loaded);
  EXPECT_EQ(messages, std::vector<std::string>{"Nie można odczytać parametrów szyfru"});

  // Saving a stored file proposes a name of its period.
  DbRef db;
  OpenFirmDatabase(db, 7);
  auto rs = db.GetDatabase()->OpenRecordset(EdekRegisterTableName(), dao::dbOpenTable);
  rs.SetIndex("id");
  rs.Seek("=", {dao::Variant(own)});
  JPK::Enum source(*db.GetDatabase(), own);
  ASSERT_TRUE(source.LoadKey(rs));
  std::string path, name;
  ASSERT_TRUE(source.ExtractStoredFile(path, name, MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 31)));
  EXPECT_EQ(proposed, std::vector<std::string>{"JPK_FA_EURod20240301do20240331"});
  EXPECT_EQ(path, "");

  // The preview's source gives its one file once.
  std::vector<JpkFile> files = {{"JPK_VAT", kVat, ""}};
  PseudoEnum pseudo(files);
  XmlElemRef tree;
  EXPECT_TRUE(pseudo.Load(tree, name));
  EXPECT_EQ(tree.GetName(), "JPK");
  EXPECT_FALSE(pseudo.Load(tree, name));
}

XmlElemRef Tree(const std::string& text) {
  XmlDomDocument doc;
  return doc.LoadXml(text) ? XmlFromDomNode(doc.DocumentElement(), true) : XmlElemRef();
}

// The pull readers find the same first difference as the tree walk, with the
// same texts.
TEST_F(JpkStoredTest, FileComparisonMatchesTheTreeWalk) {
  auto rows = [](const std::string& third) {
    std::string x = "<JPK><Naglowek><DataWytworzeniaJPK>2024-01-01</DataWytworzeniaJPK></Naglowek>";
    for (const std::string& k : std::vector<std::string>{"1", "2", third}) x += "<SprzedazWiersz><K_19>" + k + "</K_19></SprzedazWiersz>";
    return x + "<Uwagi>a\r\nb</Uwagi></JPK>";
  };
  const std::string base = rows("3");
  struct Case {
    std::string fresh;
    std::string path;
  } cases[] = {
      {base, ""},
      {"<JPK><Naglowek><DataWytworzeniaJPK>2025-02-02</DataWytworzeniaJPK></Naglowek>" +
           base.substr(base.find("<SprzedazWiersz>")),
       ""},
      {rows("4"), "JPK \\ SprzedazWiersz(3) \\ K_19 = \"3\""},
      {rows("3").replace(rows("3").find("a\r\nb"), 4, "a\nb"), ""},
      {"<JPK><Naglowek/></JPK>", "JPK \\ Naglowek \\ DataWytworzeniaJPK,\nktórego nie powinno być"},
      {base.substr(0, base.find("<Uwagi>")) + "<Uwagi>a\r\nb</Uwagi><Nowy/></JPK>",
       "JPK \\ Nowy,\nktórego nie ma"},
      {"<JPV/>", "JPK,\nzamiast którego powinien być \"JPV\""},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> path =
        CompareXmlFiles({"JPK", base, ""}, {"JPK", c.fresh, ""});
    ASSERT_TRUE(path.has_value()) << c.fresh;
    EXPECT_EQ(*path, c.path) << c.fresh;
    EXPECT_EQ(*path, CompareXmlTrees(1, Tree(base), Tree(c.fresh))) << c.fresh;
  }
  const std::string file = work.NewFile("stored.xml");
  kalder::testing::WriteFile(file, base);
  EXPECT_EQ(DescribeXmlFileMismatch("JPK_VAT", {"JPK", "", file}, {"JPK", rows("9"), ""}),
            "Plik JPK_VAT.xml jest niezgodny z aktualnym od elementu:\nJPK \\ SprzedazWiersz(3) \\ "
            "K_19 = \"3\"");
  EXPECT_EQ(DescribeXmlFileMismatch("JPK_VAT", {"JPK", "", file + ".brak"}, {"JPK", base, ""}),
            "Nie udało się odczytać pliku JPK_VAT.xml, więc nie można stwierdzić czy jest aktualny");
  EXPECT_EQ(DescribeXmlFileMismatch("JPK_VAT", {"JPK", "<JPK><a>", ""}, {"JPK", base, ""}),
            "Nie udało się odczytać pliku JPK_VAT.xml, więc nie można stwierdzić czy jest aktualny");
}

// The texts of the check: current, differing, unknown when nothing could be
// compared or built, never current by default.
TEST_F(JpkStoredTest, ViewerCheckTexts) {
  const std::string changed = std::string(kVat).replace(kVat.find("100.00"), 6, "200.00");
  struct Case {
    std::string symbol;
    bool readable;
    int rebuilder;  // 0 none, 1 same file, 2 another file
    std::string text;
  } cases[] = {
      {"JPK_VAT", true, 1, "Plik JPK_VAT jest aktualny"},
      {"JPK_VAT", true, 2,
       "Plik JPK_VAT.xml jest niezgodny z aktualnym od elementu:\nJPK \\ SprzedazWiersz \\ K_19 = "
       "\"100.00\""},
      {"JPK_VAT", true, 0,
       "Nie udało się utworzyć aktualnego JPK_VAT, więc nie można stwierdzić czy jest aktualny"},
      {"JPK_VAT", false, 1,
       "Nie udało się odczytać zarejestrowanego JPK_VAT, więc nie można stwierdzić czy jest "
       "aktualny"},
      {"JPK_FA", false, 1,
       "Nie udało się odczytać zarejestrowanego JPK_FA, więc nie można stwierdzić czy jest "
       "aktualny"},
  };
  for (const Case& c : cases) {
    ResetFirmDatabase();
    const std::string& fresh = c.rebuilder == 2 ? changed : kVat;
    SetJpkRebuilder(c.symbol, c.rebuilder == 0 ? JpkRebuilder() : [&](const JpkRebuild& r, std::vector<JpkFile>& out) {
      EXPECT_EQ(r.variant, 2);
      out = {{"JPK_VAT", fresh, ""}};
      return true;
    });
    std::int32_t id;
    if (c.readable) {
      id = StoreRow(c.symbol, {{"JPK_VAT", kVat, ""}});
    } else {
      RowSpec row;
      row.type = 1;
      row.symbol = c.symbol;
      id = InsertRow(false, 7, row);
      Attach(id, "JPK_VAT.xml.zip", dao::Variant::Binary(std::vector<std::uint8_t>{1, 2, 3}));
    }
    shown.clear();
    messages.clear();
    answers = {IDYES};
    Open(id, c.symbol);
    if (c.readable) {
      ASSERT_EQ(shown.size(), 1u) << c.text;
      EXPECT_EQ(shown[0].closingMessage, c.text);
      EXPECT_EQ(shown[0].footnote, "Numery pozycji odpowiadają deklaracji VAT-7(17)");
      EXPECT_EQ(shown[0].subtitle, "Firma Próbna");
      EXPECT_EQ(shown[0].title, "JPK_VAT za KWI.2024");
    } else {
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(messages.back(), (c.symbol == "JPK_VAT" ? "Nie ma sprzedaży ani zakupów.\n\n"
                                                        : "Nie ma faktur.\n\n") +
                                     c.text);
    }
  }
}

// A stored file with a value that is no amount or date shows no report of
// invented figures: the value is named instead.
TEST_F(JpkStoredTest, AValueNotReadShowsNoReport) {
  const struct {
    const char* element;
    std::vector<const char*> values;
  } cases[] = {{"K_19", {std::begin(kHostileAmounts), std::end(kHostileAmounts)}},
               {"DataWystawienia", {std::begin(kHostileDates), std::end(kHostileDates)}}};
  for (const auto& c : cases)
    for (const char* value : c.values) {
      SCOPED_TRACE(std::string(c.element) + " " + value);
      ResetFirmDatabase();
      const std::int32_t id =
          StoreRow("JPK_VAT", {{"JPK_VAT", WithValue(kVat, c.element, value), ""}});
      shown.clear();
      messages.clear();
      answers = {IDNO};
      Open(id, "JPK_VAT");
      EXPECT_TRUE(shown.empty());
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages.back().rfind("Nie udało się odczytać zarejestrowanego JPK_VAT\n\n" +
                                          UnreadLine("JPK_VAT", c.element, value),
                                      0),
                0u)
          << messages.back();
    }
}

}  // namespace
