#pragma once
// CXZQAddin: the add-in's one creatable object, what Excel connects to. It
// receives the add-in life cycle (_IDTExtensibility2) and gives the ribbon
// (IRibbonExtensibility), both as tear-offs; its own interface IXZQAddin
// serves the ribbon's buttons and the CAD library, which finds the object
// through Application.COMAddIns(...).Object. Every entry point catches
// everything: nothing escapes into Excel.
#include <memory>
#include <optional>
#include <string>

#include "addin/excel_types.h"
#include "addin/shape_geo_ext.h"
#include "addin/table_sender.h"
#include "common/transfer_records.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch_object.h"
#include "platform/com/error_info.h"

class CFormatCondition;
class ImportProgress;
using ImportProgressHolder = std::unique_ptr<ImportProgress>;

class CXZQAddin final : public plat::DispatchObject, public ISupportErrorInfo, public CRangeImporter {
 public:
  CXZQAddin();

  // One reference count for both interfaces. QueryInterface answers, in this
  // order: IXZQAddin, ISupportErrorInfo, IDispatch (as IXZQAddin),
  // _IDTExtensibility2 and IRibbonExtensibility (tear-offs), IUnknown.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return DispatchObject::AddRef(); }
  ULONG Release() override { return DispatchObject::Release(); }
  // S_OK for IXZQAddin, S_FALSE for any other interface.
  HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;

  // IXZQAddin.
  HRESULT GetAutoCADImage(IDispatch* control, IDispatch** image);
  HRESULT OnRibbonFinish(IDispatch* control);
  HRESULT OnRibbonRangeImport(IDispatch* control);
  HRESULT OnRibbonOptions(IDispatch* control);
  HRESULT OnRibbonHelp(IDispatch* control);
  HRESULT ImportWorksheet(long selectedRange);
  HRESULT OpenWorkbookFromPWDatasource(const std::string& workbook, long fetchFlags, std::string* errorMessage);

  // _IDTExtensibility2.
  HRESULT OnConnection(IDispatch* application, IDispatch* addInInst);
  HRESULT OnDisconnection();
  HRESULT OnStartupComplete();
  HRESULT OnBeginShutdown();

  // IRibbonExtensibility: the ribbon description whatever the ribbon id.
  HRESULT GetCustomUI(BSTR ribbonId, BSTR* xml);

  // The import (range_import.cpp): 0 after a completed import, else the
  // number of the check or the step that stopped it.
  int ImportRange(int selectedRange) override;

  // Cell format readers, also called by the conditional formats with a
  // condition's objects; each catches everything and keeps the fields already
  // written.
  void ReadInterior(CellTransferRecord& record, CExcelObject& interior, CWorkbook& workbook);
  void ReadBorders(CellTransferRecord& record, CExcelObject& borders, bool conditional, bool gridlines);
  void ReadCharacterRuns(CellTransferRecord& record, CExcelObject& font, CRange& cell, bool full);

  // The cell's conditional formats over its record (conditional_formats.cpp):
  // the conditions that hold set their interior, borders and font. Catches
  // everything; the record keeps what was written before a failure.
  void ApplyConditionalFormats(CellTransferRecord& record, CRange& cell, CWorkbook& workbook, CWorksheet& worksheet);
  // A condition's formula moved to the cell (formula_relocation.h); nothing
  // when it cannot be moved within its length.
  std::optional<std::string> RelocateFormula(const std::string& formula, const std::string& cellAddress,
                                             const std::string& appliesTo) const;
  // The address helpers of the conditional formats (formula_relocation.h).
  static std::string MakeAbsoluteReference(const std::string& reference, int cellRow, int cellColumn,
                                           int originRow, int originColumn);
  static std::string GetCellAddress(int row, int column);
  static int ParseCellAddress(const std::string& text, int& row, int& column);
  static int ParseFirstCell(const std::string& text, int& row, int& column);
  static int ParseRangeEnd(const std::string& text, int& row, int& column);

  // The bound component's library (null until LoadGridoraPW binds it).
  HMODULE ComponentModule() const { return pwModule_; }
  int ExcelMajorVersion() const { return excelVersion_; }
  int StepNumber() const { return step_; }
  CSignalDialog* SenderWindow() const { return sender_.get(); }

