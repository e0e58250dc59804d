#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/msgbox/msgbox_answers.h"
#include "documents/tests/postingtest.h"
#include "edeclarations/kit/runprogress.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "firms/taxoffice.h"
#include "database/fields/fieldhelpers.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/testing/invoicerows.h"
#include "jpk/book/jpkbook.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/common/jpkseams.h"
#include "jpk/common/jpktempfile.h"
#include "jpk/import/jpkimport.h"
#include "jpk/v7/v7document.h"
#include "platform/testing/tempdir.h"

// A firm keeping the tax book with VAT, its main database with the firm's row
// (valid NIP, full name, address, tax office with its code), the creation
// time of JPK files fixed, message boxes and JPK questions answered from
// queues, and the files handed to saving kept for the test.
class JpkTest : public PostingTest {
 protected:
  static constexpr const char* kNip = "5260250274";

  JpkTest() {
    MakeFirm("FV/%n");
    std::vector<DictEntry> offices = {{"1471", "Urząd Skarbowy Warszawa-Mokotów"}};
    FillTaxOffices(*GetMainDatabase(), offices);
    FirmRecord firm;
    EXPECT_TRUE(firm.Load(kFirm));
    firm.SetNip("526-025-02-74");
    firm.SetRegon("012345678");
    firm.fullName = "Przykładowa Spółka z o.o.";
    firm.SetShortName("Przykładowa");
    firm.SetTaxOffice("Urząd Skarbowy Warszawa-Mokotów");
    firm.SetCountryCode("PL");
    firm.SetVoivodeship("mazowieckie");
    firm.SetDistrict("Warszawa");
    firm.SetCommune("Warszawa");
    firm.SetTown("Warszawa");
    firm.SetStreet("Prosta");
    firm.SetHouseNumber("5");
    firm.SetFlatNumber("2");
    firm.postalCode = "00-838";
    firm.SetPostOffice("Warszawa");
    firm.SetPhone("tel. 22 123 45 67");
    firm.SetLongEmail("biuro@przyklad.pl");
    firm.SetFlag(firmflag::kLegalPerson, true);
    EXPECT_TRUE(firm.Save());
    previousTime_ = SetJpkTimeSource([] { return std::string("2024-04-10T12:00:00"); });
    previousQuestion_ = SetJpkMsgBoxHandler([this](std::string_view text, std::string_view) {
      questions.emplace_back(text);
      JpkMsgBoxAnswer a;
      a.button = IDOK;
      if (!questionAnswers.empty()) {
        a = questionAnswers.front();
        questionAnswers.erase(questionAnswers.begin());
      }
      return a;
    });
    previousSave_ = SetSaveAndSendJpkHandler([this](const JpkSaveRequest& r, std::string& ref) {
      saved.push_back(r);
      savedTexts.clear();
      for (const JpkFilePart& f : r.files) savedTexts.push_back(ReadFile(f.path));
      ref = "ref";
      return true;
    });
  }
  ~JpkTest() override {
    SetJpkTimeSource(previousTime_);
    SetJpkMsgBoxHandler(previousQuestion_);
    SetSaveAndSendJpkHandler(previousSave_);
  }

  // The firm as a natural person: the firm's sole owner.
  void MakeNaturalPerson() {
    OwnerRecord owner;
    owner.SetSurname("Kowalski");
    owner.SetFirstName("Jan");
    owner.SetNip("7740001454");
    owner.SetBirthDate(MakePackedDate(1970, 5, 15));
    ASSERT_TRUE(owner.Save());
    GetMainDatabase()->Execute(
        "INSERT INTO WslXFrm (FRM_ID, WSL_ID, OD_ROK, OD_MSC, DO_ROK, DO_MSC, PROCENT, LICZNIK, "
        "MIANOWNIK) VALUES (" +
            std::to_string(kFirm) + ", " + std::to_string(owner.id) +
            ", 1800, 1, 2050, 12, 0, 1, 1)",
        platform::dao::dbFailOnError);
    FirmRecord firm;
    ASSERT_TRUE(firm.Load(kFirm));
    firm.SetFlag(firmflag::kLegalPerson, false);
    ASSERT_TRUE(firm.Save());
  }

