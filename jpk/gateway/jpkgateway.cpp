/*
 * Sends JPK documents to the Ministry of Finance over HTTPS and turns the answers into a
 * four-digit status, a description and a receipt (UPO). NetGate supplies the checked host and the
 * prepared requests. eDokumenty works in stages: it registers the signed document, uploads the
 * parts where the gateway tells it to, finishes the upload and asks for the status. The micro
 * services take the file and the authorisation data in one POST, and their status answers are
 * judged by the shared Classify. Errors come back as texts; an empty text means the exchange
 * worked, while the fate of the document is in the status.
 */
#include "jpk/gateway/jpkgateway.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/app/appcontext.h"
#include "base/json/jsonnode.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "base/validators/email.h"
#include "base/xml/xmldate.h"
#include "base/xml/xmldom.h"
#include "edeclarations/auth/authdata.h"
#include "edeclarations/gateway/edekgateway.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/kit/runprogress.h"
#include "jpk/common/jpkhelpers.h"
#include "platform/crypto/x509.h"
#include "shell/web/upload.h"

namespace {

// A reply parsed as JSON (the reader works in place on its own copy).
class ParsedJson {
 public:
  // JsonParse gets writable characters, so the view is first copied into text_ and the caller's
  // reply stays unchanged.
  explicit ParsedJson(std::string_view text) : text_(text) {
    root_.reset(JsonParse(text_.data()));
  }
  const JsonNode* root() const { return root_.get(); }
  // False when the text did not parse; test it before reading values through root().
  explicit operator bool() const { return root_ != nullptr; }

 private:
  // Declared before root_, so it is built before the tree and destroyed after it. Keep this order,
  // since the parser works inside this buffer.
  std::string text_;
  JsonTree root_;
};

// The node itself must not be null; a String node without text does not count as a string.
bool IsString(const JsonNode* node) { return node->kind == JsonKind::String && node->textValue; }

// Numbers, arrays and other kinds give an empty string, so callers treat a value of the wrong kind
// like an absent one.
std::string StringOf(const JsonNode* node) { return IsString(node) ? node->textValue : ""; }

// A reference of exactly 32 hexadecimal digits.
bool IsReference(std::string_view text) { return text.size() == 32 && IsHex32Text(text); }

// Gives the last number of the message from FormatGateHttpError: 1 when the session failed, 2 for
// other failures. The micro status queries also use it to choose between the OpenRequest and
// SendRequest labels.
int StageOf(const platform::net::HttpResponse& r) {
  return r.failure == platform::net::HttpFailure::Session ? 1 : 2;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// A method the blob storage names: capital letters only.
bool IsMethodToken(std::string_view text) {
  // "PUT" passes; "put", an empty text and anything over 16 letters do not.
  return !text.empty() && text.size() <= 16 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// A header name: visible characters other than the colon.
bool IsHeaderName(std::string_view text) {
  // Bytes of 128 and above fail whether char is signed or not: as negative values they fail the
  // first test, as large ones the second.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return c > ' ' && c < 127 && c != ':';
  });
}

// The body of a request streamed from memory the caller keeps.
void StreamBody(platform::net::HttpRequest& request, const std::vector<std::uint8_t>& data) {
  // The read position is shared, so copies of the callback go on from the same place instead of
  // starting again.
  auto at = std::make_shared<std::size_t>(0);
  // Only a pointer is kept: the vector must stay alive and unchanged until the request has been
  // performed.
  const std::vector<std::uint8_t>* source = &data;
  request.bodySize = static_cast<std::int64_t>(data.size());
  request.bodySource = [at, source](char* buffer, std::size_t size) -> long {
    // Ten bytes read through a buffer of four go out as 4, 4 and 2; the next call returns 0, which
    // marks the end.
    const std::size_t n = std::min(size, source->size() - *at);
    std::copy_n(source->data() + *at, n, buffer);
    *at += n;
    return static_cast<long>(n);
  };
}

// 16 MiB (16777216 bytes), the reply limit PerformWhole sets for the micro services.
constexpr std::size_t kWholeReplyLimit = 16u << 20;
// 5 MiB (5 * 1024 * 1024). JPKMicroNew holds its whole multipart body to it, JPKMicroOld only the
// XML.
constexpr std::size_t kMicroBodyLimit = 5242880;
constexpr const char* kUnclearInstructions =
    "Otrzymane z Min. Fin. instrukcje dotyczące wysyłki plików są niezrozumiałe";
// Description used when a receipt arrived but the answer held no status code.
constexpr const char* kDoneText = "Przetwarzanie dokumentu zakończone poprawnie";

// The earlier reference a 407 answer names at the end of its description.
std::string ReferenceAtEnd(std::string description) {
  while (!description.empty() && description.back() == '.') description.pop_back();
  // Keeps the subtraction below from wrapping round on a short description.
  if (description.size() < 32) return {};
  std::string tail = description.substr(description.size() - 32);
  return IsReference(tail) ? tail : std::string();
}

}  // namespace

