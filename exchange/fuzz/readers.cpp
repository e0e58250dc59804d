#include "exchange/fuzz/readers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>

#include "bank/currency/currencyrate.h"
#include "bank/rates/ecbrates.h"
#include "bank/rates/nbpclient.h"
#include "bank/rates/nbprates.h"
#include "base/dates/packeddate.h"
#include "base/json/jsonnode.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "database/folder/databaseini.h"
#include "edeclarations/gateway/edekgateway.h"
#include "edeclarations/jpk/jpkgate.h"
#include "edeclarations/upo/upolist.h"
#include "exchange/kdx/codec.h"
#include "jpk/gateway/jpkgateway.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/ksefreply.h"
#include "ksef/net/kseftime.h"
#include "ksef/receipts/ksefupo.h"
#include "platform/net/http.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"
#include "platform/win/registry.h"

namespace kdx::fuzz {

namespace fs = std::filesystem;
namespace net = platform::net;
namespace pw = platform::win;

namespace {

[[noreturn]] void ReaderBroken(const char* entry, const std::string& rule) {
  std::fprintf(stderr, "%s: %s\n", entry, rule.c_str());
  std::abort();
}

std::string_view InputBytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The readers' scratch folder: a database folder's place, a profile file, a
// configuration folder of its own for the registry store; every message
// answered with its default.
struct ReaderScratch {
  std::string root;
  ReaderScratch() {
    std::string name = pw::JoinPath(pw::TempDir(), "kdx-readers-XXXXXX");
    if (!::mkdtemp(name.data())) std::abort();
    root = name;
    fs::create_directories(root + "/db");
    fs::create_directories(root + "/config");
    if (!std::getenv("KALDER_CONFIG_DIR")) ::setenv("KALDER_CONFIG_DIR", (root + "/config").c_str(), 1);
    if (!std::getenv("KALDER_DATA_DIR")) ::setenv("KALDER_DATA_DIR", (root + "/data").c_str(), 1);
    SetMsgBoxHandler([](const MsgBoxRequest& r) { return (r.type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK; });
  }
  ~ReaderScratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

ReaderScratch& ReaderFolder() {
  static ReaderScratch scratch;
  return scratch;
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

// Answers every request through the transport seam while it lives: answer
// gives the reply to each request, seen keeps the requests.
class Answering {
 public:
  explicit Answering(std::function<net::HttpResponse(const net::HttpRequest&)> answer) {
    previous_ = net::SetHttpTransport([this, answer = std::move(answer)](const net::HttpRequest& r) {
      seen.push_back(r);
      net::HttpResponse response = answer(r);
      response.requestSent = true;
      if (r.maxBodyBytes && response.body.size() > r.maxBodyBytes) {
        response.body.resize(r.maxBodyBytes);
        response.bodyTooLarge = true;
        response.failure = net::HttpFailure::Transfer;
      }
      return response;
    });
  }
  ~Answering() { net::SetHttpTransport(std::move(previous_)); }
  Answering(const Answering&) = delete;
  Answering& operator=(const Answering&) = delete;

  std::vector<net::HttpRequest> seen;

 private:
  net::HttpTransport previous_;
};

net::HttpResponse AnswerOf(long status, std::string body) {
  net::HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

bool OfTwoLines(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// --- KSeF ------------------------------------------------------------------

// Two trees read from one text are the same: kinds, names and values.
bool SameTree(const JsonNode* a, const JsonNode* b) {
  if (a->kind != b->kind || a->length != b->length) return false;
  if ((a->key == nullptr) != (b->key == nullptr) || (a->key && std::strcmp(a->key, b->key) != 0)) return false;
  switch (a->kind) {
    case JsonKind::String:
      if (std::strcmp(a->textValue, b->textValue) != 0) return false;
      break;
    case JsonKind::Integer:
    case JsonKind::Bool:
      if (a->intValue != b->intValue) return false;
      break;
    case JsonKind::Double:
      if (a->dblValue != b->dblValue) return false;
      break;
    default:
      break;
  }
  const JsonNode* x = a->child;
  const JsonNode* y = b->child;
  for (; x && y; x = x->next, y = y->next)
    if (!SameTree(x, y)) return false;
  return x == nullptr && y == nullptr;
}

// Every string of a strict tree written by KSeF's escape reads back strictly
// as the same text.
void CheckEscapes(const JsonNode* node) {
  if (node->kind == JsonKind::String) {
    std::string quoted = "\"" + KsefJsonEscape(node->textValue) + "\"";
    const JsonTree back(JsonParseStrict(quoted.data()));
    if (!back || back->kind != JsonKind::String || std::strcmp(back->textValue, node->textValue) != 0)
      ReaderBroken("ksefanswers", "an escaped string does not read back as itself");
  }
  for (const JsonNode* c = node->child; c; c = c->next) CheckEscapes(c);
}

}  // namespace

int FuzzKsefAnswers(const std::uint8_t* data, std::size_t size) {
  const std::string text(InputBytes(data, size));
  {
    const KsefJson json(text);
    std::string strictText = text;
    const JsonTree strict(JsonParseStrict(strictText.data()));
    // The permissive reader keeps escapes other than the common ones as
    // written, where the strict one decodes \u: only texts without them
    // must read the same.
    if (strict && text.find("\\u") == std::string::npos && (!json.root() || !SameTree(json.root(), strict.get())))
      ReaderBroken("ksefanswers", "the strict reader takes a text that the permissive one reads otherwise");
    if (strict) CheckEscapes(strict.get());
    if (const JsonNode* root = json.root()) {
      KsefError error;
      if (ReadKsefError(root, error) && (error.code == 0 || error.description.empty()))
        ReaderBroken("ksefanswers", "a reason read without its code or description");
      (void)KsefReasonText(error);
      (void)ReadKsefStatus(JsonGet(root, "status"));
      (void)KsefJsonToText(root, 0, false, true);
      (void)KsefJsonString(root, "referenceNumber");
    }
  }
  for (const UpoItem& item : ReadKsefUpoItems(text))
    if (item.ksefNumber.size() > 36 || item.invoiceNumber.size() > 30)
      ReaderBroken("ksefanswers", "a receipt's item longer than its field");
  KsefFormCode form;
  (void)ReadKsefFormCode(text, form);
  const std::int64_t time = ParseKsefTimestamp(text);
  // 1 January 1900 in seconds since 1970.
  if (time != 0 && time < -2208988800LL) ReaderBroken("ksefanswers", "a timestamp before 1900");
  std::uint64_t milliseconds = 0;
  (void)KsefTimestampMilliseconds(text, milliseconds);
  (void)ParseHttpDate(text);
  return 0;
}

std::vector<std::string> KsefAnswerSeeds() {
  return {
      // The answers of the fake KSeF of the tests.
      R"j({"referenceNumber":"20250625-SO-2C3E6C8000-B6A2A4B94A-A3","status":{"code":200,)j"
      R"j("description":"Sesja interaktywna przetworzona pomyślnie"},"invoiceCount":1})j",
      R"j({"exception":{"exceptionDetailList":[{"exceptionCode":21405,"exceptionDescription":)j"
      R"j("Błąd walidacji danych wejściowych.","details":["Nieprawidłowy NIP"]}],)j"
      R"j("referenceNumber":"x","serviceCode":"y"}})j",
      R"j({"errors":[{"code":"21304","description":"Brak uwierzytelnienia"}],"title":"Unauthorized","status":401})j",
      R"j({"status":429,"detail":"Too Many Requests","retryAfter":"2025-01-01T10:00:00Z"})j",
      R"j({"authenticationToken":{"token":"eyJ0eXAi","validUntil":"2025-06-25T10:15:30.123+02:00"}})j",
      R"j({"invoices":[{"ksefNumber":"5260250274-20250625-010080A2E4-2F","invoiceNumber":"FV/1",)j"
      R"j("acquisitionDate":"2025-06-25T10:15:30Z"}],"hasMore":false,"isTruncated":false})j",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Potwierdzenie><Dokument><NumerKSeFDokumentu>"
      "5260250274-20250625-010080A2E4-2F</NumerKSeFDokumentu><NumerFaktury>FV/1</NumerFaktury>"
      "<DataNadaniaNumeruKSeF>2025-06-25T10:15:30.123Z</DataNadaniaNumeruKSeF></Dokument></Potwierdzenie>",
      "<Faktura xmlns=\"http://crd.gov.pl/wzor/2025/06/25/13775/\"><Naglowek><KodFormularza "
      "kodSystemowy=\"FA (3)\" wersjaSchemy=\"1-0E\">FA</KodFormularza></Naglowek></Faktura>",
      "2023-10-05T10:15:30.123Z",
      "Sun, 06 Nov 1994 08:49:37 GMT",
  };
}

// --- The JPK gateway -------------------------------------------------------

int FuzzJpkGatewayAnswers(const std::uint8_t* data, std::size_t size) {
  ReaderFolder();
  if (GetMachineIniString("JPK", "GateHost", "") != "gate.example")
    if (!SetMachineIniString("JPK", "GateHost", "gate.example")) std::abort();
  const std::string answer(InputBytes(data, size));
  const auto checkStatus = [](int status) {
    if (status / 1000 < 1 || status / 1000 > 4) ReaderBroken("jpkgateway", "a status of no class: " + std::to_string(status));
  };
  {
    // The gateway's own requests get the input; the storage's get its
    // acceptance.
    Answering answering([&](const net::HttpRequest& r) {
      if (r.url.rfind("https://gate.example/", 0) == 0) return AnswerOf(200, answer);
      return AnswerOf(201, "");
    });
    const std::unique_ptr<Gate> gate = MakeJpkGateClient(JpkGateKind::EDocuments);
    if (!gate->Connect().empty()) ReaderBroken("jpkgateway", "the gateway of the settings refused");
    int status = 0;
    std::string description, upo;
    if (gate->QueryStatus("ref", status, description, upo).empty()) checkStatus(status);
    std::string ref;
    FilePart part;
    part.name = "jpk.xml.zip.001.aes";
    part.data.assign(64, 0x5A);
    if (gate->UploadSigned("<InitUpload/>", {part}, ref, status, description, upo).empty()) checkStatus(status);
    // Parts go only where TLS protects them, one header a line; one put per part.
    int puts = 0;
    for (const net::HttpRequest& r : answering.seen) {
      if (r.url.rfind("https://", 0) != 0 || OfTwoLines(r.url) || OfTwoLines(r.method))
        ReaderBroken("jpkgateway", "a request to " + r.url);
      for (const std::string& h : r.headers)
        if (OfTwoLines(h)) ReaderBroken("jpkgateway", "a header of two lines");
      if (r.url.rfind("https://gate.example/", 0) != 0) ++puts;
    }
    if (puts > 1) ReaderBroken("jpkgateway", "a part sent twice");
  }
  // The micro-JPK services' status answers (the new one's JSON, the old
  // one's page) and receipts: the input again.
  for (const auto& [kind, key] : {std::pair{JpkGateKind::MicroNew, "MicroHost"},
                                  std::pair{JpkGateKind::MicroOld, "MicroOldHost"}}) {
    if (GetMachineIniString("JPK", key, "") != "micro.example")
      if (!SetMachineIniString("JPK", key, "micro.example")) std::abort();
    Answering answering([&](const net::HttpRequest&) { return AnswerOf(200, answer); });
    const std::unique_ptr<Gate> micro = MakeJpkGateClient(kind);
    int status = 0;
    std::string description, upo;
    if (micro->Connect().empty() && micro->QueryStatus("ref", status, description, upo).empty())
      checkStatus(status);
  }
  (void)FormatMicroErrorReply(answer);
  // A page's texts one after another: the place never moves back.
  for (std::size_t pos = 0; pos < answer.size();) {
    const std::size_t before = pos;
    (void)ExtractHtmlText(answer, pos);
    if (pos < before) ReaderBroken("jpkgateway", "a page's text read before the place it began");
    if (pos == before) ++pos;
  }
  return 0;
}

std::vector<std::string> JpkGatewaySeeds() {
  return {
      R"j({"Code":200,"Description":"Przetwarzanie dokumentu zakończone poprawnie","Details":"",)j"
      R"j("Upo":"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Potwierdzenie/>","Timestamp":"2024-04-20T10:00:00"})j",
      R"j({"Code":407,"Description":"Dokument jest duplikatem 20240420-AB12-CD34","Details":"","Upo":""})j",
      R"j({"Message":"Dokument InitUpload jest niezgodny ze schematem","Code":140,"Errors":["linia 1","linia 2"]})j",
      R"j({"ReferenceNumber":"20240420-AB12","TimeoutInSec":900,"RequestToUploadFileList":[{"BlobName":)j"
      R"j("blob-0","FileName":"jpk.xml.zip.001.aes","Url":"https://store.example/c/blob-0?sig=x",)j"
      R"j("Method":"PUT","HeaderList":[{"Key":"Content-MD5","Value":"AAAA"},)j"
      R"j({"Key":"x-ms-blob-type","Value":"BlockBlob"}]}]})j",
      "<html><body><p>Serwis niedostępny</p><p>Spróbuj później</p></body></html>",
      "<html><body><p>Dokument o numerze referencyjnym 20240420-AB12 ma status: <b>200</b> "
      "<i>Przetwarzanie dokumentu zakończone poprawnie</i></p><a href=\"?action=GetUpo&refno=20240420-AB12\">"
      "UPO</a></body></html>",
  };
}

// --- The e-declaration gateway ---------------------------------------------

int FuzzEdekGatewayAnswers(const std::uint8_t* data, std::size_t size) {
  ReaderFolder();
  const std::string answer(InputBytes(data, size));
  for (const char* wanted : {"ns:refId", "ns:upo"}) {
    std::string text, description;
    int status = 0;
    ParseEdekSoapReply(answer, wanted, text, status, description);
    if (status < 0 || status > 999) ReaderBroken("edekgateway", "a gateway status of " + std::to_string(status));
  }
  // A program status is the gateway's s as s + (s / 100) * 1000.
  const auto checkStatus = [](int status) {
    const int s = status % 1000;
    if (s < 1 || status / 1000 != s / 100) ReaderBroken("edekgateway", "a program status of " + std::to_string(status));
  };
  Answering answering([&](const net::HttpRequest&) { return AnswerOf(200, answer); });
  EdekGatewaySession session;
  session.Open();
  std::string ref, description, upo;
  int status = 0;
  if (session.SendDocument("<Deklaracja/>", false, ref, status, description, true)) checkStatus(status);
  if (session.RequestUpo("ref", upo, status, description, true)) {
    checkStatus(status);
    if (status < 2000) ReaderBroken("edekgateway", "a receipt taken from an answer below 200");
  }
  UPOList list;
  const PackedDate day = MakePackedDate(2024, 4, 1);
  list.Add("Firma", 1, 1, "VAT-7", &day, &day, upo.empty() ? answer : upo);
  if (list.Entries().size() > 1) ReaderBroken("edekgateway", "one receipt listed twice");
  if (!list.Entries().empty() && (upo.empty() ? answer : upo).find("Potwierdzenie") == std::string::npos)
    ReaderBroken("edekgateway", "a text that is no confirmation listed as a receipt");
  return 0;
}

std::vector<std::string> EdekGatewaySeeds() {
  const std::string envelope =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
      "xmlns:soapenv=\"http://www.w3.org/2003/05/soap-envelope\"><soapenv:Body>";
  const std::string end = "</soapenv:Body></soapenv:Envelope>";
  const std::string upo =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Potwierdzenie "
      "xmlns=\"http://e-deklaracje.mf.gov.pl/Repozytorium/Definicje/Potwierdzenie/\">"
      "<NazwaPodmiotuPrzyjmujacego>Ministerstwo Finansów</NazwaPodmiotuPrzyjmujacego>"
      "<NumerReferencyjny>0123456789abcdef0123456789abcdef</NumerReferencyjny>"
      "<SkrotDokumentu>c2tyb3Q=</SkrotDokumentu><SkrotZlozonejStruktury>c3RydWt0dXJh"
      "</SkrotZlozonejStruktury><NazwaStrukturyLogicznej>VAT-7(20)_v1-0E.xsd</NazwaStrukturyLogicznej>"
      "<DataWplyniecia>2024-04-20T10:00:00</DataWplyniecia><KodUrzedu>1471</KodUrzedu>"
      "<PESEL1>80010112345</PESEL1><StempelCzasu>2024-04-20T10:00:01</StempelCzasu>"
      "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:Object>"
      "<xades:SigningTime xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\">2024-04-20T10:00:05Z"
      "</xades:SigningTime></ds:Object></ds:Signature></Potwierdzenie>";
  std::string escaped;
  for (char c : upo) escaped += c == '<' ? "&lt;" : c == '&' ? "&amp;" : std::string(1, c);
  return {
      envelope + "<ns:sendDocumentResponse xmlns:ns=\"https://bramka.e-deklaracje.mf.gov.pl/xsd\">"
                 "<ns:refId>0123456789abcdef0123456789abcdef</ns:refId><ns:status>300</ns:status>"
                 "<ns:statusOpis>Brak dokumentu</ns:statusOpis></ns:sendDocumentResponse>" + end,
      envelope + "<ns:requestUPOResponse xmlns:ns=\"https://bramka.e-deklaracje.mf.gov.pl/xsd\"><ns:upo>" +
          escaped + "</ns:upo><ns:status>200</ns:status><ns:statusOpis>Przetwarzanie dokumentu zakończone "
                    "poprawnie, pobierz UPO</ns:statusOpis></ns:requestUPOResponse>" + end,
      upo,
  };
}

// --- Rate files ------------------------------------------------------------

int FuzzRateFiles(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = InputBytes(data, size);
  std::vector<EcbDay> days;
  std::string fault;
  if (ParseEcbRates(text, days, &fault)) {
    if (days.empty()) ReaderBroken("rates", "an ECB file read without a day");
    // A figure whose digits no stored rate holds is left out of the
    // published ones, never rounded (ecbrates.cpp); each code once.
    for (const EcbDay& d : days) {
      if (d.date.IsNull()) ReaderBroken("rates", "an ECB day without its date");
      std::set<std::string> published, rates;
      for (const auto& [code, rate] : d.published)
        if (!published.insert(code).second || rate <= 0)
          ReaderBroken("rates", "an ECB figure twice in a day or of no rate: " + code);
      for (const auto& [code, rate] : d.rates)
        if (!rates.insert(code).second || rate <= 0)
          ReaderBroken("rates", "an ECB value twice in a day or of no rate: " + code);
    }
  } else if (!days.empty()) {
    ReaderBroken("rates", "a refused ECB file gave days");
  }
  const auto checkTable = [](const NbpTable& t) {
    for (const NbpRate& r : t.rates)
      if (r.rate == 0 || r.rate > 99999999 || r.log10 > kMaxNbpLog10)
        ReaderBroken("rates", "an NBP rate the table cannot hold: " + r.code);
  };
  const CDate from(2024, 1, 1), to(2024, 12, 31);
  std::vector<NbpTable> tables;
  if (ParseNbpApiTables(text, from, to, tables, &fault)) {
    if (tables.empty()) ReaderBroken("rates", "an NBP answer read without a table");
    for (const NbpTable& t : tables) {
      if (t.date.ToSerial() < from.ToSerial() || t.date.ToSerial() > to.ToSerial())
        ReaderBroken("rates", "an NBP table outside the period asked for");
      checkTable(t);
    }
  } else if (!tables.empty()) {
    ReaderBroken("rates", "a refused NBP answer gave tables");
  }
  NbpTable table;
  if (ParseNbpStaticTable(text, table, &fault)) checkTable(table);
  std::vector<std::string> names;
  if (!SelectNbpStaticTables(text, from, to, names, &fault) && !names.empty())
    ReaderBroken("rates", "a refused NBP list gave names");
  return 0;
}

std::vector<std::string> RateFileSeeds() {
  return {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gesmes:Envelope "
      "xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
      "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n<gesmes:subject>Reference "
      "rates</gesmes:subject>\n<gesmes:Sender><gesmes:name>European Central "
      "Bank</gesmes:name></gesmes:Sender>\n<Cube>\n<Cube time='2024-03-28'><Cube currency='USD' "
      "rate='1.0811'/><Cube currency='JPY' rate='163.45'/><Cube currency='PLN' rate='4.3191'/><Cube "
      "currency='GBP' rate='0.85678'/></Cube>\n<Cube time='2024-03-27'><Cube currency='USD' "
      "rate='1.0830'/></Cube>\n<Cube time='2024-03-26'><Cube currency='USD' rate='1.0830'/><Cube "
      "currency='PLN' rate='4.3135'/></Cube>\n</Cube>\n</gesmes:Envelope>\n",
      R"j([{"table":"A","no":"063/A/NBP/2024","effectiveDate":"2024-03-29","rates":[{"currency":"euro",)j"
      R"j("code":"EUR","mid":4.3009},{"currency":"jen (Japonia)","code":"JPY","mid":0.026408}]}])j",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n<tabela_kursow typ=\"A\">\n<numer_tabeli>063/A/NBP/"
      "2024</numer_tabeli>\n<data_publikacji>2024-03-29</data_publikacji>\n<pozycja>\n<nazwa_waluty>euro"
      "</nazwa_waluty>\n<przelicznik>1</przelicznik>\n<kod_waluty>EUR</kod_waluty>\n<kurs_sredni>4,3009"
      "</kurs_sredni>\n</pozycja>\n<pozycja>\n<nazwa_waluty>forint</nazwa_waluty>\n<przelicznik>100"
      "</przelicznik>\n<kod_waluty>HUF</kod_waluty>\n<kurs_sredni>1,0921</kurs_sredni>\n</pozycja>\n"
      "</tabela_kursow>\n",
      "\xEF\xBB\xBF" "c001z240102\r\na001z240102\r\nh001z240102\r\na063z240329\r\n",
  };
}

// --- The value codec -------------------------------------------------------

int FuzzValueCodec(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view field = InputBytes(data + 1, size - 1);
  const auto back = [](const char* what, bool same) {
    if (!same) ReaderBroken("codec", std::string("what was read as ") + what + " is written back otherwise");
  };
  switch (data[0] % 12) {
    case 0: {
      std::int32_t v = 0, w = 0;
      if (ParseIntText(field, v)) back("an integer", ParseIntText(EncodeInt(v), w) && w == v);
      break;
    }
    case 1: {
      std::uint32_t v = 0, w = 0;
      if (ParseHexText(field, v)) back("hexadecimal", ParseHexText(EncodeHex(v), w) && w == v);
      break;
    }
    case 2: {
      bool v = false;
      if (ParseBoolText(field, v)) {
        bool w = !v;
        back("a flag", ParseBoolText(FlagText(v), w) && w == v);
      }
      break;
    }
    case 3: {
      CAmount v, w, x;
      if (ParseAmountText(field, v)) {
        if (v.IsNull()) ReaderBroken("codec", "an amount read as null");
        // Written in hundredths; that text reads back to what it says.
        const std::string text = EncodeAmount(v);
        back("an amount", ParseAmountText(text, w) && (text == "0" || EncodeAmount(w) == text) &&
                              ParseAmountText(EncodeAmount(w), x) && x == w);
      }
      break;
    }
    case 4: {
      CAmount v, w;
      if (ParseAmountUnitsText(field, v)) back("units", ParseAmountUnitsText(EncodeAmountUnits(v), w) && w == v);
      break;
    }
    case 5: {
      PackedDate v = 0, w = 0;
      if (ParseDate(field, v)) back("a date", ParseDate(EncodeDate(v), w) && w == v);
      break;
    }
    case 6: {
      std::int64_t v = 0, w = 0;
      if (ParseDateTimeText(field, v)) back("a time", ParseDateTimeText(EncodeDateTime(v), w) && w == v);
      break;
    }
    case 7: {
      // Three fields as the table line holds them.
      std::string_view f[3];
      std::size_t at = 0;
      for (int i = 0; i < 3; ++i) {
        const std::size_t tab = field.find('\t', at);
        f[i] = field.substr(std::min(at, field.size()), tab == std::string_view::npos ? std::string_view::npos : tab - at);
        at = tab == std::string_view::npos ? field.size() : tab + 1;
      }
      CurrencyRate v, w;
      // The złoty is written as three empty fields, its rate 1.
      if (ParseCurrencyRate(f[0], f[1], f[2], v) && std::strcmp(v.code, "PLN") != 0) {
        const std::string text = EncodeCurrencyRate(v);
        std::string_view g[3];
        std::size_t from = 0;
        for (int i = 0; i < 3; ++i) {
          const std::size_t tab = text.find('\t', from);
          g[i] = std::string_view(text).substr(from, tab - from);
          from = tab + 1;
        }
        back("a rate", ParseCurrencyRate(g[0], g[1], g[2], w) && std::strcmp(w.code, v.code) == 0 &&
                           w.mantissa == v.mantissa && w.decimals == v.decimals);
      }
      break;
    }
    case 8: {
      if (const std::optional<std::string> bytes = DecodeBinary(field)) {
        const std::optional<std::string> again = DecodeBinary(EncodeBinary(*bytes));
        back("Base64", again && *again == *bytes);
      }
      break;
    }
    case 9: {
      // A memo without the bytes that stand for line ends comes back.
      const std::string memo(field);
      if (memo.find_first_of("\xFD\xFE\xFF") == std::string::npos)
        back("a memo", DecodeText(EncodeText(memo, false)) == memo);
      (void)EncodeLineText(memo, true);
      break;
    }
    case 10: {
      std::uint32_t v = 0, w = 0;
      if (ParseULongText(field, v)) back("an unsigned number", ParseULongText(std::to_string(v), w) && w == v);
      break;
    }
    default: {
      double v = 0;
      (void)ParseScaledDouble(field, 10000, v);
      (void)EncodeScaledNumber(v);
      break;
    }
  }
  return 0;
}

std::vector<std::string> ValueCodecSeeds() {
  // The forms the archive's writers write, each after the byte of its decoder.
  const std::vector<std::pair<char, std::string>> fields = {
      {0, "-42"},         {0, ""},           {1, "1f"},          {2, "1"},
      {3, "12345"},       {3, "12345.67"},   {4, "-8358"},       {5, "2024-05-10"},
      {6, "2024-03-31 02:30:00"},            {7, "EUR\t43009\t4"}, {7, "\t\t"},
      {8, "emHDs3Rlaw=="}, {9, "a\xFF" "b\xFE" "c"},               {10, "4294967295"},
      {11, "8358"},
  };
  std::vector<std::string> seeds;
  for (const auto& [kind, text] : fields) seeds.push_back(std::string(1, kind) + text);
  return seeds;
}

// --- database.ini and the settings store ----------------------------------

namespace {

// Every value of a profile file by section and key, as read.
std::map<std::pair<std::string, std::string>, std::string> ProfileValues(const std::string& file) {
  std::map<std::pair<std::string, std::string>, std::string> values;
  for (const std::string& section : pw::GetPrivateProfileSectionNames(file))
    for (const std::string& key : pw::GetPrivateProfileKeyNames(section, file))
      values[{section, key}] = pw::GetPrivateProfileString(section, key, "\x01", file, std::string::npos);
  return values;
}

// The values told unread (of a code page that cannot be told) while it lives.
class UnreadValues {
 public:
  UnreadValues() {
    previous_ = pw::SetUnreadProfileValueHandler([this](const std::string&, std::string_view section,
                                                        std::string_view key, std::string_view,
                                                        std::string_view reason) {
      if (!reason.empty()) told.insert({std::string(section), std::string(key)});
    });
  }
  ~UnreadValues() { pw::SetUnreadProfileValueHandler(std::move(previous_)); }
  UnreadValues(const UnreadValues&) = delete;
  UnreadValues& operator=(const UnreadValues&) = delete;
  std::set<std::pair<std::string, std::string>> told;

 private:
  pw::UnreadProfileValueHandler previous_;
};

// A write of one value of a profile file changes that value alone: every
// other section's and key's value reads as before (values whose code page
// could not be told aside: a write keeps them in their Windows-1250 reading).
void CheckOneWrite(const char* entry, const std::string& file, const char* section, const char* key,
                   const std::function<bool()>& write, const std::string& written) {
  UnreadValues unread;
  auto before = ProfileValues(file);
  if (!write()) return;
  auto after = ProfileValues(file);
  const auto lower = [](std::string t) {
    for (char& c : t)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return t;
  };
  const auto isWritten = [&](const std::pair<std::string, std::string>& k) {
    return lower(k.first) == lower(section) && lower(k.second) == lower(key);
  };
  for (const auto& [k, value] : before) {
    if (isWritten(k) || unread.told.count(k)) continue;
    const auto found = after.find(k);
    if (found == after.end() || found->second != value)
      ReaderBroken(entry, "a write of [" + std::string(section) + "] " + key + " changed [" + k.first + "] " + k.second);
  }
  if (pw::GetPrivateProfileString(section, key, "\x01", file, std::string::npos) != written)
    ReaderBroken(entry, "a written value does not read back");
}

}  // namespace

int FuzzDatabaseIni(const std::uint8_t* data, std::size_t size) {
  const std::string folder = ReaderFolder().root + "/db";
  const std::string ini = GetDatabaseIniPath(folder);
  WriteFileBytes(ini, InputBytes(data, size));
  if (!UnusableDatabaseIniText(folder).empty()) ReaderBroken("dbini", "a regular file told unusable");
  const int generation = ReadDbGeneration(folder);
  if (!HasReadableGeneration(folder) && generation != 0) ReaderBroken("dbini", "a generation read from no number");
  (void)IsDbCreating(folder);
  (void)IsDbModifying(folder);
  (void)ReadWorkDue(folder);
  (void)ReadTemplateLevel(folder);
  CheckOneWrite("dbini", ini, "database", "upd", [&] { return WriteTemplateLevel(folder, kTemplateLevel); },
                std::to_string(kTemplateLevel));
  if (ReadTemplateLevel(folder) != kTemplateLevel) ReaderBroken("dbini", "a written level reads otherwise");
  if (ReadDbGeneration(folder) != generation) ReaderBroken("dbini", "a write of the level changed the generation");
  return 0;
}

std::vector<std::string> DatabaseIniSeeds() {
  return {
      "[database]\r\ngen=72\r\nmod=0\r\nupd=41\r\nid=6f9619ff-8b86-d011-b42d-00c04fc964ff\r\n[backup]\r\n"
      "full=2024,5,10\r\nany=2024,5,11\r\n",
      "[database]\ngen= \"65\" \nafter=64\ncreating=1\n",
      "[DATABASE]\nGEN=abc\n[database]\ngen=70\n",
      "[database]\ngen=7\xB9\n",
  };
}

int FuzzSettingsStore(const std::uint8_t* data, std::size_t size) {
  const std::string root = ReaderFolder().root;
  const std::string file = root + "/settings.ini";
  WriteFileBytes(file, InputBytes(data, size));
  (void)pw::GetPrivateProfileInt("Konfiguracja", "Okres", 0, file);
  CheckOneWrite("settings", file, "Kalder", "Fuzz", [&] { return pw::WritePrivateProfileString("Kalder", "Fuzz", "wartość", file); },
                "wartość");
  // The same bytes as the registry store of a configuration folder of its own.
  const char* previous = std::getenv("KALDER_CONFIG_DIR");
  const std::string keep = previous ? previous : "";
  ::setenv("KALDER_CONFIG_DIR", (root + "/config").c_str(), 1);
  WriteFileBytes(pw::RegistryFilePath(), InputBytes(data, size));
  using Key = std::tuple<int, std::string, std::string>;
  const auto walk = [](std::map<Key, std::string>& values) {
    const pw::RegRoot roots[] = {pw::RegRoot::CurrentUser, pw::RegRoot::ClassesRoot, pw::RegRoot::LocalMachine};
    for (int r = 0; r < 3; ++r) {
      std::vector<std::pair<std::string, int>> paths = {{"", 0}};
      for (std::size_t i = 0; i < paths.size() && i < 400; ++i) {
        const auto [path, depth] = paths[i];
        for (const std::string& name : pw::RegEnumValueNames(roots[r], path)) {
          const std::optional<pw::RegValue> v = pw::RegQueryValue(roots[r], path, name);
          std::string shown = "-";
          if (v && v->type == pw::RegType::Dword) shown = std::string("d").append(std::to_string(v->dword));
          if (v && v->type == pw::RegType::String) shown = std::string("s").append(v->text);
          if (v && v->type == pw::RegType::Binary) shown = std::string("b").append(v->binary.begin(), v->binary.end());
          values[{r, path, name}] = shown;
        }
        if (depth < 6)
          for (const std::string& sub : pw::RegEnumSubKeys(roots[r], path))
            paths.push_back({path.empty() ? sub : path + "\\" + sub, depth + 1});
      }
    }
  };
  std::map<Key, std::string> before, after;
  walk(before);
  if (pw::RegSetValue(pw::RegRoot::CurrentUser, "Software\\Kalder\\Fuzz", "Wartość", pw::RegValue::String("tak")) ==
      pw::kErrorSuccess) {
    walk(after);
    const std::optional<pw::RegValue> v = pw::RegQueryValue(pw::RegRoot::CurrentUser, "Software\\Kalder\\Fuzz", "Wartość");
    if (!v || v->type != pw::RegType::String || v->text != "tak") ReaderBroken("settings", "a stored value does not read back");
    for (const auto& [k, value] : before) {
      const auto found = after.find(k);
      if (std::get<1>(k) == "Software\\Kalder\\Fuzz") continue;
      if (found == after.end() || found->second != value)
        ReaderBroken("settings", "a stored value changed another: " + std::get<1>(k) + " " + std::get<2>(k));
    }
  }
  if (previous)
    ::setenv("KALDER_CONFIG_DIR", keep.c_str(), 1);
  else
    ::unsetenv("KALDER_CONFIG_DIR");
  return 0;
}

std::vector<std::string> SettingsStoreSeeds() {
  return {
      "[Konfiguracja]\r\nKatalogBazy=/home/biuro/Dane\r\nOkres= \"12\" \r\n; komentarz\r\n[Kalder]\r\nJęzyk=pl\r\n",
      "[Konfiguracja]\nOkres=12a\n[konfiguracja]\nOkres=5\n",
      "[HKEY_CURRENT_USER\\Software\\Kalder\\Archiwizator\\Konfiguracja]\n\"Folder\"=\"/home/biuro/Archiwa\"\n"
      "\"Opcje\"=dword:00000003\n@=hex:01,02,ff\n[HKEY_CURRENT_USER\\Control Panel\\International]\n"
      "\"sDecimal\"=\",\"\n",
      "[Kalder]\nJ\xEAzyk=\xB9\xE6\n",
  };
}

}  // namespace kdx::fuzz
