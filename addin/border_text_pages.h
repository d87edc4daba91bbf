#pragma once
// The Border and Text pages: on which levels, with which line weights and in
// which colours the CAD library draws a table's borders and texts. Both are
// one kind of page, a level-and-colour page, told apart by their controls
// and options (BorderPageLayout, TextPageLayout).
#include <cstddef>

#include "addin/colour_picker.h"
#include "addin/option_page.h"

// The controls of a level-and-colour page and the options behind them.
struct LevelColourLayout {
  static constexpr std::size_t kLevels = 3;
  static constexpr std::size_t kMaxWeights = 3;
  static constexpr std::size_t kMaxPickers = 3;
  using IntField = int CTableOptions::*;
  using TextField = std::string CTableOptions::*;

  const char* templateName;
  int levelCombos[kLevels];  // the first holds everything when on one level
  int levelLabels[kLevels];
  const char* levelNames[kLevels];
  TextField levelFields[kLevels];
  const char* oneLevelText;   // the first label when on one level
  const char* firstLevelText;  // and otherwise
  int oneLevelCheck;
  const char* oneLevelName;
  IntField oneLevelField;
  std::size_t weightCount;
  int weightCombos[kMaxWeights];
  const char* weightNames[kMaxWeights];
  int weightDefaults[kMaxWeights];
  IntField weightFields[kMaxWeights];
  int colourRadios[3];  // values 0, 1, 2 in this order; 2 colours by the pickers
  const char* colourModeName;
  IntField colourModeField;
  std::size_t pickerCount;
  int pickers[kMaxPickers];
  const char* pickerNames[kMaxPickers];
  IntField pickerFields[kMaxPickers];
};

class CLevelColourPage : public COptionPage {
 public:
  CLevelColourPage(const LevelColourLayout& layout, COptionsSheet* sheet);

  BOOL OnInitDialog() override;
  void LoadOptions() override;
  // 0 when a level name was refused; the values before it are written.
  int SaveOptions();
  int CheckOptions() override;
  int ExchangeTableOptions(CArchive& archive, CTableOptions& options) override;

  void FillLevelCombos();
  void FillColourCombos();
  void OnOneLevel();
  void OnColourOption();

  // Fields of the check box and the radio group (1 and 1 when made).
  int oneLevel = 1;
  int colourMode = 1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

 private:
  static constexpr int kColourByPicker = 2;
  void ShowFields();

  const LevelColourLayout& layout_;
  CComboBox levels_[LevelColourLayout::kLevels];
  CComboBox weights_[LevelColourLayout::kMaxWeights];
  CColourPickerCB pickers_[LevelColourLayout::kMaxPickers];
};

class CBorderOptPage : public CLevelColourPage {
 public:
  explicit CBorderOptPage(COptionsSheet* sheet);

 protected:
  DECLARE_MESSAGE_MAP()
};

class CTextOptPage : public CLevelColourPage {
 public:
  explicit CTextOptPage(COptionsSheet* sheet);

 protected:
  DECLARE_MESSAGE_MAP()
};

extern const LevelColourLayout BorderPageLayout;
extern const LevelColourLayout TextPageLayout;
