/*
 * Compares the schema worked out for a kind of database file and a generation with what the
 * upgrade steps are meant to produce. The first two tests use tables written by hand, one for the
 * presence of tables and fields and one for version marks, so they do not depend on the step
 * declarations. The third takes its expectations from those declarations: it walks the steps,
 * finds the generation each one leads to and looks there for the tables the step creates. A change
 * to a step therefore has to agree with both the tables here and its own declaration.
 */
#include <gtest/gtest.h>

#include "database/folder/upgradechain.h"
#include "database/upgrade/stepschema.h"

namespace {

using schema::DbKind;

// What the steps add, drop and re-create is there exactly from the generation
// the step leads to.
TEST(SchemaAt, TablesAndFieldsComeAndGoWithTheirSteps) {
  // A change is pinned down by a row on each side of it: payref is absent from a firm's file at 34
  // and present at 35, so a step applied one generation early or late fails. Something added and
  // later dropped needs both ends, as with last_contrib of zdr_ppe, there at 54 and gone at 55.
  // When a step is added, add its two rows.
  struct Case {
    DbKind kind;
    int generation;
    const char* table;
    const char* field;  // null: the table itself
    bool present;
  } cases[] = {
      {DbKind::Main, 32, "auth", nullptr, false},
      {DbKind::Main, 32, "ZrdStat", "Income10_1", false},
      {DbKind::Main, 33, "auth", nullptr, true},
      {DbKind::Firm, 34, "payref", nullptr, false},
      {DbKind::Firm, 35, "payref", nullptr, true},
      {DbKind::Firm, 35, "Invoice", "split", false},
      {DbKind::Firm, 36, "Invoice", "split", true},
      {DbKind::Firm, 36, "Ledger", "DP", false},
      {DbKind::Firm, 37, "Ledger", "DP", true},
      {DbKind::Main, 37, "suspensi", nullptr, false},
      {DbKind::Main, 38, "suspensi", nullptr, true},
      {DbKind::Firm, 37, "suspens", nullptr, false},
      {DbKind::Firm, 38, "suspens", nullptr, true},
      {DbKind::Main, 38, "parms", nullptr, false},
      {DbKind::Main, 38, "Firma", "data_ppk", false},
      {DbKind::Main, 40, "parms", "ppk0_ee", true},
      {DbKind::Owner, 38, "spouse", nullptr, false},
      {DbKind::Owner, 40, "aso", "zdrow", true},
      {DbKind::Firm, 38, "Invoice", "split", true},
      {DbKind::Firm, 38, "ee", nullptr, false},
      {DbKind::Firm, 38, "Ledger", "xid", false},
      {DbKind::Firm, 40, "Invoice", "split", false},
      {DbKind::Firm, 40, "payonact", "cy_rate", true},
      {DbKind::Firm, 40, "employmt", "staz", false},
      {DbKind::Firm, 42, "WspOdl", "round_up", false},
      {DbKind::Firm, 43, "WspOdl", "round_up", true},
      {DbKind::Main, 47, "Firma", "nazwa_zus", false},
      {DbKind::Main, 48, "Firma", "nazwa_zus", true},
      {DbKind::Owner, 44, "zdr_ppe", nullptr, false},
      {DbKind::Owner, 45, "zdr_ppe", "paid1", true},
      {DbKind::Owner, 54, "zdr_ppe", "paid1", false},
      {DbKind::Owner, 54, "zdr_ppe", "last_contrib", true},
      {DbKind::Owner, 55, "zdr_ppe", "last_contrib", false},
      {DbKind::Owner, 55, "aso", "zdrow", true},
      {DbKind::Owner, 56, "aso", "zdrow", false},
      {DbKind::Firm, 57, "Ledger", "Payments", true},
      {DbKind::Firm, 57, "OnAccount", nullptr, true},
      {DbKind::Firm, 57, "doc_pay", nullptr, false},
      {DbKind::Firm, 58, "Ledger", "Payments", false},
      {DbKind::Firm, 58, "OnAccount", nullptr, false},
      {DbKind::Firm, 58, "payonact", "cy_rate", false},
      {DbKind::Firm, 58, "Ledger", "country", false},
      {DbKind::Main, 58, "Banki", "NRB", true},
      {DbKind::Main, 59, "Banki", "NRB", false},
      {DbKind::Firm, 59, "Invoice", "status", true},
      {DbKind::Firm, 60, "Invoice", "status", false},
      {DbKind::Firm, 62, "Ledger", "Ks", true},
      {DbKind::Firm, 62, "Ledger", "country", true},
      {DbKind::Firm, 63, "Ledger", "Ks", false},
      {DbKind::Firm, 63, "Invoice", "spare3", true},
      {DbKind::Firm, 64, "Invoice", "spare3", false},
      {DbKind::Firm, 64, "payroll", "zasilki_macierz", false},
      {DbKind::Firm, 65, "payroll", "zasilki_macierz", true},
      {DbKind::Firm, 65, "Ledger", "tin", false},
      {DbKind::Firm, 66, "Ledger", "tin", true},
      {DbKind::Firm, 66, "Srodek", "naped", false},
      {DbKind::Firm, 67, "Srodek", "naped", true},
      {DbKind::Firm, 67, "Ledger", "ksef_ozn", false},
      {DbKind::Firm, 68, "Ledger", "ksef_ozn", true},
      {DbKind::Firm, 68, "payroll", "pomn_zal", false},
      {DbKind::Firm, 68, "contract", "pomn_zal", false},
      {DbKind::Firm, 69, "payroll", "pomn_zal", true},
      {DbKind::Firm, 69, "contract", "pomn_zal", true},
      {DbKind::Firm, 69, "Invoice", "TypKorekty", false},
      {DbKind::Firm, 70, "Invoice", "TypKorekty", true},
      {DbKind::Firm, 70, "Invoice", "fa_off", false},
      {DbKind::Firm, 71, "Invoice", "fa_off", true},
      {DbKind::Main, 70, "ksefcert", nullptr, false},
      {DbKind::Main, 71, "ksefcert", nullptr, true},
      {DbKind::Firm, 71, "oss", "cy_code", false},
      {DbKind::Firm, 72, "oss", "cy_code", true},
      {DbKind::Main, 71, "ECB", "eur", false},
      {DbKind::Main, 72, "ECB", "eur", true},
      {DbKind::Firm, 71, "payroll", "umowa_pm", false},
      {DbKind::Firm, 72, "payroll", "umowa_pm", true},
      {DbKind::Firm, 71, "payroll", "bonus4_okres", false},
      {DbKind::Firm, 72, "payroll", "bonus4_okres", true},
      {DbKind::Firm, 71, "leave", "podstawa", false},
      {DbKind::Firm, 72, "leave", "podstawa", true},
      {DbKind::Main, 71, "Wsl", "DATA_SMIERCI", false},
      {DbKind::Main, 72, "Wsl", "DATA_SMIERCI", true},
      {DbKind::Owner, 71, "aso", "data_konc", false},
      {DbKind::Owner, 72, "aso", "data_konc", true},
      {DbKind::Firm, 71, "contract", "cert_rez", false},
      {DbKind::Firm, 71, "contract", "rt_umowa", false},
      {DbKind::Firm, 72, "contract", "cert_rez", true},
      {DbKind::Firm, 72, "contract", "rt_umowa", true},
      {DbKind::Firm, 71, "leave", "opieka", false},
      {DbKind::Firm, 72, "leave", "opieka", true},
  };
  for (const auto& c : cases) {
    // Kept in a variable because the table and field pointers below point into it.
    const schema::DatabaseDecl d = schema::SchemaAt(c.kind, c.generation);
    const schema::TableDecl* t = d.FindTable(c.table);
    // The table is tested first, so a missing one counts as absent and is never dereferenced. A
    // row expecting false for a field therefore also passes when the whole table is missing, while
    // one expecting true needs both.
    const bool present = t && (!c.field || t->FindField(c.field));
    // The loop goes on after a mismatch, and the text names generation, table and field, so one
    // run lists all the rows that disagree.
    EXPECT_EQ(present, c.present) << c.generation << " " << c.table << "."
                                  << (c.field ? c.field : "");
  }
  // The postal code is nine wide and allows the empty text once it is
  // normalised; the health tables have their first shapes (67 and 99 fields).
  const schema::FieldDecl before =
      *schema::SchemaAt(DbKind::Main, 47).FindTable("Wsl")->FindField("KOD");
  // Both declarations are copied, since the schema each is taken from is a temporary that ends
  // with its statement. A pointer or reference to the field would dangle.
  const schema::FieldDecl after =
      *schema::SchemaAt(DbKind::Main, 48).FindTable("Wsl")->FindField("KOD");
  EXPECT_EQ(before.size, 30);
  EXPECT_FALSE(before.allowZeroLength);
  EXPECT_EQ(after.size, 9);
  EXPECT_TRUE(after.allowZeroLength);
  // The KSeF tokens keep the width of their time until the step of 65 widens
  // them to their sealed form's.
  for (const auto& [generation, width] : {std::pair{59, 64L}, {65, 64L}, {66, 255L}}) {
    // The width changes between 65 and 66: the schema of generation 65 is the state before its own
    // step runs, so it still has 64.
    const schema::DatabaseDecl main = schema::SchemaAt(DbKind::Main, generation);
    EXPECT_EQ(main.FindTable("Firma")->FindField("token4")->size, width) << generation;
    // The tokens table is looked up from the second round on; at 59 the width is checked in Firma
    // alone.
    if (generation > 59) {
      EXPECT_EQ(main.FindTable("tokens")->FindField("token")->size, width) << generation;
    }
  }
  // The counts hold for these generations. Later steps drop fields from zdr_ppe, paid1 among them,
  // so the same number need not hold further on.
  EXPECT_EQ(schema::SchemaAt(DbKind::Owner, 45).FindTable("zdr_ppe")->fields().size(), 67u);
  EXPECT_EQ(schema::SchemaAt(DbKind::Owner, 48).FindTable("zdr_pit")->fields().size(), 99u);
}

// A file's version mark is the one the last step before the generation wrote;
// the main database's is the generation.
TEST(SchemaAt, VersionMarksFollowTheSteps) {
  // A mark stands still while no step writes that kind of file. The firm's is 51 at generation 52
  // and still 51 at 57, then jumps to 58. The owner's follows numbers of its own: it is 19 from 32
  // to 38, and at generation 72 it is 57, not 72. Code that compares a mark with a generation has
  // to allow for this. The payroll file tests see the same marks on a real firm file, 38 before
  // the conversion and 40 after it.
  struct Case {
    DbKind kind;
    int generation;
    int version;
  } cases[] = {
      {DbKind::Firm, 32, 31},  {DbKind::Main, 32, 32},  {DbKind::Owner, 32, 19},
      {DbKind::Firm, 34, 31},  {DbKind::Main, 34, 34},  {DbKind::Firm, 35, 35},
      {DbKind::Firm, 36, 36},  {DbKind::Owner, 35, 19}, {DbKind::Firm, 37, 37},
      {DbKind::Owner, 37, 19}, {DbKind::Main, 37, 37},  {DbKind::Firm, 38, 38},
      {DbKind::Owner, 38, 19}, {DbKind::Main, 38, 38},  {DbKind::Firm, 40, 40},
      {DbKind::Firm, 41, 40},  {DbKind::Firm, 42, 42},  {DbKind::Firm, 48, 47},
      {DbKind::Firm, 50, 49},  {DbKind::Firm, 52, 51},  {DbKind::Firm, 57, 51},
      {DbKind::Firm, 58, 58},  {DbKind::Firm, 64, 64},  {DbKind::Owner, 44, 40},
      {DbKind::Owner, 45, 45}, {DbKind::Owner, 53, 52}, {DbKind::Owner, 55, 55},
      {DbKind::Owner, 57, 56}, {DbKind::Main, 55, 55},  {DbKind::Main, 64, 64},
      {DbKind::Firm, 65, 65},  {DbKind::Main, 65, 65},  {DbKind::Firm, 66, 66},
      {DbKind::Main, 66, 66},  {DbKind::Firm, 67, 67},  {DbKind::Main, 67, 67},
      {DbKind::Firm, 68, 68},  {DbKind::Main, 68, 68},  {DbKind::Firm, 69, 69},
      {DbKind::Main, 69, 69},  {DbKind::Firm, 70, 70},  {DbKind::Main, 70, 70},
      {DbKind::Firm, 71, 71},  {DbKind::Main, 71, 71},  {DbKind::Firm, 72, 72},
      {DbKind::Main, 72, 72},  {DbKind::Owner, 71, 56}, {DbKind::Owner, 72, 57},
  };
  for (const auto& c : cases)
    EXPECT_EQ(schema::SchemaAt(c.kind, c.generation).version, c.version) << c.generation;
}

// A table a step makes has, after the step, the shape the step declares.
TEST(SchemaAt, TablesMadeByAStepHaveTheirDeclaredShapeAfterIt) {
  for (const schema::StepSchema& step : schema::StepSchemas()) {
    // The generation the step leads to, which need not be the next number: it is the last one the
    // chain entry writes. The entry is used without a null check, so a step whose generation is
    // not in the chain would crash the test instead of failing it.
    const int next = FindChainEntry(step.generation)->writes.back();
    for (const schema::FileChanges& f : step.files) {
      // The state after the whole step, not after this one change. A step that creates a table and
      // then alters it again would not match its own declaration here.
      const schema::DatabaseDecl after = schema::SchemaAt(f.kind(), next);
      for (const schema::SchemaChange& c : f.changes()) {
        // Fields added or dropped and tables removed declare no full shape to compare. They are
        // covered by the rows of the first test.
        if (c.kind != schema::ChangeKind::CreateTable) continue;
        const schema::TableDecl* t = after.FindTable(c.table);
        // Has to stop the test, because the lines below dereference the pointer.
        ASSERT_NE(t, nullptr) << step.generation << " " << c.table;
        // With equal counts and each declared name found below, the table can have no extra field,
        // as long as names are not repeated.
        ASSERT_EQ(t->fields().size(), c.created.fields().size()) << c.table;
        for (std::size_t i = 0; i < t->fields().size(); ++i) {
          // Looked up by name, so a different order of the fields is not an error.
          const schema::FieldDecl* made = t->FindField(c.created.fields()[i].name);
          ASSERT_NE(made, nullptr) << c.table << "." << c.created.fields()[i].name;
          // The shape compared is name, type, size and default value. These checks do not stop the
          // test, so all three can be reported for one field.
          EXPECT_EQ(made->type, c.created.fields()[i].type) << made->name;
          EXPECT_EQ(made->size, c.created.fields()[i].size) << made->name;
          EXPECT_EQ(made->defaultValue, c.created.fields()[i].defaultValue) << made->name;
        }
      }
    }
  }
}

}  // namespace
