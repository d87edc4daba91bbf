/*
 * Builds a package in memory through libzip. The constructor opens a buffer source over a malloc'd
 * copy of the original bytes, or over nothing for a new archive. Has, Read, Put and Remove find
 * entries by name without regard to case, after dropping a leading slash. Finish closes the
 * archive into that same source and reads the written bytes back out of it. Finish must be the
 * last call: it leaves zip_ null, and the destructor then only releases the source.
 */
#include "platform/excel/xlsx_zip_writer.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_xml.h"

namespace plat::xl {
namespace detail {
namespace {

// Put gives every newly added entry this fixed time, so no entry carries the clock time of the
// save.
constexpr time_t kDosEpoch = 315532800;  // 1980-01-01, the first time a zip entry can hold

// Every libzip failure becomes WriteFailed, naming the step or part and libzip's reason; a null
// reason reads "unknown".
[[noreturn]] void Fail(const std::string& what, const char* reason) {
  throw XlsxError(XlsxErrorKind::WriteFailed, "the workbook package cannot be written: " + what + " (" +
                                                  (reason ? reason : "unknown") + ")");
}

// Part names are absolute and entry names are not: "/xl/workbook.xml" becomes "xl/workbook.xml",
// while a name without the slash passes unchanged.
std::string EntryName(const std::string& part) { return !part.empty() && part[0] == '/' ? part.substr(1) : part; }

}  // namespace

ZipWriter::ZipWriter(std::span<const std::uint8_t> original) {
  zip_error_t error;
  zip_error_init(&error);
  // libzip gets a copy it owns: when it writes an archive whose unchanged
  // entries come first it shares the old buffer with the new one, and then
  // frees that buffer even when the caller owns it.
  void* copy = original.empty() ? nullptr : std::malloc(original.size());
  if (copy) std::memcpy(copy, original.data(), original.size());
  else if (!original.empty()) Fail("opening", "out of memory");
  // The 1 hands the copy to the source, which frees it from then on; only when creating the source
  // fails is the copy freed here.
  source_ = zip_source_buffer_create(copy, original.size(), 1, &error);
  if (!source_) std::free(copy);
  if (source_) {
    // The extra reference keeps the source alive after zip_close (in Finish) or zip_discard (in
    // the destructor) drops the archive's reference, so the written bytes can still be read back.
    // The destructor's zip_source_free balances it.
    zip_source_keep(source_);
    // An empty original holds no archive to open, so ZIP_TRUNCATE starts an empty one.
    zip_ = zip_open_from_source(source_, original.empty() ? ZIP_TRUNCATE : 0, &error);
  }
  if (!zip_) {
    // The message is copied before zip_error_fini releases the text it points to.
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (source_) zip_source_free(source_);
    Fail("opening", reason.c_str());
  }
  zip_error_fini(&error);
}

ZipWriter::~ZipWriter() {
  if (zip_) zip_discard(zip_);
  if (source_) zip_source_free(source_);
}

bool ZipWriter::Has(const std::string& part) const {
  return zip_name_locate(zip_, EntryName(part).c_str(), ZIP_FL_NOCASE) >= 0;
}

std::string ZipWriter::Read(const std::string& part) const {
  const zip_int64_t index = zip_name_locate(zip_, EntryName(part).c_str(), ZIP_FL_NOCASE);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (index < 0 || zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
    ThrowDamaged("the part " + part + " is missing");
  // stat.size is the inflated size, so the buffer holds the whole part; an empty part skips the
  // read.
  std::string data(stat.size, '\0');
  zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
  const zip_int64_t read = file && !data.empty() ? zip_fread(file, data.data(), data.size()) : 0;
  if (file) zip_fclose(file);
  // A failed open or a short read is reported as a damaged part rather than a write failure.
  if (!file || read != static_cast<zip_int64_t>(data.size())) ThrowDamaged("the part " + part + " is damaged");
  return data;
}

void ZipWriter::Put(const std::string& part, const std::string& data, PartCompression compression) {
  // libzip frees the buffer it is given, but keeps no empty one: give it none.
  void* copy = data.empty() ? nullptr : std::malloc(data.size());
  if (!data.empty() && !copy) Fail(part, "out of memory");
  if (copy) std::memcpy(copy, data.data(), data.size());
  // On success the source owns the copy (the 1 argument).
  zip_source_t* source = zip_source_buffer(zip_, copy, data.size(), 1);
  if (!source) {
    std::free(copy);
    Fail(part, zip_strerror(zip_));
  }
  // The old entry is stat'ed before it is replaced, so its modification time can be carried over
  // below.
  const zip_int64_t existing = zip_name_locate(zip_, EntryName(part).c_str(), ZIP_FL_NOCASE);
  zip_stat_t stat;
  zip_stat_init(&stat);
  const bool kept = existing >= 0 && zip_stat_index(zip_, static_cast<zip_uint64_t>(existing), 0, &stat) == 0;
  // Replacing keeps the entry's index; a new entry is added under its UTF-8 name. If either step
  // fails, the source is still ours, so it is freed below.
  const zip_int64_t index = existing >= 0 ? (zip_file_replace(zip_, static_cast<zip_uint64_t>(existing), source, 0) == 0 ? existing : -1)
                                          : zip_file_add(zip_, EntryName(part).c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    Fail(part, zip_strerror(zip_));
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  // Compression is set on each Put, so a replaced entry gets the caller's method, not the one it
  // had.
  zip_set_file_compression(zip_, entry, compression == PartCompression::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  // A rewritten part keeps its entry's time, so a save changes only what it must.
  zip_file_set_mtime(zip_, entry, kept && (stat.valid & ZIP_STAT_MTIME) ? stat.mtime : kDosEpoch, 0);
}

void ZipWriter::Remove(const std::string& part) {
  const zip_int64_t index = zip_name_locate(zip_, EntryName(part).c_str(), ZIP_FL_NOCASE);
  // A part that is not present is no error; only a failed delete throws.
  if (index >= 0 && zip_delete(zip_, static_cast<zip_uint64_t>(index)) != 0) Fail(part, zip_strerror(zip_));
}

std::vector<std::uint8_t> ZipWriter::Finish() {
  if (zip_close(zip_) != 0) Fail("closing", zip_strerror(zip_));
  // A successful close frees the archive, so the destructor must not discard it again.
  zip_ = nullptr;
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The kept source now holds the new archive: it is stat'ed for its size and then opened to read
  // it out.
  if (zip_source_stat(source_, &stat) != 0 || zip_source_open(source_) != 0) Fail("reading back", "source");
  std::vector<std::uint8_t> bytes(stat.size);
  const zip_int64_t read = bytes.empty() ? 0 : zip_source_read(source_, bytes.data(), bytes.size());
  zip_source_close(source_);
  if (read != static_cast<zip_int64_t>(bytes.size())) Fail("reading back", "short read");
  return bytes;
}

}  // namespace detail

// A new package holds the parts in the given order, all with one compression. A later part whose
// name matches an earlier one, even only by case, replaces that part's data.
std::vector<std::uint8_t> WritePackageParts(const std::vector<PackagePart>& parts, PartCompression compression) {
  detail::ZipWriter zip({});
  for (const PackagePart& part : parts) zip.Put(part.name, part.data, compression);
  return zip.Finish();
}

}  // namespace plat::xl
