/*
 * Builds in memory the dialog templates for five option pages, the font sizes dialog and the table
 * size dialog, plus one popup menu, and registers them with the platform layer once per process.
 * Small helpers (Label, Combo, Edit, Push, Check, Radio, List) each fill a DialogControl with a
 * window class, a fixed style and a default size. The page functions then read as lists of id,
 * text and position in dialog units. Control ids must match the ids the dialog classes bind
 * through DDX and message maps, such as the enums of CFontSizesDialog and CObjectPage.
 */
#include "addin/option_dialog_templates.h"

#include <string>
#include <vector>

#include "platform/dialogs/button.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/edit_ctrl.h"
#include "platform/dialogs/list_ctrl.h"
#include "platform/win/menus.h"

namespace {

// Id for labels that no code addresses.
constexpr int kStatic = -1;
// Spacing of the three stacked label rows. Their combos sit two units higher, at y 8, 22 and 36.
constexpr int kRowHeight = 14;
constexpr int kPageWidth = 260;
constexpr int kPageHeight = 200;
// Level combos can be typed into and are sorted. Pickers are owner-drawn drop lists that keep
// their item strings. Plain drop lists allow selection only.
constexpr DWORD kLevelCombo = CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kPicker = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;

DialogControl Label(int id, const char* text, int x, int y, int width, bool visible = true) {
  // Height 8 fits one line of the 8-point dialog font.
  DialogControl control{id, "Static", text, 0, x, y, width, 8};
  control.visible = visible;
  return control;
}
DialogControl Combo(int id, DWORD style, int x, int y, int width) {
  // For a combo box the template height includes the dropped-down list, so 100 is the open list's
  // extent.
  return {id, "ComboBox", "", style, x, y, width, 100};
}
DialogControl Edit(int id, int x, int y, int width, DWORD style = kEdit) {
  return {id, "Edit", "", style, x, y, width, 12};
}
DialogControl Push(int id, const char* text, int x, int y, int width = 50, DWORD style = BS_PUSHBUTTON) {
  // Every push button gets a tab stop. Only OK passes BS_DEFPUSHBUTTON.
  return {id, "Button", text, style | WS_TABSTOP, x, y, width, 14};
}
DialogControl Check(int id, const char* text, int x, int y, bool group = false) {
  DialogControl control{id, "Button", text, BS_AUTOCHECKBOX | WS_TABSTOP, x, y, 230, 10};
  control.group = group;
  return control;
}
DialogControl Radio(int id, const char* text, int x, int y, bool first = false) {
  // Radios get no tab stop of their own. group is set on the first radio of each set, as on 1018,
  // 258, 1029, 1034 and 203. DDX_Radio for IDC_MICROSTATION_FONT starts its group at 203.
  DialogControl control{id, "Button", text, BS_AUTORADIOBUTTON, x, y, 200, 10};
  control.group = first;
  return control;
}
DialogControl List(int id, DWORD style, int x, int y, int width, int height) {
  // Report view gives the columns that the dialogs insert. LVS_SHOWSELALWAYS keeps the selection
  // visible while a button has focus, such as Remove.
  return {id, "SysListView32", "", style | LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP, x, y, width, height};
}

DialogTemplate Page(const char* name, const char* caption, std::vector<DialogControl> controls) {
  // All five pages share one size and the 8-point MS Shell Dlg font.
  DialogTemplate page{name, caption, false, kPageWidth, kPageHeight, "MS Shell Dlg", 8, std::move(controls)};
  return page;
}

DialogTemplate BorderPage() {
  return Page(kBorderPageTemplate, "Border",
              {Label(261, "Thin Border:", 10, 10, 60), Combo(248, kLevelCombo, 80, 8, 150),
               Label(265, "Medium Border:", 10, 10 + kRowHeight, 60), Combo(249, kLevelCombo, 80, 22, 150),
               Label(266, "Thick Border:", 10, 10 + 2 * kRowHeight, 60), Combo(250, kLevelCombo, 80, 36, 150),
               Check(251, "Place all the borders on one level", 10, 54),
               Label(kStatic, "Weight:", 10, 72, 60), Combo(252, kLevelCombo, 80, 70, 50),
               Combo(253, kLevelCombo, 135, 70, 50), Combo(254, kLevelCombo, 190, 70, 50),
               Radio(1018, "ByLevel", 10, 92, true), Radio(1019, "Convert to MicroStation Color", 10, 104),
               Radio(239, "By Weight", 10, 116), Combo(260, kPicker, 10, 132, 70), Combo(255, kPicker, 85, 132, 70),
               Combo(246, kPicker, 160, 132, 70)});
}

DialogTemplate TextPage() {
  // Ids repeat across pages, for example 249, 245, 257 and 221. Each page is a separate dialog, so
  // ids need to be unique only within one page.
  return Page(kTextPageTemplate, "Text",
              {Label(264, "Regular:", 10, 10, 60), Combo(242, kLevelCombo, 80, 8, 150),
               Label(267, "Bold:", 10, 10 + kRowHeight, 60), Combo(244, kLevelCombo, 80, 22, 150),
               Label(270, "Italic:", 10, 10 + 2 * kRowHeight, 60), Combo(269, kLevelCombo, 80, 36, 150),
               Check(245, "Place all the text on one level", 10, 54),
               Label(kStatic, "Weight:", 10, 72, 60), Combo(247, kLevelCombo, 80, 70, 50),
               Combo(249, kLevelCombo, 135, 70, 50), Radio(258, "By Level", 10, 92, true),
               Radio(262, "Convert to MicroStation Color", 10, 104), Radio(263, "By Font Style", 10, 116),
               Combo(256, kPicker, 10, 132, 70), Combo(257, kPicker, 85, 132, 70)});
}

DialogTemplate ScalePage() {
  // Two radio sets: cell sizes start at 1029 and text heights at 1034. Each set has its own drop
  // list, two edit boxes joined by an "=" label, and a "..." button.
  return Page(kScalePageTemplate, "Scale",
              {Radio(1029, "Autofit cell to font height", 10, 10, true), Radio(1030, "Scale", 10, 22),
               Radio(240, "Specify the column widths and row heights.", 10, 50), Label(kStatic, "Scale:", 70, 22, 25),
               Combo(1031, kDropList, 100, 20, 100), Edit(1032, 100, 36, 40), Label(kStatic, "=", 145, 38, 8),
               Edit(1033, 155, 36, 40), Push(243, "...", 210, 48, 20),
               Radio(1034, "Autofit font height to cell", 10, 80, true), Radio(1035, "Scale", 10, 92),
               Radio(241, "Specify the text heights.", 10, 120), Combo(1037, kDropList, 100, 90, 100),
               Edit(1038, 100, 106, 40), Label(kStatic, "=", 145, 108, 8), Edit(1039, 155, 106, 40),
               Push(242, "...", 210, 118, 20)});
}

DialogTemplate ObjectPage() {
  // "&&" shows a single ampersand, since a lone "&" would mark a mnemonic. The check boxes 1007 to
  // 224 appear in the order of CObjectPage::kFlagChecks.
  return Page(kObjectPageTemplate, "Object && Font",
              {Radio(203, "MicroStation Font", 10, 10, true), Radio(202, "Excel Font", 120, 10),
               Check(1007, "Border", 10, 30, true), Check(1008, "Text", 10, 42), Check(201, "Pattern", 10, 54),
               Check(1009, "Shading", 10, 66), Check(221, "AutoShape", 10, 78), Check(223, "Picture", 10, 90),
               Check(224, "Chart", 10, 102), Label(kStatic, "Shape:", 10, 122, 70),
               Combo(229, kLevelCombo, 90, 120, 150), Label(kStatic, "Pattern && Shading:", 10, 138, 70),
               Combo(259, kLevelCombo, 90, 136, 150)});
}

DialogTemplate OtherPage() {
  // The header-repeat label, its edit box 275 and the "rows." label are all built hidden.
  return Page(kOtherPageTemplate, "Other",
              {Label(kStatic, "Rotation Degree:", 10, 10, 70), Edit(225, 90, 8, 60),
               Label(kStatic, "Pictures Folder:", 10, 26, 70), Edit(227, 90, 24, 130), Push(228, "...", 225, 24, 20),
               Label(kStatic, "Link Path Type:", 10, 42, 70), Combo(231, kDropList, 90, 40, 100),
               Check(221, "Import the print area only", 10, 60, true), Check(222, "Use Range Name", 10, 72),
               Check(257, "Use the global options when editing the table.", 10, 84),
               Check(245, "Split imported table into columns.", 10, 96),
               Check(272, "Load the option template specified by VELMORA_ZQ_OPT automatically.", 10, 108),
               Edit(244, 10, 122, 235, kEdit | ES_READONLY), Label(kStatic, "Repeat header of ", 10, 142, 60, false),
               [] {
                 // Edit takes no visibility argument, so the hidden flag is set on a copy here.
                 DialogControl hidden = Edit(275, 75, 140, 20);
                 hidden.visible = false;
                 return hidden;
               }(),
               Label(kStatic, "rows.", 100, 142, 30, false)});
}

DialogTemplate FontSizesDialog() {
  // The name comes from kFontSizesDialogId, the id that CFontSizesDialog passes to CDialog. Ids
  // 252 to 257 match that class's enum.
  const std::string name = plat::NumberedTemplateName(kFontSizesDialogId);
  // Unlike the pages, this is a standalone dialog with its own OK, which is the default button,
  // and Cancel.
  return {name, "Font Size Map", false, 230, 210, "MS Shell Dlg", 8,
          {Label(kStatic, "Font Size in Excel:", 10, 10, 100), Combo(252, CBS_DROPDOWN | WS_TABSTOP, 110, 8, 50),
           Label(kStatic, "Points", 165, 10, 30), Label(kStatic, "Text Height in MicroStation:", 10, 26, 100),
           Edit(253, 110, 24, 50), Label(kStatic, "Drawing Units", 165, 26, 50),
           Label(kStatic, "Text Width in MicroStation:", 10, 42, 100), Edit(257, 110, 40, 50),
           Push(254, "Add", 10, 58), Push(255, "Remove", 65, 58), List(256, 0, 10, 76, 210, 100),
           Push(IDOK, "OK", 115, 185, 50, BS_DEFPUSHBUTTON), Push(IDCANCEL, "Cancel", 170, 185)}};
}

DialogTemplate TableSizeDialog() {
  // Two single-select lists, one for column widths and one for row heights, each with its own "+"
  // and "-" buttons.
  const std::string name = plat::NumberedTemplateName(kTableSizeDialogId);
  return {name, "Specify the column widths and row heights", false, 260, 210, "MS Shell Dlg", 8,
          {Label(kStatic, "Width / Height in MicroStation:", 10, 10, 110), Edit(248, 120, 8, 60),
           Label(kStatic, "Drawing Units", 185, 10, 50), Label(kStatic, "Column Widths:", 10, 28, 100),
           List(246, LVS_SINGLESEL, 10, 40, 115, 120), Push(253, "+", 10, 164, 20), Push(251, "-", 35, 164, 20),
           Label(kStatic, "Row Heights:", 135, 28, 100), List(247, LVS_SINGLESEL, 135, 40, 115, 120),
           Push(254, "+", 135, 164, 20), Push(252, "-", 160, 164, 20),
           Push(IDOK, "OK", 145, 188, 50, BS_DEFPUSHBUTTON), Push(IDCANCEL, "Cancel", 200, 188)}};
}

MenuTemplate TemplateMenu() {
  // One unnamed popup holding the load and save commands.
  return {plat::NumberedTemplateName(kTemplateMenuId),
          {{"", 0, 0, {{"Load from file", kLoadFromFileCommand}, {"Save to file", kSaveToFileCommand}}}}};
}

}  // namespace

void RegisterOptionDialogTemplates() {
  // The static is initialised only once, and that initialisation is thread-safe, so the templates
  // are registered on the first call. Each later call, such as every CFontSizesDialog
  // construction, does nothing.
  static const bool registered = [] {
    for (const DialogTemplate& dialog :
         {BorderPage(), TextPage(), ScalePage(), ObjectPage(), OtherPage(), FontSizesDialog(), TableSizeDialog()})
      plat::RegisterDialogTemplate(dialog);
    plat::RegisterMenuTemplate(TemplateMenu());
    return true;
  }();
  (void)registered;
}
