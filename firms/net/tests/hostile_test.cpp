/*
 * Feeds one table of broken answers to the three lookup clients and checks that each of them
 * reports a failure in the expected words and gives no verdict. For each entry the fake's answer
 * is swapped, the settings are pointed at its server, and the client's message boxes and returned
 * text are gathered for comparison. At the end the VIES fake answers normally again, to show that
 * no broken answer was stored as a result.
 */
#include <functional>

#include "base/settings/machineini.h"
#include "firms/net/regon.h"
#include "firms/net/tests/lookuptest.h"
#include "firms/net/vatstatus.h"
#include "firms/net/vies.h"

using kalder::testing::FakeRegonService;
using kalder::testing::FakeService;
using kalder::testing::FakeVatStatusService;
using kalder::testing::FakeViesService;

namespace {

// Every marker of a verdict the three clients read, so that a client taking
// any part of a broken answer for an answer would show it.
const std::string kVerdicts =
    "<checkVatResponse><valid>true</valid><name>X</name></checkVatResponse>"
    "<WynikWeryfikacjiVAT><Kod>C</Kod><Komunikat>czynny</Komunikat></WynikWeryfikacjiVAT>"
    "<ZalogujResult>sid</ZalogujResult>";
// Left open at the Body, so that each entry can close the envelope, pad it or break it off.
const std::string kEnvelopeStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope "
    "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";

struct Hostile {
  const char* what;
  // A function, so the body is built only when a request comes in.
  std::function<FakeService::Response()> answer;
  bool untrusted;
  const char* shown;  // the start of the failure the user is told
};

FakeService::Response Answer(std::string body, int status = 200, int delayMs = 0) {
  FakeService::Response r;
  r.status = status;
  r.body = std::move(body);
  r.delayMs = delayMs;
  r.headers.push_back({"Content-Type", "text/xml; charset=UTF-8"});
  return r;
}

const Hostile kHostile[] = {
    {"an HTML error page",
     [] {
       return Answer("<html><head><title>Błąd</title></head><body><p>Usługa chwilowo "
                     "niedostępna</p></body></html>",
                     200);
     },
     false, "Niezrozumiała odpowiedź"},
    {"a truncated body",
     [] { return Answer(kEnvelopeStart + kVerdicts.substr(0, kVerdicts.size() - 20)); }, false,
     "Niezrozumiała odpowiedź"},
    {"an entity declaration",
     [] {
       // An XML declaration may stand only at the very start, before the DOCTYPE. The shared start
       // is therefore taken from its first "<s:" on, which drops its own declaration.
       return Answer("<?xml version=\"1.0\"?><!DOCTYPE s:Envelope [<!ENTITY v \"true\">]>" +
                     kEnvelopeStart.substr(kEnvelopeStart.find("<s:")) + kVerdicts +
                     "<x>&v;</x></s:Body></s:Envelope>");
     },
     false, "Niezrozumiała odpowiedź"},
    {"an answer over the cap",
     [] {
       // The padding is 1,048,576 blanks, exactly 1 MiB, and the envelope around it takes the
       // answer over the cap. The verdicts stand before the padding, so a client that used what it
       // had received up to there would show them.
       return Answer(kEnvelopeStart + kVerdicts + "<!--" + std::string(1u << 20, ' ') +
                     "--></s:Body></s:Envelope>");
     },
     false, "Błąd HTTP nr 23/6:\nodpowiedź serwera przekracza 1 MiB"},
    // An answer held far beyond the lookups' time-out: the client must give
    // up before it comes, and the server is free again once the client left.
    {"a stalled server", [] { return Answer(kEnvelopeStart + kVerdicts, 200, 60000); }, false,
     "Błąd HTTP nr 28/5:"},
    {"an untrusted certificate", [] { return Answer(kEnvelopeStart + kVerdicts); }, true,
     "Błąd HTTP nr 60/5:"},
};

class HostileTest : public LookupTest {
 protected:
  // Runs one client against the hostile answer; true when it gave a verdict.
  // The texts the user is told are gathered in told.
  bool Run(FakeService& fake, const char* hostKey, const Hostile& h,
           const std::function<bool(std::string&)>& client, std::string& told) {
    // The reference stays good after Run returns, since h is an element of the static table.
    fake.Replace([&h](const FakeService::Request&) { return h.answer(); });
    sandbox.Use(fake.server(), hostKey);
    // Has to follow Use, which has just made the server's own authority the trusted one.
    if (h.untrusted) sandbox.Trust(fake.server().foreignCaFile());
    // The boxes pile up over the whole test; those from this index on belong to this run.
    const std::size_t before = boxes.asked().size();
    std::string text;
    const bool verdict = client(text);
    for (std::size_t i = before; i < boxes.asked().size(); ++i) told += boxes.asked()[i].text;
    told += text;
    return verdict;
  }
};

TEST_F(HostileTest, BrokenAnswersAreFailuresShownNeverVerdicts) {
  FakeRegonService regon;
  FakeViesService vies;
  FakeVatStatusService status;
  // Without a key SearchRegonRegister would stop at its own message and never reach the server.
  SetMachineIniString("lookups", "RegonKey", regon.key.c_str());
  for (const Hostile& h : kHostile) {
    std::string told;
    // NotFound counts as a verdict too: a broken answer must not pass for the register saying that
    // a number is unknown.
    EXPECT_FALSE(Run(regon, "RegonHost", h,
                     [](std::string&) {
                       GusData request;
                       request.number = "7740001454";
                       std::vector<GusData> found;
                       return SearchRegonRegister(request, found) != RegonSearch::Failed;
                     },
                     told))
        << h.what;
    // A search bounded to position 0 gives 0 only when the text begins with the expected words, so
    // the rest of the message may vary.
    EXPECT_EQ(0u, told.rfind(h.shown, 0)) << h.what << ": " << told;

    told.clear();
    EXPECT_FALSE(Run(vies, "ViesHost", h,
                     [](std::string&) {
                       ViesClient client;
                       return client.Open() && client.CheckAndStore("DE", "811569869") != 0;
                     },
                     told))
        << h.what;
    EXPECT_EQ(0u, told.rfind(h.shown, 0)) << h.what << ": " << told;

    told.clear();
    EXPECT_FALSE(Run(status, "VatStatusHost", h,
                     [](std::string& text) {
                       NewStatusVAT client;
                       return client.Open().empty() && client.Check("7740001454", text) != 0;
                     },
                     told))
        << h.what;
    EXPECT_EQ(0u, told.rfind(h.shown, 0)) << h.what << ": " << told;
  }
  // Nothing was kept as an answer.
  ViesClient client;
  ASSERT_TRUE(client.Open());
  vies.Replace(nullptr);
  // Needed again because the table's last entry left a foreign authority trusted.
  sandbox.Use(vies.server(), "ViesHost");
  const std::size_t asked = vies.requests().size();
  client.CheckAndStore("DE", "811569869");
  // One more request proves that the number was asked anew; had a broken answer been stored and
  // used, the count would not have moved.
  EXPECT_EQ(asked + 1, vies.requests().size());
}

}  // namespace
