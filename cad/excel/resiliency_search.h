#pragma once
// Whether an Excel Resiliency value names an add-in. Excel keeps these
// records as UTF-16LE text among binary fields, older ones as 8-bit text, so
// the name is looked for in both forms at every byte offset, ASCII letters
// compared without regard to case.
#include <cstddef>
#include <span>
#include <string_view>

bool ResiliencyDataNames(std::span<const std::byte> data, std::string_view name);
