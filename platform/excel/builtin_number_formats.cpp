#include "platform/excel/builtin_number_formats.h"

#include <array>
#include <cctype>
#include <string_view>

#include "platform/win/time.h"

namespace plat::xl {
namespace {

constexpr int kShortDateId = 14;
constexpr int kShortDateTimeId = 22;

// Ids 0-49; an empty entry is General.
constexpr std::array<std::string_view, kLastBuiltInNumberFormat + 1> kBuiltIn = {
    "General",
    "0",
    "0.00",
    "#,##0",
    "#,##0.00",
    "\"$\"#,##0_);(\"$\"#,##0)",
    "\"$\"#,##0_);[Red](\"$\"#,##0)",
    "\"$\"#,##0.00_);(\"$\"#,##0.00)",
    "\"$\"#,##0.00_);[Red](\"$\"#,##0.00)",
    "0%",
    "0.00%",
    "0.00E+00",
    "# ?/?",
    "# ?\?/??",
    "",  // 14: the user's short date
    "d-mmm-yy",
    "d-mmm",
    "mmm-yy",
    "h:mm AM/PM",
    "h:mm:ss AM/PM",
    "h:mm",
    "h:mm:ss",
    "",  // 22: the user's short date and h:mm
    "", "", "", "", "", "", "", "", "", "", "", "", "", "",  // 23-36
    "#,##0 ;(#,##0)",
    "#,##0 ;[Red](#,##0)",
    "#,##0.00;(#,##0.00)",
    "#,##0.00;[Red](#,##0.00)",
    "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)",
    "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)",
    "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"?\?_);_(@_)",
    "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"?\?_);_(@_)",
    "mm:ss",
    "[h]:mm:ss",
    "mmss.0",
    "##0.0E+0",
    "@",
};

// Characters of a date picture that read the same in a format code (bytes of
// non-ASCII characters among them).
bool KeepsMeaning(char c) {
  return c == '/' || c == '-' || c == '.' || c == ',' || c == ' ' || static_cast<unsigned char>(c) >= 0x80;
}

// One letter run of the picture ("M", "dd", "yyyy") as the code's letters.
void AppendPictureField(std::string& code, char letter, std::size_t count) {
  switch (letter) {
    case 'd': code.append(std::min<std::size_t>(count, 4), 'd'); break;
    case 'M': code.append(std::min<std::size_t>(count, 4), 'm'); break;
    case 'y': code += count <= 2 ? "yy" : "yyyy"; break;
    case 'g': break;  // the era: not shown
    default:
      for (std::size_t i = 0; i < count; ++i) (code += '\\') += letter;
  }
}

// The platform's date picture (d M y, 'quoted') as a format code.
std::string CodeOfDatePicture(std::string_view picture) {
  std::string code;
  for (std::size_t at = 0; at < picture.size();) {
    const char c = picture[at];
    if (c == '\'') {
      const std::size_t end = picture.find('\'', at + 1);
      const std::string_view text = picture.substr(at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1);
      if (!text.empty()) (code += '"').append(text) += '"';
      at = end == std::string_view::npos ? picture.size() : end + 1;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      const std::size_t end = picture.find_first_not_of(c, at);
      const std::size_t count = (end == std::string_view::npos ? picture.size() : end) - at;
      AppendPictureField(code, c, count);
      at += count;
    } else {
      if (!KeepsMeaning(c)) code += '\\';
      code += c;
      ++at;
    }
  }
  return code;
}

}  // namespace

std::optional<std::string> BuiltInNumberFormat(int id) {
  if (id < 0 || id > kLastBuiltInNumberFormat) return std::nullopt;
  if (id == kShortDateId) return ShortDateFormatCode();
  if (id == kShortDateTimeId) return ShortDateFormatCode() + " h:mm";
  const std::string_view code = kBuiltIn[static_cast<std::size_t>(id)];
  return std::string(code.empty() ? "General" : code);
}

std::string ShortDateFormatCode() { return CodeOfDatePicture(plat::UserShortDateFormat()); }

}  // namespace plat::xl
