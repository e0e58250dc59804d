/*
 * Runs the gateway clients eDokumenty, JPKMicroNew and JPKMicroOld against the scripted servers of
 * FakeJpkGatewayTest. A test puts replies, switches or ini settings in place, connects a client,
 * calls it, then compares the returned text, status and receipt with what the fixture recorded in
 * paths and package. An empty returned string means success; otherwise it is the Polish message
 * for the user. Reply queues and recorded paths live in the fixture, so the table loops reset what
 * they rely on before each case. Statuses are a thousands digit for the outcome plus the gateway's
 * own code, so 120 becomes 3120.
 */
#include <gtest/gtest.h>

#include "jpk/gateway/jpkgateway.h"
#include "jpk/send/jpkpackage.h"
#include "jpk/tests/fakejpkgateway.h"
#include "platform/crypto/random.h"

namespace {

// Adds a real encrypted package to the scripted gateway. Each call of Parts overwrites key, iv and
// description, so an upload must pair the returned parts with the description left by that same
// call.
class JpkGatewayTest : public FakeJpkGatewayTest {
 protected:
  // One packed part of the sample file, as a hand-over would make it.
  std::vector<FilePart> Parts(const std::string& xml) {
    // AES-256 key and one-block IV, fresh on each call. They stay in members so that a test can
    // compare the key the gateway unwrapped with the one used here.
    key = platform::crypto::RandomBytes(32);
    iv = platform::crypto::RandomBytes(16);
    JpkFile file{"JPK_V7M", xml, ""};
    PackedJpkPart part;
    // EXPECT rather than ASSERT throughout this helper: the ASSERT macros return without a value
    // and do not compile in a function that returns one.
    EXPECT_EQ(PackJpkFile(file, work, key, iv, part), "");
    std::string error;
    InitUploadSpec call{"JPK_V7M", "JPK_V7M (2)", "1-0E", "JPK_VAT", WrapPackageKey(key, error),
                        iv,        {part},        ""};
    // WrapPackageKey fills error while the spec above is being built, so it can be checked only
    // now.
    EXPECT_EQ(error, "");
    description = BuildInitUpload(call).ToXmlText(true);
    FilePart p;
    p.name = part.AesName();
    // The encrypted part is read back at once, so a later call that packs into the same folder
    // cannot change the parts already returned.
    EXPECT_TRUE(ReadWholeFile(part.aesPath, p.data));
    return {p};
  }
  std::string Sample() { return kalder::testing::ReadFile(KALDER_TEST_DATA_DIR "/jpk_v7m.xml"); }

