#pragma once

// An owner with a full Polish address, rental on general rules of 5 000 zł
// a month in each year asked for, PIT-5 months and a spouse record; returns
// of editions (27) to (29) filled as the hub fills them, stored as the
// register keeps them and read back as it opens them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/xml/xmldom.h"
#include "firms/ownerrecord.h"
#include "firms/taxoffice.h"
#include "ownertax/advances/pit5data.h"
#include "ownertax/sourcelists.h"
#include "ownertax/spouse.h"
#include "ownertax/taxhub.h"
#include "ownertax/tests/ownertaxtest.h"
#include "pit36/edition27/pit36return27.h"
#include "pit36/tests/ed29test.h"

class Pit36RecordsTest : public OwnerTaxTest {
 protected:
  std::int32_t owner = ownertaxdata::MakeOwner("Nowak", "Jan", "5260250274", "75051712345");

  // The owner's return of the year's edition: (27)/(28) up to 2020, else
  // (29); year 0 for one to be read.
  std::unique_ptr<PIT36_29::Return> Made(int year, int edition) const {
    if (edition <= 28) return std::make_unique<PIT36_27::Return>(owner, static_cast<std::int16_t>(year));
    return std::make_unique<PIT36_29::Return>(owner, static_cast<std::int16_t>(year));
  }
  static int EditionOf(int year) { return year <= 2019 ? 27 : year == 2020 ? 28 : 29; }

  void SetUpRecords(std::initializer_list<int> years) {
    OwnerRecord record;
    ASSERT_TRUE(record.Load(owner));
    record.SetCountryCode("PL");
    record.SetVoivodeship("ŁÓDZKIE");
    record.SetDistrict("Łódź");
    record.SetCommune("Łódź");
    record.SetCountry("POLSKA");
    record.SetPostOffice("Łódź");
    ASSERT_TRUE(record.Save());
    // No other revenue, so the contributions follow the records.
    for (int year : years) {
      const std::int32_t rental = ownertaxdata::MakeSource(
          "Najem " + std::to_string(year), true, true, year, std::vector<std::int64_t>(12, 5000));
      shares.push_back(ownertaxdata::Share(false, rental, year, 1, year, 12));
    }
    ownertaxdata::SetShares(owner, shares);
  }
  // The owner's shares in his sources.
  std::vector<OwnerShareRow> shares;

  // Twelve months of 1 000 zł advances with the contributions and the
  // additional reduction given and, in January, the housing expenses.
  void WritePit5(int year, const char* social, const char* housing = "0", const char* reduction = "0") {
    Pit5Year months{};
    for (int m = 0; m < 12; ++m) {
      Pit5Data& d = months[static_cast<std::size_t>(m)];
      d.SetByte(pit5::kSaved, 1);
      d.SetAmount(pit5::kAdvanceDue, A("1000"));
      d.SetAmount(pit5::kSocialContrib, A(social));
      d.SetAmount(pit5::kAdditionalReduction, A(reduction));
      d.SetAmount(pit5::kHousingExpenses, m == 0 ? A(housing) : CAmount());
      if (m == 0 && !A(housing).IsZero()) d.SetText(pit5::kHousingDescription, 41, "remont");
    }
    for (int m = 1; m <= 12; ++m) ASSERT_TRUE(WritePit5Month(owner, year, m, months));
  }
  // The spouse at the owner's address, or at her own in Zgierz.
  void SaveSpouse(int year, bool present, const char* ownPostOffice = nullptr) {
    SpouseRecord spouse;
    if (present) {
      spouse.pesel = "80010112340";
      spouse.firstName = "Anna";
      spouse.lastName = "Nowak";
      spouse.birthDate = MakePackedDate(1980, 1, 1);
      spouse.taxOffice = "US Łódź-Bałuty";
      spouse.countryCode = SpouseRecord::kSameAddress;
    }
    if (present && ownPostOffice) {
      spouse.countryCode = "PL";
      spouse.country = "POLSKA";
      spouse.voivodeship = "ŁÓDZKIE";
      spouse.county = "zgierski";
      spouse.commune = "Zgierz";
      spouse.town = "Zgierz";
      spouse.street = "Długa";
      spouse.house = "5";
      spouse.postalCode = "95-100";
      spouse.postOffice = ownPostOffice;
    }
    ASSERT_TRUE(SaveSpouseRecord(spouse, owner, year));
  }

  // The taxpayer as the hub copies the owner's record in, then the fill
  // (the edition's own: the type of the return given).
  template <class R>
  void Fill(R& r, bool joint, const char* rentalIncome = "60000") {
    OwnerRecord record;
    ASSERT_TRUE(record.Load(owner));
    const HubOwner o = HubOwner::FromRecord(record, r.taxYear);
    r.persons[0] = {o.nip, o.pesel, o.firstName, o.lastName, o.birthDate.ToPacked()};
    r.S(0).address = {o.countryCode, o.country, o.voivodeship, o.county, o.commune,
                      o.street,      o.house,   o.flat,        o.town,   o.postalCode};
    r.S(0).postOffice = o.postOffice;
    r.mainPage.officeName = o.taxOffice;
    TaxOfficeRecord office;
    r.mainPage.officeCode = FindTaxOfficeByName(office, o.taxOffice) ? office.Code() : "1016";
    CIncomeSrcList0 lump, general, rental;
    ASSERT_TRUE(CollectIncomeSources(owner, r.taxYear, lump, general, rental, nullptr));
    ASSERT_TRUE(r.FillFromRecords(general, rental, false, joint)) << answers.lastText();
    EXPECT_EQ(r.S(0).v[7060], A(rentalIncome));
  }
  std::string Write(PIT36_29::Return& r) {
    XmlElemRef doc;
    std::string symbol;
    PIT36_29::Focus focus;
    EXPECT_TRUE(r.WriteXml(doc, formName, filler, symbol, false, focus)) << answers.lastText();
    return doc ? doc.ToXmlText(true) : std::string();
  }
  // A return of the year filled now and stored.
  std::string Stored(int year, bool joint, int method) {
    const std::unique_ptr<PIT36_29::Return> made = Made(year, EditionOf(year));
    PIT36_29::Return& r = *made;
    Fill(r, joint);
    r.mainPage.method = method;
    r.RecalcAll();
    return Write(r);
  }
  void Read(PIT36_29::Return& r, const std::string& xml) {
    ASSERT_TRUE(r.ReadXml(ParseXml(xml, "Deklaracja", false), filler, true)) << answers.lastText();
  }

  // The register row's columns of the document stored, and its form name.
  EdekFillerData filler;
  std::string formName;
};
