#pragma once
// The class library's date-time value lives with the other time functions;
// this name is kept for the table model's includes.
#include "platform/win/ole_date_time.h"
