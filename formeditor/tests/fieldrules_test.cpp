#include <gtest/gtest.h>

#include "formeditor/document/fieldedit.h"
#include "formeditor/document/formtext.h"
#include "formeditor/document/identifier.h"

TEST(FieldRules, IdentifierCheck) {
  struct Case {
    const char* identifier;
    const char* message;
  } cases[] = {
      {"P1", ""},
      {"K15_a", ""},
      {"pole.2", ""},
      {"K15.12", ""},
      {"", "Należy podać identyfikator pola"},
      {"1P", "Pierwszy znak identyfikatora musi być literą"},
      {"_P", "Pierwszy znak identyfikatora musi być literą"},
      {"Ąb", "Pierwszy znak identyfikatora musi być literą"},
      {"pole.0", "W identyfikatorze po kropce może być tylko numer podpola"},
      {"pole.", "W identyfikatorze po kropce może być tylko numer podpola"},
      {"pole.2a", "W identyfikatorze po kropce może być tylko numer podpola"},
      {"pole.2.3", "W identyfikatorze po kropce może być tylko numer podpola"},
      {"po le", "Identyfikator musi się składać wyłącznie z liter, cyfr lub znaków podkreślenia"},
      {"poźle", "Identyfikator musi się składać wyłącznie z liter, cyfr lub znaków podkreślenia"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckIdentifierText(c.identifier), c.message) << c.identifier;
}

TEST(FieldRules, FormatDecisionOfOk) {
  CFieldFormatMap formats;
  CFieldFormat kwota;
  kwota.widthPercent = 100;
  kwota.alignment = 2;
  formats.SetAt("kwota", kwota);
  CFieldFormat bold = kwota;
  bold.bold = true;
  CFieldFormat otherMacro = kwota;
  otherMacro.macro = "aav";
  struct Case {
    const char* typed;
    CFieldFormat values;
    FormatDecision decision;
  } cases[] = {
      {"kwota", kwota, FormatDecision::Keep},         // only the text changed
      {"kwota", bold, FormatDecision::Ask},           // "Czy dodać nowy format?"
      {"kwota", otherMacro, FormatDecision::Ask},
      {"gruba", bold, FormatDecision::AddNew},        // a new name for the changed values
      {"gruba", kwota, FormatDecision::AddNew},
      {"normalny", bold, FormatDecision::NameTaken},  // "Format o nazwie '%1' już istnieje"
      {"normalny", kwota, FormatDecision::Keep},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecideFormat(formats, "kwota", c.typed, c.values), c.decision) << c.typed;
}

TEST(FieldRules, PitchesAndWidthPercents) {
  struct Case {
    int percent;
    int pitch;
  } cases[] = {{100, 10}, {83, 12}, {59, 17}, {17, 0}, {84, 0}};
  for (const Case& c : cases) EXPECT_EQ(PitchOfWidthPercent(c.percent), c.pitch) << c.percent;
  EXPECT_EQ(WidthPercentOfPitch(17), 59);
}

TEST(FieldRules, StoringChangesTheFormatOfEveryFieldThatUsesIt) {
  FormFile form;
  form.formats.SetAt("kwota", CFieldFormat{});
  CField a;
  a.identifier = "A";
  a.formatName = "kwota";
  CField b = a;
  b.identifier = "B";
  form.fields.AddSorted(a);
  form.fields.AddSorted(b);
  FieldEditValues v;
  v.formatName = "kwota";
  v.format.bold = true;
  v.text = "tekst";
  v.x = 15;
  v.y = 25;
  v.width = 35;
  v.active = false;
  StoreFieldEdit(form, form.fields.Items()[0], v);
  const CField& stored = form.fields.Items()[0];
  EXPECT_EQ(stored.text, "tekst");
  EXPECT_EQ(stored.x, 15);
  EXPECT_EQ(stored.y, 25);
  EXPECT_EQ(stored.width, 35);
  EXPECT_FALSE(stored.active);
  EXPECT_TRUE(form.formats.Lookup(form.fields.Items()[1].formatName)->bold);
}

TEST(FieldRules, TextsTheFileCannotHoldAreRefused) {
  EXPECT_EQ(CheckFormText("Zażółć gęślą jaźń €"), "");
  for (const char* text : {"a\tb", "a\rb", "a\nb", "✓", "日本"})
    EXPECT_EQ(CheckFormText(text), kBadCharacterMessage) << text;
  CField f;
  f.identifier = "P1";
  f.width = 100;  // "P1\t<text>\t0\t0\t10\tnormalny\r\n"
  f.text = std::string(234, 'x');
  EXPECT_TRUE(FieldLineFits(f));
  f.text += 'x';
  EXPECT_FALSE(FieldLineFits(f));
  EXPECT_FALSE(FormatLineFits(std::string(250, 'k'), CFieldFormat{}));
}
