#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/app/appcontext.h"
#include "docgen/pdf/pdfoptions.h"
#include "documents/record/docrecord.h"
#include "firms/firmrecord.h"
#include "platform/dao/dao.h"
#include "platform/testing/command.h"
#include "vatregisters/tests/vatregtest.h"

// The firm's documents of March and April 2024 that the register printouts
// read: every rate, a document in EUR, invoices to receipts, a purchase with
// half of its VAT deducted, fuel and vehicle flags, other transactions.
class RegisterTest : public VatRegTest {
 protected:
  RegisterTest() {
    SetUserSettingsPath(folder.file("settings.ini"));
    oldMessage_ = quorin::SetMessageHandler([this](const std::string& text, unsigned) {
      libraryMessages.push_back(text);
      return 1;
    });
  }
  ~RegisterTest() override {
    quorin::SetMessageHandler(oldMessage_);
    SetPdfTempMode(false);
    SetUserSettingsPath({});
  }

  static CAmount A(std::int64_t whole, std::int64_t grosze = 0) {
    return CAmount::FromRaw(whole * 10000 + (whole < 0 ? -grosze : grosze) * 100);
  }
  static PackedDate D(int y, int m, int d) { return MakePackedDate(y, m, d); }

  static DocRecord Doc(PackedDate date, int group, const char* number, const char* contractor) {
    DocRecord r;
    r.Init(regkind::kBookVat, date, 1);
    r.group = static_cast<std::uint8_t>(group);
    r.subKind = group == 4 ? 3 : 1;
    r.inVat = 1;
    r.inBook = 1;
    r.deductVat = group != 1;
    r.salesRelation = 1;
    r.DataVAT = r.InvDate = date;
    r.SetNumber(number);
    r.SetContractorName(contractor);
    r.SetContractorNip("5250001009");
    r.SetContractorAddress("ul. Polna 1, 00-950 Warszawa");
    return r;
  }

  // The document as a Ledger row; its ID.
  std::int32_t Add(DocRecord r) {
    platform::dao::CdbRecordset rs = firmDb().OpenRecordset("Ledger", platform::dao::dbOpenTable);
    rs.AddNew();
    EXPECT_TRUE(r.WriteLedgerRow(rs, {}, false));
    rs.Update();
    rs.SetBookmark(rs.GetLastModified());
    std::int32_t id = 0;
    std::int64_t raw = 0;
    rs.FieldValue("ID").ToInt64(raw);
    id = static_cast<std::int32_t>(raw);
    return id;
  }
  void Sr(PackedDate date, std::int32_t ord, std::int32_t id, CAmount amount, int mask = 3,
          int number = 0) {
    FirmSql("INSERT INTO SR (RegDate, DocOrd, DocID, RegAmt, Mask, RegNum) VALUES (" +
            std::to_string(date) + "," + std::to_string(ord) + "," + std::to_string(id) + "," +
            std::to_string(amount.GetRaw()) + "," + std::to_string(mask) + "," +
            std::to_string(number) + ")");
  }
  void InputVat(PackedDate date, std::int32_t id, CAmount amount, int rz, int rst = 0,
                int rzb = 0) {
    FirmSql("INSERT INTO InputVAT (RegDate, DocID, PayAmt, RZ, RST, RZB) VALUES (" +
            std::to_string(date) + "," + std::to_string(id) + "," +
            std::to_string(amount.GetRaw()) + "," + std::to_string(rz) + "," +
            std::to_string(rst) + "," + std::to_string(rzb) + ")");
  }
  // A sale with its whole gross on one register line.
  std::int32_t Sale(DocRecord r, int ord = 0) {
    r.ord = ord;
    const std::int32_t id = Add(r);
    Sr(r.DataVAT, ord, id, r.GrossTotal());
    return id;
  }
  std::int32_t Purchase(DocRecord r, int rz, int rst = 0, int rzb = 0) {
    r.RZ = rz;
    r.RST = rst;
    r.RZB = rzb;
    r.NPR = !rz && !rst && !rzb;
    const std::int32_t id = Add(r);
    InputVat(r.DataVAT, id, r.GrossTotal(), rz, rst, rzb);
    return id;
  }

  // The newest produced file, or empty.
  std::string LastProduced() const {
    const auto& files = TheProducedFiles().Files();
    return files.empty() ? std::string() : files.front().path;
  }
  static std::string Run(const std::string& command, int* status = nullptr) {
    return kalder::testing::RunCommand(command, status);
  }
  // The text of a PDF that passes qpdf --check (with the password when given).
  static std::string CheckedPdfText(const std::string& path, const std::string& password = {}) {
    int status = -1;
    const std::string pw = password.empty() ? std::string() : " --password='" + password + "'";
    Run("qpdf --check" + pw + " '" + path + "' >/dev/null 2>&1", &status);
    EXPECT_EQ(status, 0) << path;
    const std::string upw = password.empty() ? std::string() : " -upw '" + password + "'";
    return Run("pdftotext -layout" + upw + " '" + path + "' -");
  }
  static int PageCount(const std::string& path, const std::string& password = {}) {
    const std::string pw = password.empty() ? std::string() : " --password='" + password + "'";
    const std::string out = Run("qpdf" + pw + " --show-npages '" + path + "'");
    return out.empty() ? 0 : std::stoi(out);
  }
  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  static int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++n;
    return n;
  }

  std::vector<std::string> libraryMessages;

 private:
  quorin::MessageHandler oldMessage_;
};
