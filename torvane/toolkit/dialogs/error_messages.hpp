#pragma once
/// \file
/// \ingroup error_texts
/// errorMessageText: a run-time error number as a German message for the user.
#include <cstdint>
#include <string>

namespace torvane::toolkit {
/// \addtogroup error_texts
/// @{

/// For a number of the table: its text and marker. For any other number: the general text
/// asking the user to note the number; `errorMarker` then keeps its value.
void errorMessageText(std::int16_t errorNumber, std::string& message, std::int16_t& errorMarker);

/// @}
}  // namespace torvane::toolkit
