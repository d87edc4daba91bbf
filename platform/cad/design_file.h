#pragma once
// The design file and its active model: elements at file positions, element
// IDs, reading, writing and deleting elements, lookup by ID, scanning, the undo
// log, and saving and opening the file.
//
// File positions start at 1 and grow by one for every element added; they never
// change, also not across save and open. Deleted elements keep their position
// (and are kept in the file), so a later undo can bring them back. Element IDs
// are 64-bit, unique in the file, never reused.
//
// A fresh machine has one empty active design file, "C:\Drawings\untitled.dgn"
// (not written until saved).
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/cad/element_descr.h"
#include "platform/cad/elements.h"
#include "platform/core/file_save.h"

struct DgnCacheStruct;
using DgnCacheP = DgnCacheStruct*;

// Which position mdlElement_getFilePos answers.
inline constexpr int FILEPOS_EOF = 0;      // where the next element will be added
inline constexpr int FILEPOS_CURRENT = 1;  // the current element (last read, added, located)

// Results of mdlScan_file.
inline constexpr int BUFF_FULL = 10;   // the buffer is full; call again for more
inline constexpr int END_OF_DGN = 11;  // the scan reached the end of the model

// The active model (never null).
PLATFORM_API DgnModelRefP mdlModelRef_getActive();
// The active design file's full Windows path (wide), cut to maxChars - 1 units.
PLATFORM_API int mdlModelRef_getFileName(DgnModelRefP model, MSWChar* name, int maxChars);

// Adds one element (a cell header alone is an empty cell). Returns the file
// position, or 0 for an empty buffer. Sets element->elementId.
PLATFORM_API UInt32 mdlElement_add(MSElement* element);
// Reads the element at filePos (a complex element's header only, with its
// linkages). SUCCESS, or ERROR when no live element is there (*element untouched).
PLATFORM_API int mdlElement_read(MSElement* element, DgnModelRefP model, UInt32 filePos);
// Replaces the element at filePos by `element`, keeping its ID and, for a
// complex element, its components. Returns filePos, or 0 when there is none.
PLATFORM_API UInt32 mdlElement_rewrite(MSElement* element, const MSElement* oldElement,
                                       UInt32 filePos);
// Deletes the element at filePos, recorded in the undo log. SUCCESS or ERROR.
PLATFORM_API int mdlElement_undoableDelete(MSElement* element, UInt32 filePos, BoolInt display);
// FILEPOS_CURRENT or FILEPOS_EOF of the active model; *model (may be null)
// receives the active model.
PLATFORM_API UInt32 mdlElement_getFilePos(int which, DgnModelRefP* model);

// Lookup by element ID: the model's cache, then the element reference of the
// top-level element with that ID (null when there is none or it is deleted).
PLATFORM_API DgnCacheP mdlModelRef_getCache(DgnModelRefP model);
PLATFORM_API ElementRef dgnCache_findElemByID(DgnCacheP cache, ElementID id);
PLATFORM_API UInt32 elementRef_getFilePos(ElementRef ref);
PLATFORM_API ElementID elementRef_getElemID(ElementRef ref);
PLATFORM_API DgnModelRefP elementRef_getModelRef(ElementRef ref);

// Scanning: mdlScan_initialize chooses the model and the element types; each
// mdlScan_file call fills up to `capacity` file positions of live top-level
// elements after *scanPosition (0 to start) and advances it.
struct ScanList {
  UInt32 typeMask = 0;  // bit t set: elements of type t; 0: every type
};
inline constexpr UInt32 ScanTypeBit(int type) { return 1u << type; }
PLATFORM_API int mdlScan_initialize(DgnModelRefP model, const ScanList* list);
PLATFORM_API int mdlScan_file(UInt32* positions, int* count, int capacity, UInt32* scanPosition);

// Open and save results.
inline constexpr int DGNFILE_ERROR_NOT_FOUND = 1;
inline constexpr int DGNFILE_ERROR_DAMAGED = 2;
inline constexpr int DGNFILE_ERROR_WRITE = 3;
inline constexpr int DGNFILE_ERROR_BAD_PATH = 4;

