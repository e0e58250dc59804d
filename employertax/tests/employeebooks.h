#pragma once

// An employee of the payroll's test firm with helpers that add his payroll
// rows, leave rows and bills.
#include <gtest/gtest.h>

#include <string>

#include "payroll/contracts/contract.h"
#include "payroll/records/leave.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/recordfields.h"
#include "payroll/tests/payrolltest.h"

namespace dao = platform::dao;

class EmployeeBooksTest : public PayrollDatabaseTest {
 protected:
  EmployeeBooksTest() {
    EeRec r;
    r.nazwisko = "Nowak";
    r.imie1 = "Anna";
    r.PESEL = kPesel;
    r.kod_kraju = "PL";
    ee = AddEmployee(r);
  }

  PayrollEntry Row(const char* gross) {
    PayrollEntry r;
    r.InitNew();
    r.PESEL = kPesel;
    r.ee_id = ee;
    r.gross = Amt(gross);
    r.tax_base = Amt(gross);
    return r;
  }
  void AddRow(int listMonth, const PayrollEntry& r) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    rs.AddNew();
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(listMonth));
    r.Write(rs);
    rs.Update();
  }
  void AddLeave(const char* typ, PackedDate from, PackedDate thru, const char* amt) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("leave", dao::dbOpenTable);
    LeaveRec l;
    l.typ = typ;
    l.from = from;
    l.thru = thru;
    l.amt = Amt(amt);
    rs.AddNew();
    SetFieldLong(rs, "ee_id", ee);
    l.Write(rs);
    rs.Update();
  }
  static ContractRec Bill(PackedDate date, const char* amount) {
    ContractRec b;
    b.doc_date = b.from_date = b.thru_date = b.bill_date = date;
    b.number = 1;
    b.bill_amt = Amt(amount);
    return b;
  }
  void AddBill(PackedDate date, const char* amount, std::uint8_t ulgi) {
    ContractRec b = Bill(date, amount);
    b.ulgi = ulgi;
    AddBill(b);
  }
  void AddBill(const ContractRec& b) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("contract", dao::dbOpenTable);
    rs.AddNew();
    SetFieldLong(rs, "ee_id", ee);
    b.Write(rs);
    rs.Update();
  }

  static constexpr const char* kPesel = "60022900000";
  std::int32_t ee = 0;
};