  // A new V7 file of the document's period, built from the books (taking
  // over what vat7 read, when given) and written.
  static std::string NewV7File(V7Document& doc, bool asking = true,
                               const Vat7Reading* vat7 = nullptr) {
    doc.isNew = doc.rebuilt = true;
    EXPECT_TRUE(doc.BuildFromBooks(asking, vat7));
    doc.fileTaxpayer = doc.booksTaxpayer;
    doc.fileSums.Assign(doc.booksSums);
    JpkTempFile file;
    EXPECT_TRUE(file.Create("v7", "xml"));
    EXPECT_TRUE(doc.WriteXml(file));
    return file.ReadAll();
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static std::string DataPath(const std::string& name) {
    return std::string(KALDER_SOURCE_DIR) + "/jpk/tests/data/" + name;
  }

  // Compares a produced file with its golden copy (KALDER_UPDATE_GOLDEN=1
  // rewrites the copy).
  static void ExpectGolden(const std::string& text, const std::string& name) {
    const std::string path = DataPath(name);
    if (std::getenv("KALDER_UPDATE_GOLDEN")) {
      std::ofstream(path, std::ios::binary) << text;
    }
    EXPECT_EQ(text, ReadFile(path)) << name;
  }

  // xmllint --nonet against a schema of the offline catalog.
  // xmllint's complaints of the text against the schema (offline catalog);
  // empty when it validates.
  static std::string SchemaErrors(const std::string& text, const std::string& schema) {
    kalder::testing::TempDir dir;
    const std::string file = dir.file("doc.xml");
    std::ofstream(file, std::ios::binary) << text;
    const std::string schemas = KALDER_SCHEMAS_DIR;
    const std::string cmd = "XML_CATALOG_FILES='" + schemas + "/catalog.xml' xmllint --nonet --noout --schema '" +
                            schemas + "/jpk/" + schema + "' '" + file + "' 2>'" + dir.file("err") + "'";
    const int rc = std::system(cmd.c_str());
    if (rc == 0) return {};
    const std::string err = ReadFile(dir.file("err"));
    return err.empty() ? "xmllint failed" : err;
  }
  static bool ValidatesAgainst(const std::string& text, const std::string& schema) {
    const std::string errors = SchemaErrors(text, schema);
    if (!errors.empty()) ADD_FAILURE() << errors;
    return errors.empty();
  }

  // A sale registered on its event date in full.
  static Doc SaleDoc(PackedDate date, const char* number, double net, double vat,
                     const char* nip = "7740001454", const char* name = "Nabywca Sp. z o.o.") {
    Doc d;
    DocRecord& r = d.record;
    r.Init(regkind::kBookVat, date, 1);
    r.group = 1;
    r.subKind = 1;
    r.netBasic = A(net);
    r.vatBasic = A(vat);
    r.SetNumber(number);
    r.SetContractorNip(nip);
    r.SetContractorName(name);
    r.SetContractorAddress("Warszawa, Długa 1");
    r.DataVAT = r.InvDate = date;
    return d;
  }

  static Doc PurchaseDoc(PackedDate date, const char* number, double net, double vat,
                         int group = 2) {
    Doc d;
    DocRecord& r = d.record;
    r.Init(regkind::kBookVat, date, 1);
    r.group = static_cast<std::uint8_t>(group);
    r.subKind = group == 4 ? 3 : 1;
    // A fixed asset goes to the VAT register alone.
    r.inBook = group != 5;
    r.netToBook = 1;
    r.netBasic = A(net);
    r.vatBasic = A(vat);
    r.SetNumber(number);
    r.SetContractorNip("9512345676");
    r.SetContractorName("Dostawca S.A.");
    r.SetContractorAddress("Kraków, Krótka 2");
    r.DataVAT = r.InvDate = r.receiptDate = date;
    return d;
  }

  // The register lines of a document: one closing line of its gross on its
  // VAT date.
  static Doc& Registered(Doc& d) {
    d.record.ComputeTotals();
    d.lines.push_back({d.record.DataVAT, d.record.GrossTotal(), RegisterLine::kClosing});
    return d;
  }

  // A book document of a column kind, booked in full on its date.
  static Doc BookDoc(PackedDate date, const char* number, double amount, int group, int subKind,
                     int registerKind = regkind::kBook) {
    Doc d;
    DocRecord& r = d.record;
    r.Init(registerKind, date, 1);
    r.inVat = 0;
    r.group = static_cast<std::uint8_t>(group);
    r.subKind = static_cast<std::uint8_t>(subKind);
    r.bookAmount = A(amount);
    r.SetNumber(number);
    r.SetContractorName("Kontrahent");
    r.SetContractorAddress("Warszawa");
    r.SetDescriptionFromKind();
    r.entryDate = date;
    return d;
  }

  std::vector<std::int32_t> SaveBook(std::vector<Doc> docs, int month, int year,
                                     int registerKind = regkind::kBook) {
    DocSeries series(t, registerKind, kFirm, year, month, false);
    for (const Doc& d : docs) series.Add(d.record, d.lines, d.payments);
    EXPECT_TRUE(series.Save());
    return series.savedIds();
  }

  // The JPK_PKPIR and JPK_EWP files of the period, handed back unsaved;
  // empty when none was made.
  static std::string PkpirFile(PackedDate from, PackedDate to) {
    FirmRecord firm;
    EXPECT_TRUE(firm.Load(kFirm));
    JpkOutFile out;
    WriteJpkPkpir(kFirm, firm, from, to, -1, &out);
    return out.file ? out.file->ReadAll() : std::string();
  }
  static std::string EwpFile(PackedDate from, PackedDate to, int mode = 1) {
    FirmRecord firm;
    EXPECT_TRUE(firm.Load(kFirm));
    JpkOutFile out;
    WriteJpkEwp(kFirm, firm, from, to, -1, mode, &out);
    return out.file ? out.file->ReadAll() : std::string();
  }

  std::vector<std::int32_t> SaveDocs(std::vector<Doc> docs, int month, int year) {
    for (Doc& d : docs)
      if (d.lines.empty()) Registered(d);
    return Save(docs, month, year);
  }

  static InvLine Line(const char* name, double qty, double price, std::uint8_t rate = 0) {
    InvLine line;
    line.SetDescription(name);
    line.SetUnit("szt.");
    line.quantity = qty;
    line.price = A(price);
    line.rateCode = rate;
    return line;
  }

  static ClipInvoice Invoice(PackedDate date, std::int32_t number, std::vector<InvLine> lines,
                             const char* currency = "PLN") {
    ClipInvoice doc;
    doc.type = 0;
    doc.number = number;
    doc.series = "A";
    doc.issueDate = CDate(date);
    doc.dueDate = doc.shipDate = CDate(date);
    doc.nip = "7740001454";
    doc.name = "Nabywca sp. z o.o.";
    doc.address = "ul. Długa 1, 00-001 Warszawa";
    doc.country = "PL";
    doc.rateSet = 2;
    doc.currency.Set(currency, std::string(currency) == "PLN" ? 10 : 432104);
    doc.lines = std::move(lines);
    doc.RecomputeTotal();
    return doc;
  }

  // Adds an Invoice row with its lines; returns its ID.
  std::int32_t StoreInvoice(const ClipInvoice& doc, std::int32_t applyTo = 0, const char* reason = "") {
    return invoicing_test::StoreInvoiceRow(db(), doc, false, applyTo, reason);
  }

  // Stores a correction of an invoice: its changed lines in the corrected
  // invoice's block, and its own row.
  std::int32_t StoreCorrection(std::int32_t correctedId, ClipInvoice correction,
                               std::vector<InvLine> after) {
    platform::dao::CdbRecordset rs = db().OpenRecordset("Invoice", platform::dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {platform::dao::Variant::Long(correctedId)});
    InvLineBlock block;
    block.ReadFromRecord(rs);
    LinePtrArray lines(false);
    for (std::size_t i = 0; i < after.size(); ++i) {
      after[i].position = static_cast<std::uint16_t>(i + 1);
      lines.Set(static_cast<int>(i), &after[i]);
    }
    block.AddCorrection(correction.issueDate.ToPacked(), correction.number, "", correction.total,
                        lines);
    rs.Edit();
    block.WriteToRecord(rs);
    rs.Update();
    correction.type = 2;
    correction.lines.clear();
    return StoreInvoice(correction, correctedId, "zmiana ceny");
  }

  ScopedMsgBoxAnswers answers;
  std::vector<std::string> questions;
  std::vector<JpkMsgBoxAnswer> questionAnswers;
  std::vector<JpkSaveRequest> saved;
  std::vector<std::string> savedTexts;

 private:
  JpkTimeSource previousTime_;
  JpkMsgBoxHandler previousQuestion_;
  SaveAndSendJpkHandler previousSave_;
};

// The test firm importing files the test writes into its own folder.
class JpkImportTest : public JpkTest {
 protected:
  JpkImportContext Context(int year, int month) {
    JpkImportContext c;
    c.firmId = kFirm;
    c.registerKind = regkind::kBookVat;
    c.firmNip = kNip;
    c.year = year;
    c.month = month;
    return c;
  }

  std::string File(const std::string& text) {
    const std::string path = dir.file("in" + std::to_string(++files_) + ".xml");
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  kalder::testing::TempDir dir;

 private:
  int files_ = 0;
};
