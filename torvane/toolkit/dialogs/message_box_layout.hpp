#pragma once
/// \file
/// \ingroup message_box
/// The geometry of a message box, worked out from its position, text and labels without
/// touching the screen: messageBox draws what these give, and a program can ask where a
/// box's buttons and click areas will be.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvane::toolkit {
/// \addtogroup message_box
/// @{

/// label1..label3 as messageBox takes them: an empty label1 is shown as "OK", an empty
/// label2 or label3 means no such button.
using MessageLabels = std::array<std::string_view, 3>;

/// The box of a message: its lines and its corners.
struct MessageBoxShape {
  std::vector<std::string> lines;  ///< the text cut at every "|", empty pieces included
  int textWidth = 0;               ///< W: the longest line, or B + 10 when that is shorter
                                   ///< than B = the three labels' lengths + 12
  int bottom = 0;                  ///< row + lines + 3
  int right = 0;                   ///< col + W + 4, at most 77
};

/// The box for a message at (row, col), before drawShadowBox corrects its corners.
MessageBoxShape shapeMessageBox(int row, int col, std::string_view text,
                                const MessageLabels& labels);

/// One button of a message box as it is laid out.
struct MessageButton {
  /// The button is shown.
  bool shown = false;
  std::string face;    ///< "< label >"
  int hotLetter = -1;  ///< the label's first byte, a..z upper-cased; -1: none
  int column = 0;      ///< the face's first column on the button row
  int clickFirst = 0;  ///< the click area on the button row, inclusive
  int clickLast = 0;   ///< the click area's last column
};
/// The three buttons, button n at index n - 1.
using MessageButtons = std::array<MessageButton, 3>;

/// The three buttons of a box whose left border is on `col` and right border on `right`
/// (both as drawShadowBox left them), for text width `textWidth`. Button 1 starts at
/// col + 2 and its click area takes in its closing ">"; button 2 is centred under the text
/// at col + (W - len2) / 2 and button 3 ends two columns left of the right border, their
/// areas one column short of the ">". Button 1 is always shown; an empty label1 shows "OK"
/// and has no hot letter.
MessageButtons layoutMessageButtons(int col, int textWidth, int right, const MessageLabels& labels);

/// The shown button (1..3) whose click area holds `column` on the button row, the lower
/// number first; 0 for none.
int messageButtonAt(const MessageButtons& buttons, int column);

/// The shown button (1..3) whose hot letter key code `key` types, the lower number first:
/// printable codes 33..122 and the code-page-437 letters ü ä Ä ö Ö Ü, a..z upper-cased;
/// 0 for none.
int messageButtonForKey(const MessageButtons& buttons, std::int16_t key);

/// @}
}  // namespace torvane::toolkit