  JpkWorkFolder work;
  platform::crypto::Bytes key, iv;
  std::string description;
};

// The whole upload: the gateway gets a description valid against its schema,
// parts it can decrypt and unpack with matching hashes and lengths, the
// finishing body in the parts' order; the status and receipt come back.
TEST_F(JpkGatewayTest, UploadDeliversAPackageTheMinistryCanOpen) {
  jpkSchema = "jpk/Schemat_JPK_V7M(2)_v1-0E.xsd";
  const std::string xml = Sample();
  const std::vector<FilePart> parts = Parts(xml);
  eDokumenty gate;
  ASSERT_EQ(gate.Connect(), "");
  std::string ref, description_, upo;
  int status = 0;
  ASSERT_EQ(gate.Upload(description, parts, ref, status, description_, upo, true, nullptr), "");
  EXPECT_EQ(ref, kJpkRef);
  EXPECT_EQ(status, 2200);
  EXPECT_EQ(upo, kJpkUpo);
  EXPECT_EQ(package.schemaErrors, "");
  // The streamed front() is evaluated only when the check fails, that is when problems has an
  // element, so an empty list is never dereferenced.
  EXPECT_TRUE(package.problems.empty()) << package.problems.front();
  ASSERT_EQ(package.jpk.size(), 1u);
  EXPECT_EQ(package.jpk[0], xml);
  EXPECT_EQ(package.key, key);
  EXPECT_EQ(package.finishBody,
            "{\"ReferenceNumber\":\"" + kJpkRef + "\",\"AzureBlobNameList\":[\"blob-0\"]}");
  EXPECT_EQ(pauses, std::vector<int>{1000});
  // The blob storage got the gateway's headers with the part.
  const std::string put = paths[1];
  // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
  // Index 1 is the part's PUT, since the request that opens the upload comes first.
  EXPECT_EQ(put.rfind("PUT /jpk/blob-0?sv=1&sig=x ", 0), 0u) << put;
  EXPECT_NE(put.find("BlockBlob"), std::string::npos);
}

// Status codes of the gateway become the program's statuses; a duplicate
// (407) is followed to the earlier document's receipt only by a true
// reference.
TEST_F(JpkGatewayTest, StatusCodesAndReceipts) {
  const std::string earlier = "0123456789abcdef0123456789abcdef";
  // A 407 that carries a receipt gives 2407 after one request. Without one, the reference of 32
  // hex digits in its text is queried: a receipt there gives 2407, none gives 4407. In the last
  // row the 32nd character is X, so no second request is made. The description stays that of the
  // first reply, with details added after a blank line.
  struct Case {
    std::vector<ScriptedReply> replies;
    int status;
    std::string upo;
    std::size_t requests;
    std::string description;
  } cases[] = {
      {{{200, StatusJson(200, "OK", kJpkUpo)}}, 2200, kJpkUpo, 1, "OK"},
      {{{200, StatusJson(120, "w trakcie", "")}}, 3120, "", 1, "w trakcie"},
      {{{200, StatusJson(101, "odrzucony", "", "szczegóły")}},
       1101,
       "",
       1,
       "odrzucony\n\nszczegóły"},
      {{{200, StatusJson(300, "nieznany", "")}}, 4300, "", 1, "nieznany"},
      {{{200, StatusJson(350, "x", "")}}, 3350, "", 1, "x"},
      {{{200, StatusJson(99, "x", "")}}, 3099, "", 1, "x"},
      {{{200, StatusJson(407, "duplikat", kJpkUpo)}}, 2407, kJpkUpo, 1, "duplikat"},
      {{{200, StatusJson(407, "Duplikat dokumentu " + earlier, "")},
        {200, StatusJson(200, "OK", kJpkUpo)}},
       2407,
       kJpkUpo,
       2,
       "Duplikat dokumentu " + earlier},
      {{{200, StatusJson(407, "Duplikat dokumentu " + earlier, "")},
        {200, StatusJson(200, "OK", "")}},
       4407,
       "",
       2,
       "Duplikat dokumentu " + earlier},
      {{{200, StatusJson(407, "Duplikat dokumentu 0123456789abcdef0123456789abcdeX/../x", "")}},
       4407,
       "",
       1,
       "Duplikat dokumentu 0123456789abcdef0123456789abcdeX/../x"},
  };
  for (const Case& c : cases) {
    statusReplies.assign(c.replies.begin(), c.replies.end());
    // Cleared before Connect, so the expected count of 1 also shows that connecting sends no
    // recorded request of its own.
    paths.clear();
    eDokumenty gate;
    ASSERT_EQ(gate.Connect(), "");
    int status = 0;
    std::string description_, upo;
    EXPECT_EQ(gate.QueryStatus(kJpkRef, status, description_, upo), "");
    EXPECT_EQ(status, c.status) << c.description;
    EXPECT_EQ(upo, c.upo) << c.description;
    EXPECT_EQ(description_, c.description);
    // ASSERT, because the next check reads paths[1] and would run past the end if the second
    // request were missing.
    ASSERT_EQ(paths.size(), c.requests) << c.description;
    if (c.requests == 2) {
      EXPECT_EQ(paths[1], "GET /api/Storage/Status/" + earlier);
    }
  }
  statusReplies = {{200, "nie JSON"}};
  eDokumenty gate;
  ASSERT_EQ(gate.Connect(), "");
  int status = 0;
  std::string d, u;
  EXPECT_EQ(gate.QueryStatus(kJpkRef, status, d, u),
            "Niezrozumiała odpowiedź MF na pytanie o status dokumentu");
  // An unreadable answer has no gateway code to add, so the status is the bare 3000.
  EXPECT_EQ(status, 3000);
}

// Every failure of the upload reaches the caller as its Polish text, and
// nothing the gateway sends can redirect a part to plain HTTP or add lines
// to a request.
TEST_F(JpkGatewayTest, UploadFailuresAreTold) {
  const std::string xml = Sample();
  // Exactly kJpkReplyLimit characters, and the expected result is the "too long" text: a reply
  // that reaches the limit is already refused.
  const std::string longReply(kJpkReplyLimit, 'x');
  struct Case {
    std::string name;
    // Runs after the switches are reset and before the upload, so a row sets only what differs
    // from a working gateway.
    std::function<void()> script;
    std::string error;
  } cases[] = {
      {"no instruction", [&] { dropInstruction = true; },
       "Min. Fin. nie umożliwiło przesłania pliku do Azure Storage"},
      {"http",
       [&] {
         urlOf = [&](const std::string&, int) { return "http://" + blob.hostPort() + "/jpk/b"; };
       },
       "Otrzymane z Min. Fin. instrukcje dotyczące wysyłki plików są niezrozumiałe"},
      {"CR LF",
       [&] {
         // The doubled backslashes keep \r and \n as escapes in the string; in JSON text they
         // stand for a real CR and LF, which would split the header line.
         extraHeaders = {{"x-ms-meta", "a\\r\\nX-Evil: 1"}};
       },
       "Otrzymane z Min. Fin. instrukcje dotyczące wysyłki plików są niezrozumiałe"},
      {"blob 200",
       [&] {
         // Storing a blob is answered with 201, so even 200 counts as a failure here. The body
         // begins with a UTF-8 byte order mark, which must not stop the Message text from being
         // found.
         blobReplies = {{200,
                         "\xEF\xBB\xBF<?xml version=\"1.0\"?><Error><Code>X</Code><Message>"
                         "Brak miejsca</Message></Error>"}};
       },
       "Nie udało się zapisać pliku JPK_V7M.xml.zip.aes w Azure Storage.\n\nBrak miejsca"},
      {"16384",
       [&] {
         initReplies = {{200, longReply}};
       },
       "Odpowiedź jest za długa"},
      {"error JSON",
       [&] {
         // Shows how the error text is put together: Code goes into the first line, Message
         // follows after a blank line, and each entry of Errors becomes a "- " line.
         initReplies = {{400,
                         "{\"Message\":\"Dokument niezgodny\",\"Code\":140,\"RequestId\":\"r\","
                         "\"Errors\":[\"pierwszy\",\"drugi\"]}"}};
       },
       "Ministerstwo Finansów poinformowało o błędzie nr 140:\n\nDokument niezgodny\n\n- "
       "pierwszy\n- drugi"},
      {"no reference",
       [&] {
         initReplies = {{200, "{\"RequestToUploadFileList\":[]}"}};
       },
       "Min. Fin. nie podało numeru referencyjnego dokumentu"},
  };
  for (const Case& c : cases) {
    // The fixture is shared by all rows, so without this reset a switch from one row would still
    // act in the next and hide its error.
    dropInstruction = false;
    urlOf = nullptr;
    extraHeaders.clear();
    blobReplies.clear();
    initReplies.clear();
    c.script();
    const std::vector<FilePart> parts = Parts(xml);
    paths.clear();
    eDokumenty gate;
    ASSERT_EQ(gate.Connect(), "");
    std::string ref, d, upo;
    int status = 0;
    EXPECT_EQ(gate.Upload(description, parts, ref, status, d, upo, false, nullptr), c.error)
        << c.name;
    // After any of these failures the upload must not be closed: a FinishUpload request would
    // announce a package that is not completely stored.
    for (const std::string& p : paths)
      EXPECT_EQ(p.find("FinishUpload"), std::string::npos) << c.name;
  }
}

// A server the set authority does not vouch for gives the certificate text;
// unreadable authority files and missing hosts are told before any request.
TEST_F(JpkGatewayTest, TrustAndSettings) {
  // An authority file that loads but did not sign the server's certificate passes Connect; the
  // mismatch shows only at the first request, in QueryStatus.
  SetMachineIniString("JPK", "GateCaFile", gateway.foreignCaFile().c_str());
  {
    eDokumenty gate;
    ASSERT_EQ(gate.Connect(), "");
    int status = 0;
    std::string d, u;
    EXPECT_EQ(gate.QueryStatus(kJpkRef, status, d, u),
              "Nie można połączyć się z serwerem Ministerstwa Finansów bo nie zainstalowano "
              "certyfikatu SSL systemu e-dokumenty");
  }
  SetMachineIniString("JPK", "GateCaFile", files.file("brak.pem").c_str());
  EXPECT_EQ(eDokumenty().Connect(),
            "Nie udało się zainstalować certyfikatu niezbędnego do wysyłki dokumentów");
  // The gateway's own authority is put back first, otherwise its error would be returned before
  // the one for Azure.
  SetMachineIniString("JPK", "GateCaFile", gateway.caFile().c_str());
  SetMachineIniString("JPK", "BlobCaFile", files.file("brak.pem").c_str());
  EXPECT_EQ(eDokumenty().Connect(),
            "Nie udało się zainstalować certyfikatu niezbędnego do komunikacji z Azure");
  // BlobCaFile still names brak.pem here, yet the text about the missing host comes back.
  SetTestGateway(true);
  EXPECT_EQ(eDokumenty().Connect(),
            "W ustawieniach programu nie podano adresu serwera Ministerstwa Finansów "
            "(Kalder.ini, sekcja [JPK], klucz TestGateHost)");
  SetTestGateway(false);
  // A second connect of a connected gateway changes nothing.
  SetMachineIniString("JPK", "BlobCaFile", "");
  eDokumenty gate;
  EXPECT_EQ(gate.Connect(), "");
  // With the host blanked, the connected object still returns success while a new one fails, so
  // the settings are read only by the first successful Connect.
  SetMachineIniString("JPK", "GateHost", "");
  EXPECT_EQ(gate.Connect(), "");
  EXPECT_NE(eDokumenty().Connect(), "");
}

// The micro services: the JPKMicro document, the limits and the statuses.
TEST_F(JpkGatewayTest, MicroServices) {
  const PackedDate birth = MakePackedDate(1980, 1, 1);
  // The second argument counts ten-thousandths: 1234 and 5000 make the 1234.50 expected in Kwota
  // below.
  const CAmount income = CAmount::FromParts(1234, 5000);
  {
    JPKMicroNew gate;
    EXPECT_EQ(gate.Url("/x"), "https://" + gateway.hostPort() + "/x");
    ASSERT_EQ(gate.Connect(), "");
    // SendWithAuthData uses both queues: the upload reply supplies the reference, then a status
    // query follows. The dashes of the tax number are dropped on the way, and an empty e-mail
    // leaves out its element.
    microReplies = {{200, "{\"ReferenceNumber\":\"" + kJpkRef + "\"}"}};
    statusReplies = {{200, StatusJson(300, "nieznany", "")}};
    std::string ref, d, upo;
    int status = 0;
    EXPECT_EQ(gate.SendWithAuthData("<JPK/>", "JPK_VAT", "525-224-84-81", "Jan", "Kowalski", birth,
                                    "", income, ref, status, d, upo),
              "");
    EXPECT_EQ(ref, kJpkRef);
    EXPECT_EQ(status, 3300);  // an unknown reference straight after the upload
    EXPECT_NE(package.initUpload.find("<Kwota>1234.50</Kwota>"), std::string::npos);
    EXPECT_NE(package.initUpload.find("<NIP>5252248481</NIP>"), std::string::npos);
    EXPECT_EQ(package.initUpload.find("<Email>"), std::string::npos);
    // 40 letters plus the 11 characters of "@example.pl" give 51, one more than allowed.
    const std::string email51 = std::string(40, 'a') + "@example.pl";
    ASSERT_EQ(email51.size(), 51u);
    EXPECT_EQ(gate.SendWithAuthData("<JPK/>", "", "5252248481", "Jan", "Kowalski", birth, email51,
                                    income, ref, status, d, upo),
              "Adres e-mail firmy nie może być dłuższy niż 50 znaków");
    // The body limit: the document of these data with an empty e-mail is
    // fixed, so the JPK text is sized to reach the limit exactly.
    const std::string head =
        "--jpkmicro\r\nContent-Type: text/xml\r\nContent-ID: <JPKMicro>\r\n\r\n" +
        BuildJpkMicroDocument("5252248481", "Jan", "Kowalski", birth, "", income) +
        "\r\n\r\n--jpkmicro\r\nContent-Type: text/xml\r\nContent-ID: <DokumentJPK>\r\n\r\n";
    // What is left of 5242880 bytes (5 * 1024 * 1024) after the multipart head and the closing
    // boundary. With room characters the body is exactly at the limit and still goes out, so the
    // scripted 400 comes back; one more is refused with the size text. Any change to the multipart
    // framing must be repeated in head and here.
    const std::size_t room = 5242880 - head.size() - std::string("\r\n\r\n--jpkmicro--\r\n").size();
    microReplies = {{400, "{\"Message\":\"zły plik\",\"Errors\":[\"a\"]}"}};
    EXPECT_EQ(gate.SendWithAuthData(std::string(room, 'x'), "", "5252248481", "Jan", "Kowalski",
                                    birth, "", income, ref, status, d, upo),
              "Ministerstwo Finansów nie przyjęło pliku JPK (kod HTTP 400).\nzły plik\n\n- a");
    EXPECT_EQ(status, 1000);
    EXPECT_EQ(gate.SendWithAuthData(std::string(room + 1, 'x'), "", "5252248481", "Jan", "Kowalski",
                                    birth, "", income, ref, status, d, upo),
              "Nie można wysłać pliku JPK, bo jest większy niż dopuszcza usługa Min.Fin.");
  }
  {
    JPKMicroOld gate;
    EXPECT_EQ(gate.AgentName(), "mikro-jpk");
    ASSERT_EQ(gate.Connect(), "");
    std::string ref, d, upo;
    int status = 0;
    // Unlike JPKMicroNew above, this client refuses an empty e-mail.
    EXPECT_EQ(gate.SendWithAuthData("<JPK/>", "JPK", "5252248481", "Jan", "Kowalski", birth, "",
                                    income, ref, status, d, upo),
              "W danych firmy trzeba podać adres e-mail, który zostanie przekazany do MF z danymi "
              "autoryzacyjnymi");
    // This service answers with an HTML page: the code is taken from the b element and surrounding
    // spaces are ignored, so " 120 " gives 3120. A code that is not a number, such as 2x0, gives
    // 3000 and an error text.
    struct Page {
      std::string html;
      int status;
      std::string error;
    } pages[] = {
        {"<p>Dokument ma status: <b>2x0</b> <i>coś</i></p>", 3000,
         "Niezrozumiała odpowiedź na zapytanie o status"},
        {"<p>Dokument ma status: <b> 120 </b><i> w trakcie </i></p>", 3120, ""},
        {"<p>Dokument ma status: <b>401</b><i>odrzucony</i></p>", 4401, ""},
        {"<p>Dokument ma status: <b>115</b><i>x</i></p>", 1115, ""},
    };
    for (const Page& p : pages) {
      statusReplies = {{200, p.html}};
      EXPECT_EQ(gate.QueryStatus(kJpkRef, status, d, upo), p.error) << p.html;
      EXPECT_EQ(status, p.status) << p.html;
    }
    // Two replies, because the page for code 200 holds no receipt: the client fetches it with a
    // second request, whose body becomes upo.
    statusReplies = {{200, "<p>Dokument ma status: <b>200</b><i>OK</i></p>"}, {200, kJpkUpo}};
    EXPECT_EQ(gate.QueryStatus(kJpkRef, status, d, upo), "");
    EXPECT_EQ(status, 2200);
    EXPECT_EQ(upo, kJpkUpo);
    EXPECT_EQ(d, "OK");
  }
  // The tags take 6 characters, the two spaces end at 8, and the text with its trailing space runs
  // to 17, where the i tag opens. The outer spaces are trimmed, the double space inside is kept,
  // and at is left on that tag so that a caller can read on from there.
  std::size_t at = 0;
  EXPECT_EQ(ExtractHtmlText("<a><b>  tekst  z <i>x</i>", at), "tekst  z");
  EXPECT_EQ(at, 17u);
}

}  // namespace
