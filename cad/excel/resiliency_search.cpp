#include "cad/excel/resiliency_search.h"

bool ResiliencyDataNames(std::span<const std::byte>, std::string_view) { return false; }
