#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/numberformat_scope.h"
#include "base/dates/clock.h"
#include "base/dates/dateformat_scope.h"
#include "base/xml/xmldom.h"
#include "database/fields/fieldhelpers.h"
#include "docgen/callbacks.h"
#include "docgen/forms/makesth.h"
#include "docgen/pdf/pdfoptions.h"
#include "documents/record/docrecord.h"
#include "edeclarations/register/edekregister.h"
#include "firms/firmrecord.h"
#include "firms/taxoffice.h"
#include "firms/tests/firmstest.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"
#include "shell/web/producedfiles.h"
#include "vatregisters/oss/ossregister.h"

using kalder::testing::RunCommand;

// A valid NIP made of nine digits and its check digit (the base moved on
// until the check digit is not 10).
inline std::string ValidNip(long base) {
  static constexpr int kWeights[9] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
  for (;; ++base) {
    const std::string digits = std::to_string(100000000 + base % 900000000);
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += kWeights[i] * (digits[static_cast<std::size_t>(i)] - '0');
    if (sum % 11 != 10) return digits + std::to_string(sum % 11);
  }
}

// An output that records the fields of each sheet it makes.
class RecordingOutput : public CMakeSth {
 public:
  RecordingOutput() : CMakeSth("test") {}
  bool Open(const std::string&) override { return opened = true; }
  bool SetField(const std::string& name, const std::string& value) override {
    current.emplace_back(name, value);
    return true;
  }
  bool SetCheckField(const std::string& name, const std::string& checks) override {
    current.emplace_back(name, "#" + checks);
    return true;
  }
  void Clear() override { current.clear(); }
  bool Make() override {
    sheets.push_back(current);
    return true;
  }
  // The value of a field on a sheet, "-" when the sheet does not set it.
  std::string Field(std::size_t sheet, const std::string& name) const {
    if (sheet >= sheets.size()) return "-";
    for (const auto& [n, v] : sheets[sheet])
      if (n == name) return v;
    return "-";
  }

  bool opened = false;
  std::vector<std::pair<std::string, std::string>> current;
  std::vector<std::vector<std::pair<std::string, std::string>>> sheets;
};

// A database folder with firm 1, a legal person with its tax office and its
// firm database; today 15 July 2021; Polish formats; produced PDF files are
// not opened; message boxes answered (the default button) and recorded.
class InfoTest : public FirmsDatabaseTest {
 protected:
  static constexpr std::int32_t kFirm = 1;

  InfoTest() {
    {
      platform::dao::CdbRecordset us = db->OpenRecordset("US", platform::dao::dbOpenTable);
      TaxOfficeRecord office;
      office.name = "US TESTOWY W WARSZAWIE";
      office.SetCode("1471");
      us.AddNew();
      WriteTaxOfficeRecord(office, us);
      us.Update();
    }
    FirmRecord firm;
    firm.SetShortName("Firma testowa");
    firm.fullName = "Testowa Spółka z o.o.";
    firm.SetNip("526-025-02-74");
    firm.SetRegon("012345678");
    firm.SetTaxOffice("US TESTOWY W WARSZAWIE");
    firm.SetFlag(firmflag::kLegalPerson, true);
    firm.SetCountryCode("PL");
    firm.SetCountry("POLSKA");
    firm.SetVoivodeship("MAZOWIECKIE");
    firm.SetDistrict("Warszawa");
    firm.SetCommune("Warszawa");
    firm.SetTown("Warszawa");
    firm.SetStreet("Polna");
    firm.SetHouseNumber("7");
    firm.SetFlatNumber("2");
    firm.SetPostOffice("Warszawa");
    firm.postalCode = "00-950";
    EXPECT_TRUE(firm.Save());
    EXPECT_EQ(firm.id, kFirm);
    MakeFirmDatabase(kFirm);
    oldToday_ = SetTodaySource([this] { return today; });
    oldOpen_ = quorin::SetOpenFileHandler([](const std::string&) { return true; });
    SetPdfTempMode(true);
    TheProducedFiles().Clear();
  }
  ~InfoTest() override {
    SetPdfTempMode(false);
    quorin::SetOpenFileHandler(oldOpen_);
    SetTodaySource(oldToday_);
  }

  static PackedDate D(int y, int m, int d) { return MakePackedDate(y, m, d); }

  platform::dao::CdbDatabase& firmDb() {
    if (ref_.IsEmpty()) OpenFirmDatabase(ref_, kFirm);
    return *ref_.GetDatabase();
  }
  void FirmSql(const std::string& sql) { firmDb().Execute(sql, platform::dao::dbFailOnError); }