 private:
  ~CXZQAddin() override;

  // The inputs of one area's transfer, in the order the import gathers them.
  struct AreaInputs {
    std::string areaAddress;  // empty for a whole-worksheet import
    std::string sheetName;
    bool autoShapes = false;
    bool pictures = false;
    bool charts = false;
    int clip = 0;
    std::string bookName;
    std::string bookPath;
  };
  // Steps 4 to 11 of the import, whose automation errors ImportRange reports.
  int ImportChosenRange(int selectedRange, int funcState, ImportProgressHolder& progress);
  // The selection of a selected-range import and its area text (its address,
  // or its defined name with UseRangeName); 0, or a check's number after its box.
  int SelectedRange(const char* optionSection, CRange& range, std::string& areaAddress);
  // The range of a whole-worksheet import: the print area (clip set), the
  // used range, or the used range trimmed to a sensible size. Null after a
  // check's box, with the check's number in `check`.
  CRange WholeWorksheetRange(CWorksheet& worksheet, const char* optionSection, int funcState, int& clip,
                             int& check);
  void TransferArea(CWorkbook& workbook, CWorksheet& worksheet, CRange& area, ImportProgress* progress,
                    const AreaInputs& inputs);
  void TransferCell(CWorkbook& workbook, CWorksheet& worksheet, CRange& cell, double areaLeft, double areaTop,
                    bool gridlines, CellTransferRecord& record);

  // A holding condition's interior, borders and font over the record.
  void ApplyCondition(CellTransferRecord& record, CFormatCondition& condition, CRange& cell, CWorkbook& workbook);
  // What the shape export of one area needs besides the shape (shape_export.cpp).
  struct ShapeArea {
    double left = 0;  // points, of the area
    double top = 0;
    double width = 0;
    double height = 0;
    int clip = 0;  // only shapes wholly inside the area are sent
    bool pictures = false;
    bool charts = false;
    bool autoShapes = false;
    std::string bookPath;
    std::string bookName;
  };
  // The drawing shapes of the worksheet over one area: the zoom rule, then
  // each shape in order with a fresh list of the shapes sent.
  void ExportWorksheetShapes(CWorksheet& worksheet, CRange& area, const AreaInputs& inputs);
  // One shape of a list (the sheet's Shapes or a group's GroupItems): its
  // kind, then ExportShapes. An error reading it skips it alone.
  void ExportListedShape(COleDispatchDriver& list, DISPID itemMember, long index, const ShapeArea& area,
                         CShapeGeoExtArray& sent);
  // One shape whose kind the record holds: sent as one record, or walked item
  // by item for a group. Any automation error drops the shape silently.
  void ExportShapes(ShapeTransferRecord& record, COleDispatchDriver& shape, const ShapeArea& area,
                    CShapeGeoExtArray& sent);
  void ExportShapeSteps(ShapeTransferRecord& record, COleDispatchDriver& shape, const ShapeArea& area,
                        CShapeGeoExtArray& sent);
  void ExportGroupItems(COleDispatchDriver& group, const ShapeArea& area, CShapeGeoExtArray& sent);
  // Excel 12 and later draw pictures at the window's zoom: set it to 100.
  void SetZoomForPictures();
  // The image file of a picture or chart, its path into the record; false
  // when there is none (picture_export.cpp).
  bool WritePictureFile(COleDispatchDriver& shape, const ShapeArea& area, ShapeTransferRecord& record);

  // The save prompt before Finish and Range Import.
  void ConfirmFinish();
  // The ribbon's import: save prompt, document check, then the import.
  void RunRibbonImport(int selectedRange);

  int step_ = 0;
  HMODULE pwModule_ = nullptr;
  CApplication application_;
  int excelVersion_ = 9;
  std::unique_ptr<CSignalDialog> sender_;
};

// True when the name ends with ".tmp", compared without regard to case.
bool IsTempFileName(const std::string& name);
// The install folder with a trailing backslash: the machine's "Path" value,
// else this library's own folder.
std::string GetInstallFolder();
