/*
 * Signs data with the RSA key of a signature card through a PKCS #11 library loaded at run time.
 * SelectCryptokiLibrary or the first Open loads the library; Open then walks the slots, and
 * TryToken picks a certificate, tries its PIN and leaves the session open. CardSignText relies on
 * that session and on the key id and PIN kept in the one shared card object, so OpenSignatureCard
 * has to succeed first, and CloseSignatureCard ends the time in which signing works. ReportError
 * shows failures and collects those with a return code for the support mail.
 */
#include "edeclarations/signing/pkcs11card.h"

#include <dlfcn.h>
#include <p11-kit/pkcs11.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "base/hash/base64.h"
#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "edeclarations/edeksettings.h"
#include "edeclarations/signing/certstore.h"
#include "platform/crypto/random.h"
#include "platform/crypto/rsa.h"
#include "shell/app/appstate.h"
#include "shell/app/supportmail.h"

using platform::crypto::Certificate;

namespace {

// The state of one library and at most one open session. f points into the loaded module, so it
// must not outlive it; initialised is true only between a successful C_Initialize and C_Finalize;
// session 0 means no session. There is no destructor, so release happens only through CloseSession
// and Unload.
struct SignatureCard {
  void* module = nullptr;
  CK_FUNCTION_LIST_PTR f = nullptr;
  bool initialised = false;
  CK_SESSION_HANDLE session = 0;
  Certificate certificate;
  std::vector<unsigned char> ckaId;
  std::string pin;
  std::string diagnostics;
  std::string path;

