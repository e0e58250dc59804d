#include "database/fields/fieldhelpers.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "platform/testing/tempdir.h"

namespace dao = platform::dao;

namespace {

class FieldHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = engine.CreateDatabase(dir.file("f.mdb"));
    dao::CdbTableDef td = db.CreateTableDef("T");
    struct F {
      const char* name;
      short type;
      long size;
    } fields[] = {{"b", dao::dbByte, 0},      {"i", dao::dbInteger, 0},   {"l", dao::dbLong, 0},
                  {"cy", dao::dbCurrency, 0}, {"f", dao::dbSingle, 0},    {"d", dao::dbDouble, 0},
                  {"dt", dao::dbDate, 0},     {"yes", dao::dbBoolean, 0}, {"t", dao::dbText, 10},
                  {"strict", dao::dbText, 10}};
    for (const auto& f : fields) td.Fields.Append(td.CreateField(f.name, f.type, f.size));
    td.Fields["t"].SetAllowZeroLength(true);
    db.TableDefs.Append(td);
    rs = db.OpenRecordset("T");
  }

  void Row(const std::function<void()>& fill) {
    rs.AddNew();
    fill();
    rs.Update();
    rs.SetBookmark(rs.GetLastModified());
  }

  kalder::testing::TempDir dir;
  dao::CdbDBEngine engine;
  dao::CdbDatabase db;
  dao::CdbRecordset rs;
};

TEST_F(FieldHelpersTest, NullsAndValuesOfAmountsAndDates) {
  Row([&] {});
  CAmount amount = CAmount::FromRaw(5);
  GetAmountField(rs, "cy", amount);
  EXPECT_EQ(amount, CAmount());  // a null currency reads as zero
  CDate date(2024, 1, 1);
  GetDateField(rs, "dt", date);
  EXPECT_TRUE(date.IsNull());

  const CAmount null = CAmount::Null();
  const CDate noDate;
  Row([&] {
    WriteFieldAmount(rs, "cy", &null);
    WriteFieldDate(rs, "dt", &noDate);
  });
  EXPECT_TRUE(rs.GetField("cy").IsNull());
  EXPECT_TRUE(rs.GetField("dt").IsNull());
  GetAmountField(rs, "cy", amount);
  EXPECT_EQ(amount, CAmount());

  const CAmount value = CAmount::FromParts(12, 3456);
  const CDate day(2024, 3, 7);
  Row([&] {
    WriteFieldAmount(rs, "cy", &value);
    WriteFieldDate(rs, "dt", &day);
  });
  GetAmountField(rs, "cy", amount);
  EXPECT_EQ(amount, value);
  GetDateField(rs, "dt", date);
  EXPECT_EQ(date, day);
  // Values of another kind.
  EXPECT_TRUE(AmountFromVariant(dao::Variant(std::int32_t{5})).IsNull());
  EXPECT_TRUE(AmountFromVariant(dao::Variant()).IsNull());
  EXPECT_TRUE(DateFromVariant(dao::Variant("2024-03-07")).IsNull());
  EXPECT_TRUE(TextToVariantOrNull("").IsNull());
  EXPECT_EQ(TextToVariantOrNull("a"), dao::Variant("a"));
}

