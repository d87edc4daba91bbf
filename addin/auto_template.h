#pragma once
// The option template the CAD library names for the next import: read once,
// stored in the AutoOptions section, reported to the CAD library.
class CSignalDialog;

// Loads the template named by GridoraOptFile when AutoLoadOptTemplate is set.
// GridoraOptFile is cleared first and written back only for a valid template;
// "%s is loaded." goes to the CAD library through `sender` (may be null).
// Every failure is shown in a box and the import goes on.
void LoadAutomaticTemplate(CSignalDialog* sender);
