/*
 * Builds the workbook error from a kind and message, which std::runtime_error holds.
 */
#include "platform/excel/xlsx_error.h"

namespace plat::xl {

XlsxError::XlsxError(XlsxErrorKind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}

XlsxError::~XlsxError() = default;

}  // namespace plat::xl
