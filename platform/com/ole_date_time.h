#pragma once
// The class library's date-time value: days since 30 December 1899 (the
// fraction is the time of day) with a status. Formatting and parsing for the
// user's locale are not here yet.
#include <cstdint>

using DATE = double;

class COleDateTime {
 public:
  enum DateTimeStatus : std::int32_t { error = -1, valid = 0, invalid = 1, null = 2 };

  // Zero (30 December 1899, midnight) and valid.
  COleDateTime() = default;
  // Implicit, as in the class library: a DATE converts to a valid value.
  COleDateTime(DATE value) : m_dt(value) {}

  DateTimeStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeStatus status) { m_status = status; }

  DATE m_dt = 0;
  DateTimeStatus m_status = valid;
};
