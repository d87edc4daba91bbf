#pragma once
// The ribbon of Excel 12 and later. After connecting an add-in Excel asks it
// for IRibbonExtensibility and calls GetCustomUI("Microsoft.Excel.Workbook");
// the text is parsed as customUI (custom_ui.h). An add-in without the
// interface, or giving an empty text, adds nothing; a failing call or a
// refused description is recorded (RibbonErrors) and adds nothing.
//
// Pressing a button (the user, through PressRibbonButton) calls the button's
// onAction method by name on the add-in's IDispatch (GetIDsOfNames, then
// Invoke with one argument, an IRibbonControl whose Id is the button's id),
// in Excel's process. While Application.Interactive is false the user cannot
// reach the ribbon: the press is refused.
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/core/export.h"
#include "platform/excel/custom_ui.h"

namespace plat {

inline constexpr int kFirstRibbonVersion = 12;
inline constexpr char kExcelWorkbookRibbonId[] = "Microsoft.Excel.Workbook";

// A ribbon error: the add-in and what went wrong.
struct RibbonError {
  std::string progId;
  std::string message;
};
// Errors since the machine started, oldest first.
PLATFORM_API std::vector<RibbonError> RibbonErrors();

struct AddinRibbon {
  std::string progId;
  CustomUi ui;
};
// The ribbons of the connected add-ins of an Excel (its Application, or a
// proxy of it), in connection order; empty for anything else.
PLATFORM_API std::vector<AddinRibbon> RibbonOf(IDispatch* application);

// The user presses the button `id`: the onAction method's HRESULT; S_FALSE
// for a button without onAction; E_INVALIDARG when no ribbon has the button
// or `application` is no running Excel; E_ACCESSDENIED while Interactive is
// false; the GetIDsOfNames failure (recorded) when the add-in has no such method.
PLATFORM_API HRESULT PressRibbonButton(IDispatch* application, const std::string& id);

struct ComAddin;
// Asks a just connected add-in for its ribbon.
void LoadRibbon(ComAddin& entry);

}  // namespace plat
