/*
 * Defines the shared view number, which starts as no view given.
 */
#include "cad/model/data_point_view.h"

std::int32_t DataPointView = kNoDataPointView;
