#pragma once
// Step numbers: the add-in object records the step it is at before each group
// of Excel calls, and its error boxes show it, so a report tells where a
// command stopped. Each command has a range of its own.
namespace addin_step {

// Connection.
inline constexpr int kConnectApplication = 101;
inline constexpr int kConnectPublish = 102;
inline constexpr int kConnectVersion = 103;
inline constexpr int kConnectSender = 104;

// The save prompt.
inline constexpr int kConfirmWorkbook = 201;
inline constexpr int kConfirmSave = 202;

// The import: 300 + the step of the import it is at.
inline constexpr int kImportBase = 300;
// The transfer of one area: 400 + the step of the area it is at.
inline constexpr int kAreaBase = 400;

}  // namespace addin_step
