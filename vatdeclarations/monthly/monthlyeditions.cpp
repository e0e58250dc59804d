// The editions of VAT-12, VAT-8 and VAT-9M.
#include <vector>

#include "base/app/apphelpers.h"
#include "base/dates/clock.h"
#include "base/dates/month.h"
#include "vatdeclarations/monthly/monthlyform.h"

#include "vatdeclarations/common/schemapaths.h"

namespace {

struct Row {
  const char* name;
  const char* code;
  const char* variant;
  const char* path;
  const char* etd;
  PackedDate earliest;
  unsigned templateId;
  const char* formFile;
  int ordZu;
  IdBlock id;
  const char* instruction;
  const char* program;
};

const char* const kVat12Instruction[] = {
    "W wypadku niewpłacenia w obowiązującym terminie kwoty z poz. 13 lub wpłacenia jej w "
    "niepełnej wysokości niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego, zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
    "egzekucyjnym w administracji (Dz.U. z 2012 r. poz.1015, z późn.zm.)",
    "W wypadku niewpłacenia w obowiązującym terminie kwoty z poz. 13 lub wpłacenia jej w "
    "niepełnej wysokości, niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
    "egzekucyjnym w administracji (Dz. U. z 2014 r. poz.1619, z późn. zm.).",
    "W wypadku niewpłacenia w obowiązującym terminie kwoty z poz. 13 lub wpłacenia jej w "
    "niepełnej wysokości, niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
    "egzekucyjnym w administracji (Dz. U. z 2017 r. poz. 1201, z późn. zm.).",
};

const char* const kVat8Instruction[] = {
    "W przypadku niewpłacenia w obowiązującym terminie kwoty z poz.22 lub wpłacenia jej w "
    "niepełnej wysokości, niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
    "egzekucyjnym w administracji (Dz. U. z 2014 r. poz. 1619, z późn. zm.).",
    "W przypadku niewpłacenia w obowiązującym terminie kwoty z poz. 22 lub wpłacenia jej w "
    "niepełnej wysokości, niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
    "egzekucyjnym w administracji (Dz. U. z 2014 r. poz. 1619, z późn. zm.).",
    "W przypadku niewpłacenia w obowiązującym terminie kwoty z poz. 23 lub wpłacenia jej w "
    "niepełnej wysokości, niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
    "egzekucyjnym w administracji (Dz. U. z 2016 r. poz. 599, z późn. zm.).",
    "W przypadku niewpłacenia w obowiązującym terminie kwoty z poz. 23 lub wpłacenia jej w "
    "niepełnej wysokości, niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
    "egzekucyjnym w administracji (Dz. U. z 2017 r. poz. 1201, z późn. zm.).",
    "W przypadku niewpłacenia w obowiązującym terminie kwoty z poz. 23 lub wpłacenia jej w "
    "niepełnej wysokości, niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o "
    "postępowaniu egzekucyjnym w administracji (Dz. U. z 2019r. poz. 1438, z późn. zm.).",
    "W przypadku niewpłacenia w obowiązującym terminie podatku z poz. 23 lub wpłacenia go w "
    "niepełnej wysokości niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o "
    "postępowaniu egzekucyjnym w administracji (Dz. U. z 2020 r. poz. 1427, z późn. zm.).",
    "W przypadku niewpłacenia w obowiązujących terminach podatku z poz. 23 lub wpłacenia go w "
    "niepełnej wysokości niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o "
    "postępowaniu egzekucyjnym w administracji (Dz. U. z 2023 r. poz. 2505, z późn. zm.). "
    "Niniejsza deklaracja stanowi podstawę do wystawienia tytułu wykonawczego również na "
    "członka grupy VAT zgodnie z art. 3b § 2 pkt 1 ustawy z dnia 17 czerwca 1966 r. o "
    "postępowaniu egzekucyjnym w administracji.",
};

const char* const kVat9MInstruction[] = {
    "W przypadku niewpłacenia w obowiązującym terminie kwoty z poz. 18 lub wpłacenia jej w "
    "niepełnej wysokości, niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
    "egzekucyjnym w administracji (Dz. U. z 2014 r. poz. 1619, z późn. zm.).",
    "W przypadku niewpłacenia w obowiązującym terminie kwoty z poz. 18 lub wpłacenia jej w "
    "niepełnej wysokości, niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
    "egzekucyjnym w administracji (Dz. U. z 2016 r. poz. 599, z późn. zm.).",
    "W przypadku niewpłacenia w obowiązującym terminie kwoty z poz. 18 lub wpłacenia jej w "
    "niepełnej wysokości, niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
    "egzekucyjnym w administracji (Dz. U. z 2017 r. poz. 1201, z późn. zm.).",
    "W przypadku niewpłacenia w obowiązującym terminie kwoty z poz. 18 lub wpłacenia jej w "
    "niepełnej wysokości, niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o "
    "postępowaniu egzekucyjnym w administracji (Dz. U. z 2019 r. poz. 1438, z późn. zm.).",
    "W przypadku niewpłacenia w obowiązującym terminie podatku z poz. 18 lub wpłacenia go w "
    "niepełnej wysokości niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o "
    "postępowaniu egzekucyjnym w administracji (Dz. U. z 2020 r. poz. 1427, z późn. zm.).",
    "W przypadku niewpłacenia w obowiązującym terminie podatku z poz. 18 lub wpłacenia go w "
    "niepełnej wysokości niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
    "wykonawczego zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o "
    "postępowaniu egzekucyjnym w administracji (Dz. U. z 2023 r. poz. 2505, z późn. zm.). "
    "Niniejsza deklaracja stanowi podstawę do wystawienia tytułu wykonawczego również na "
    "członka grupy VAT zgodnie z art. 3b § 2 pkt 1 ustawy z dnia 17 czerwca 1966 r. o "
    "postępowaniu egzekucyjnym w administracji.",
};

const Row kVat12Rows[] = {
    {"VAT-12(2)", "VAT-12 (2)", "2", "/wzor/2013/04/09/1115/", vatns::kEtd2011,
     MakePackedDate(2013, 4, 1), 144, "VAT12_02_", -1, IdBlock::CompanyElementPrefix,
     kVat12Instruction[0], "VAT12_2"},
    {"VAT-12(3)", "VAT-12 (3)", "3", "/wzor/2016/01/18/3115/", vatns::kEtd2011,
     MakePackedDate(2016, 1, 1), 144, "VAT12_03", -1, IdBlock::Company, kVat12Instruction[1],
     "VAT12_3"},
    {"VAT-12(4)", "VAT-12 (4)", "4", "/wzor/2018/05/17/5378/", vatns::kEtd2016,
     MakePackedDate(2018, 7, 1), 145, "VAT12_04", 1, IdBlock::PersonNoPrefix, kVat12Instruction[2],
     "VAT12_4"},
};

const Row kVat8Rows[] = {
    {"VAT-8(6)", "VAT-8 (6)", "6", "/wzor/2015/07/01/2439/", "", MakePackedDate(2015, 7, 1), 166,
     "VAT8_06", 0, IdBlock::Company, kVat8Instruction[0], ""},
    {"VAT-8(7)", "VAT-8 (7)", "7", "/wzor/2016/01/18/3117/", "", MakePackedDate(2016, 1, 1), 166,
     "VAT8_07", 0, IdBlock::Company, kVat8Instruction[1], ""},
    {"VAT-8(8)", "VAT-8 (8)", "8", "/wzor/2016/08/02/3408/", vatns::kEtd2016,
     MakePackedDate(2016, 8, 1), 167, "VAT8_08", 1, IdBlock::CompanyElementPrefix,
     kVat8Instruction[2], ""},
    {"VAT-8(9)", "VAT-8 (9)", "9", "/wzor/2018/05/17/5377/", vatns::kEtd2016,
     MakePackedDate(2018, 7, 1), 168, "VAT8_09", 1, IdBlock::PersonNoPrefix, kVat8Instruction[3],
     ""},
    {"VAT-8(10)", "VAT-8 (10)", "10", "/wzor/2019/11/08/8837/", vatns::kEtd2018,
     MakePackedDate(2019, 11, 1), 168, "VAT8_10", 2, IdBlock::Subject, kVat8Instruction[4], ""},
    {"VAT-8(11)", "VAT-8 (11)", "11", "/wzor/2020/09/22/9926/", vatns::kEtd2020,
     MakePackedDate(2020, 10, 1), 168, "VAT8_11", 3, IdBlock::CompanyEtd, kVat8Instruction[5], ""},
    {"VAT-8(12)", "VAT-8 (12)", "12", "/wzor/2025/02/25/13695/", vatns::kEtd2022,
     MakePackedDate(2025, 4, 1), 168, "VAT8_12", 8, IdBlock::CompanyEtd, kVat8Instruction[6], ""},
};

const Row kVat9MRows[] = {
    {"VAT-9M(4)", "VAT-9M (4)", "4", "/wzor/2015/07/01/2438/", "", MakePackedDate(2015, 7, 1), 290,
     "VAT9M04", 0, IdBlock::Company, kVat9MInstruction[0], ""},
    {"VAT-9M(5)", "VAT-9M (5)", "5", "/wzor/2016/01/18/3116/", "", MakePackedDate(2016, 1, 1), 290,
     "VAT9M05", 0, IdBlock::Company, kVat9MInstruction[0], ""},
    {"VAT-9M(6)", "VAT-9M (6)", "6", "/wzor/2016/08/02/3407/", vatns::kEtd2016,
     MakePackedDate(2016, 8, 1), 290, "VAT9M06", 1, IdBlock::CompanyElementPrefix,
     kVat9MInstruction[1], ""},
    {"VAT-9M(7)", "VAT-9M (7)", "7", "/wzor/2017/01/11/3843/", vatns::kEtd2016,
     MakePackedDate(2017, 1, 1), 290, "VAT9M07", 1, IdBlock::CompanyElementPrefix,
     kVat9MInstruction[1], ""},
    {"VAT-9M(8)", "VAT-9M (8)", "8", "/wzor/2018/05/17/5379/", vatns::kEtd2016,
     MakePackedDate(2018, 7, 1), 291, "VAT9M08", 1, IdBlock::PersonNoPrefix, kVat9MInstruction[2],
     ""},
    {"VAT-9M(9)", "VAT-9M (9)", "9", "/wzor/2019/11/08/8839/", vatns::kEtd2018,
     MakePackedDate(2019, 11, 1), 291, "VAT9M09", 2, IdBlock::Subject, kVat9MInstruction[3], ""},
    {"VAT-9M(10)", "VAT-9M (10)", "10", "/wzor/2020/09/22/9927/", vatns::kEtd2020,
     MakePackedDate(2020, 10, 1), 291, "VAT9M10", 3, IdBlock::CompanyEtd, kVat9MInstruction[4], ""},
    {"VAT-9M(11)", "VAT-9M (11)", "11", "/wzor/2025/02/26/13697/", vatns::kEtd2022,
     MakePackedDate(2025, 4, 1), 291, "VAT9M11", 8, IdBlock::CompanyEtd, kVat9MInstruction[5], ""},
};

std::vector<MonthlyEdition> Build(const char* symbol, const Row* rows, std::size_t n) {
  std::vector<MonthlyEdition> out;
  for (std::size_t i = 0; i < n; ++i) {
    const Row& r = rows[i];
    MonthlyEdition e;
    e.edek = EdekEdition{
        symbol, r.name, r.code, "1-0E", r.variant, SchemaNamespace(r.path), r.formFile};
    if (*r.etd) e.etdPath = SchemaNamespace(r.etd);
    e.earliestFill = r.earliest;
    e.templateId = r.templateId;
    e.ordZu = r.ordZu;
    e.idBlock = r.id;
    e.instruction = r.instruction;
    e.formsProgramDefault = r.program;
    out.push_back(std::move(e));
  }
  return out;
}

const std::vector<MonthlyEdition>& Table(MonthlyKind kind) {
  static const std::vector<MonthlyEdition> tables[3] = {
      Build("VAT-12", kVat12Rows, std::size(kVat12Rows)),
      Build("VAT-8", kVat8Rows, std::size(kVat8Rows)),
      Build("VAT-9M", kVat9MRows, std::size(kVat9MRows)),
  };
  return tables[static_cast<int>(kind)];
}

// The 2025 editions: March 2025 on, from 2025-04-01 or in beta mode.
bool Edition2025(int m) {
  if (m < 24302) return false;
  return GetToday().ToPacked() >= MakePackedDate(2025, 4, 1) || IsBetaMode();
}

}  // namespace

