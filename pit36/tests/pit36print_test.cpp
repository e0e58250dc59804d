#include <map>

#include "docgen/forms/makesth.h"
#include "pit36/tests/pit36test.h"

using namespace PIT36_30;

namespace {

class Recording : public CMakeSth {
 public:
  bool SetField(const std::string& name, const std::string& value) override {
    fields[name] = value;
    return true;
  }
  bool SetCheckField(const std::string& name, const std::string& checks) override {
    fields[name] = "check:" + checks;
    return true;
  }
  std::string At(const std::string& name) const {
    const auto it = fields.find(name);
    return it == fields.end() ? "<none>" : it->second;
  }
  std::map<std::string, std::string> fields;
};

}  // namespace

TEST(Pit36Print, IdentifierAndNumbersOfTheVariant) {
  const struct {
    int year, mode;
    const char *field1, *box1P, *taxDue, *refund;
  } cases[] = {
      {2022, 0, "44051401359", "__________________", "316", "545"},
      {2023, 1, "PESEL 44051401359", "<none>", "296", "524"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    Return r(7, static_cast<std::int16_t>(c.year));
    SetPersons(r, false);
    r.P(316) = A("1234");
    r.P(446) = A("10");
    r.AccountHolder = "Jan Nowak";
    r.AccountIban = "PL61109010140000071219812874";
    r.Person[0].refundReporter = true;
    r.Way = 1;
    Recording out;
    r.PrintInto(out, c.mode, false);
    EXPECT_EQ(out.At("1"), c.field1);
    EXPECT_EQ(out.At("1P"), c.box1P);
    EXPECT_EQ(out.At("2"), "<none>");   // no spouse identifier on a return of one
    EXPECT_EQ(out.At("24"), "<none>");
    EXPECT_EQ(out.At("69"), c.year == 2022 ? "check:00" : "<none>");  // the spouse's (30)-only option stays
    EXPECT_EQ(out.At("6"), "check:00100");
    EXPECT_EQ(out.At(c.taxDue), FormatAmountVariant(A("1234"), c.mode, 0, true));
    EXPECT_EQ(out.At(c.refund), "check:010");
    EXPECT_EQ(out.At("SWIFT"), "<none>");
  }
}

TEST(Pit36Print, SourcesOfLossesOnceOrJoined) {
  const struct {
    const char *mine, *spouse, *printed;
  } cases[] = {{"najem lub dzierżawa", "najem lub dzierżawa", "najem lub dzierżawa"},
               {"najem lub dzierżawa", "pozarolnicza działalność gospodarcza",
                "najem lub dzierżawa; pozarolnicza działalność gospodarcza"}};
  for (const auto& c : cases) {
    Return r(7, 2023);
    SetPersons(r, true);
    r.P(218) = A("100");
    r.P(219) = A("200");
    r.Person[0].lossSources = c.mine;
    r.Person[1].lossSources = c.spouse;
    Recording out;
    r.PrintInto(out, 1, false);
    EXPECT_EQ(out.At("197"), c.printed);
    EXPECT_EQ(out.At("2"), "PESEL 02070803628");
  }
}
