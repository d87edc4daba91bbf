// The design file format (our own, little-endian):
//   magic "GRDGN" 1A 0D 0A (8 bytes), u32 format version (2), u32 chunk count,
//   chunks: u16 name length, name (ASCII), u64 payload length, u32 CRC-32 of
//   the payload, payload.
// The chunk "model" holds the active model. Its payload is a u64 count of
// bytes and then the fields below in zero runs (platform/core/zero_runs.h):
// an element is mostly zero bytes, a table of 100,000 cells is 47 MB as they
// are and some 11 MB so. Version 1 files, whose model chunk holds the fields
// as they are, are read as well. The fields:
//   u32 next file position, u64 next element ID,
//   master unit, sub unit (each i32 base, i32 system, f64 numerator,
//   f64 denominator, str16 label), f64 UORs per master unit,
//   active level, colour, weight (u32), style (i32), font (u32),
//   the colour table (256 x red, green, blue bytes),
//   the model's levels and the library's levels (each u32 count, then u32 id,
//   str16 name, u32 colour, u32 weight, i32 style),
//   u32 element count, then per element u32 file position, u8 deleted flag and
//   the element tree (element_codec.cpp).
// Other parts of the CAD stand-in add chunks of their own (RegisterFileChunk);
// chunks nobody knows are skipped. str16 is a u32 length and UTF-16 units.
// The save refuses a model past the limits the reader keeps to
// (design_file_limits.h). The open walks the chunks in order, reading each a
// piece at a time (ChunkWalk below, design_file_input.h); the model's reader
// is design_file_read.cpp.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/cad/design_file_input.h"
#include "platform/cad/design_file_io.h"
#include "platform/cad/design_file_limits.h"
#include "platform/cad/design_file_read.h"
#include "platform/cad/design_image_out.h"
#include "platform/cad/design_model.h"
#include "platform/core/file_save.h"
#include "platform/core/textconv.h"
#include "platform/core/zero_runs.h"
#include "platform/win/drives.h"
#include "platform/win/whole_file.h"

namespace plat::cad {
namespace {

constexpr std::uint8_t kMagic[8] = {'G', 'R', 'D', 'G', 'N', 0x1A, 0x0D, 0x0A};
constexpr std::uint32_t kFormatVersion = 2;
constexpr const char* kModelChunk = "model";
// A chunk's name length, payload length and checksum.
constexpr std::size_t kMinChunkBytes = sizeof(std::uint16_t) + sizeof(std::uint64_t) + sizeof(std::uint32_t);
// The model's fields are packed in blocks of about this size.
constexpr std::size_t kFieldBlockBytes = std::size_t{64} << 10;

struct ChunkHandler {
  std::string name;
  std::function<std::vector<std::uint8_t>()> save;
  std::function<bool(std::span<const std::uint8_t>)> load;
  std::function<void()> reset;
};

std::vector<ChunkHandler>& Handlers() {
  static std::vector<ChunkHandler> handlers;
  return handlers;
}

int Fail(int code, std::string text) {
  detail::FileState().lastError = std::move(text);
  return code;
}

template <class Out>
void WriteUnit(Out& out, const UnitDefinition& unit) {
  out.I32(unit.base);
  out.I32(unit.system);
  out.F64(unit.numerator);
  out.F64(unit.denominator);
  out.Text16(std::u16string(unit.label));
}

template <class Out>
void WriteLevels(Out& out, const std::vector<detail::Level>& levels) {
  out.U32(static_cast<std::uint32_t>(levels.size()));
  for (const detail::Level& level : levels) {
    out.U32(level.id);
    out.Text16(level.name);
    out.U32(level.color);
    out.U32(level.weight);
    out.I32(level.style);
  }
}

// The model chunk's fields in zero runs, appended to the image a block of
// about kFieldBlockBytes at a time as they are written, each block packed on
// its own: a table of many thousand parts is never held whole as it is.
// Packed components go in as they are kept, cut where the blocks end. Where a
// block ends, the image may hand what it holds to its file.
class FieldBlocks {
 public:
  explicit FieldBlocks(detail::ImageOut& image) : image_(image), packer_(image.Bytes()) {}
  le::Writer& Out() { return out_; }
  // After an element's record: the block ends when it is full.
  void Written() {
    if (fill_ + out_.size() < kFieldBlockBytes) return;
    TakeOut();
    EndBlock();
    fill_ = 0;
  }
  void Packed(const detail::PackedComponents& components) {
    TakeOut();
    components.ForEachPiece(fill_, kFieldBlockBytes, [&](le::ConstBytes piece, bool blockEnds) {
      packer_.Packed(piece);
      if (blockEnds) EndBlock();
    });
    bytes_ += components.RawSize();
  }
  // The count of the fields' bytes as they are.
  std::uint64_t Finish() {
    TakeOut();
    return bytes_;
  }

