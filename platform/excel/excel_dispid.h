#pragma once
// Dispatch identifiers and interface identifiers of the spreadsheet's object
// model, the Office add-in interfaces and the ribbon, as callers bind to them.
//
// Excel numbers its members once for its whole type library: a member name
// has the same DISPID on every Excel object that has it (`Name` is 0x6E on a
// workbook, a worksheet, a font and a defined name alike), so Excel's own
// members are one flat list. The Office library's objects (COMAddIns,
// COMAddIn, the add-in and ribbon interfaces) number their members per
// interface and have namespaces of their own.
//
// The values are Excel's and Office's published ones, except where a line
// says "(ours)": there the value is our own choice, kept clear of the
// published values of the same object.
#include "platform/com/dispatch.h"
#include "platform/com/guid.h"

// Interfaces that callers ask for by QueryInterface.
// {000208D5-0000-0000-C000-000000000046}
inline constexpr IID IID__Application = {0x000208D5, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {000208DA-0000-0000-C000-000000000046}
inline constexpr IID IID__Workbook = {0x000208DA, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {000208D8-0000-0000-C000-000000000046}
inline constexpr IID IID__Worksheet = {0x000208D8, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {00020846-0000-0000-C000-000000000046}
inline constexpr IID IID_Range = {0x00020846, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {000C033A-0000-0000-C000-000000000046}
inline constexpr IID IID_COMAddIn = {0x000C033A, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {B65AD801-ABAF-11D0-BB8B-00A0C90F2744}
inline constexpr IID IID__IDTExtensibility2 = {0xB65AD801, 0xABAF, 0x11D0,
                                               {0xBB, 0x8B, 0x00, 0xA0, 0xC9, 0x0F, 0x27, 0x44}};
// {000C0396-0000-0000-C000-000000000046}
inline constexpr IID IID_IRibbonExtensibility = {0x000C0396, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {000C0395-0000-0000-C000-000000000046}
inline constexpr IID IID_IRibbonControl = {0x000C0395, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// How an add-in was connected (OnConnection) and disconnected (OnDisconnection).
enum ext_ConnectMode : LONG {
  ext_cm_AfterStartup = 0,
  ext_cm_Startup = 1,
  ext_cm_External = 2,
  ext_cm_CommandLine = 3,
};
enum ext_DisconnectMode : LONG {
  ext_dm_HostShutdown = 0,
  ext_dm_UserClosed = 1,
};

// Built-in dialogs of Application.Dialogs.
inline constexpr LONG xlDialogSaveWorkbook = 145;

namespace excel_dispid {

// Members common to Excel's objects and collections.
inline constexpr DISPID kDefault = DISPID_VALUE;
inline constexpr DISPID kEvaluate = 0x0001;
inline constexpr DISPID kValue = 0x0006;
inline constexpr DISPID kCount = 0x0076;
inline constexpr DISPID kApplication = 0x0094;
inline constexpr DISPID kCreator = 0x0095;
inline constexpr DISPID kParent = 0x0096;
inline constexpr DISPID kItem = 0x00AA;
inline constexpr DISPID kAdd = 0x00B5;
inline constexpr DISPID kName = 0x006E;
inline constexpr DISPID kType = 0x006C;
inline constexpr DISPID kText = 0x008A;
inline constexpr DISPID kCaption = 0x008B;
inline constexpr DISPID kVisible = 0x022E;
inline constexpr DISPID kActivate = 0x0130;
inline constexpr DISPID kSelect = 0x00EB;
inline constexpr DISPID kDelete = 0x0075;
inline constexpr DISPID kClose = 0x0115;
inline constexpr DISPID kIndex = 0x01E6;

// Application.
inline constexpr DISPID kActiveCell = 0x0131;
inline constexpr DISPID kActiveSheet = 0x0133;
inline constexpr DISPID kActiveWorkbook = 0x0134;
inline constexpr DISPID kActiveWindow = 0x02F7;
inline constexpr DISPID kAddIns = 0x0225;
inline constexpr DISPID kCOMAddIns = 0x0664;
inline constexpr DISPID kDialogs = 0x02F9;
inline constexpr DISPID kDisplayAlerts = 0x0157;
inline constexpr DISPID kEditDirectlyInCell = 0x03A1;
inline constexpr DISPID kHwnd = 0x07C5;
inline constexpr DISPID kInteractive = 0x0169;
inline constexpr DISPID kQuit = 0x012E;
inline constexpr DISPID kSelection = 0x0093;
inline constexpr DISPID kVersion = 0x0188;
inline constexpr DISPID kWorkbooks = 0x023C;
inline constexpr DISPID kWindows = 0x01AE;

// Workbooks and Workbook.
inline constexpr DISPID kOpen = 0x0783;
inline constexpr DISPID kPath = 0x0123;
inline constexpr DISPID kFullName = 0x0121;
inline constexpr DISPID kSaved = 0x012A;
inline constexpr DISPID kReadOnly = 0x0128;
inline constexpr DISPID kSave = 0x011B;
inline constexpr DISPID kSaveAs = 0x0785;
inline constexpr DISPID kSheets = 0x01E5;
inline constexpr DISPID kWorksheets = 0x01EE;
inline constexpr DISPID kColors = 0x011E;
inline constexpr DISPID kBuiltinDocumentProperties = 0x0498;
inline constexpr DISPID kNames = 0x01BA;

// Worksheet.
inline constexpr DISPID kRange = 0x00C5;
inline constexpr DISPID kCells = 0x00EE;
inline constexpr DISPID kUsedRange = 0x019C;
inline constexpr DISPID kPageSetup = 0x03E6;
inline constexpr DISPID kShapes = 0x0561;
inline constexpr DISPID kComments = 0x023F;

// Range.
inline constexpr DISPID kAddress = 0x00EC;
inline constexpr DISPID kAreas = 0x0238;
inline constexpr DISPID kRows = 0x0102;
inline constexpr DISPID kColumns = 0x00F1;
inline constexpr DISPID kRow = 0x0101;
inline constexpr DISPID kColumn = 0x00F0;
inline constexpr DISPID kLeft = 0x007F;
inline constexpr DISPID kTop = 0x007E;
inline constexpr DISPID kWidth = 0x007A;
inline constexpr DISPID kHeight = 0x007B;
inline constexpr DISPID kMergeArea = 0x0529;
inline constexpr DISPID kMergeCells = 0x00D0;
inline constexpr DISPID kValue2 = 0x056C;
inline constexpr DISPID kFormula = 0x0105;
inline constexpr DISPID kNumberFormat = 0x00C1;
inline constexpr DISPID kOrientation = 0x0086;
inline constexpr DISPID kHorizontalAlignment = 0x0088;
inline constexpr DISPID kVerticalAlignment = 0x0089;
inline constexpr DISPID kIndentLevel = 0x00C9;
inline constexpr DISPID kWrapText = 0x0114;
inline constexpr DISPID kInterior = 0x0081;
inline constexpr DISPID kFont = 0x0092;
inline constexpr DISPID kBorders = 0x01B3;
inline constexpr DISPID kCharacters = 0x025B;
inline constexpr DISPID kComment = 0x038E;
inline constexpr DISPID kFormatConditions = 0x058F;
inline constexpr DISPID kFind = 0x018E;
inline constexpr DISPID kWorksheet = 0x015C;

// Font.
inline constexpr DISPID kBold = 0x0060;
inline constexpr DISPID kColorIndex = 0x0061;
inline constexpr DISPID kColor = 0x0063;
inline constexpr DISPID kItalic = 0x0065;
inline constexpr DISPID kSize = 0x0068;
inline constexpr DISPID kStrikethrough = 0x0069;
inline constexpr DISPID kUnderline = 0x006A;
inline constexpr DISPID kFontStyle = 0x00B1;
inline constexpr DISPID kSuperscript = 0x00B2;
inline constexpr DISPID kSubscript = 0x00B3;

// Interior, Border and Borders.
inline constexpr DISPID kPattern = 0x005F;
inline constexpr DISPID kPatternColorIndex = 0x0062;
inline constexpr DISPID kPatternColor = 0x0064;
inline constexpr DISPID kLineStyle = 0x0077;
inline constexpr DISPID kWeight = 0x0078;

// FormatCondition.
inline constexpr DISPID kOperator = 0x031D;
inline constexpr DISPID kFormula1 = 0x062B;
inline constexpr DISPID kFormula2 = 0x062C;
inline constexpr DISPID kStopIfTrue = 0x0A8A;  // (ours)
inline constexpr DISPID kAppliesTo = 0x0A8B;   // (ours)

// Shape, ConnectorFormat and Chart.
inline constexpr DISPID kChart = 0x0007;
inline constexpr DISPID kRotation = 0x003B;
inline constexpr DISPID kCopy = 0x0227;
inline constexpr DISPID kLine = 0x0331;
inline constexpr DISPID kExport = 0x0586;
inline constexpr DISPID kFill = 0x067F;
inline constexpr DISPID kTextFrame = 0x069A;
inline constexpr DISPID kAdjustments = 0x069B;
inline constexpr DISPID kAutoShapeType = 0x069C;
inline constexpr DISPID kConnector = 0x069F;
inline constexpr DISPID kConnectorFormat = 0x06A0;
inline constexpr DISPID kGroupItems = 0x06A1;
inline constexpr DISPID kHorizontalFlip = 0x06A2;
inline constexpr DISPID kVerticalFlip = 0x06A8;
inline constexpr DISPID kId = 0x023A;

// PageSetup.
inline constexpr DISPID kPrintArea = 0x03FB;
inline constexpr DISPID kPrintGridlines = 0x03EC;

// Window.
inline constexpr DISPID kZoom = 0x0297;

// AddIn.
inline constexpr DISPID kInstalled = 0x0226;

// Comment (Text is a method with optional Text, Start and Overwrite).
inline constexpr DISPID kCommentText = 0x058A;

// Name.
inline constexpr DISPID kRefersTo = 0x03AA;

// Dialog.
inline constexpr DISPID kShow = 0x01F0;

// Office's drawing objects behind a Shape (LineFormat, FillFormat,
// ColorFormat, Adjustments, ConnectorFormat and GroupShapes number their
// members per interface, from 100 for properties).
namespace line_format {
inline constexpr DISPID kBeginArrowheadLength = 101;
inline constexpr DISPID kBeginArrowheadStyle = 102;
inline constexpr DISPID kBeginArrowheadWidth = 103;
inline constexpr DISPID kDashStyle = 104;
inline constexpr DISPID kEndArrowheadLength = 105;
inline constexpr DISPID kEndArrowheadStyle = 106;
inline constexpr DISPID kEndArrowheadWidth = 107;
inline constexpr DISPID kForeColor = 108;
inline constexpr DISPID kTransparency = 111;
inline constexpr DISPID kVisible = 112;
inline constexpr DISPID kWeight = 113;
}  // namespace line_format
namespace fill_format {
inline constexpr DISPID kForeColor = 101;
inline constexpr DISPID kTransparency = 111;
inline constexpr DISPID kType = 112;
inline constexpr DISPID kVisible = 113;
}  // namespace fill_format
namespace color_format {
inline constexpr DISPID kRGB = 0;  // the default member
inline constexpr DISPID kType = 101;
}  // namespace color_format
namespace adjustments {
inline constexpr DISPID kItem = 0;  // the default member
inline constexpr DISPID kCount = 2;
}  // namespace adjustments
namespace connector_format {
inline constexpr DISPID kBeginConnected = 100;
inline constexpr DISPID kEndConnected = 103;
inline constexpr DISPID kType = 106;
}  // namespace connector_format
namespace group_shapes {
inline constexpr DISPID kItem = 0;  // the default member
inline constexpr DISPID kCount = 2;
}  // namespace group_shapes
// Office's COMAddIns collection.
namespace com_addins {
inline constexpr DISPID kItem = 0;  // the default member
inline constexpr DISPID kCount = 1;
inline constexpr DISPID kUpdate = 2;
}  // namespace com_addins

// Office's COMAddIn.
namespace com_addin {
inline constexpr DISPID kDescription = 0;  // the default member
inline constexpr DISPID kProgId = 3;
inline constexpr DISPID kGuid = 4;
inline constexpr DISPID kConnect = 6;
inline constexpr DISPID kObject = 7;
inline constexpr DISPID kParent = 8;
}  // namespace com_addin

// Office's built-in document property (BuiltinDocumentProperties(name)).
namespace document_property {
inline constexpr DISPID kValue = 0;  // the default member
}  // namespace document_property

// _IDTExtensibility2, the add-in life cycle.
namespace extensibility {
inline constexpr DISPID kOnConnection = 1;
inline constexpr DISPID kOnDisconnection = 2;
inline constexpr DISPID kOnAddInsUpdate = 3;
inline constexpr DISPID kOnStartupComplete = 4;
inline constexpr DISPID kOnBeginShutdown = 5;
}  // namespace extensibility

// IRibbonExtensibility and IRibbonControl.
namespace ribbon {
inline constexpr DISPID kGetCustomUI = 1;
}  // namespace ribbon
namespace ribbon_control {
inline constexpr DISPID kId = 1;
inline constexpr DISPID kContext = 2;
inline constexpr DISPID kTag = 3;
}  // namespace ribbon_control

}  // namespace excel_dispid