// Puts a class in the thousands and keeps the gateway's code below it: 101 gives 1101, 200 gives
// 2200, 404 gives 4404. Codes in the gaps fall to class 3, so 120 gives 3120 and 301 gives 3301,
// while 300 alone of its hundred gives 4300.
int GatewayStatusOfCode(int code) {
  // A code outside 0 to 999 would spill into the class digit, so it becomes the plain 3000 that
  // the status queries also start from.
  if (code < 0 || code > 999) return 3000;
  int cls = 3;
  if (code == 101 || (code >= 103 && code <= 119) || (code >= 121 && code <= 199))
    cls = 1;
  else if (code >= 200 && code <= 299)
    cls = 2;
  else if (code == 300 || code >= 400)
    cls = 4;
  return cls * 1000 + code;
}

// A certificate failure gets its own text, without stage or number. Otherwise code 7 at stage
// "Upload" with number 2 begins "Błąd HTTP nr 7/Upload.2:", followed by the error text of the
// response.
std::string FormatGateHttpError(std::string_view stage, int number,
                                const platform::net::HttpResponse& response) {
  if (response.failure == platform::net::HttpFailure::Certificate)
    return FormatStringId(65361, {GetTestGateway() ? "testowego " : "", "dokumenty"});
  return "Błąd HTTP nr " + std::to_string(response.code) + "/" + std::string(stage) + "." +
         std::to_string(number) + ":\n" + response.errorText;
}

// Returns the text with its surrounding quotes, ready to be put into a JSON document as a value.
std::string JsonQuoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20)
          out += JpkFormat("\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
        else
          out += c;
    }
  }
  return out + "\"";
}

// --- NetGate ---------------------------------------------------------------

std::string NetGate::Connect() {
  // Nothing is sent here: connecting means that the configured host passed the checks. After a
  // failure connected_ stays unset, so the next call checks again.
  if (connected_) return {};
  if (setting_.host.empty())
    return "W ustawieniach programu nie podano adresu serwera Ministerstwa Finansów "
           "(Kalder.ini, sekcja [JPK], klucz " +
           setting_.key + ")";
  if (!IsValidHostAndPort(setting_.host))
    return "Niepoprawny adres serwera Ministerstwa Finansów w ustawieniach programu "
           "(Kalder.ini, sekcja [JPK], klucz " +
           setting_.key + ")";
  connected_ = true;
  return {};
}

// The base answer of a gate that takes no encrypted files: nothing is sent, the outputs are
// emptied and the status is 1000, the same value a failed micro sending gets.
std::string NetGate::UploadSigned(std::string_view, const std::vector<FilePart>&, std::string& ref,
                                  int& status, std::string& description, std::string& upo) {
  ref.clear();
  status = 1000;
  description.clear();
  upo.clear();
  return "Ta usługa Ministerstwa Finansów nie przyjmuje zaszyfrowanych plików JPK";
}

std::string NetGate::Url(std::string_view path) const {
  std::string authority = setting_.host;
  // A colon counts as a port mark unless the text ends with a bracket, so "[::1]" has no port and
  // "[::1]:8443" has one.
  const bool hasPort = authority.rfind(':') != std::string::npos && authority.back() != ']';
  // A port written in the host setting wins over Port(); 443 is left out because https implies it.
  if (!hasPort && Port() != 443) authority += ":" + std::to_string(Port());
  return "https://" + authority + std::string(path);
}

// Sets what the gateway requests have in common: 30 seconds to connect and 120 seconds of silence
// allowed. The reply limit is not set here; each sender sets its own.
platform::net::HttpRequest NetGate::MakeRequest(std::string method, std::string_view path) const {
  platform::net::HttpRequest request;
  request.method = std::move(method);
  request.url = Url(path);
  request.userAgent = AgentName();
  request.caFile = setting_.caFile;
  request.connectTimeoutMs = 30000;
  request.idleTimeoutMs = 120000;
  return request;
}

// --- eDokumenty ------------------------------------------------------------

std::string eDokumenty::Connect() {
  // Both certificate files are read before the base class marks the gate connected, so an
  // unreadable one is reported before a document is sent. An empty path skips its check.
  if (IsConnected()) return {};
  const std::string& gateCa = setting().caFile;
  if (!gateCa.empty() && !platform::crypto::Certificate::FromFile(gateCa))
    return "Nie udało się zainstalować certyfikatu niezbędnego do wysyłki dokumentów";
  const std::string blobCa = JpkBlobCaFile();
  if (!blobCa.empty() && !platform::crypto::Certificate::FromFile(blobCa))
    return "Nie udało się zainstalować certyfikatu niezbędnego do komunikacji z Azure";
  return NetGate::Connect();
}

