/*
 * Owns a modeless progress window for the lifetime of the import. The constructor creates and
 * shows it, StartArea resets the bar to each area's cell count, Step advances it by one cell, and
 * the destructor destroys it.
 */
#include "addin/import_progress.h"

#include <cstdio>

#include "addin/progress_dialog.h"
#include "platform/win/windows.h"

ImportProgress::ImportProgress() : dialog_(std::make_unique<CProgressDialog>(nullptr)) {
  dialog_->Create(kProgressDialogTemplate, nullptr);
  dialog_->ShowWindow(SW_SHOW);
}

ImportProgress::~ImportProgress() { dialog_->DestroyWindow(); }

void ImportProgress::StartArea(int rows, int columns) {
  char text[128];
  std::snprintf(text, sizeof text, "Table Size: %d rows X %d columns", rows, columns);
  dialog_->m_text.SetWindowText(text);
  dialog_->m_progress.SetRange32(0, rows * columns);
  dialog_->m_progress.SetPos(0);
  dialog_->m_progress.SetStep(1);
}

void ImportProgress::Step() { dialog_->m_progress.StepIt(); }