TEST_F(FieldHelpersTest, IntegerReadersByKind) {
  Row([&] {
    SetFieldByte(rs, "b", 200);
    SetFieldShort(rs, "i", -5);
    SetFieldLong(rs, "l", 70000);
    SetFieldString(rs, "t", "12");
  });
  struct Case {
    const char* field;
    std::int32_t asLong, strictLong;
    std::int16_t asShort, strictShort;
  };
  const Case cases[] = {
      {"b", 200, 0, 200, 0},
      {"i", -5, 0, -5, -5},
      {"l", 70000, 70000, static_cast<std::int16_t>(70000 & 0xFFFF), 0},
      {"t", 0, 0, 0, 0},
      {"cy", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::int32_t l = 9;
    std::int16_t s = 9;
    ReadFieldAsLong(rs, c.field, &l);
    EXPECT_EQ(l, c.asLong);
    ReadFieldLong(rs, c.field, &l);
    EXPECT_EQ(l, c.strictLong);
    ReadFieldAsShort(rs, c.field, &s);
    EXPECT_EQ(s, c.asShort);
    ReadFieldShort(rs, c.field, &s);
    EXPECT_EQ(s, c.strictShort);
  }
  std::uint16_t u = 0;
  ReadFieldUShort(rs, "i", &u);
  EXPECT_EQ(u, 0xFFFB);
  std::uint8_t byte = 0;
  ReadFieldByte(rs, "i", &byte);
  EXPECT_EQ(byte, 0xFB);
  ReadFieldByte(rs, "l", &byte);
  EXPECT_EQ(byte, 0);
  std::int32_t l = 0;
  EXPECT_THROW(ReadFieldAsLong(rs, "nope", &l), dao::CdbException);
}

TEST_F(FieldHelpersTest, BooleansRealsAndTexts) {
  Row([&] {
    WriteFieldBool(rs, "yes", false);
    SetFieldDouble(rs, "f", 1.5);
    SetFieldDouble(rs, "d", 2.25);
    SetFieldString(rs, "t", "");
  });
  std::uint8_t b = 7;
  ReadFieldBool(rs, "yes", &b);
  EXPECT_EQ(b, 0);
  int flag = 7;
  ReadFieldBoolInt(rs, "b", &flag);  // a null is no
  EXPECT_EQ(flag, 0);
  float f = 0;
  ReadFieldFloat(rs, "f", &f);
  EXPECT_EQ(f, 1.5f);
  ReadFieldFloat(rs, "d", &f);
  EXPECT_EQ(f, 0.0f);
  double d = 0;
  ReadFieldDouble(rs, "f", &d);
  EXPECT_EQ(d, 1.5);
  ReadFieldDouble(rs, "d", &d);
  EXPECT_EQ(d, 2.25);
  std::string text = "x";
  ReadFieldString(rs, "t", &text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(rs.GetField("t"), dao::Variant(""));  // stored empty, not null
  ReadFieldString(rs, "l", &text);
  EXPECT_EQ(text, "");
  Row([&] { WriteFieldBool(rs, "yes", true); });
  ReadFieldBoolInt(rs, "yes", &flag);
  EXPECT_EQ(flag, 1);
  // A text field without allow-zero-length refuses the empty text.
  rs.AddNew();
  SetFieldString(rs, "strict", "");
  try {
    rs.Update();
    ADD_FAILURE() << "stored";
  } catch (const dao::CdbException& e) {
    EXPECT_EQ(e.Number(), 3315);
  }
}

TEST_F(FieldHelpersTest, TimesAsLocalDateAndTime) {
  std::tm tm{};
  tm.tm_year = 124;
  tm.tm_mon = 2;
  tm.tm_mday = 7;
  tm.tm_hour = 15;
  tm.tm_min = 20;
  tm.tm_sec = 30;
  tm.tm_isdst = -1;
  const std::int64_t t = std::mktime(&tm);
  Row([&] { WriteFieldTime(rs, "dt", &t); });
  EXPECT_EQ(rs.GetField("dt"), dao::Variant::Date(dao::OleDateFromParts(2024, 3, 7, 15, 20, 30)));
  std::int64_t back = 0;
  ReadFieldTime(rs, "dt", &back);
  EXPECT_EQ(back, t);
  const std::int64_t zero = 0;
  Row([&] { WriteFieldTime(rs, "dt", &zero); });
  EXPECT_TRUE(rs.GetField("dt").IsNull());
  Row([&] { rs.SetField("dt", dao::Variant::Date(dao::OleDateFromParts(1970, 1, 1, 12, 0, 0))); });
  back = 5;
  ReadFieldTime(rs, "dt", &back);
  EXPECT_EQ(back, 0);
}

}  // namespace
