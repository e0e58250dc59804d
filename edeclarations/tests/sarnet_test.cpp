// The link with the partner's declaration system against a stand-in of its
// client library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "edeclarations/partner/sarnet.h"
#include "edeclarations/tests/edektest.h"
#include "platform/win/registry.h"
#include "shell/app/appstate.h"

namespace {

namespace pw = platform::win;

// Both folders end in a slash, so a file name can be appended directly, and the expected messages
// and log lines carry that slash too.
const std::string kFull = std::string(KALDER_FAKE_SARNET_DIR) + "/full/";
const std::string kNoPrint = std::string(KALDER_FAKE_SARNET_DIR) + "/noprint/";

class SarnetTest : public EdekTest {
 protected:
  // Opens the same file that the code under test loads from kFull. One file is mapped once per
  // process, so log_ shows the calls made through the other handle too, and the reset drops what
  // an earlier test logged.
  SarnetTest() {
    fake_ = dlopen((kFull + "SARNETIN.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    log_ = reinterpret_cast<const char* (*)()>(dlsym(fake_, "FakeSarnet_Log"));
    reset_ = reinterpret_cast<void (*)()>(dlsym(fake_, "FakeSarnet_Reset"));
    reset_();
    TheAppState().loginSecurity = 0;
  }
  // The link is shut down before dlclose, and the shared login state is put back for the next
  // test.
  ~SarnetTest() override {
    ShutdownSarnet(0);
    TheAppState().loginSecurity = 1;
    GetCurrentUser()->userId = 0;
    GetCurrentUser()->operatorId = 0;
    dlclose(fake_);
  }

  static void Install(const std::string& folder) {
    pw::RegSetValue(pw::RegRoot::CurrentUser, "Software\\Trelvik\\Sarnet", "KatalogInstalacji",
                    pw::RegValue::String(folder));
  }
  std::string Log() const { return log_(); }

 private:
  void* fake_ = nullptr;
  const char* (*log_)() = nullptr;
  void (*reset_)() = nullptr;
};

// The full library is installed first, so the empty log shows that the refusal comes from the NIP
// and not from a missing folder. "--" is refused like an empty NIP.
TEST_F(SarnetTest, AFirmWithoutNipIsRefusedBeforeTheLibraryIsTouched) {
  Install(kFull);
  SarnetExportFirm("", "Alfa");
  SarnetCall("--", "Alfa");
  SarnetCallWithFlag("", "Alfa", "D1", true);
  EXPECT_EQ(
      std::vector<std::string>(3, "NIP firmy jest pusty, co uniemożliwia współpracę z Sarnet"),
      messages);
  EXPECT_EQ("", Log());
}

TEST_F(SarnetTest, NoFolderOrARelativeOneLoadsNothing) {
  SarnetCall("525-000-81-98", "Alfa");
  EXPECT_EQ("Biblioteka SARNETIN.so nie daje się załadować", LastMessage());
  EXPECT_EQ("", GetSarnetExportDir());
  // A relative folder is joined to the file name with a slash and named in the message, but
  // nothing is loaded from it.
  Install("Sarnet");
  SarnetCall("5250008198", "Alfa");
  EXPECT_EQ("Biblioteka Sarnet/SARNETIN.so nie daje się załadować", LastMessage());
  EXPECT_EQ("", Log());
}

TEST_F(SarnetTest, AMissingEntryPointIsNamedAndTheNextCommandLoadsAgain) {
  Install(kNoPrint);
  const std::string refused =
      "W bibliotece " + kNoPrint + "SARNETIN.so brak funkcji SARNET_EdkPrint";
  SarnetCallWithFlag("5250008198", "Alfa", "D1", false);
  EXPECT_EQ(refused, LastMessage());
  // The failed load is not remembered: the second command tries again and gives the same single
  // message.
  messages.clear();
  SarnetCall("5250008198", "Alfa");
  EXPECT_EQ(std::vector<std::string>{refused}, messages);
  // The whole library then works.
  Install(kFull);
  // IDYES accepts making the system. GetSystem therefore stands twice in the log: before InitFirm,
  // and after it to fetch the identifier that SetActive gets.
  answers = {IDYES};
  SarnetCall("5250008198", "Alfa");
  EXPECT_EQ("InitServer -1 " + kFull +
                "\nLogin SARNET\nGetSystem 5250008198\nInitFirm Alfa 5250008198\nGetSystem "
                "5250008198\nSetActive SYS-5250008198\nList 5250008198 Alfa\n",
            Log());
  EXPECT_EQ("W Sarnet utworzono dla tej firmy system o identyfikatorze SYS-5250008198",
            LastMessage());
  EXPECT_EQ(kFull + "FORMAT/", GetSarnetExportDir());
}

TEST_F(SarnetTest, OneActivationPerFirmAndTheAnonymousOperatorWarning) {
  Install(kFull);
  TheAppState().loginSecurity = 1;
  GetCurrentUser()->userId = 4;
  GetCurrentUser()->operatorId = 0;
  const std::string warning =
      "Nie masz przypisanego identyfikatora operatora Sarnet.\nBędziesz zalogowany do Sarnet jako "
      "anonimowy operator (\"SARNET\").";
  // Cancelling the warning ends the command before the library logs a call.
  answers = {IDCANCEL};
  SarnetCall("5250008198", "Alfa");
  EXPECT_EQ(warning, LastMessage());
  EXPECT_EQ("", Log());
  answers = {IDOK, IDYES};
  SarnetCall("5250008198", "Alfa");
  messages.clear();
  // The dashes do not make this another firm, so neither the warning nor a second SetActive
  // follows.
  SarnetCallWithFlag("525-000-81-98", "Alfa", "D7", true);
  SarnetCallWithFlag("5250008198", "Alfa", "D7", false);
  EXPECT_TRUE(messages.empty());
  const std::string log = Log();
  std::size_t activations = 0;
  for (std::size_t at = log.find("SetActive"); at != std::string::npos;
       at = log.find("SetActive", at + 1))
    ++activations;
  EXPECT_EQ(1u, activations);
  // True prints the declaration and false views it, with no call logged in between.
  EXPECT_NE(std::string::npos, log.find("Print D7\nView D7\n"));
  // The firm list's link of another firm offers to make its system.
  answers = {IDNO};
  SarnetExportFirm("7740001454", "Beta");
  EXPECT_EQ("Dla tej firmy nie ma systemu w Sarnet.\nCzy chcesz go teraz utworzyć?", LastMessage());
  // The fixture's own handle keeps the library mapped, so the log can still be read after the
  // shutdown.
  ShutdownSarnet(3);
  EXPECT_NE(std::string::npos, Log().find("CloseServer"));
}

}  // namespace
