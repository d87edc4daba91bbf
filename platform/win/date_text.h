#pragma once
// Date and time texts in the platform's picture syntax and in strftime style,
// and the lenient reading of date texts. Private to the platform.
#include <string>
#include <string_view>

namespace plat::datetext {

struct Fields {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int dayOfWeek = 6;  // 0 Sunday .. 6 Saturday
  int dayOfYear = 364;  // 1-based
};

// Formats with a picture ("M/d/yyyy", "h:mm:ss tt", 'quoted' literals).
std::string FormatPicture(std::string_view picture, const Fields& fields);
// Formats with strftime-style codes.
std::string FormatStrftime(std::string_view format, const Fields& fields);

struct Parsed {
  bool hasDate = false;
  bool hasTime = false;
  int year = 0, month = 0, day = 0;  // year 0: none given
  int hour = 0, minute = 0, second = 0;
};

// Reads a date and/or time; the order of day, month and year comes from the
// short date picture. Two-digit years 00-29 are 2000-2029, 30-99 1930-1999.
// False when the text is not a date or time.
bool ParseDateText(std::string_view text, std::string_view shortDatePicture, Parsed& parsed);

}  // namespace plat::datetext