// Performs one storage call and returns an error text, empty on success. When the text is not
// empty, reply.lost tells whether the gateway may still have acted on the request; Upload depends
// on this after FinishUpload. With readAlways false, the body of a 200 answer is dropped.
std::string eDokumenty::CallStorageApi(std::string_view verb, std::string_view operation,
                                       std::string_view contentType, std::string_view body,
                                       bool readAlways, Reply& reply) {
  // Upload passes the same Reply to two calls, so the leftovers of the first must go.
  reply = {};
  platform::net::HttpRequest request =
      MakeRequest(std::string(verb), "/api/Storage/" + std::string(operation));
  if (!contentType.empty()) request.headers.push_back("Content-Type: " + std::string(contentType));
  request.body = body;
  request.maxBodyBytes = kJpkReplyLimit - 1;
  const platform::net::HttpResponse r = platform::net::Perform(request);
  reply.status = r.status;
  if (r.bodyTooLarge) {
    // An oversized body does no harm when the status is 200 and the caller does not want the text.
    if (r.status == 200 && !readAlways) return {};
    reply.body = r.body.substr(0, kJpkReplyLimit - 1);
    reply.lost = true;
    return "Odpowiedź jest za długa";
  }
  if (!r.Ok()) {
    // A request that never left cannot have been acted on; one that left without a usable answer
    // might have been.
    reply.lost = r.requestSent;
    return FormatGateHttpError(operation, StageOf(r), r);
  }
  if (r.status == 200 && !readAlways) return {};
  reply.body = r.body;
  if (r.status == 200) return {};
  std::string error = "Ministerstwo Finansów poinformowało o błędzie";
  // A 400 with a JSON body is therefore a definite refusal, while a 500, or a 400 carrying a web
  // page, leaves the outcome open.
  const ParsedJson json{r.body};
  // Only the gateway's own report of a fault in the request refuses it.
  reply.lost = !(json && r.status >= 400 && r.status <= 499);
  // The message grows only by what the reply holds: the code, then the message, then one dashed
  // line for each entry of Errors.
  if (json) {
    const JsonNode* code = JsonGet(json.root(), "Code");
    if (code->kind == JsonKind::Integer) error += " nr " + std::to_string(code->intValue);
    const std::string message = StringOf(JsonGet(json.root(), "Message"));
    if (!message.empty()) error += ":\n\n" + message;
    const JsonNode* errors = JsonGet(json.root(), "Errors");
    if (errors->kind == JsonKind::Array) {
      error += "\n";
      for (const JsonNode* e = errors->child; e; e = e->next) error += "\n- " + StringOf(e);
    }
  }
  return error;
}

// An empty return means only that the gateway answered; a rejected document also ends that way,
// with the rejection in status. On an error the status stays 3000.
std::string eDokumenty::QueryStatus(std::string_view ref, int& status, std::string& description,
                                    std::string& upo) {
  status = 3000;
  description.clear();
  upo.clear();
  Reply reply;
  std::string error =
      CallStorageApi("GET", "Status/" + UrlEncode(ref, true), "", "", true, reply);
  if (!error.empty()) return error;
  const ParsedJson json(reply.body);
  if (!json) return "Niezrozumiała odpowiedź MF na pytanie o status dokumentu";
  const JsonNode* codeNode = JsonGet(json.root(), "Code");
  // A missing or non-integer code counts as 0, which GatewayStatusOfCode turns into 3000.
  const int code = codeNode->kind == JsonKind::Integer ? static_cast<int>(codeNode->intValue) : 0;
  description = StringOf(JsonGet(json.root(), "Description"));
  const std::string details = StringOf(JsonGet(json.root(), "Details"));
  upo = StringOf(JsonGet(json.root(), "Upo"));
  if (code == 407) {
    // A duplicate: the receipt is the one of the earlier document, whose
    // reference ends the description; only a true reference is asked about.
    const std::string earlier = upo.empty() ? ReferenceAtEnd(description) : std::string();
    if (!earlier.empty()) {
      Reply second;
      // Calls the storage directly rather than QueryStatus, so one earlier document is asked about
      // and no chain is followed. A failure here is not reported; it just leaves upo empty.
      if (CallStorageApi("GET", "Status/" + earlier, "", "", true, second).empty()) {
        if (const ParsedJson again{second.body}) upo = StringOf(JsonGet(again.root(), "Upo"));
      }
    }
    // With a receipt in hand a duplicate counts as class 2, without one as class 4.
    status = upo.empty() ? 4407 : 2407;
  } else {
    status = GatewayStatusOfCode(code);
  }
  // Must come after the 407 branch, because ReferenceAtEnd expects the reference to be the last
  // thing in the description.
  if (!details.empty()) description += (description.empty() ? "" : "\n\n") + details;
  return {};
}

