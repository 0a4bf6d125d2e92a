#pragma once
// CMYK rows (four bytes c, m, y, k in the inverted form, 255 = no ink) to and from
// blue-green-red rows, through the built-in press profile when colour management works.
#include <cstdint>
#include <vector>

namespace velorin {

bool ColorManagementAvailable();
void CmykToBgr(const uint8_t* cmyk, uint8_t* bgr, int32_t count);
void BgrToCmyk(const uint8_t* bgr, uint8_t* cmyk, int32_t count);
// The fixed formulas used when no transform can be built.
void CmykToBgrFormula(const uint8_t* cmyk, uint8_t* bgr, int32_t count);
void BgrToCmykFormula(const uint8_t* bgr, uint8_t* cmyk, int32_t count);
// The inflated built-in profile (empty when it cannot be inflated).
const std::vector<uint8_t>& BuiltInCmykProfile();

}  // namespace velorin