 private:
  // The next stream starts where the image's bytes now end, handed over or not.
  void EndBlock() {
    image_.BlockEnded();
    packer_.EndStream();
  }
  void TakeOut() {
    packer_.Raw(out_.View());
    fill_ += out_.size();
    bytes_ += out_.size();
    out_.Clear();
  }

  le::Writer out_;
  detail::ImageOut& image_;
  zero_runs::Appender packer_;
  std::size_t fill_ = 0;     // bytes as they are of the current block
  std::uint64_t bytes_ = 0;  // of all blocks
};

template <class Out>
void WriteSettings(Out& out, const DgnModelRefStruct& model) {
  out.U32(model.nextFilePos);
  out.U64(model.nextElementId);
  WriteUnit(out, model.master);
  WriteUnit(out, model.sub);
  out.F64(model.uorPerMaster);
  out.U32(model.active.level);
  out.U32(model.active.color);
  out.U32(model.active.weight);
  out.I32(model.active.style);
  out.U32(model.active.font);
  for (const RGBColorDef& c : model.colors) {
    out.U8(c.red);
    out.U8(c.green);
    out.U8(c.blue);
  }
  WriteLevels(out, model.levels);
  WriteLevels(out, model.library->levels);
  out.U32(static_cast<std::uint32_t>(model.elements.size()));
}

void WriteElement(FieldBlocks& blocks, const ElementRefStruct& ref) {
  le::Writer& out = blocks.Out();
  out.U32(ref.filePos);
  out.U8(ref.deleted ? 1 : 0);
  const detail::PackedComponents* packed = ref.stored.Packed();
  if (!packed) {
    detail::WriteTree(out, ref.stored.Head(), [&](le::Writer&) { blocks.Written(); });
    return;
  }
  detail::WriteRecord(out, ref.Root(), packed->Count());
  blocks.Written();
  blocks.Packed(*packed);
}

// Appends the model chunk's fields in zero runs to `image`; the count of
// their bytes as they are. Stops early when the image's file fails or the
// image passes `most` bytes.
std::uint64_t EncodeModel(const DgnModelRefStruct& model, detail::ImageOut& image, std::uint64_t most) {
  FieldBlocks blocks(image);
  WriteSettings(blocks.Out(), model);
  for (const auto& [pos, ref] : model.elements) {
    if (!image.Ok() || image.Written() > most) break;
    WriteElement(blocks, *ref);
  }
  return blocks.Finish();
}

// The model's fields as the save writes them: the count of their bytes as
// they are, which the chunk gives before them, and the longest unit of them
// the reader takes at once (an element's record, a level), counted without
// writing them.
struct FieldsMeasure {
  std::uint64_t bytes = 0;
  std::uint64_t longestUnit = 0;
};

FieldsMeasure MeasureFields(const DgnModelRefStruct& model) {
  le::Measure settings;
  WriteSettings(settings, model);
  FieldsMeasure measure{settings.size(), 0};
  const auto unit = [&](std::uint64_t bytes) { measure.longestUnit = std::max(measure.longestUnit, bytes); };
  for (const auto& levels : {std::cref(model.levels), std::cref(model.library->levels)})
    for (const detail::Level& level : levels.get()) {
      le::Measure one;
      WriteLevels(one, {level});
      unit(one.size() - sizeof(std::uint32_t));
    }
  for (const auto& [pos, ref] : model.elements) {
    measure.bytes += sizeof(std::uint32_t) + sizeof(std::uint8_t);
    const detail::PackedComponents* packed = ref->stored.Packed();
    if (packed) {
      const std::size_t root = detail::RecordSize(ref->Root());
      measure.bytes += root + packed->RawSize();
      unit(std::max(root, packed->LargestRecord()));
      continue;
    }
    measure.bytes += detail::TreeSize(ref->stored.Head());
    detail::ForEachElement(ref->stored.Head(), [&](const MSElement& el) { unit(detail::RecordSize(el)); });
  }
  return measure;
}

std::string Bytes(std::uint64_t count) { return std::to_string(count) + " bytes"; }

// Why the model cannot be saved as a file its reader takes; empty when it can.
std::string LimitRefusal(const FieldsMeasure& measure) {
  const DesignFileLimits& limits = ActiveDesignFileLimits();
  if (measure.longestUnit > limits.recordBytes)
    return "an element of it takes " + Bytes(measure.longestUnit) + ", more than the " + Bytes(limits.recordBytes) +
           " a design file holds of one";
  if (measure.bytes > limits.fieldBytes)
    return "its elements take " + Bytes(measure.bytes) + ", more than the " + Bytes(limits.fieldBytes) +
           " a design file holds";
  return {};
}

std::string FileRefusal() {
  return "it takes more than the " + Bytes(ActiveDesignFileLimits().fileBytes) + " a design file may have";
}

// Room for the model's fields in zero runs: the packed components as they
// are kept, the rest as it is (its zero runs take less, but for a drawing of
// nothing but tiny elements).
std::size_t FieldsSizeBound(const DgnModelRefStruct& model) {
  le::Measure settings;
  WriteSettings(settings, model);
  std::size_t bytes = settings.size() + zero_runs::kPackRoom;
  for (const auto& [pos, ref] : model.elements) {
    bytes += sizeof(std::uint32_t) + sizeof(std::uint8_t);
    const detail::PackedComponents* packed = ref->stored.Packed();
    if (packed) bytes += detail::RecordSize(ref->Root()) + packed->PackedSize();
    else bytes += detail::TreeSize(ref->stored.Head());
  }
  return bytes;
}

// The payloads of the chunks other parts load, the first of each name.
using ChunkMap = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

const std::vector<std::uint8_t>* FindChunk(const ChunkMap& chunks, const std::string& name) {
  for (const auto& [n, payload] : chunks)
    if (n == name) return &payload;
  return nullptr;
}

bool Registered(const std::string& name) {
  return std::any_of(Handlers().begin(), Handlers().end(), [&](const ChunkHandler& h) { return h.name == name; });
}

// Reads a payload through, whole into `kept` when given one; whether it is
// sound.
bool ReadPayload(detail::PayloadReader& payload, std::uint32_t crc, std::vector<std::uint8_t>* kept) {
  if (kept) kept->reserve(std::size_t(payload.Length()));
  while (payload.Left() > 0) {
    const std::span<const std::uint8_t> piece = payload.Next(detail::kFilePieceBytes);
    if (piece.empty()) return false;
    if (kept) kept->insert(kept->end(), piece.begin(), piece.end());
  }
  return payload.Sound(crc);
}

// A design file read chunk by chunk, in order: the model from the first
// "model" chunk as its payload is read, the payloads other parts load, and
// the checksum of each, so that the file is held one piece at a time.
class ChunkWalk {
 public:
  explicit ChunkWalk(detail::DesignFileInput& input) : input_(input) {}
  // The model, with the other parts' chunks in `chunks`; null when the file
  // is damaged.
  std::unique_ptr<DgnModelRefStruct> Read(ChunkMap& chunks);

