#pragma once
// The "Object & Font" page: the fonts used, the kinds of object imported
// (the bits of ImportObj) and the levels of shapes and of patterns.
#include "addin/option_page.h"

class CObjectPage : public COptionPage {
 public:
  static constexpr int kImportFlagCount = 7;
  enum : int { IDC_MICROSTATION_FONT = 203, IDC_SHAPE_LEVEL = 229, IDC_PATTERN_LEVEL = 259 };
  // The flags' check boxes in bit order: Border is bit 0, Chart bit 6.
  static constexpr int kFlagChecks[kImportFlagCount] = {1007, 1008, 201, 1009, 221, 223, 224};

  explicit CObjectPage(COptionsSheet* sheet);

  BOOL OnInitDialog() override;
  void LoadOptions() override;
  // 0 when a level name was refused; UseFontOpt and ImportObj are written by then.
  int SaveOptions();
  int CheckOptions() override;
  int ExchangeTableOptions(CArchive& archive, CTableOptions& options) override;

  int useFontOpt = 1;
  int flags[kImportFlagCount] = {1, 1, 1, 1, 1, 0, 0};

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnModified(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  CComboBox shapeLevel_;
  CComboBox patternLevel_;
};
