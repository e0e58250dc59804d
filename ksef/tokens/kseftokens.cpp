/*
 * Generates and revokes KSeF tokens, keeps those made here in the tokens table, and re-reads a
 * firm's environment and token before a command. Both operations at KSeF run in a session opened
 * with a signature, which is ended before the table is changed. The table stores a sealed form, so
 * a token is found by opening the rows one after another, and old scrambled rows are resealed on
 * the way. Throughout, environment 0 is production and is stored as prod = true.
 */
#include "ksef/tokens/kseftokens.h"

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/firmrecord.h"
#include "firms/secrettokens.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/ksefreply.h"
#include "ksef/net/kseftime.h"
#include "platform/crypto/secret.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

// Unreadable means that no row matched but at least one could not be opened, so the token may be
// there after all and "not found" would be untrue.
enum class TokenLookup { Found, NotFound, Unreadable };

// The row of tokens of (nip, prod) holding the plain token: its stored form
// and number. Rows still in the old scrambled form are resealed on the way.
// Database failures pass to the caller.
TokenLookup FindTokenRow(dao::CdbDatabase& db, const std::string& nip, bool prod,
                         const std::string& plain, std::string& stored, std::string& number) {
  // A dynaset, since rows may be edited during the loop.
  dao::CdbRecordset rs =
      db.OpenRecordset("SELECT * FROM tokens WHERE NIP = ? AND prod = ?", dao::dbOpenDynaset, 0,
                       {dao::Variant(nip), dao::Variant(prod)});
  bool unreadable = false;
  TokenLookup result = TokenLookup::NotFound;
  // The loop runs on after a match so that the remaining rows are resealed too; the first match is
  // the one returned.
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::string value;
    ReadFieldString(rs, "token", &value);
    bool cannotOpen = false;
    const std::string opened = OpenStoredToken(value, &cannotOpen);
    if (cannotOpen) {
      unreadable = true;
      continue;
    }
    if (!value.empty() && !platform::crypto::IsSealedSecret(value)) {
      std::string sealed;
      // The row is rewritten only when sealing gave a result. Otherwise the old form stays, still
      // readable.
      if (StoreToken(opened, false, value, sealed) && !sealed.empty()) {
        rs.Edit();
        SetFieldString(rs, "token", sealed);
        rs.Update();
        // The caller deletes the row by this text, so it must be what the row holds now; the old
        // form would match nothing.
        value = sealed;
      }
    }
    // An empty token is not looked for, as it would match a row whose token field is empty.
    if (result == TokenLookup::NotFound && !plain.empty() && opened == plain) {
      stored = value;
      ReadFieldString(rs, "token_no", &number);
      result = TokenLookup::Found;
    }
  }
  if (result == TokenLookup::NotFound && unreadable) return TokenLookup::Unreadable;
  return result;
}

// The permissions a token is asked with.
std::string PermissionsJson(std::uint8_t roles) {
  std::string list;
  if (roles & kKsefRoleRead) list = "\"InvoiceRead\"";
  if (roles & kKsefRoleWrite) {
    if (!list.empty()) list += ",";
    list += "\"InvoiceWrite\"";
  }
  return list;
}