// Runs the whole sending. A returned error means the sending stopped before FinishUpload or was
// refused there. Once that call succeeded or went unanswered, the return is empty and status and
// description carry the result.
std::string eDokumenty::Upload(std::string_view signedDocument, const std::vector<FilePart>& parts,
                               std::string& ref, int& status, std::string& description,
                               std::string& upo, bool interactive, RunProgress* progress,
                               int firstStep) {
  // Progress moves once after the instructions, once per part, once after finishing and once after
  // the status query. Two parts starting from 4 thus end at 9.
  int position = firstStep;
  auto step = [&] {
    if (progress) progress->SetPos(++position);
  };
  auto text = [&](std::string_view t) {
    if (progress) progress->SetText(t);
  };
  // Cancelling is switched off before the first request, so the stages below are not broken off
  // halfway by the user.
  if (progress) progress->DisableCancel();
  text("Inicjowanie wysyłki...");
  status = 3000;
  description.clear();
  upo.clear();

  Reply reply;
  std::string error =
      CallStorageApi("POST", "InitUploadSigned", "text/xml", signedDocument, true, reply);
  if (!error.empty()) return error;
  const ParsedJson json(reply.body);
  ref = json ? StringOf(JsonGet(json.root(), "ReferenceNumber")) : std::string();
  if (ref.empty()) return "Min. Fin. nie podało numeru referencyjnego dokumentu";

  // What the gateway said about one part; given is set only after all the checks on its entry have
  // passed.
  struct Instruction {
    bool given = false;
    std::string host, path, method, blob;
    std::vector<std::string> headers;
  };
  // Kept in the order of parts, whatever order the gateway lists the files in; the upload loop
  // pairs the two by index.
  std::vector<Instruction> plan(parts.size());
  const JsonNode* list = JsonGet(json.root(), "RequestToUploadFileList");
  for (const JsonNode* item = list->kind == JsonKind::Array ? list->child : nullptr; item;
       item = item->next) {
    const std::string fileName = StringOf(JsonGet(item, "FileName"));
    const auto part = std::find_if(parts.begin(), parts.end(),
                                   [&](const FilePart& p) { return p.name == fileName; });
    // An entry for a file that was not announced stops the sending before any part has gone out.
    if (part == parts.end()) return kUnclearInstructions;
    Instruction& in = plan[static_cast<std::size_t>(part - parts.begin())];
    const std::string url = StringOf(JsonGet(item, "Url"));
    // Parts go only where TLS protects them, and nothing the gateway sends
    // may add lines to the request.
    if (url.rfind("https://", 0) != 0 || HasLineBreak(url)) return kUnclearInstructions;
    // The scheme was checked above, so this is 8. If "host/c/b" follows it, the host is "host" and
    // the path "/c/b"; without a slash the path becomes "/".
    const std::size_t hostStart = url.find("//") + 2;
    const std::size_t slash = url.find('/', hostStart);
    in.host = url.substr(hostStart, slash == std::string::npos ? std::string::npos
                                                                : slash - hostStart);
    in.path = slash == std::string::npos ? "/" : url.substr(slash);
    if (in.host.empty() || !IsValidHostAndPort(in.host)) return "Niezrozumiały adres Azure Storage";
    in.method = StringOf(JsonGet(item, "Method"));
    in.blob = StringOf(JsonGet(item, "BlobName"));
    if (!IsMethodToken(in.method)) return kUnclearInstructions;
    // If a file is listed twice, the later entry replaces the earlier one; without this the
    // headers of both would pile up.
    in.headers.clear();
    const JsonNode* headers = JsonGet(item, "HeaderList");
    for (const JsonNode* h = headers->kind == JsonKind::Array ? headers->child : nullptr; h;
         h = h->next) {
      const std::string key = StringOf(JsonGet(h, "Key"));
      const std::string value = StringOf(JsonGet(h, "Value"));
      if (!IsHeaderName(key) || HasLineBreak(value)) return kUnclearInstructions;
      in.headers.push_back(key + ": " + value);
    }
    in.given = true;
  }
  step();
  text("Wysyłka plików do Azure Storage...");
  // Also reached when the reply held no file list at all: the loop above then does not run and no
  // entry is given.
  if (parts.empty() ||
      std::any_of(plan.begin(), plan.end(), [](const Instruction& in) { return !in.given; }))
    return "Min. Fin. nie umożliwiło przesłania pliku do Azure Storage";

  // On disk before the first part goes.
  if (!KeepReference(ref)) return kJpkReferenceNotKept;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The request is built by hand instead of with MakeRequest, because the host comes from the
    // instruction and the storage has its own CA file.
    const Instruction& in = plan[i];
    platform::net::HttpRequest request;
    request.method = in.method;
    request.url = "https://" + in.host + in.path;
    request.userAgent = AgentName();
    request.caFile = JpkBlobCaFile();
    request.connectTimeoutMs = 30000;
    request.idleTimeoutMs = 120000;
    request.maxBodyBytes = kJpkReplyLimit - 1;
    request.headers.push_back("Content-Transfer-Encoding: binary");
    request.headers.insert(request.headers.end(), in.headers.begin(), in.headers.end());
    // The part is streamed from the caller's vector without a copy; parts outlives Perform, as
    // StreamBody requires.
    StreamBody(request, parts[i].data);
    const platform::net::HttpResponse r = platform::net::Perform(request);
    if (r.bodyTooLarge) return "Odpowiedź jest za długa";
    if (!r.Ok()) return FormatGateHttpError("Upload", StageOf(r), r);
    // Only 201 (Created) counts as stored. Any other status ends the sending, and FinishUpload is
    // then not called for this reference.
    if (r.status != 201) {
      error = "Nie udało się zapisać pliku " + parts[i].name + " w Azure Storage.";
      std::string_view body = r.body;
      // The byte order mark is cut off so that the XML parser starts at the markup.
      if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.remove_prefix(3);
      const std::string message = ParseXml(body, "Message", true).GetText();
      if (!message.empty()) error += "\n\n" + message;
      return error;
    }
    step();
  }

  text("Finalizowanie wysyłki...");
  // For reference R and blobs a and b this builds
  // {"ReferenceNumber":"R","AzureBlobNameList":["a","b"]}. Both values come from the gateway, so
  // JsonQuoted escapes them.
  std::string finish = "{\"ReferenceNumber\":" + JsonQuoted(ref) + ",\"AzureBlobNameList\":[";
  for (std::size_t i = 0; i < plan.size(); ++i)
    finish += (i ? "," : "") + JsonQuoted(plan[i].blob);
  finish += "]}";
  error = CallStorageApi("POST", "FinishUpload", "application/json", finish, false, reply);
  // Refused, or never out: nothing was filed. Out and unanswered: it may
  // have been, and the reference is what tells.
  if (!error.empty() && !reply.lost) return error;
  if (!error.empty() && interactive) MsgBox(error, MB_OK | MB_ICONWARNING);
  // Remembered here because error is overwritten by the status query below.
  const bool finishLost = !error.empty();

  step();
  text("Sprawdzanie statusu...");
  if (interactive) GatewaySleep(1000);
  error = QueryStatus(ref, status, description, upo);
  // A failed status query is not returned as an error, since the parts are already out. The
  // description tells whether the finishing call went unanswered too or only the status is
  // unknown.
  if (!error.empty()) {
    status = 3000;
    description = finishLost ? kJpkStatusUnknown : "status nieokreślony";
    if (interactive) MsgBox(error, MB_OK | MB_ICONWARNING);
  }
  step();
  return {};
}

