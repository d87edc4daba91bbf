#pragma once
// The sample workbook the reader and writer tests read: one of each thing the
// model holds, built by the test workbook builder.
#include <cstdint>
#include <vector>

namespace gridora::testing {

// Sheets: "Données ü" (values, formats, comment, conditional format, image,
// chart, shapes), "Hidden", "Secret" (very hidden), "Chart" (a chart sheet).
const std::vector<std::uint8_t>& SampleWorkbook();

// A 1x1 PNG image.
const std::vector<std::uint8_t>& TinyPng();

inline constexpr char kSampleSheet[] = "Données ü";
inline constexpr char kSampleComment[] = "Prüfen → später";
inline constexpr char kSampleAuthor[] = "Ana Müller";

}  // namespace gridora::testing
