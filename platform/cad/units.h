#pragma once
// Working units of the active model and unit conversions.
//
// A unit is numerator / denominator of its base (meters for distances): the
// meter is 1/1, the millimeter 1/1000, the foot 3048/10000. Element
// coordinates are kept in master units; resolution units (UORs) are master
// units times the UORs per master unit. A new design file works in meters,
// millimeters and 10000 UORs per meter.
#include "platform/cad/elements.h"

inline constexpr Int32 UNIT_BASE_METER = 1;
inline constexpr Int32 UNIT_SYSTEM_ENGLISH = 1;
inline constexpr Int32 UNIT_SYSTEM_METRIC = 2;

struct UnitDefinition {
  Int32 base = UNIT_BASE_METER;
  Int32 system = UNIT_SYSTEM_METRIC;
  double numerator = 1;
  double denominator = 1;
  MSWChar label[32] = {};
};

// Standard units (mdlUnits_getStandard).
inline constexpr int STANDARDUNIT_METERS = 1;
inline constexpr int STANDARDUNIT_MILLIMETERS = 2;
inline constexpr int STANDARDUNIT_CENTIMETERS = 3;
inline constexpr int STANDARDUNIT_KILOMETERS = 4;
inline constexpr int STANDARDUNIT_INCHES = 1000;
inline constexpr int STANDARDUNIT_FEET = 1100;
inline constexpr int STANDARDUNIT_YARDS = 1200;
inline constexpr int STANDARDUNIT_MILES = 1300;

PLATFORM_API int mdlModelRef_getMasterUnit(DgnModelRefP model, UnitDefinition* unit);
PLATFORM_API int mdlModelRef_getSubUnit(DgnModelRefP model, UnitDefinition* unit);
// Sub-units per master unit (1000 for meters and millimeters).
PLATFORM_API double mdlModelRef_getSubPerMaster(DgnModelRefP model);
PLATFORM_API double mdlModelRef_getUorPerMaster(DgnModelRefP model);
// Sets the working units. ERROR for a unit that is not positive or of another base.
PLATFORM_API int mdlModelRef_setWorkingUnits(DgnModelRefP model, const UnitDefinition* master,
                                             const UnitDefinition* sub, double uorPerMaster);

// ERROR for an unknown number (*unit untouched).
PLATFORM_API int mdlUnits_getStandard(UnitDefinition* unit, int standardUnit);
// Converts a distance between two units of the same base.
PLATFORM_API int mdlUnits_convertDistance(double* out, double in, const UnitDefinition* from,
                                          const UnitDefinition* to);

PLATFORM_API int mdlCnv_masterUnitsToUors(double* uors, double masterUnits, DgnModelRefP model);
PLATFORM_API int mdlCnv_uorsToMasterUnits(double* masterUnits, double uors, DgnModelRefP model);

// Reads a decimal number (optional sign, fraction, exponent; blanks around it
// allowed) as a value. ERROR, *value untouched, when the text is not a number.
PLATFORM_API int mdlString_toValue(double* value, const char* text, DgnModelRefP model);