// --- micro-JPK -------------------------------------------------------------

std::string BuildJpkMicroDocument(std::string_view nip, std::string_view firstName,
                                  std::string_view surname, PackedDate birthDate,
                                  std::string_view email, CAmount income) {
  // Two namespaces meet here: the root has the micro-JPK one, while the authorisation data sit in
  // a child that declares its own. The e-mail belongs to the root, outside that child.
  XmlElemRef root = XmlElemRef::New("JPKMicro");
  root.SetAttribute("xmlns", kJpkMicroNamespace);
  XmlElemRef auth = XmlElemRef::New("DaneAutoryzujace");
  auth.SetAttribute("xmlns", kAuthorizationNamespace);
  // Separators are dropped, so "12-34" goes out as "1234".
  auth.AddChildText("NIP", DigitsOnly(nip));
  auth.AddChildText("ImiePierwsze", firstName);
  auth.AddChildText("Nazwisko", surname);
  auth.AddChildText("DataUrodzenia", FormatXmlDate(birthDate));
  auth.AddChildAmount("Kwota", income, 2, true);
  root.AppendChild(auth);
  root.AddChildText("Email", email);
  return root.ToXmlText(true);
}

// Made to be appended to a sentence without a full stop: message M with one error a gives a full
// stop, M on the next line, a blank line and "- a". A reply that is not JSON adds nothing.
std::string FormatMicroErrorReply(std::string_view reply) {
  std::string out;
  const ParsedJson json(reply);
  if (!json) return out;
  const std::string message = StringOf(JsonGet(json.root(), "Message"));
  if (!message.empty()) out += ".\n" + message;
  const JsonNode* errors = JsonGet(json.root(), "Errors");
  if (errors->kind == JsonKind::Array) {
    out += "\n";
    for (const JsonNode* e = errors->child; e; e = e->next) out += "\n- " + StringOf(e);
  }
  return out;
}

