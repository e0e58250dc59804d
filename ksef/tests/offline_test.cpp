// The offline24 mode's own parts: the firm's KSeF certificate of type
// Offline asked for against the fake KSeF and kept sealed, and the last day
// of sending.
#include <ctime>

#include "ksef/offline/ksefcert.h"
#include "ksef/offline/ksefoffline.h"
#include "ksef/tests/kseftest.h"
#include "platform/crypto/secret.h"

namespace {

namespace dao = platform::dao;

class Offline : public KsefTest {
 protected:
  // The certificates the fake issues are valid around today.
  Offline() { now = std::time(nullptr); }

  // The stored rows: (ref, serial, cert, pkey).
  std::vector<std::vector<std::string>> Rows() {
    std::vector<std::vector<std::string>> rows;
    dao::CdbRecordset rs = MainDb().OpenRecordset(
        "SELECT ref, serial, cert, pkey FROM ksefcert WHERE NIP = ? AND prod = ?",
        dao::dbOpenSnapshot, 0, {dao::Variant(kFirmNip), dao::Variant(true)});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      std::vector<std::string> row;
      for (int i = 0; i < 4; ++i)
        row.push_back(rs.FieldValue(i).IsNull() ? "" : rs.FieldValue(i).bstrVal());
      rows.push_back(row);
    }
    return rows;
  }

  ScopedTestSigner signer;
};

// The request goes in a session the user signs, its subject the data KSeF
// gave for the signer; a request KSeF has not decided while asked is kept
// with its key and taken up again (not asked anew); the certificate issued
// for the key made here is kept with it, both sealed, and found while it is
// valid, in its own environment only.
TEST_F(Offline, ACertificateIsAskedForInASignedSessionAndKeptSealed) {
  fake.enrollmentPendingPolls = 12;  // one call asks ten times
  EXPECT_FALSE(EnrollKsefOfflineCertificate(0, kFirmNip));
  EXPECT_EQ(LastMessage().rfind("KSeF jeszcze nie wystawił certyfikatu do faktur offline.", 0), 0u)
      << LastMessage();
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0][2], "");
  EXPECT_EQ(DescribeKsefOfflineCertificate(kFirmNip, 0),
            "Wniosek o certyfikat KSeF do faktur offline czeka na KSeF");

  messages.clear();
  ASSERT_TRUE(EnrollKsefOfflineCertificate(0, kFirmNip)) << LastMessage();
  const auto enrolled = fake.Enrollments();
  ASSERT_EQ(enrolled.size(), 1u);
  EXPECT_EQ(enrolled[0].type, "Offline");
  ASSERT_EQ(enrolled[0].code, 200) << "the request's subject is the signer's data";
  EXPECT_EQ(signer.prompts,
            std::vector<std::string>(
                2, "Wniosek o certyfikat KSeF do faktur offline trzeba podpisać.\nWybierz jak:"));
  for (const auto& a : fake.Authentications()) {
    EXPECT_TRUE(a.signedRequest);
    EXPECT_TRUE(a.ended);
  }

  // Kept sealed: neither the certificate nor the key readable in the database.
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], enrolled[0].referenceNumber);
  EXPECT_EQ(rows[0][1], enrolled[0].serial);
  const platform::crypto::Bytes der = enrolled[0].certificate.Der();
  const std::string plainCertificate = Base64Encode(der.data(), der.size(), false);
  for (int column : {2, 3}) {
    EXPECT_TRUE(platform::crypto::IsSealedSecret(rows[0][column])) << rows[0][column];
    EXPECT_EQ(rows[0][column].find(plainCertificate.substr(0, 40)), std::string::npos);
  }
  for (const std::string& m : messages)
    EXPECT_EQ(m.find(plainCertificate.substr(0, 40)), std::string::npos) << m;

  KsefOfflineCertificate found;
  ASSERT_EQ(FindKsefOfflineCertificate(kFirmNip, 0, now, found), KsefCertificateLookup::Found);
  EXPECT_TRUE(found.certificate.SameAs(enrolled[0].certificate));
  EXPECT_TRUE(found.key.Matches(found.certificate));
  EXPECT_EQ(found.serial, enrolled[0].serial);
  KsefOfflineCertificate other;
  EXPECT_EQ(FindKsefOfflineCertificate(kFirmNip, 1, now, other), KsefCertificateLookup::None);
  EXPECT_EQ(FindKsefOfflineCertificate(kFirmNip, 0, found.certificate.NotAfter() + 1, other),
            KsefCertificateLookup::None);

  // A new one asked for replaces it once issued; its row goes with its key.
  fake.enrollmentPendingPolls = 0;
  answers = {IDYES};
  messages.clear();
  ASSERT_TRUE(EnrollKsefOfflineCertificate(0, kFirmNip)) << LastMessage();
  EXPECT_EQ(messages[0].rfind("Firma ma już certyfikat KSeF do faktur offline ważny do ", 0), 0u);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0][1], fake.Enrollments().back().serial);

  // Sealed under another workstation's key, it cannot be used here.
  platform::crypto::SecretKey foreign{};
  foreign.fill(7);
  MainDb().Execute("UPDATE ksefcert SET pkey = ?", dao::dbFailOnError,
                   {dao::Variant(platform::crypto::SealSecret("MIIB", foreign))});
  EXPECT_EQ(FindKsefOfflineCertificate(kFirmNip, 0, now, other), KsefCertificateLookup::Unreadable);
}

// The next day after the issue date that is neither a Saturday, a Sunday
// nor a public holiday (art. 106nda of the VAT act: the next working day;
// the holidays of the act on days off: 1 and 6 January, 24 to 26 December).
TEST(Offline24, TheLastDayIsTheNextWorkingDay) {
  const struct {
    CDate issued, last;
  } cases[] = {
      {CDate(2027, 1, 7), CDate(2027, 1, 8)},      // Thursday, Friday
      {CDate(2027, 1, 8), CDate(2027, 1, 11)},     // Friday, Monday
      {CDate(2027, 1, 5), CDate(2027, 1, 7)},      // over Epiphany, a Wednesday
      {CDate(2026, 12, 31), CDate(2027, 1, 4)},    // New Year on a Friday, into the next year
      {CDate(2026, 12, 23), CDate(2026, 12, 28)},  // Christmas Eve to Sunday
      {CDate(2026, 12, 19), CDate(2026, 12, 21)},  // issued on a Saturday
  };
  for (const auto& c : cases)
    EXPECT_EQ(KsefOffline24Deadline(c.issued), c.last) << c.issued.Format(true);
}

}  // namespace
