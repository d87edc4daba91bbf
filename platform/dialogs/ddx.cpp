/*
 * Implements the data-exchange functions. Each one first prepares its control through
 * CDataExchange, which remembers the control so a failure can focus it. It then reads the control
 * into the member when m_bSaveAndValidate is set, and otherwise writes the member into the
 * control. Loading text goes through SetTextIfDifferent. Numbers are converted with to_chars and
 * from_chars after trimming blanks and one leading plus. A rejected entry shows a message box and
 * throws through Refuse; UpdateData catches that throw.
 */
#include "platform/dialogs/ddx.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/dialogs/button.h"
#include "platform/dialogs/combo_box.h"
#include "platform/win/msgbox.h"

namespace {

// Only spaces and tabs are trimmed, so an entry with a newline or other whitespace fails as a
// number.
constexpr const char* kBlanks = " \t";

// The class library leaves an equal text alone (no flicker, no EN_CHANGE).
void SetTextIfDifferent(HWND control, const std::string& text) {
  if (plat::WindowTextOf(control) != text) SetWindowText(control, text.c_str());
}

std::string TrimmedEntry(const std::string& text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  // For " 12\t" the first non-blank is at 1 and the last at 2, so substr(1, 2) gives "12". An
  // all-blank text returns empty.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The message box appears before Fail throws, and Fail moves the focus to the last prepared
// control. Control never comes back to the caller.
[[noreturn]] void Refuse(CDataExchange* dx, const char* message) {
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  dx->Fail();
}

}  // namespace

namespace plat {

std::string DoubleToDialogText(double value) {
  char buffer[64];
  // to_chars is locale-independent; "%.15g" is the general form with 15 digits.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

bool DialogTextToDouble(const std::string& text, double* value) {
  const std::string trimmed = TrimmedEntry(text);
  if (trimmed.empty()) return false;
  const char* first = trimmed.data();
  if (*first == '+') ++first;  // from_chars takes no plus sign
  double parsed = 0;
  const auto result = std::from_chars(first, trimmed.data() + trimmed.size(), parsed);
  // The whole trimmed text must be consumed, so "3x" fails. An out-of-range value such as "1e999"
  // sets ec and fails too.
  if (result.ec != std::errc() || result.ptr != trimmed.data() + trimmed.size()) return false;
  // A null value only tests the text.
  if (value) *value = parsed;
  return true;
}

}  // namespace plat

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) value = plat::WindowTextOf(control);
  else SetTextIfDifferent(control, value);
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) return SetTextIfDifferent(control, plat::DoubleToDialogText(value));
  // The member is written only when parsing succeeds, so a refused entry leaves it unchanged.
  if (!plat::DialogTextToDouble(plat::WindowTextOf(control), &value)) Refuse(dx, plat::kDdxNotANumber);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) return SetTextIfDifferent(control, std::to_string(value));
  const std::string text = TrimmedEntry(plat::WindowTextOf(control));
  // Skips one leading plus. An empty text leaves first at data(), where from_chars fails.
  const char* first = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
  int parsed = 0;
  const auto result = std::from_chars(first, text.data() + text.size(), parsed);
  // A value that doesn't fit an int, such as "99999999999", gets result_out_of_range and is
  // refused.
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
    Refuse(dx, plat::kDdxNotAnInteger);
  // Reached only on success, because Refuse never returns.
  value = parsed;
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = static_cast<int>(SendMessage(control, BM_GETCHECK, 0, 0));
  else SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = dx->PrepareCtrl(id);
  const std::vector<HWND> group = plat::RadioGroup(first);
  // Saving starts from -1, so a group with nothing checked answers -1. When several buttons are
  // checked, the last one wins.
  if (dx->m_bSaveAndValidate) value = -1;
  for (std::size_t index = 0; index < group.size(); ++index) {
    const int position = static_cast<int>(index);
    if (!dx->m_bSaveAndValidate)
      SendMessage(group[index], BM_SETCHECK, position == value ? BST_CHECKED : BST_UNCHECKED, 0);
    else if (SendMessage(group[index], BM_GETCHECK, 0, 0) == BST_CHECKED)
      value = position;
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND control = dx->PrepareCtrl(id);
  // Loading -1 is sign-extended through intptr_t, which CB_SETCURSEL takes as clearing the
  // selection.
  if (dx->m_bSaveAndValidate) index = static_cast<int>(SendMessage(control, CB_GETCURSEL, 0, 0));
  else SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(index)), 0);
}

void DDX_CBString(CDataExchange* dx, int id, std::string& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = plat::WindowTextOf(control);
    return;
  }
  // A start index of -1 makes CB_SELECTSTRING search the whole list from its beginning. CB_ERR
  // means no entry starts with the text, so the edit text is set instead.
  const auto all = static_cast<WPARAM>(static_cast<std::intptr_t>(-1));
  if (SendMessage(control, CB_SELECTSTRING, all, reinterpret_cast<LPARAM>(value.c_str())) == CB_ERR)
    SetTextIfDifferent(control, value);
}