// Returns the next run of text outside tags, trimmed at both ends. pos is left on the bracket that
// ended the run, so a second call continues with the following text; JPKMicroOld reads first the
// code and then the description this way. Entities are not decoded.
std::string ExtractHtmlText(std::string_view page, std::size_t& pos) {
  std::string out;
  int depth = 0;
  for (; pos < page.size(); ++pos) {
    const char c = page[pos];
    if (c == '<') {
      if (!out.empty()) break;
      ++depth;
    } else if (c == '>') {
      if (depth > 0) --depth;
    } else if (depth == 0) {
      // Blanks before the first visible character are skipped, so the space between two tags is
      // not taken for a text.
      if (out.empty() && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) continue;
      out += c;
    }
  }
  const std::size_t last = out.find_last_not_of(" \t\r\n");
  out.erase(last == std::string::npos ? 0 : last + 1);
  return out;
}

namespace {

// The whole reply of a micro-JPK request.
platform::net::HttpResponse PerformWhole(platform::net::HttpRequest request) {
  // The request is taken by value, so the limit is set on this function's own copy.
  request.maxBodyBytes = kWholeReplyLimit;
  return platform::net::Perform(request);
}

// The statuses common to both micro services after a good sending.
void AfterMicroSending(JPKMicro& gate, std::string& error, const std::string& ref, int& status,
                       std::string& description, std::string& upo) {
  // Nothing is asked about a failed sending. After a good one, the error of the status query
  // becomes the error of the sending, although ref is already set.
  if (!error.empty()) {
    status = 1000;
    return;
  }
  error = gate.QueryStatus(ref, status, description, upo);
  // Code 300 right after the sending is reported as 3300; a later QueryStatus on its own gives
  // 4300 for the same code.
  if (status == 4300) status = 3300;
}

// Counts UTF-8 characters by skipping continuation bytes: "ż" takes two bytes but counts once.
std::size_t CharCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Field values and names of a form stay on their own line.
std::string OneLine(std::string_view text) {
  // Each CR or LF becomes one space, so a CRLF leaves two.
  std::string out(text);
  std::replace_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return out;
}

}  // namespace

std::string JPKMicroNew::SendWithAuthData(std::string_view xml, std::string_view,
                                          std::string_view nip, std::string_view firstName,
                                          std::string_view surname, PackedDate birthDate,
                                          std::string_view email, CAmount income,
                                          std::string& ref, int& status,
                                          std::string& description, std::string& upo) {
  // ValidateEmailAddress returns a complaint, so an empty result means a valid address. An empty
  // address is accepted here, unlike in JPKMicroOld.
  if (!email.empty() && !ValidateEmailAddress(email).empty())
    return "Z danymi autoryzacyjnymi trzeba przekazać do MF adres e-mail firmy, ale jest on "
           "niepoprawny";
  const std::string document =
      BuildJpkMicroDocument(nip, firstName, surname, birthDate, email, income);
  if (CharCount(email) > 50) return "Adres e-mail firmy nie może być dłuższy niż 50 znaków";
  // The word "jpkmicro" must be the same in each delimiter and in the Content-Type header below;
  // the last delimiter also ends with two dashes.
  std::string body = "--jpkmicro\r\nContent-Type: text/xml\r\nContent-ID: <JPKMicro>\r\n\r\n";
  body += document;
  body += "\r\n\r\n--jpkmicro\r\nContent-Type: text/xml\r\nContent-ID: <DokumentJPK>\r\n\r\n";
  body += xml;
  body += "\r\n\r\n--jpkmicro--\r\n";
  if (body.size() > kMicroBodyLimit)
    return "Nie można wysłać pliku JPK, bo jest większy niż dopuszcza usługa Min.Fin.";
  // The outputs are reset only now: a refusal by the checks above leaves the caller's ref and
  // status as they were.
  status = 3000;
  ref.clear();
  description.clear();
  upo.clear();
  platform::net::HttpRequest request = MakeRequest("POST", "/jpkmicro/UploadJPK");
  request.headers.push_back("Content-Type: multipart/related; boundary=jpkmicro");
  request.body = std::move(body);
  const platform::net::HttpResponse r = PerformWhole(std::move(request));
  std::string error;
  if (!r.Ok()) {
    error = FormatGateHttpError("wysyłka pliku", StageOf(r), r);
  } else if (r.status == 200) {
    if (const ParsedJson json{r.body}) ref = StringOf(JsonGet(json.root(), "ReferenceNumber"));
    // Only 32 hexadecimal digits are accepted; anything else is cleared and the raw reply is shown
    // in the error.
    if (!IsReference(ref)) {
      ref.clear();
      error = "Niezrozumiała odpowiedź Min. Fin.:\n\n" + r.body;
    }
  } else {
    error = JpkFormat("Ministerstwo Finansów nie przyjęło pliku JPK (kod HTTP %ld)", r.status) +
            FormatMicroErrorReply(r.body);
  }
  AfterMicroSending(*this, error, ref, status, description, upo);
  return error;
}

