#pragma once
// The options sheet: the five option pages, the CAD library's level names
// and colours that they offer, the sections they use by the sheet's mode
// (0 create, 1 edit, 2 update), and option templates saved, loaded by hand,
// from the document store or automatically from the one the CAD side names.
//
// OK checks every page first (its data exchange and the checks of its save,
// with their messages, writing nothing): a page that refuses is shown and
// the sheet stays open. Then every page saves, and the size lists of a
// loaded template, held until now, are written. Cancel writes nothing more.
#include <memory>
#include <string>

#include "addin/border_text_pages.h"
#include "addin/object_page.h"
#include "addin/other_page.h"
#include "addin/scale_page.h"
#include "addin/size_list_source.h"
#include "platform/dialogs/button.h"
#include "platform/dialogs/property_sheet.h"

inline constexpr UINT kTemplateButtonId = 103;

class COptionsSheet : public CPropertySheet {
 public:
  COptionsSheet(const char* caption, CWnd* parent, UINT selectPage = 0);
  ~COptionsSheet() override;

  BOOL OnInitDialog() override;
  // Loads a template into the pages: false when it could not be read (its
  // error shown, nothing changed). With `autoFlag` the Other page's
  // automatic-template box takes its value once the template was read.
  bool LoadOptionsFile(const std::string& path, const int* autoFlag);
  // Moves a template body between the archive and the five pages: 0 when a
  // page refuses to give its values (nothing is written then).
  int SerializeOptions(CArchive& archive, int version);
  // Loads the template the CAD side names (create mode, automatic template).
  void AutoLoadTemplate();
  // 1 when the document store's component gave a template that was loaded.
  int LoadTemplateFromProjectWise();
  // Every page loads its options from the registry again.
  void ReloadPages();

  // The CAD library's lists, read once when the sheet is made.
  void ReadDgnContext();
  const std::string& LevelList() const { return levelList_; }
  const std::string& ColourList() const { return colourList_; }
  HeldSizeLists& HeldLists() { return heldLists_; }
  COptionPage* OptionPage(int index) const;

  int mode = 0;

 protected:
  BOOL ApplyPages() override;
  void OnHelp();
  void OnTemplateButton();
  void OnLoadFromFile();
  void OnSaveToFile();
  DECLARE_MESSAGE_MAP()

 private:
  // Makes every page's window, leaving the active page as it was.
  void ActivatePages();
  void CreateTemplateButton();
  // The pages' values in a template object; false after a page's message.
  bool CollectOptions(CTableOptions& options);
  void ShowOptions(CTableOptions& options);

  CBorderOptPage border_;
  CTextOptPage text_;
  CScalePage scale_;
  CObjectPage object_;
  COtherPage other_;
  CButton templateButton_;
  std::string levelList_;
  std::string colourList_;
  HeldSizeLists heldLists_;
};
