/*
 * Routes each control of the logging dialog to its logging handler: BN_CLICKED from ids 20 to 24
 * goes to one handler with the id, both combos' selection changes share one, only the sorted combo
 * logs typing, and list notifications come from kList alone.
 */
#include "tests/platform/dialogs/logging_dialog.h"

namespace gridora::testing {

BEGIN_MESSAGE_MAP(LoggingDialog, CDialog)
  ON_BN_CLICKED(kCheck, &LoggingDialog::OnCheck)
  ON_CONTROL_RANGE(BN_CLICKED, kRadioA, kRadioE, &LoggingDialog::OnRadio)
  ON_EN_CHANGE(kEdit, &LoggingDialog::OnEditChange)
  ON_CBN_SELCHANGE(kListCombo, &LoggingDialog::OnComboChange)
  ON_CBN_SELCHANGE(kSortedCombo, &LoggingDialog::OnComboChange)
  ON_CBN_EDITCHANGE(kSortedCombo, &LoggingDialog::OnComboEdit)
  ON_NOTIFY(NM_CLICK, kList, &LoggingDialog::OnListClick)
  ON_NOTIFY(NM_DBLCLK, kList, &LoggingDialog::OnListDblClk)
  ON_NOTIFY(LVN_ITEMCHANGED, kList, &LoggingDialog::OnListItemChanged)
  ON_BN_CLICKED(kPushButton, &LoggingDialog::OnPush)
  ON_COMMAND(kMenuCommand, &LoggingDialog::OnMenuCommand)
END_MESSAGE_MAP()

}  // namespace gridora::testing