  bool Load(const std::string& libraryPath);
  void Unload();
  void CloseSession();
  bool Open();
  bool Sign(const unsigned char* data, CK_ULONG length, std::vector<unsigned char>& out);
  void ReportError(const std::string& what, CK_RV rv);
  bool TryToken(CK_SLOT_ID slot);
};

SignatureCard& CardSlot() {
  static SignatureCard card;
  return card;
}

// Starts with the built-in rule, and SetTokenRule puts that back when given an empty one, so
// TryToken can call it untested. The two slots below start empty and are tested before each call.
TokenRule& TokenRuleSlot() {
  static TokenRule rule = IsSignatureToken;
  return rule;
}

CryptokiFileChooser& CryptokiChooserSlot() {
  static CryptokiFileChooser chooser;
  return chooser;
}

CtrlHeldSource& CtrlHeldSlot() {
  static CtrlHeldSource source;
  return source;
}

// PKCS #11 text fields have a fixed width, are padded with blanks and carry no terminator, so the
// length must come from the caller. Only the end is trimmed: "ABC" in a 32-byte field comes back
// as 3 characters, while inner blanks stay.
std::string Trimmed(const unsigned char* field, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(field), size);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// Gives the local calendar day, not the UTC one. The text takes 10 characters and a terminator,
// which fits the buffer of 16.
std::string FormatDate(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

constexpr const char* kCkrNames[] = {
    nullptr, "CANCEL", "HOST MEMORY", "SLOT ID INVALID", nullptr, nullptr, "GENERAL ERROR",
    "FUNCTION FAILED", "ARGUMENTS BAD", "NO EVENT", "NEED TO CREATE THREADS", "CANT LOCK"};

struct CkrName {
  unsigned long rv;
  const char* name;
};

// Found by exact value in CkrErrorName, so the order does not matter. The last entry matches only
// 0x80000000 itself; a vendor code such as 0x80000001 is shown as a number.
constexpr CkrName kCkrTable[] = {
    {0x10, "ATTRIBUTE READ_ONLY"},
    {0x11, "ATTRIBUTE SENSITIVE"},
    {0x12, "ATTRIBUTE TYPE INVALID"},
    {0x13, "ATTRIBUTE VALUE INVALID"},
    {0x20, "DATA INVALID"},
    {0x21, "DATA LEN RANGE"},
    {0x30, "DEVICE ERROR"},
    {0x31, "DEVICE MEMORY"},
    {0x32, "DEVICE REMOVED"},
    {0x40, "ENCRYPTED DATA INVALID"},
    {0x41, "ENCRYPTED DATA LEN RANGE"},
    {0x50, "FUNCTION CANCELED"},
    {0x51, "FUNCTION NOT PARALLEL"},
    {0x54, "FUNCTION NOT SUPPORTED"},
    {0x60, "KEY HANDLE INVALID"},
    {0x62, "KEY SIZE RANGE"},
    {0x63, "KEY TYPE INCONSISTENT"},
    {0x64, "KEY NOT NEEDED"},
    {0x65, "KEY CHANGED"},
    {0x66, "KEY NEEDED"},
    {0x67, "KEY INDIGESTIBLE"},
    {0x68, "KEY FUNCTION NOT PERMITTED"},
    {0x69, "KEY NOT WRAPPABLE"},
    {0x6A, "KEY UNEXTRACTABLE"},
    {0x70, "MECHANISM INVALID"},
    {0x71, "MECHANISM PARAM INVALID"},
    {0x82, "OBJECT HANDLE INVALID"},
    {0x90, "OPERATION ACTIVE"},
    {0x91, "OPERATION NOT INITIALIZED"},
    {0xA0, "PIN INCORRECT"},
    {0xA1, "PIN INVALID"},
    {0xA2, "PIN LEN RANGE"},
    {0xA3, "PIN EXPIRED"},
    {0xA4, "PIN LOCKED"},
    {0xB0, "SESSION CLOSED"},
    {0xB1, "SESSION COUNT"},
    {0xB3, "SESSION HANDLE INVALID"},
    {0xB4, "SESSION PARALLEL NOT SUPPORTED"},
    {0xB5, "SESSION READ ONLY"},
    {0xB6, "SESSION EXISTS"},
    {0xB7, "SESSION READ ONLY EXISTS"},
    {0xB8, "SESSION READ WRITE SO EXISTS"},
    {0xC0, "SIGNATURE INVALID"},
    {0xC1, "SIGNATURE LEN RANGE"},
    {0xD0, "TEMPLATE INCOMPLETE"},
    {0xD1, "TEMPLATE INCONSISTENT"},
    {0xE0, "TOKEN NOT PRESENT"},
    {0xE1, "TOKEN NOT RECOGNIZED"},
    {0xE2, "TOKEN WRITE PROTECTED"},
    {0xF0, "UNWRAPPING KEY HANDLE INVALID"},
    {0xF1, "UNWRAPPING KEY SIZE RANGE"},
    {0xF2, "UNWRAPPING KEY TYPE INCONSISTENT"},
    {0x100, "USER ALREADY LOGGED IN"},
    {0x101, "USER NOT LOGGED IN"},
    {0x102, "USER PIN NOT INITIALIZED"},
    {0x103, "USER TYPE INVALID"},
    {0x104, "USER ANOTHER ALREADY LOGGED IN"},
    {0x105, "USER TOO MANY TYPES"},
    {0x110, "WRAPPED KEY INVALID"},
    {0x112, "WRAPPED KEY LEN RANGE"},
    {0x113, "WRAPPING KEY HANDLE INVALID"},
    {0x114, "WRAPPING KEY SIZE RANGE"},
    {0x115, "WRAPPING KEY TYPE INCONSISTENT"},
    {0x120, "RANDOM SEED NOT SUPPORTED"},
    {0x121, "RANDOM NO RNG"},
    {0x150, "BUFFER TOO SMALL"},
    {0x160, "SAVED STATE INVALID"},
    {0x170, "INFORMATION SENSITIVE"},
    {0x180, "STATE UNSAVEABLE"},
    {0x190, "CRYPTOKI NOT INITIALIZED"},
    {0x191, "CRYPTOKI ALREADY INITIALIZED"},
    {0x1A0, "MUTEX BAD"},
    {0x1A1, "MUTEX NOT LOCKED"},
    {0x80000000UL, "VENDOR DEFINED"},
};

// what completes the Polish sentence begun here, so it is a verb phrase or just the name of the
// failed call. CKR_OK stands for a failure without a return code: the box then shows the sentence
// alone and nothing is added to diagnostics.
void SignatureCard::ReportError(const std::string& what, CK_RV rv) {
  std::string text = "Nie udało się " + what;
  if (rv != CKR_OK) {
    text += ".\n\n" + CkrErrorName(rv);
    diagnostics += "Nie udało się " + what + " - " + CkrErrorName(rv) + "\n";
  }
  MsgBox(text, MB_OK);
}

// Replaces whatever library was loaded. The old one is released first, so a failure at any step
// leaves no library at all rather than the previous one; later failures go through Unload to drop
// the half-loaded module.
bool SignatureCard::Load(const std::string& libraryPath) {
  Unload();
  // dlopen would look up a name without a slash in the library search path, so only an absolute
  // path is let through. An empty path, as CryptokiLibraryPath gives for kind 0, ends here too.
  if (libraryPath.empty() || libraryPath.front() != '/') {
    MsgBox(FormatStringId(65299, {libraryPath}));
    return false;
  }
  module = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    MsgBox(FormatStringId(65299, {libraryPath}));
    return false;
  }
  path = libraryPath;
  auto getList = reinterpret_cast<CK_C_GetFunctionList>(dlsym(module, "C_GetFunctionList"));
  if (!getList) {
    MsgBox("Brak 'C_GetFunctionList' w bibliotece Cryptoki");
    Unload();
    return false;
  }
  if (getList(&f) != CKR_OK || !f) {
    MsgBox("Nie można odczytać listy funkcji z biblioteki Cryptoki");
    Unload();
    return false;
  }
  // The version stands at the head of the function list and can be read before C_Initialize. A
  // list of version 2.x passes; 3.0 is refused.
  if (f->version.major != 2) {
    MsgBox("Niewłaściwa wersja biblioteki Cryptoki");
    Unload();
    return false;
  }
  // Null arguments tell the library that it will not be called from several threads at once, so
  // calls to the card have to be kept apart by the callers.
  CK_RV rv = f->C_Initialize(nullptr);
  if (rv != CKR_OK) {
    ReportError("C_Initialize", rv);
    Unload();
    return false;
  }
  // Set before the next checks, so that Unload calls C_Finalize when one of them fails. After a
  // failed C_Initialize it stays false and C_Finalize is skipped.
  initialised = true;
  CK_INFO info{};
  rv = f->C_GetInfo(&info);
  if (rv != CKR_OK) {
    ReportError("C_GetInfo", rv);
    Unload();
    return false;
  }
  // The standard reserves these flags and requires zero in version 2.
  if (info.flags != 0) {
    MsgBox("Błędne flagi w strukturze CK_INFO");
    Unload();
    return false;
  }
  return true;
}

// The order matters: the session is closed and the library finalised while its code is still
// mapped, and f is cleared before dlclose makes it dangle. With nothing loaded this does nothing
// harmful, so Load can begin with it.
void SignatureCard::Unload() {
  if (initialised) {
    CloseSession();
    f->C_Finalize(nullptr);
    initialised = false;
  }
  f = nullptr;
  if (module) dlclose(module);
  module = nullptr;
  path.clear();
}

// Forgets all that Open gathered but keeps the library loaded. The PIN is wiped even when no
// session is open, and repeated calls are allowed because session 0 skips the library call.
void SignatureCard::CloseSession() {
  platform::crypto::WipeSecret(pin);
  if (session && f) f->C_CloseSession(session);
  session = 0;
  certificate = {};
  ckaId.clear();
}

// Looks for a usable certificate on the token of one slot; true when one was
// chosen and its PIN given (the session stays open).
bool SignatureCard::TryToken(CK_SLOT_ID slot) {
  CK_SLOT_INFO slotInfo{};
  // An empty slot or one that cannot sign with CKM_RSA_PKCS is passed over without a message, as a
  // computer may have several readers. Sign needs just this mechanism.
  if (f->C_GetSlotInfo(slot, &slotInfo) != CKR_OK || !(slotInfo.flags & CKF_TOKEN_PRESENT))
    return false;
  CK_MECHANISM_INFO mech{};
  if (f->C_GetMechanismInfo(slot, CKM_RSA_PKCS, &mech) != CKR_OK || !(mech.flags & CKF_SIGN))
    return false;
  CK_TOKEN_INFO token{};
  CK_RV rv = f->C_GetTokenInfo(slot, &token);
  if (rv != CKR_OK) {
    ReportError("C_GetTokenInfo", rv);
    return false;
  }
  const std::string maker = Trimmed(token.manufacturerID, sizeof token.manufacturerID);
  const std::string label = Trimmed(token.label, sizeof token.label);
  const bool writeProtected = token.flags & CKF_WRITE_PROTECTED;
  char line[512];
  // The four token fields hold at most 32 + 32 + 16 + 16 = 96 bytes, so the line fits the buffer
  // with its labels.
  std::snprintf(line, sizeof line,
                "\nslot: %lu\nmanufacturer: '%s'\nlabel: '%s'\nmodel: '%s'\nS/N: '%s'\n"
                "write-protected: %s\nlogin required: %s\n\n",
                static_cast<unsigned long>(slot), maker.c_str(), label.c_str(),
                Trimmed(token.model, sizeof token.model).c_str(),
                Trimmed(token.serialNumber, sizeof token.serialNumber).c_str(),
                writeProtected ? "true" : "false",
                (token.flags & CKF_LOGIN_REQUIRED) ? "true" : "false");
  diagnostics += line;
  // The token is described in diagnostics before the rule is asked, so the support mail also shows
  // the tokens that were turned down.
  if (!TokenRuleSlot()(maker, label, writeProtected)) return false;

  rv = f->C_OpenSession(slot, CKF_SERIAL_SESSION | CKF_RW_SESSION, nullptr, nullptr, &session);
  if (rv != CKR_OK) {
    ReportError("C_OpenSession", rv);
    session = 0;
    return false;
  }
  CK_OBJECT_CLASS certClass = CKO_CERTIFICATE;
  CK_CERTIFICATE_TYPE certType = CKC_X_509;
  CK_ATTRIBUTE search[] = {{CKA_CLASS, &certClass, sizeof certClass},
                           {CKA_CERTIFICATE_TYPE, &certType, sizeof certType}};
  bool found = false;
  if (f->C_FindObjectsInit(session, search, 2) == CKR_OK) {
    CK_OBJECT_HANDLE object = 0;
    CK_ULONG count = 0;
    // Objects are fetched one at a time. A continue comes back to this condition and moves on to
    // the next object, so a bad certificate does not end the search; found is tested first, so
    // nothing more is fetched after a choice.
    while (!found && f->C_FindObjects(session, &object, 1, &count) == CKR_OK && count == 1) {
      CK_ATTRIBUTE attrs[] = {{CKA_VALUE, nullptr, 0}, {CKA_ID, nullptr, 0}};
      // With null pointers the call returns only the sizes; the second call below fills buffers of
      // those sizes.
      rv = f->C_GetAttributeValue(session, object, attrs, 2);
      if (rv != CKR_OK || attrs[0].ulValueLen == 0 || attrs[0].ulValueLen == CK_UNAVAILABLE_INFORMATION ||
          attrs[1].ulValueLen == CK_UNAVAILABLE_INFORMATION) {
        ReportError("odczytać rozmiaru certyfikatu", rv);
        continue;
      }
      std::vector<unsigned char> value(attrs[0].ulValueLen), id(attrs[1].ulValueLen);
      attrs[0].pValue = value.data();
      attrs[1].pValue = id.data();
      rv = f->C_GetAttributeValue(session, object, attrs, 2);
      if (rv != CKR_OK) {
        ReportError("odczytać certyfikatu", rv);
        continue;
      }
      const Certificate cert = Certificate::FromBytes(value.data(), value.size());
      if (!cert) {
        ReportError("przeanalizować certyfikatu", CKR_OK);
        continue;
      }
      diagnostics += "Sprawdzanie certyfikatu " + cert.SubjectDisplayName() +
                     " z datą ważności " + FormatDate(cert.NotAfter()) + " - ";
      const std::time_t now = std::time(nullptr);
      // An invalid certificate is noted as "jeszcze nieważny" before its start date and as "już
      // nieważny" after its end.
      if (!cert.IsValidAt(now)) {
        diagnostics += std::string(now < cert.NotBefore() ? "jeszcze" : "już") + " nieważny\n";
        continue;
      }
      // Only -1 rules the certificate out. With 0 the chain could not be built, so the user is
      // still asked, but AskPin gets false for knownQualified and can warn.
      const int qualified = CheckQualifiedRoot(cert, {}, false);
      if (qualified < 0) {
        diagnostics += "niekwalifikowany\n";
        continue;
      }
      diagnostics += qualified ? "kwalifikowany\n" : "nie wiadomo czy kwalifikowany\n";
      std::string typed;
      const CK_SESSION_HANDLE s = session;
      const bool given = AskPin(
          DescribeCertificate(cert), qualified > 0,
          [this, s](const std::string& p) {
            // Counts characters, not bytes: "ąęół" is 8 bytes in UTF-8 but 4 characters and passes
            // the minimum. C_Login below gets the length in bytes.
            const std::size_t length = ToCodePoints(p).size();
            if (length == 0) {
              MsgBox("Trzeba podać PIN", MB_OK | MB_ICONWARNING);
              return false;
            }
            if (length < 4) {
              MsgBox("PIN musi mieć przynajmniej 4 znaki", MB_OK | MB_ICONWARNING);
              return false;
            }
            // C_Login takes a pointer to non-const data, so it works on a copy, which is wiped
            // right after the call whatever the result.
            std::string copy = p;
            const CK_RV r = f->C_Login(s, CKU_USER, reinterpret_cast<CK_UTF8CHAR_PTR>(copy.data()),
                                       copy.size());
            platform::crypto::WipeSecret(copy);
            if (r == CKR_PIN_INCORRECT || r == CKR_PIN_INVALID) {
              MsgBox("Błędny PIN", MB_OK | MB_ICONWARNING);
              return false;
            }
            if (r != CKR_OK && r != CKR_USER_ALREADY_LOGGED_IN) {
              ReportError("zalogować", r);
              return false;
            }
            // The login was only a trial of the PIN. Sign logs in again with the kept PIN, so the
            // card does not stay logged in between signatures.
            f->C_Logout(s);
            return true;
          },
          typed);
      if (given) {
        certificate = cert;
        ckaId = std::move(id);
        pin = std::move(typed);
        found = true;
      } else {
        // Refusing the PIN of one certificate does not cancel the search: the loop goes on to the
        // next certificate, and Open to the next slot.
        diagnostics += "Użytkownik nie podał PIN\n";
        platform::crypto::WipeSecret(typed);
      }
    }
    // A session can have only one search active, so this one must be ended before Sign starts its
    // own on the same session.
    f->C_FindObjectsFinal(session);
  }
  if (!found) {
    f->C_CloseSession(session);
    session = 0;
  }
  return found;
}

// Starts afresh each time: the previous certificate and PIN are dropped, while a loaded library is
// used again. Then it searches all slots, asking for a card after each vain round, until TryToken
// succeeds or the user cancels.
bool SignatureCard::Open() {
  CloseSession();
  if (!initialised && !Load(CryptokiLibraryPath(GetProgramSettings().cryptoki))) return false;
  for (;;) {
    // Cleared in each round, so the text describes the last search only.
    diagnostics.clear();
    CK_ULONG count = 0;
    // CK_FALSE also lists slots without a token; TryToken sorts them out. This first call only
    // counts.
    CK_RV rv = f->C_GetSlotList(CK_FALSE, nullptr, &count);
    if (rv != CKR_OK) {
      ReportError("ustalić liczby urządzeń kryptograficznych", rv);
    } else if (count == 0) {
      ReportError("znaleźć urządzeń kryptograficznych", CKR_OK);
    } else {
      std::vector<CK_SLOT_ID> slots(count);
      rv = f->C_GetSlotList(CK_FALSE, slots.data(), &count);
      if (rv != CKR_OK) {
        ReportError("C_GetSlotList", rv);
      } else {
        // The second call may report fewer slots than the first: with 3 counted and 2 returned,
        // the list shrinks to 2 and no unfilled entry is tried.
        slots.resize(count);
        for (CK_SLOT_ID slot : slots)
          if (TryToken(slot)) return true;
      }
    }
    if (MsgBox("Włóż kartę kryptograficzną z certyfikatem kwalifikowanym", MB_OKCANCEL) != IDOK)
      break;
  }
  if (CtrlHeldSlot() && CtrlHeldSlot()()) MailToSupport("Cryptoki", diagnostics);
  return false;
}

// Needs the session, PIN and key id left by Open. data must already be the block to be padded,
// since CKM_RSA_PKCS adds padding but does not hash. The size of out on entry is the room for the
// signature; on success it becomes the real length.
bool SignatureCard::Sign(const unsigned char* data, CK_ULONG length,
                         std::vector<unsigned char>& out) {
  if (!f || !session) return false;
  CK_RV rv = f->C_Login(session, CKU_USER, reinterpret_cast<CK_UTF8CHAR_PTR>(pin.data()),
                        pin.size());
  if (rv != CKR_OK && rv != CKR_USER_ALREADY_LOGGED_IN) {
    ReportError("zalogować", rv);
    return false;
  }
  bool ok = false;
  // Private keys are normally visible only after login, hence the search comes here. CKA_ID is the
  // value shared by a certificate and its key, so it leads to the key of the chosen certificate.
  CK_OBJECT_CLASS keyClass = CKO_PRIVATE_KEY;
  CK_ATTRIBUTE search[] = {{CKA_CLASS, &keyClass, sizeof keyClass},
                           {CKA_ID, ckaId.data(), ckaId.size()}};
  rv = f->C_FindObjectsInit(session, search, 2);
  if (rv != CKR_OK) {
    ReportError("znaleźć klucza prywatnego", rv);
  } else {
    CK_OBJECT_HANDLE key = 0;
    CK_ULONG count = 0;
    rv = f->C_FindObjects(session, &key, 1, &count);
    f->C_FindObjectsFinal(session);
    // The search can succeed and yield no key; rv is then CKR_OK and the message carries no code.
    if (rv != CKR_OK || count != 1) {
      ReportError("uchwycić klucza prywatnego", rv);
    } else {
      CK_MECHANISM mechanism = {CKM_RSA_PKCS, nullptr, 0};
      rv = f->C_SignInit(session, &mechanism, key);
      if (rv != CKR_OK) {
        ReportError("C_SignInit", rv);
      } else {
        CK_ULONG size = static_cast<CK_ULONG>(out.size());
        rv = f->C_Sign(session, const_cast<unsigned char*>(data), length, out.data(), &size);
        if (rv != CKR_OK) {
          ReportError("C_Sign", rv);
        } else {
          out.resize(size);
          ok = true;
        }
      }
    }
  }
  // Reached on success and on each failure after the login, so the next call can log in again.
  f->C_Logout(session);
  return ok;
}

}  // namespace