// A new token is taken by KSeF at once and can be used once it is active:
// asked a few times, a second apart. The token is kept whatever the answer:
// KSeF shows it only once.
void AwaitActiveToken(KsefSession& session, const std::string& number) {
  // The peer's number goes into the path only as a reference reads.
  if (!IsKsefReferenceText(number)) return;
  // A pause follows each pending answer, the fifth included, so the wait lasts at most five pauses
  // of a second. A token pending twice costs two.
  for (int poll = 0; poll < 5; ++poll) {
    KsefReply reply;
    // A failed question says nothing about the token, which exists already, so the wait ends here
    // without a message.
    if (!session.Request("GET", "/tokens/" + number, {}, false, "tokens", reply) ||
        reply.status != 200)
      return;
    KsefJson json(reply.body);
    const std::string status = KsefJsonString(json.root(), "status");
    if (status == "Active") return;
    // Any other state ends the wait at once, a missing one too, since asking again is only of use
    // while the token is pending.
    if (status != "Pending") {
      MsgBox("KSeF nie uaktywnił wygenerowanego tokena (stan " + status + ").",
             MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    KsefPause(1000);
  }
  MsgBox("KSeF jeszcze nie uaktywnił wygenerowanego tokena. Będzie go można użyć za chwilę.",
         MB_OK | MB_ICONINFORMATION);
}

// True tells the caller to stop the command. That covers a missing row, a database error, a
// changed environment and a token that cannot be opened.
bool ReadFirmToken(std::int32_t firmId, FirmRecord& firm, bool invoicing) {
  std::uint8_t flag = 0;
  std::string stored;
  try {
    dao::CdbRecordset rs =
        GetMainDatabase()->OpenRecordset("Firma", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("ID");
    rs.Seek("=", {dao::Variant(firmId)});
    // No such firm: stopped without a message.
    if (rs.GetNoMatch()) return true;
    ReadFieldBool(rs, invoicing ? "demo2" : "demo1", &flag);
    ReadFieldString(rs, invoicing ? "token2" : "token1", &stored);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return true;
  }
  bool unreadable = false;
  const std::string plain = OpenStoredToken(stored, &unreadable);
  std::uint8_t& recordFlag = invoicing ? firm.demo2 : firm.demo1;
  // The record is brought up to date before stopping. If it says 0 and the table 1, this call sets
  // 1, shows the message and returns true; the next finds them equal and goes on. The command
  // still stops now, because the open window was filled for the other environment.
  if (flag != recordFlag) {
    recordFlag = flag;
    (invoicing ? firm.token2 : firm.token1) = plain;
    (invoicing ? firm.token2Unreadable : firm.token1Unreadable) = unreadable;
    ShowKsefEnvironmentChanged(flag, invoicing);
    return true;
  }
  // Reached only when the environment is unchanged. The token stops the command if it cannot be
  // opened now or if the record was already marked so.
  if (unreadable || (invoicing ? firm.token2Unreadable : firm.token1Unreadable)) {
    ShowKsefTokenKeyMissing();
    return true;
  }
  return false;
}

}  // namespace

void ShowKsefTokenKeyMissing() {
  MsgBox(
      "Tokena KSeF tej firmy nie można odczytać na tym stanowisku: brak na nim pliku klucza, "
      "którym go zaszyfrowano.\nSkopiuj plik klucza z innego stanowiska (Kalder.ini, sekcja "
      "[main], SecretKeyFile).",
      MB_OK | MB_ICONEXCLAMATION);
}

// Any value but 0 is named demo.
void ShowKsefEnvironmentChanged(std::uint8_t environment, bool invoicing) {
  std::string text = "Ktoś inny zmienił środowisko KSeF dla modułu ";
  text += invoicing ? "fakturowania" : "księgowego";
  text += " na ";
  text += environment ? "demo" : "produkcyjne";
  text += ".\nTrzeba odświeżyć okno-tabelę ";
  text += invoicing ? "faktur" : "dokumentów";
  text += " zanim wykona się w nim jakąkolwiek operację związaną z KSeF.";
  MsgBox(text);
}

// Checks demo1 and token1, the pair of the accounting module; true means stop.
bool ReadFirmReadingToken(std::int32_t firmId, FirmRecord& firm) {
  return ReadFirmToken(firmId, firm, false);
}

// The same check on demo2 and token2, the invoicing pair.
bool ReadFirmInvoicingToken(std::int32_t firmId, FirmRecord& firm) {
  return ReadFirmToken(firmId, firm, true);
}

// Returns the plain token, or an empty text when none was made. A failure to record it does not
// empty the result, because the token cannot be had from KSeF a second time.
std::string GenerateKsefToken(std::uint8_t environment, const std::string& nip,
                              const std::string& description, std::uint8_t roles) {
  WaitCursorScope wait;
  // Declared before the session, so it is destroyed after it and the connection stays held for as
  // long as the session exists.
  KsefEnvironmentHolder holder;
  if (!holder.Acquire(environment)) return {};
  // Tokens are made only in a session opened with a signature.
  std::unique_ptr<KsefSession> session = OpenKsefSignedSession(
      *holder.Get(), nip,
      "Żądanie wygenerowania tokena trzeba podpisać.\nWybierz jak:", "AuthTokenRequest.xml");
  if (!session) return {};

  std::string token, number;
  const std::string body = "{\"permissions\":[" + PermissionsJson(roles) + "],\"description\":\"" +
                           KsefJsonEscape(description) + "\"}";
  KsefReply reply;
  if (session->Request("POST", "/tokens", body, true, "tokens", reply)) {
    if (reply.status == 202) {
      KsefJson json(reply.body);
      token = KsefJsonString(json.root(), "token");
      number = KsefJsonString(json.root(), "referenceNumber");
      // Both parts are needed: the token to log in with, the number to revoke it by. If either is
      // missing, the answer is shown and nothing is stored.
      if (token.empty() || number.empty())
        MsgBox("Niezrozumiała odpowiedź KSeF na żądanie wygenerowania tokena:\n" +
               KsefJsonToText(json.root(), 0, false, true));
      else
        AwaitActiveToken(*session, number);
    } else {
      ShowKsefRefusal("KSeF nie wygenerował tokena", reply, true);
    }
  }
  // Comes after the wait for activation, which uses this session, and before the return below, so
  // the session is ended whether or not a token came.
  session->Terminate(true);
  if (token.empty() || number.empty()) return {};

  std::string stored;
  // If sealing fails no row is written, yet the token is still returned. It can be used, but
  // RevokeSelectedKsefToken will not find it.
  if (StoreToken(token, false, {}, stored)) {
    try {
      dao::CdbRecordset rs = GetMainDatabase()->OpenRecordset("tokens", dao::dbOpenTable);
      rs.AddNew();
      SetFieldString(rs, "NIP", nip);
      WriteFieldBool(rs, "prod", environment == 0);
      SetFieldString(rs, "token", stored);
      SetFieldString(rs, "token_no", number);
      SetFieldByte(rs, "roles", roles);
      rs.Update();
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
    }
  }
  return token;
}

bool RevokeSelectedKsefToken(std::uint8_t environment, const std::string& nip,
                             const std::string& token) {
  std::string stored, number;
  TokenLookup found = TokenLookup::NotFound;
  try {
    // Looked up before anything else, so the user is not asked to sign a request for a token that
    // has no row here.
    found = FindTokenRow(*GetMainDatabase(), nip, environment == 0, token, stored, number);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  if (found == TokenLookup::Unreadable) {
    ShowKsefTokenKeyMissing();
    return false;
  }
  // The token's reference number goes into the path.
  if (found != TokenLookup::Found || !IsKsefReferenceText(number)) {
    MsgBox(
        "Ten token nie został tu wygenerowany, więc unieważnić go można tylko w Aplikacji "
        "Podatnika KSeF");
    return false;
  }

  WaitCursorScope wait;
  KsefEnvironmentHolder holder;
  if (!holder.Acquire(environment)) return false;
  std::unique_ptr<KsefSession> session = OpenKsefSignedSession(
      *holder.Get(), nip,
      "Żądanie unieważnienia tokena trzeba podpisać.\nWybierz jak:", "AuthTokenRequest.xml");
  if (!session) return false;

  KsefReply reply;
  bool revoked = false;
  if (session->Request("DELETE", "/tokens/" + number, {}, false, "tokens", reply)) {
    // Either status counts as done. Anything else is shown as a refusal and the row stays, so the
    // revocation can be tried again.
    if (reply.status == 204 || reply.status == 200)
      revoked = true;
    else
      ShowKsefRefusal("KSeF nie unieważnił tokena", reply, true);
  }
  session->Terminate(true);
  // The row goes only once KSeF has confirmed. Deleting it earlier would lose the number needed
  // for another try.
  if (revoked) {
    try {
      GetMainDatabase()->Execute(
          "DELETE FROM tokens WHERE NIP = ? AND prod = ? AND token = ?", dao::dbFailOnError,
          {dao::Variant(nip), dao::Variant(environment == 0), dao::Variant(stored)});
    } catch (const dao::CdbException& e) {
      // The result stays true even if the row could not be deleted, since the token is already
      // revoked at KSeF.
      ShowDaoError(e);
    }
  }
  return revoked;
}

// Returns 0 for production, 1 for demo, -1 when the token is in neither, and -2 when it was not
// found but some row could not be opened. Production is searched first and wins if both hold the
// token.
int FindKsefTokenEnvironment(const std::string& nip, const std::string& token) {
  bool unreadable = false;
  try {
    for (const bool prod : {true, false}) {
      std::string stored, number;
      const TokenLookup found = FindTokenRow(*GetMainDatabase(), nip, prod, token, stored, number);
      if (found == TokenLookup::Found) return prod ? 0 : 1;
      // Remembered while the search goes on: an unreadable production row does not hide a match
      // among the demo rows.
      unreadable = unreadable || found == TokenLookup::Unreadable;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  return unreadable ? -2 : -1;
}