 private:
  // The next `count` bytes; false when the file ends before them.
  bool Take(std::size_t count, le::Reader& out) {
    if (count > input_.Size() - std::min(at_, input_.Size())) return false;
    out = le::Reader(input_.Read(at_, count));
    at_ += count;
    return out.Remaining() == count;
  }
  bool ReadChunk(std::uint32_t version, std::unique_ptr<DgnModelRefStruct>& model, ChunkMap& chunks);

  detail::DesignFileInput& input_;
  std::uint64_t at_ = 0;
};

std::unique_ptr<DgnModelRefStruct> ChunkWalk::Read(ChunkMap& chunks) {
  le::Reader head({});
  if (!Take(sizeof kMagic + 2 * sizeof(std::uint32_t), head)) return nullptr;
  const auto magic = head.Raw(sizeof kMagic);
  if (!std::equal(magic.begin(), magic.end(), kMagic)) return nullptr;
  const std::uint32_t version = head.U32();
  if (version < 1 || version > kFormatVersion) return nullptr;
  const std::uint32_t count = head.U32();
  if (count > (input_.Size() - at_) / kMinChunkBytes) return nullptr;
  std::unique_ptr<DgnModelRefStruct> model;
  for (std::uint32_t i = 0; i < count; ++i)
    if (!ReadChunk(version, model, chunks)) return nullptr;
  // The file ends where its chunks do, also when it grew while read.
  if (at_ != input_.Size() || !input_.Read(at_, 1).empty() || input_.Failed()) return nullptr;
  return model;
}

bool ChunkWalk::ReadChunk(std::uint32_t version, std::unique_ptr<DgnModelRefStruct>& model, ChunkMap& chunks) {
  le::Reader in({});
  if (!Take(sizeof(std::uint16_t), in)) return false;
  const std::size_t nameLength = in.U16();
  if (!Take(nameLength + sizeof(std::uint64_t) + sizeof(std::uint32_t), in)) return false;
  const auto nameBytes = in.Raw(nameLength);
  const std::string name(nameBytes.begin(), nameBytes.end());
  const std::uint64_t length = in.U64();
  const std::uint32_t crc = in.U32();
  if (length > input_.Size() - at_) return false;
  detail::PayloadReader payload(input_, at_, length);
  at_ += length;
  if (name == kModelChunk && !model) {
    model = detail::DecodeModel(payload, version);
    return model && payload.Sound(crc);
  }
  const bool kept = Registered(name) && !FindChunk(chunks, name);
  if (kept) chunks.emplace_back(name, std::vector<std::uint8_t>());
  return ReadPayload(payload, crc, kept ? &chunks.back().second : nullptr);
}

// Loads the other parts' chunks all or nothing: what was loaded is put back
// from its saved state when a later chunk is refused.
bool LoadRegisteredChunks(const ChunkMap& chunks) {
  std::vector<std::pair<const ChunkHandler*, std::vector<std::uint8_t>>> done;
  for (const ChunkHandler& handler : Handlers()) {
    const auto* payload = FindChunk(chunks, handler.name);
    std::vector<std::uint8_t> before = handler.save();
    const bool ok = payload ? handler.load(*payload) : (handler.reset(), true);
    if (!ok) {
      for (auto& [h, state] : done) h->load(state);
      return false;
    }
    done.emplace_back(&handler, std::move(before));
  }
  return true;
}

void AppendChunkHeader(le::Writer& out, const std::string& name, std::span<const std::uint8_t> payload) {
  out.U16(static_cast<std::uint16_t>(name.size()));
  out.Raw({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
  out.U64(payload.size());
  out.U32(detail::Crc32(payload));
}

void AppendChunk(le::Writer& out, const std::string& name, const std::vector<std::uint8_t>& payload) {
  AppendChunkHeader(out, name, payload);
  out.Raw(payload);
}

// The active model as a design file image, through `out`: the model chunk
// first, its fields packed a block at a time, its length and checksum put in
// once they are known (the count of its fields' bytes, which the checksum
// covers, is counted beforehand); the other chunks after it, made first.
// Empty, or why the image was not made whole: a model past the limits its
// reader takes (refused before anything is written), fields written that are
// not the count given for them (never for a sound model), or the image's
// file failed.
std::string EncodeImage(detail::ImageOut& out) {
  const DgnModelRefStruct& model = detail::Active();
  const FieldsMeasure measure = MeasureFields(model);
  if (std::string refusal = LimitRefusal(measure); !refusal.empty()) return refusal;
  le::Writer others;
  for (const ChunkHandler& handler : Handlers()) AppendChunk(others, handler.name, handler.save());
  le::Writer head;
  head.Raw(kMagic);
  head.U32(kFormatVersion);
  head.U32(static_cast<std::uint32_t>(1 + Handlers().size()));
  AppendChunkHeader(head, kModelChunk, {});  // length and checksum put in below
  const std::uint64_t lengthAt = head.size() - sizeof(std::uint64_t) - sizeof(std::uint32_t);
  const std::uint64_t fileBytes = ActiveDesignFileLimits().fileBytes;
  out.Reserve(std::min<std::uint64_t>(head.size() + FieldsSizeBound(model) + others.size(), fileBytes));
  out.Append(head.View());
  const std::uint64_t payloadAt = out.Written();
  out.BeginChecksum();
  le::Writer count;
  count.U64(measure.bytes);
  out.Append(count.View());
  const bool counted = EncodeModel(model, out, fileBytes - std::min<std::uint64_t>(fileBytes, others.size())) == measure.bytes;
  const std::uint32_t crc = out.EndChecksum();
  out.Put(lengthAt, out.Written() - payloadAt, sizeof(std::uint64_t));
  out.Put(lengthAt + sizeof(std::uint64_t), crc, sizeof(std::uint32_t));
  out.Append(others.View());
  if (out.Written() > fileBytes) return FileRefusal();
  return counted && out.Ok() ? std::string() : "its model could not be written";
}

// Writes the image into the save's temporary file, forced to the disk.
int WriteImage(FileSave& file, const std::string& windowsPath) {
  const std::string host = detail::HostPath(windowsPath);
  if (host.empty()) return Fail(DGNFILE_ERROR_BAD_PATH, "Cannot map the path " + windowsPath + ".");
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::path(host).parent_path(), ec))
    return Fail(DGNFILE_ERROR_WRITE, "The folder of " + windowsPath + " does not exist.");
  SaveResult saved = file.Begin(host);
  if (saved.Ok()) {
    detail::ImageOut out(&file);
    const std::string unwritten = EncodeImage(out);
    saved = out.Finish();
    if (!unwritten.empty() && saved.Ok())
      return Fail(DGNFILE_ERROR_WRITE, "Cannot save " + windowsPath + ": " + unwritten + ".");
  }
  if (saved.Ok()) saved = file.Prepare();
  if (!saved.Ok()) return Fail(DGNFILE_ERROR_WRITE, "Cannot save " + windowsPath + ": " + SaveFailureText(saved) + ".");
  return SUCCESS;
}

// No file the save writes is this large: it is damaged or not a design file.
std::string TooLargeText(const std::string& windowsPath) {
  return "The design file " + windowsPath + " is damaged: it has more than the " +
         Bytes(ActiveDesignFileLimits().fileBytes) + " a design file may have.";
}

// Reads the file's model and chunks, then puts them in place of the active
// ones; a damaged file (checksums included) changes nothing.
int LoadDesignFile(detail::DesignFileInput& input, const std::string& windowsPath) {
  ChunkMap chunks;
  auto model = ChunkWalk(input).Read(chunks);
  if (input.Failed()) return Fail(DGNFILE_ERROR_NOT_FOUND, "Cannot read the design file " + windowsPath + ".");
  if (!model || !LoadRegisteredChunks(chunks))
    return Fail(DGNFILE_ERROR_DAMAGED, "The design file " + windowsPath + " is damaged.");
  detail::DesignFileState& state = detail::FileState();
  state.model = std::move(model);
  state.path = windowsPath;
  state.currentFilePos = 0;
  state.lastError.clear();
  return SUCCESS;
}

void ResetRegisteredChunks() {
  for (const ChunkHandler& handler : Handlers()) handler.reset();
}

}  // namespace

void RegisterFileChunk(const std::string& name, std::function<std::vector<std::uint8_t>()> save,
                       std::function<bool(std::span<const std::uint8_t>)> load,
                       std::function<void()> reset) {
  Handlers().push_back({name, std::move(save), std::move(load), std::move(reset)});
}

// Room is made for the whole image once (room not written to takes no
// memory), so it never grows by doubling; the file's save writes it by the
// same encoder a megabyte at a time instead.
std::vector<std::uint8_t> SaveDesignFileImage() {
  detail::ImageOut out;
  if (!EncodeImage(out).empty()) return {};
  return out.Take();
}

int LoadDesignFileImage(std::span<const std::uint8_t> bytes, const std::string& windowsPath) {
  if (bytes.size() > ActiveDesignFileLimits().fileBytes) return Fail(DGNFILE_ERROR_DAMAGED, TooLargeText(windowsPath));
  detail::ImageInput input(bytes);
  return LoadDesignFile(input, windowsPath);
}

bool ComponentsKeptPacked(UInt32 filePos) {
  const auto found = detail::Active().elements.find(filePos);
  return found != detail::Active().elements.end() && found->second->stored.Packed() != nullptr;
}

int NewDesignFile(const std::string& windowsPath) {
  detail::DesignFileState& state = detail::FileState();
  state.model = detail::NewModel();
  state.path = FullWindowsPath(windowsPath);
  state.currentFilePos = 0;
  state.lastError.clear();
  ResetRegisteredChunks();
  return SUCCESS;
}

int OpenDesignFile(const std::string& path) {
  const std::string windowsPath = FullWindowsPath(path);
  const std::string host = detail::HostPath(windowsPath);
  if (host.empty()) return Fail(DGNFILE_ERROR_BAD_PATH, "Cannot map the path " + windowsPath + ".");
  RegularFile file;
  switch (const WholeFileStatus status = file.Open(host, ActiveDesignFileLimits().fileBytes)) {
    case WholeFileStatus::Ok: {
      detail::FileInput input(file);
      return LoadDesignFile(input, windowsPath);
    }
    case WholeFileStatus::CannotOpen:
      return Fail(DGNFILE_ERROR_NOT_FOUND, "Cannot find the design file " + windowsPath + ".");
    case WholeFileStatus::NotRegular:
      return Fail(DGNFILE_ERROR_NOT_FOUND, "The design file " + windowsPath + " is " + RefusalText(status) + ".");
    case WholeFileStatus::TooLarge: return Fail(DGNFILE_ERROR_DAMAGED, TooLargeText(windowsPath));
    case WholeFileStatus::ReadFailed: break;
  }
  return Fail(DGNFILE_ERROR_NOT_FOUND, "Cannot read the design file " + windowsPath + ".");
}

int SaveDesignFile() { return SaveDesignFileAs(detail::FileState().path); }

int SaveDesignFileAs(const std::string& path) {
  DesignFileSave save;
  const int status = save.Write(path);
  return status == SUCCESS ? save.Commit() : status;
}

int DesignFileSave::Write(const std::string& path) {
  path_ = FullWindowsPath(path);
  return WriteImage(file_, path_);
}

int DesignFileSave::Commit() {
  const SaveResult saved = file_.Commit();
  if (!saved.Ok()) return Fail(DGNFILE_ERROR_WRITE, "Cannot save " + path_ + ": " + SaveFailureText(saved) + ".");
  detail::FileState().path = path_;
  detail::FileState().lastError.clear();
  return SUCCESS;
}

}  // namespace plat::cad
