#pragma once
// Which registry section the option pages and size dialogs read and write,
// by the sheet's mode (0 create, 1 edit, 2 update) and two settings of the
// main section, read each time they are asked.
namespace option_sections {

// Editing a table that keeps options of its own: mode 1 and UseGlobalOption 0.
bool IsEditMode(int mode);
// Creating with the CAD side's template: mode 0, AutoLoadOptTemplate set and
// a template named in GridoraOptFile (without one, AutoOptions holds nothing
// the CAD side would read).
bool IsAutoTemplate(int mode);

// CurrentOptions in edit mode, else the main section: where every page saves,
// where the Scale and Other pages load, and the size dialogs' one section.
const char* EditOrMain(int mode);
// Border, Text and Object pages load: CurrentOptions in edit mode, AutoOptions
// with the automatic template, else the main section. The Scale page saves
// there too.
const char* EditAutoOrMain(int mode);

}  // namespace option_sections