  // A booked VAT document of the date.
  static DocRecord Doc(PackedDate date, int group, const char* contractorVatId) {
    DocRecord r;
    r.Init(regkind::kBookVat, date, 1);
    r.group = static_cast<std::uint8_t>(group);
    r.subKind = 1;
    r.inVat = 1;
    r.inBook = 1;
    r.DataVAT = r.InvDate = date;
    r.SetNumber("F/1");
    r.SetContractorName("Kontrahent");
    r.SetContractorNip(contractorVatId);
    return r;
  }
  std::int32_t Add(const DocRecord& r) {
    platform::dao::CdbRecordset rs = firmDb().OpenRecordset("Ledger", platform::dao::dbOpenTable);
    rs.AddNew();
    EXPECT_TRUE(const_cast<DocRecord&>(r).WriteLedgerRow(rs, {}, false));
    rs.Update();
    rs.SetBookmark(rs.GetLastModified());
    std::int64_t raw = 0;
    rs.FieldValue("ID").ToInt64(raw);
    return static_cast<std::int32_t>(raw);
  }
  void Sr(PackedDate date, std::int32_t ord, std::int32_t id, CAmount amount) {
    FirmSql("INSERT INTO SR (RegDate, DocOrd, DocID, RegAmt, Mask, RegNum) VALUES (" +
            std::to_string(date) + "," + std::to_string(ord) + "," + std::to_string(id) + "," +
            std::to_string(amount.GetRaw()) + ",3,0)");
  }
  // A sale with its gross on one register line.
  std::int32_t Sale(const DocRecord& r, int ord) {
    const std::int32_t id = Add(r);
    Sr(r.DataVAT, ord, id, r.GrossTotal());
    return id;
  }
  // A row of the firm's declaration register.
  void RegisterRow(const std::string& symbol, const std::string& name, PackedDate from,
                   PackedDate thru, int korekta, int status, const std::string& doc,
                   PackedDate changed = 0) {
    platform::dao::CdbRecordset rs =
        firmDb().OpenRecordset(EdekRegisterTableName(), platform::dao::dbOpenTable);
    rs.AddNew();
    SetFieldString(rs, "sub", "");
    SetFieldString(rs, "symbol", symbol);
    SetFieldString(rs, "name", name);
    SetFieldLong(rs, "from_date", static_cast<std::int32_t>(from));
    SetFieldLong(rs, "thru_date", static_cast<std::int32_t>(thru));
    SetFieldByte(rs, "korekta", static_cast<std::uint8_t>(korekta));
    SetFieldShort(rs, "status", static_cast<std::int16_t>(status));
    SetFieldString(rs, "doc", doc);
    SetFieldString(rs, "first_name", "Anna");
    SetFieldString(rs, "last_name", "Nowak");
    SetFieldString(rs, "phone", "221234567");
    if (changed) {
      const CDate c(changed);
      WriteFieldDate(rs, "time_chgd", &c);
    }
    rs.Update();
  }

  // An entry of the OSS register.
  void Oss(PackedDate dt, const char* trg, CAmount vat, int rate, CAmount net, bool goods,
           const char* src = "", const char* nip = "", bool nipf = false, bool reduced = false,
           std::uint16_t korekta = 0) {
    oss::OssEntry e;
    e.dt = CDate(dt);
    e.trg = trg;
    e.vat = vat;
    e.rate = CRatio(static_cast<std::int16_t>(rate));
    e.net = net;
    e.goods = goods;
    e.src = src;
    e.nip = nip;
    e.nipf = nipf;
    e.reduced = reduced;
    e.korekta = korekta;
    SaveOss(e);
  }
  void SaveOss(const oss::OssEntry& e) {
    platform::dao::CdbRecordset rs = firmDb().OpenRecordset("oss", platform::dao::dbOpenTable);
    oss::SaveOssEntry(rs, true, e);
  }

  static XmlElemRef Parse(const std::string& text) { return ParseXml(text, "Deklaracja", true); }

  // The golden file's text; with KALDER_UPDATE_GOLDEN set the file is written.
  static std::string Golden(const std::string& name, const std::string& text) {
    return kalder::testing::GoldenFileText(
        std::string(KALDER_SOURCE_DIR) + "/vatdeclarations/tests/data/" + name + ".xml", text);
  }
  static std::string ReadGolden(const std::string& name) {
    std::ifstream in(std::string(KALDER_SOURCE_DIR) + "/vatdeclarations/tests/data/" + name + ".xml",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // xmllint's verdict on the text against an official schema: "" when valid,
  // "skip" when the schema does not compile here, else the errors.
  static std::string Validate(const std::string& text, const std::string& schema) {
    const std::string file = std::filesystem::temp_directory_path() / "kalder_vatinfo_validate.xml";
    std::ofstream(file, std::ios::binary) << text;
    const std::string dir = KALDER_SCHEMAS_DIR;
    int status = 0;
    const std::string out = RunCommand("XML_CATALOG_FILES='" + dir + "/catalog.xml' xmllint --nonet --noout --schema '" +
                                      dir + "/edeklaracje/" + schema + "' '" + file + "' 2>&1",
                                  &status);
    if (status == 0) return {};
    if (out.find("failed to compile") != std::string::npos ||
        out.find("Failed to") != std::string::npos)
      return "skip";
    return out;
  }
  static std::string PdfText(const std::string& path) {
    if (const char* keep = std::getenv("KALDER_KEEP_PDF"))
      std::filesystem::copy_file(path, std::string(keep) + "/" + std::filesystem::path(path).filename().string(),
                                 std::filesystem::copy_options::overwrite_existing);
    int status = -1;
    RunCommand("qpdf --check '" + path + "' >/dev/null 2>&1", &status);
    EXPECT_EQ(status, 0) << path;
    return RunCommand("pdftotext -layout '" + path + "' -");
  }
  static int PageCount(const std::string& path) {
    const std::string out = RunCommand("qpdf --show-npages '" + path + "'");
    return out.empty() ? 0 : std::stoi(out);
  }
  static std::string LastProduced() {
    const auto& files = TheProducedFiles().Files();
    return files.empty() ? std::string() : files.front().path;
  }
  // A printout refused with the one message told after asked earlier ones:
  // no file produced.
  void ExpectRefused(bool printed, std::size_t asked, const std::string& told) {
    EXPECT_FALSE(printed);
    EXPECT_TRUE(TheProducedFiles().Files().empty());
    ASSERT_EQ(answers.asked().size(), asked + 1);
    EXPECT_EQ(answers.lastText(), told);
  }

  CDate today{2021, 7, 15};
  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};

 private:
  DbRef ref_;
  TodaySource oldToday_;
  quorin::OpenFileHandler oldOpen_;
};
