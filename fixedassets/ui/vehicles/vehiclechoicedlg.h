#pragma once

#include <cstdint>

#include "baseui/ui/dialogs/basedlg.h"
#include "fixedassets/vehicles/vehiclechoice.h"

class QComboBox;

// "Wybierz pojazd" (789): the vehicle of a firm's mileage record for a month.
class CVehicleChoice : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 789;
  CVehicleChoice(VehicleCandidates candidates, QWidget* parent = nullptr);

  VehicleChoiceItem result;
  QComboBox* NumberBox() const { return number_; }
  QComboBox* KindBox() const { return kind_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Select(int candidate);

  VehicleCandidates candidates_;
  std::int32_t ownerId_ = 0;
  QComboBox* number_;
  QComboBox* kind_;
};

// Collects the candidates and lets the user choose; false on cancel.
bool ChooseVehicle(std::int32_t firmId, int year, int month, VehicleChoiceItem& out,
                   QWidget* parent = nullptr);