std::string JPKMicroNew::QueryStatus(std::string_view ref, int& status, std::string& description,
                                     std::string& upo) {
  status = 3000;
  description.clear();
  upo.clear();
  const platform::net::HttpResponse r =
      PerformWhole(MakeRequest("GET", "/jpkmicro/Status/" + UrlEncode(ref, true)));
  if (!r.Ok())
    return FormatGateHttpError(StageOf(r) == 1 ? "GetStatus.OpenRequest" : "GetStatus.SendRequest",
                               1, r);
  std::string error;
  // Kept apart from code, so that a reply without a code is not mistaken for code 0.
  bool haveCode = false;
  int code = 0;
  if (r.status == 200) {
    const ParsedJson json(r.body);
    if (!json) return "Niezrozumiała odpowiedź bramki MF";
    const JsonNode* c = JsonGet(json.root(), "Code");
    if (c->kind == JsonKind::Integer) {
      haveCode = true;
      code = static_cast<int>(c->intValue);
    }
    description = StringOf(JsonGet(json.root(), "Description"));
    const std::string details = StringOf(JsonGet(json.root(), "Details"));
    if (!details.empty()) description += "\n" + details;
    upo = StringOf(JsonGet(json.root(), "Upo"));
  } else {
    error = JpkFormat("W odpowiedzi na zapytanie o status Ministerstwo Finansów poinformowało o "
                      "błędzie (kod HTTP %ld)",
                      r.status) +
            FormatMicroErrorReply(r.body);
  }
  // Also reached after a refused query: with no code and an error already set, Classify keeps that
  // error and the status stays 3000.
  Classify(haveCode, code, error, status, description, upo);
  return error;
}

std::string JPKMicroOld::SendWithAuthData(std::string_view xml, std::string_view fileName,
                                          std::string_view nip, std::string_view firstName,
                                          std::string_view surname, PackedDate birthDate,
                                          std::string_view email, CAmount income,
                                          std::string& ref, int& status,
                                          std::string& description, std::string& upo) {
  if (email.empty())
    return "W danych firmy trzeba podać adres e-mail, który zostanie przekazany do MF z danymi "
           "autoryzacyjnymi";
  if (!ValidateEmailAddress(email).empty())
    return "Z danymi autoryzacyjnymi trzeba przekazać do MF adres e-mail firmy, ale jest on "
           "niepoprawny";
  // Measures the document alone; the form fields and delimiters are not counted.
  if (xml.size() > kMicroBodyLimit)
    return "Nie można wysłać pliku JPK, bo jest większy niż 5 MB";
  status = 3000;
  ref.clear();
  description.clear();
  upo.clear();
  const std::string boundary = "---------------------------143842259014658";
  std::string body = "--" + boundary + "\r\n";
  // Each field is followed by this delimiter, which opens the next part; that is why the file part
  // after the loop starts without one.
  const std::string separator = "\r\n--" + boundary + "\r\n";
  const std::pair<const char*, std::string> fields[] = {
      {"action", "SendFile"},
      {"pesel", OneLine(nip)},
      {"imie", OneLine(firstName)},
      {"nazwisko", OneLine(surname)},
      {"data_urodzenia", FormatXmlDate(birthDate)},
      {"email", OneLine(email)},
      {"kwota", income.FormatEx(false, 2, true, false, false)},
  };
  for (const auto& [name, value] : fields) {
    body += "Content-Disposition: form-data; name=\"" + std::string(name) + "\"\r\n\r\n" + value;
    body += separator;
  }
  std::string file = OneLine(fileName);
  // The name stands between double quotes in the part's header, so a quote inside it would end it
  // early.
  std::replace(file.begin(), file.end(), '"', '_');
  body += "Content-Disposition: form-data; name=\"file\"; filename=\"" + file + ".xml\"\r\n";
  body += "Content-Type: text/xml\r\n\r\n";
  body += xml;
  body += "\r\n--" + boundary + "--\r\n";
  platform::net::HttpRequest request = MakeRequest("POST", "/");
  request.headers.push_back("Content-Type: multipart/form-data; boundary=" + boundary);
  request.body = std::move(body);
  const platform::net::HttpResponse r = PerformWhole(std::move(request));
  std::string error;
  if (!r.Ok()) {
    error = FormatGateHttpError("wysyłka pliku", StageOf(r), r);
  } else if (r.status != 200) {
    error = JpkFormat("Odmowa przyjęcia pliku (kod %ld)", r.status);
  } else if (r.body.find("action=GetSendFileInfo") == std::string::npos) {
    error = "Niezrozumiała odpowiedź Min. Fin.:\n\n" + r.body;
  } else {
    const std::size_t at = r.body.find("refno=");
    // Skips the six characters of "refno=" and takes up to 32. A shorter rest is no error here; it
    // fails IsReference below.
    if (at != std::string::npos) ref = r.body.substr(at + 6, 32);
    if (!IsReference(ref)) {
      ref.clear();
      error = "Min. Fin. nie nadało numeru referencyjnego";
    }
  }
  AfterMicroSending(*this, error, ref, status, description, upo);
  return error;
}

