#pragma once
// The add-in's ribbon: one tab "Gridora" with one group of four large buttons,
// whose onAction names are IXZQAddin's methods.
inline constexpr char kGridoraCustomUi[] =
    R"(<customUI xmlns="http://schemas.microsoft.com/office/2006/01/customui">)"
    R"(<ribbon><tabs><tab id="GridoraTab" label="Gridora"><group id="SimpleControls" label="Gridora">)"
    R"(<button id="Gridora_Finish" label="Finish" imageMso="AcceptInvitation" size="large")"
    R"( onAction="OnRibbonFinish" screentip="Finish" supertip="Imports the entire worksheet"/>)"
    R"(<button id="Gridora_RangeImport" label="Range Import" imageMso="TableInsert" size="large")"
    R"( onAction="OnRibbonRangeImport" screentip="Range Import" supertip="Imports the selected range"/>)"
    R"(<button id="Gridora_Options" label="Options" imageMso="PropertySheet" size="large")"
    R"( onAction="OnRibbonOptions" screentip="Gridora Options"/>)"
    R"(<button id="Gridora_Help" label="Help" imageMso="TentativeAcceptInvitation" size="large")"
    R"( onAction="OnRibbonHelp" screentip="Gridora Help"/>)"
    R"(</group></tab></tabs></ribbon></customUI>)";
