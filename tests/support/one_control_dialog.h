#pragma once
// A hidden dialog holding a single control of a class, bound to a control
// object: for tests of one control or of code that works one.
#include <gtest/gtest.h>

#include "platform/dialogs/dialog.h"

namespace gridora::testing {

inline constexpr int kOneControlId = 1001;

inline void MakeOneControlDialog(CDialog& dialog, CWnd& control, const char* className, DWORD style = 0) {
  constexpr const char* kTemplate = "IDD_ONE_CONTROL_TEST";
  DialogTemplate made{kTemplate, "", false};
  made.controls = {{kOneControlId, className, "", style, 0, 0, 100, 60}};
  plat::RegisterDialogTemplate(made);
  ASSERT_TRUE(dialog.Create(kTemplate));
  ASSERT_TRUE(control.SubclassDlgItem(kOneControlId, &dialog));
}

}  // namespace gridora::testing
