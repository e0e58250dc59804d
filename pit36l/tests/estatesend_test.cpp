// Registering and sending an estate return through the frame and the
// register: the positions whose attachments the program does not make block
// sending only; a registered return opens again from the register as it
// went in; the instruction of the kind and variant before sending.
#include <gtest/gtest.h>

#include "base/xml/xmldom.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/tests/fakegateway.h"
#include "pit36l/estate/estatereturn.h"
#include "pit36l/tests/estatetest.h"
#include "shell/app/appstate.h"

namespace estatesend_test {

using estate::EstateFocus;
using estate::EstateReturn;
using namespace estate::ctl;
using estatetest::A;

class EstateSendTest : public FakeGatewayTest {
 protected:
  // The newest register row's document of the owner, "" when none.
  std::string Stored(const char* symbol, int year) {
    return EdekRegKey(1, 3, "").FindLatestFiled(symbol, MakePackedDate(year, 12, 31), true, nullptr);
  }
  bool Run(EstateReturn& r, int command) {
    EstateFocus focus;
    return r.RunCommand(command, focus);
  }
};

TEST_F(EstateSendTest, PitIpBlocksSendingNotRegisteringAndTheRowReadsBack) {
  EstateReturn r(estate::Family::Y2021, estate::kFlat, 3, 2022);
  estatetest::FillSample(r);
  r.EnterAmount(kPitIpTax, A("15"));
  EXPECT_FALSE(Run(r, edekcmd::kSendSigned));
  EXPECT_EQ(LastMessage(),
            "Nie można wysłać zeznania z niezerowym podatkiem wykazanym w PIT/IP dopóki ten załącznik jest "
            "nieobsługiwany");
  EXPECT_EQ(Stored("PIT-36LS", 2022), "");

  ASSERT_TRUE(Run(r, edekcmd::kRegisterPreparing)) << LastMessage();
  const std::string text = Stored("PIT-36LS", 2022);
  ASSERT_FALSE(text.empty());
  const XmlElemRef root = ParseXml(text, "Deklaracja", false);
  EstateReturn back(estate::Family::Y2021, estate::kFlat, 3, 0);
  ASSERT_TRUE(back.ReadXml(root, r.FillerData(), true)) << LastMessage();
  EXPECT_EQ(back.V(kPitIpTax), A("15"));
  EXPECT_EQ(back.V(kToPay), r.V(kToPay));
  EXPECT_EQ(back.V(kOverpaid), r.V(kOverpaid));
  EXPECT_EQ(back.MonthDue, r.MonthDue);
  EXPECT_EQ(back.Krs, "0000012345");
}

TEST_F(EstateSendTest, TheInstructionOfTheKindAndVariantBeforeSending) {
  GetProgramSettings().instructions = 1;
  EstateReturn r(estate::Family::Y2019, estate::kScale, 3, 2020);
  estatetest::FillSample(r);
  answers = {IDYES, IDCANCEL, IDCANCEL};
  EXPECT_FALSE(Run(r, edekcmd::kSendSigned));
  bool shown = false;
  for (const std::string& m : messages)
    if (m.rfind("W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 121 i 123-134", 0) == 0 &&
        m.find("\n\nZa podanie nieprawdy") != std::string::npos)
      shown = true;
  EXPECT_TRUE(shown) << LastMessage();
  EXPECT_EQ(Stored("PIT-36S", 2020), "");
}

}  // namespace estatesend_test