// Both strings are compared whole and with case, which works because TryToken passes them trimmed.
// The two known profiles count even when the token is writable.
bool IsSignatureToken(const std::string& manufacturer, const std::string& label,
                      bool writeProtected) {
  if (manufacturer == "Unizeto Technologies SA" && label == "profil bezpieczny") return true;
  if (manufacturer == "NXP" && label == "Generic PKI") return true;
  return writeProtected;
}

TokenRule SetTokenRule(TokenRule rule) {
  TokenRule old = std::move(TokenRuleSlot());
  TokenRuleSlot() = rule ? std::move(rule) : TokenRule(IsSignatureToken);
  return old;
}

CryptokiFileChooser SetCryptokiFileChooser(CryptokiFileChooser chooser) {
  CryptokiFileChooser old = std::move(CryptokiChooserSlot());
  CryptokiChooserSlot() = std::move(chooser);
  return old;
}

CtrlHeldSource SetCtrlHeldSource(CtrlHeldSource source) {
  CtrlHeldSource old = std::move(CtrlHeldSlot());
  CtrlHeldSlot() = std::move(source);
  return old;
}

// Codes outside both tables come out in hexadecimal: 0x200 gives "#200".
std::string CkrErrorName(unsigned long rv) {
  if (rv >= 1 && rv <= 10 && kCkrNames[rv]) return kCkrNames[rv];
  for (const CkrName& n : kCkrTable)
    if (n.rv == rv) return n.name;
  char text[32];
  std::snprintf(text, sizeof text, "#%lx", rv);
  return text;
}

