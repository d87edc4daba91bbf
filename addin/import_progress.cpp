#include "addin/import_progress.h"

#include <cstdio>

#include "addin/pending_utils.h"
#include "platform/win/windows.h"

namespace {
constexpr char kProgressTemplate[] = "IDD_877DD189_4E3A_4AAB_AFAA_6A3F3478573F";
}  // namespace

ImportProgress::ImportProgress() : dialog_(std::make_unique<CProgressDialog>(nullptr)) {
  dialog_->Create(kProgressTemplate, nullptr);
  dialog_->ShowWindow(SW_SHOW);
}

ImportProgress::~ImportProgress() { dialog_->DestroyWindow(); }

void ImportProgress::StartArea(int rows, int columns) {
  char text[128];
  std::snprintf(text, sizeof text, "Table Size: %d rows X %d columns", rows, columns);
  dialog_->text = text;
  dialog_->lower = 0;
  dialog_->upper = rows * columns;
  dialog_->position = 0;
  dialog_->step = 1;
}

void ImportProgress::Step() { dialog_->position += dialog_->step; }