int MonthlyEditionCount(MonthlyKind kind) { return static_cast<int>(Table(kind).size()); }

const MonthlyEdition& MonthlyEditionOf(MonthlyKind kind, int index) {
  const auto& t = Table(kind);
  if (index < 0 || index >= static_cast<int>(t.size())) index = 0;
  return t[static_cast<std::size_t>(index)];
}

const char* MonthlySymbol(MonthlyKind kind) {
  switch (kind) {
    case MonthlyKind::Vat12:
      return "VAT-12";
    case MonthlyKind::Vat8:
      return "VAT-8";
    case MonthlyKind::Vat9M:
      return "VAT-9M";
  }
  return "";
}

std::string MonthlyStatement(MonthlyKind kind, int edition) {
  if (kind == MonthlyKind::Vat12 && edition == 0)
    return "Oświadczam, że są mi znane przepisy Kodeksu karnego skarbowego o odpowiedzialności "
           "za podanie danych niezgodnych z rzeczywistością.";
  return "Za podanie nieprawdy lub zatajenie prawdy i przez to narażenie podatku na uszczuplenie "
         "grozi odpowiedzialność przewidziana w Kodeksie karnym skarbowym.";
}

int MonthlyEditionForPeriod(MonthlyKind kind, int year, int month) {
  MonthIndex mi;
  const int m = mi.Set(year, month);
  switch (kind) {
    case MonthlyKind::Vat12:
      if (m >= 24222) return 2;
      return year >= 2016 ? 1 : 0;
    case MonthlyKind::Vat8:
      if (Edition2025(m)) return 6;
      if (m >= 24249) return 5;
      if (m >= 24238) return 4;
      if (m >= 24222) return 3;
      if (m >= 24199) return 2;
      return year >= 2016 ? 1 : 0;
    case MonthlyKind::Vat9M:
      if (Edition2025(m)) return 7;
      if (m >= 24249) return 6;
      if (m >= 24238) return 5;
      if (m >= 24222) return 4;
      if (m >= 24204) return 3;
      if (m >= 24199) return 2;
      return year >= 2016 ? 1 : 0;
  }
  return 0;
}
