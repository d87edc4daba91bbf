#pragma once
// The most a design file may hold, one definition for its writer and its
// reader: the save refuses a drawing past a limit before it replaces
// anything, so whatever it wrote opens again, and the open refuses a file
// past one before it takes memory for it.
//
// They follow from the largest table the system places (4,000,000 cells,
// common/table_size_limit.h): a cell with borders, a diagonal, a fill and
// texts of mixed formats takes some 2,250 bytes of element records as they
// are and some 350 in the file, so a table at that limit takes 9 GB of
// records and 1.4 GB of file. The limits leave room for cells of more parts.
// One record is bounded on its own, which bounds what the reader holds of the
// file's records as they are at a time.
#include <cstddef>
#include <cstdint>

#include "platform/core/export.h"

namespace plat::cad {

struct DesignFileLimits {
  std::uint64_t fileBytes;    // the file
  std::uint64_t fieldBytes;   // the model's fields (its records) as they are
  std::uint64_t recordBytes;  // one element's record as it is
};

inline constexpr DesignFileLimits kDesignFileLimits{
    std::uint64_t{4} << 30,
    std::uint64_t{16} << 30,
    std::uint64_t{16} << 20,
};

// The limits in force: kDesignFileLimits, or smaller ones a test set (until
// the machine is reset), so that a drawing past them need not be gigabytes.
PLATFORM_API const DesignFileLimits& ActiveDesignFileLimits();
PLATFORM_API void SetDesignFileLimits(const DesignFileLimits& limits);

}  // namespace plat::cad