// Kind 0 and unknown kinds leave the path empty, and a relative path is turned into an empty one,
// so callers have one case to test.
std::string CryptokiLibraryPath(int kind) {
  std::string path;
  if (kind == -1)
    path = GetProgramSettings().cryptokiPath;
  else if (kind >= 1 && kind <= 8)
    path = CryptokiKindPath(kind);
  return !path.empty() && path.front() == '/' ? path : std::string();
}

// The settings change only after a successful load. The early returns for a cancelled dialog, an
// unknown path or a missing file leave the old library loaded; a failed Load has already dropped
// it, but the old kind remains set and the next Open loads it again.
bool SelectCryptokiLibrary(int kind) {
  if (kind == 0) {
    CardSlot().Unload();
    GetProgramSettings().cryptoki = 0;
    return true;
  }
  std::string path;
  if (kind == -1) {
    path = GetProgramSettings().cryptokiPath;
    // Without a stored path the dialog starts from this pattern; the chooser overwrites path with
    // the file picked.
    if (path.empty()) path = "*.so";
    if (!CryptokiChooserSlot() || !CryptokiChooserSlot()(path)) return false;
  } else {
    path = CryptokiLibraryPath(kind);
    if (path.empty()) {
      MsgBox("Nie udało się ustalić nazwy biblioteki Cryptoki");
      return false;
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
      MsgBox("Brak pliku\n\"" + path + "\"");
      return false;
    }
  }
  if (!CardSlot().Load(path)) {
    MsgBox("Plik '" + path + "'\nnie jest właściwą biblioteką Cryptoki");
    return false;
  }
  MsgBox("Pomyślnie załadowano bibliotekę Cryptoki:\n\"" + path + "\"", MB_OK | MB_ICONINFORMATION);
  if (kind == -1) GetProgramSettings().cryptokiPath = path;
  GetProgramSettings().cryptoki = kind;
  return true;
}

bool OpenSignatureCard() { return CardSlot().Open(); }
void CloseSignatureCard() { CardSlot().CloseSession(); }
void UnloadSignatureCard() { CardSlot().Unload(); }
Certificate SignatureCardCertificate() { return CardSlot().certificate; }
const std::string& SignatureCardDiagnostics() { return CardSlot().diagnostics; }

std::string CardSignText(std::string_view data) {
  const platform::crypto::Bytes block = platform::crypto::Sha256DigestInfo(data);
  // Room for an RSA signature of up to 1024 bytes, that is an 8192-bit key. A 2048-bit key fills
  // 256 bytes, and Sign cuts the vector to that before it is encoded.
  std::vector<unsigned char> signature(1024);
  if (!CardSlot().Sign(block.data(), static_cast<CK_ULONG>(block.size()), signature)) return {};
  return Base64Encode(signature.data(), signature.size(), false);
}