// The receipt is accepted only if the reply begins with an XML declaration. Another page with
// status 200 leaves upo empty and returns no error, so callers must look at upo as well.
std::string JPKMicroOld::GetUpo(std::string_view ref, std::string& upo) {
  upo.clear();
  const platform::net::HttpResponse r =
      PerformWhole(MakeRequest("GET", "/?action=GetUpo&refno=" + UrlEncode(ref, true)));
  if (!r.Ok())
    return FormatGateHttpError(
        StageOf(r) == 1 ? "GetSendFileInfo.OpenRequest" : "GetSendFileInfo.SendRequest", 1, r);
  if (r.status != 200) return JpkFormat("Odmowa odpowiedzi na zapytanie o UPO (kod %ld)", r.status);
  if (r.body.rfind("<?xml ", 0) == 0) upo = r.body;
  return {};
}

// This service answers with a web page, so the code and description are cut out of its text. The
// receipt is not in the page and is fetched by a second request.
std::string JPKMicroOld::QueryStatus(std::string_view ref, int& status, std::string& description,
                                     std::string& upo) {
  status = 3000;
  description.clear();
  upo.clear();
  const platform::net::HttpResponse r =
      PerformWhole(MakeRequest("GET", "/?action=GetSendFileInfo&refno=" + UrlEncode(ref, true)));
  if (!r.Ok())
    return FormatGateHttpError(
        StageOf(r) == 1 ? "GetSendFileInfo.OpenRequest" : "GetSendFileInfo.SendRequest", 1, r);
  if (r.status != 200)
    return JpkFormat("Odmowa odpowiedzi na zapytanie o status (kod %ld)", r.status);
  const std::string& page = r.body;
  bool haveCode = false;
  int code = 0;
  std::size_t at = page.find("ma status:");
  if (at != std::string::npos) {
    // The length of "ma status:", so reading starts just after the colon.
    at += 10;
    const std::string codeText = ExtractHtmlText(page, at);
    // Exactly three digits are required, which also means std::stoi can neither throw nor
    // overflow.
    if (codeText.size() == 3 && std::all_of(codeText.begin(), codeText.end(),
                                            [](char c) { return c >= '0' && c <= '9'; })) {
      haveCode = true;
      code = std::stoi(codeText);
      description = ExtractHtmlText(page, at);
    }
  }
  std::string error;
  // A page without a readable code may still link to the receipt. If that can be fetched, Classify
  // reports 2200.
  if (!haveCode) {
    if (page.find("action=GetUpo&refno=") != std::string::npos) error = GetUpo(ref, upo);
  } else if (code >= 200 && code <= 299) {
    error = GetUpo(ref, upo);
  }
  Classify(haveCode, code, error, status, description, upo);
  return error;
}

// Turns what either micro service answered into the final status. The callers set status to 3000
// first, and the branch without code or receipt relies on that.
void JPKMicro::Classify(bool haveCode, int code, std::string& error, int& status,
                        std::string& description, std::string& upo) {
  if (!haveCode) {
    if (!upo.empty()) {
      status = 2200;
      description = kDoneText;
    } else if (error.empty()) {
      error = "Niezrozumiała odpowiedź na zapytanie o status";
    }
    return;
  }
  if (code == 407) {
    // The earlier document's receipt, asked for once: an earlier answer
    // naming yet another document is not followed.
    const std::string earlier = upo.empty() && !following_ ? ReferenceAtEnd(description) : "";
    if (!earlier.empty()) {
      // QueryStatus comes back into Classify, and the flag stops that inner call from following a
      // further reference. Only upo is kept from it; the earlier document's status, description
      // and error are dropped.
      following_ = true;
      int earlierStatus = 0;
      std::string earlierDescription;
      QueryStatus(earlier, earlierStatus, earlierDescription, upo);
      following_ = false;
    }
    status = upo.empty() ? 4407 : 2407;
    return;
  }
  if (code >= 200 && code <= 299) {
    // Success needs the receipt too: code 200 gives 2200 with one, but 3200 when it is missing or
    // could not be fetched.
    status = (error.empty() && !upo.empty() ? 2000 : 3000) + code;
    return;
  }
  status = GatewayStatusOfCode(code);
}

// Each call makes a new gate that the caller owns; Connect is not called here. A kind outside the
// listed values also ends up as eDokumenty.
std::unique_ptr<Gate> MakeJpkGateClient(JpkGateKind kind) {
  switch (kind) {
    case JpkGateKind::MicroOld:
      return std::make_unique<JPKMicroOld>();
    case JpkGateKind::MicroNew:
      return std::make_unique<JPKMicroNew>();
    case JpkGateKind::EDocuments:
      break;
  }
  return std::make_unique<eDokumenty>();
}