namespace plat::cad {

// A new, empty active design file (default units, levels, colours); nothing is
// written until it is saved.
PLATFORM_API int NewDesignFile(const std::string& windowsPath);
// Opens a saved design file as the active one. On any error the active file
// stays as it was; LastDesignFileError() says why.
PLATFORM_API int OpenDesignFile(const std::string& windowsPath);
// Saves the active file to its path (atomically: temporary file, then rename).
PLATFORM_API int SaveDesignFile();
// Saves to another path, which becomes the active file's path.
PLATFORM_API int SaveDesignFileAs(const std::string& windowsPath);
// A save of the active file in two steps, for a caller that puts it in place
// together with other files: Write makes the whole image on the disk beside
// the target (SUCCESS or an error, as SaveDesignFileAs), Commit puts it in
// the target's place, which becomes the active file's path. Dropped before
// its Commit, it leaves the target and the active path as they were.
class PLATFORM_API DesignFileSave {
 public:
  int Write(const std::string& windowsPath);
  int Commit();

 private:
  FileSave file_;
  std::string path_;
};
// Full Windows path of the active design file.
PLATFORM_API std::string ActiveDesignFilePath();
PLATFORM_API const std::string& LastDesignFileError();

// Parses a design file image; on success it becomes the active model (path as
// given). Used by OpenDesignFile and by the fuzz target.
PLATFORM_API int LoadDesignFileImage(std::span<const std::uint8_t> bytes,
                                     const std::string& windowsPath);
// The active model as a design file image: the bytes SaveDesignFileAs writes
// (which never holds them whole).
PLATFORM_API std::vector<std::uint8_t> SaveDesignFileImage();

// Another part of the CAD stand-in keeps state in the design file: `save`
// gives its bytes, `load` takes them (and must change nothing when it returns
// false; the open then fails), `reset` empties it (new file, or a file saved
// without this chunk).
PLATFORM_API void RegisterFileChunk(const std::string& name,
                                    std::function<std::vector<std::uint8_t>()> save,
                                    std::function<bool(std::span<const std::uint8_t>)> load,
                                    std::function<void()> reset);

// Adds an element to a model the host holds, as mdlElement_add does to the
// active one (null). Tests put elements into the level library this way, so
// that a selection can name an element of another model than the active one;
// such elements are not saved with the design file.
PLATFORM_API UInt32 AddElementToModel(DgnModelRefP model, MSElement* element);

// Whether the components of the element at `filePos` of the active model are
// kept as the file holds them, not yet decoded (for tests and benchmarks).
PLATFORM_API bool ComponentsKeptPacked(UInt32 filePos);

// The undo log of the active model, oldest first.
enum class UndoAction { Add, Modify, Delete };
struct UndoRecord {
  UndoAction action;
  UInt32 filePos;
  ElementID elementId;
  int type;
};
PLATFORM_API std::vector<UndoRecord> UndoLog();
// Undoes the last logged change (an add is deleted, a delete restored, a
// rewrite reverted). SUCCESS, or ERROR when the log is empty.
PLATFORM_API int UndoLastChange();

// Live top-level elements of the active model in file order (all types for 0).
PLATFORM_API std::vector<UInt32> ElementPositions(int type = 0);
// Sets the current element (what a locate found) for mdlElement_getFilePos.
PLATFORM_API void SetCurrentFilePos(UInt32 filePos);
// One draw in the views: the element drawn (its root's ID; 0 for an element
// not in a model) and the draw mode (NORMALDRAW, ERASE, HILITE, TEMPDRAW...).
struct DisplayRecord {
  ElementID elementId;
  int drawMode;
  bool operator==(const DisplayRecord&) const = default;
};
// Every draw since the machine was reset, in order: mdlElement_display,
// mdlElmdscr_display and the erase of an undoable delete with display.
PLATFORM_API const std::vector<DisplayRecord>& DisplayLog();
// The number of those draws.
PLATFORM_API int DisplayCount();

}  // namespace plat::cad
