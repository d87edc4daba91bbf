/*
 * Declares the logging dialog's control ids, its template and the dialog class whose handlers each
 * append a readable line to log. A test registers LoggingTemplate before creating a LoggingDialog
 * from kLoggingTemplate, then compares log with the exact strings the handlers build.
 */
#pragma once
// A dialog with one control of each kind whose message map logs every
// notification it gets, for tests of notifications, focus and the user's
// actions.
#include <string>
#include <vector>

#include "platform/dialogs/button.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/edit_ctrl.h"
#include "platform/dialogs/list_ctrl.h"

namespace gridora::testing {

inline constexpr const char* kLoggingTemplate = "IDD_LOGGING_TEST";

// The map in logging_dialog.cpp and the template below both use these values, so an id changed
// here changes both.
enum LoggingControl : int {
  kCheck = 10,
  kRadioA = 20,  // first group: 20, 21, 22
  kRadioB = 21,
  kRadioC = 22,
  kRadioD = 23,  // second group: 23, 24
  kRadioE = 24,
  kGroupEnd = 25,  // a static text starting the next group
  kEdit = 30,
  kReadOnlyEdit = 31,
  kListCombo = 40,    // a drop-down list
  kSortedCombo = 41,  // a sorted drop-down
  kList = 50,         // report view, multiple selection
  kSingleList = 51,   // report view, single selection
  kHiddenButton = 60,
  kDisabledButton = 61,
  kPushButton = 62,
  kMenuCommand = 77,  // a command with no control
};

// The dialog is 300 by 200; after a control's position and size, the three trailing flags read as
// visible, enabled and start of a group: false hides kHiddenButton, the second false disables
// kDisabledButton, and the third true begins the groups at kRadioA, kRadioD and kGroupEnd.
inline DialogTemplate LoggingTemplate() {
  DialogTemplate made{kLoggingTemplate, "Logging", false, 300, 200};
  made.controls = {
      {IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 200, 170, 50, 14},
      {IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 250, 170, 50, 14},
      {kCheck, "Button", "Check", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 60, 10},
      {kRadioA, "Button", "A", BS_AUTORADIOBUTTON, 10, 25, 30, 10, true, true, true},
      {kRadioB, "Button", "B", BS_AUTORADIOBUTTON, 40, 25, 30, 10},
      {kRadioC, "Button", "C", BS_AUTORADIOBUTTON, 70, 25, 30, 10},
      {kRadioD, "Button", "D", BS_AUTORADIOBUTTON, 10, 40, 30, 10, true, true, true},
      {kRadioE, "Button", "E", BS_AUTORADIOBUTTON, 40, 40, 30, 10},
      {kGroupEnd, "Static", "Values:", 0, 10, 55, 40, 8, true, true, true},
      {kEdit, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, 60, 55, 80, 12},
      {kReadOnlyEdit, "Edit", "fixed", ES_READONLY, 150, 55, 80, 12},
      {kListCombo, "ComboBox", "", CBS_DROPDOWNLIST, 10, 70, 80, 60},
      {kSortedCombo, "ComboBox", "", CBS_DROPDOWN | CBS_SORT, 100, 70, 80, 60},
      {kList, "SysListView32", "", LVS_REPORT, 10, 90, 120, 70},
      {kSingleList, "SysListView32", "", LVS_REPORT | LVS_SINGLESEL, 140, 90, 120, 70},
      {kHiddenButton, "Button", "Hidden", BS_PUSHBUTTON, 10, 170, 40, 14, false},
      {kDisabledButton, "Button", "Disabled", BS_PUSHBUTTON, 60, 170, 40, 14, true, false},
      {kPushButton, "Button", "Push", BS_PUSHBUTTON, 110, 170, 40, 14},
  };
  return made;
}

class LoggingDialog : public CDialog {
 public:
  LoggingDialog() : CDialog(kLoggingTemplate) {}
  std::vector<std::string> log;

  void OnCheck() { log.push_back("check clicked"); }
  void OnRadio(UINT id) { log.push_back("radio " + std::to_string(id)); }
  void OnEditChange() { log.push_back("edit changed"); }
  void OnComboChange() { log.push_back("combo selection"); }
  void OnComboEdit() { log.push_back("combo typed"); }
  void OnListClick(NMHDR* header, LRESULT*) { log.push_back("list click " + Where(header)); }
  void OnListDblClk(NMHDR* header, LRESULT*) { log.push_back("list double click " + Where(header)); }
  // States are the LVIS bit masks before and after, so "0->3" is focused and selected, and "0->2"
  // is selected alone.
  void OnListItemChanged(NMHDR* header, LRESULT*) {
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    log.push_back("list row " + std::to_string(change->iItem) + " state " + std::to_string(change->uOldState) + "->" +
                  std::to_string(change->uNewState));
  }
  void OnPush() { log.push_back("push"); }
  void OnMenuCommand() { log.push_back("menu command"); }

 private:
  // Meaningful only for notifications that carry an NMITEMACTIVATE, such as the click and the
  // double click; gives row, column and the point.
  static std::string Where(NMHDR* header) {
    const auto* item = reinterpret_cast<NMITEMACTIVATE*>(header);
    return std::to_string(item->iItem) + "," + std::to_string(item->iSubItem) + " at " +
           std::to_string(item->ptAction.x) + "," + std::to_string(item->ptAction.y);
  }

  DECLARE_MESSAGE_MAP()
};

}  // namespace gridora::testing
