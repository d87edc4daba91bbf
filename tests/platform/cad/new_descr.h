#pragma once
// A descriptor holding one element, owned by the test.
#include <gtest/gtest.h>

#include "platform/cad/element_descr.h"

namespace gridora::testing {

inline MSElementDescrPtr NewDescr(const MSElement& el) {
  MSElementDescr* descr = nullptr;
  EXPECT_EQ(mdlElmdscr_new(&descr, nullptr, &el), SUCCESS);
  return MSElementDescrPtr(descr);
}

}  // namespace gridora::testing
