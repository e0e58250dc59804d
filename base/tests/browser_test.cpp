#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/app/browser.h"
#include "platform/win/shell.h"

TEST(OpenInBrowser, AsksTheShellToOpenTheAddressAndReturnsItsResult) {
  std::vector<std::string> calls;
  std::intptr_t answer = platform::win::kShellOk;
  platform::win::ShellHandler previous =
      platform::win::SetShellHandler([&](const std::string& verb, const std::string& file,
                                         const std::string&, const std::string&) {
        calls.push_back(verb + " " + file);
        return answer;
      });
  EXPECT_FALSE(IsRunningOnWine());
  EXPECT_EQ(OpenInBrowser("https://example.invalid/a?b=c"), platform::win::kShellOk);
  answer = platform::win::kShellNoAssociation;
  EXPECT_EQ(OpenInBrowser("CoNowego.htm"), platform::win::kShellNoAssociation);
  platform::win::SetShellHandler(std::move(previous));
  EXPECT_EQ(calls,
            (std::vector<std::string>{"open https://example.invalid/a?b=c", "open CoNowego.htm"}));
}
