#pragma once
// The reader of the design file's model chunk (its layout is described in
// design_file_format.cpp). The elements' components are kept as the file
// holds them, in zero runs (packed_components.h), until a command reads them:
// an open holds about what the file does.
#include <cstdint>
#include <memory>

#include "platform/cad/design_file_input.h"
#include "platform/cad/design_model.h"

namespace plat::cad::detail {

// The model the chunk's payload holds, written by format `version`, read from
// its first byte to its last (its checksum is the caller's to check); null
// when it is damaged or past the limits (design_file_limits.h).
std::unique_ptr<DgnModelRefStruct> DecodeModel(PayloadReader& payload, std::uint32_t version);

}  // namespace plat::cad::detail
