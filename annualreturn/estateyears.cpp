#include "annualreturn/estateyears.h"

namespace annual {

std::string EstateYearRefusal(std::string_view form, int taxYear, std::string_view needed, std::string_view ownForm) {
  const std::string year = std::to_string(taxYear);
  std::string text = "Zeznanie " + std::string(form) + " nie może dotyczyć roku " + year;
  if (taxYear < kFirstEstateYear)
    return text + ": przedsiębiorstwo w spadku powstaje tylko po śmierci przedsiębiorcy po 24 listopada 2018 r.\n"
                  "Za rok " + year + " zmarły rozlicza się w zeznaniu " + std::string(ownForm) + ".";
  return text + ": za ten rok wymagane jest zeznanie " + std::string(needed) + ".";
}

}  // namespace annual
