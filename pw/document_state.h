#pragma once
// What the document operations work on: Excel's application object and the
// document this state last checked out. The add-in object has one, the
// exported functions one per process; each keeps its own.
#include <stdexcept>
#include <string>

#include "platform/com/dispatch_driver.h"

struct DocumentState {
  COleDispatchDriver excel;         // Excel's _Application; none until its owner starts
  std::string rememberedDocument;  // document string of the last check-out
  std::string rememberedFile;      // its local copy's file name, without folder

  void Forget() {
    rememberedDocument.clear();
    rememberedFile.clear();
  }
};

// An operation that needs Excel found none in its state.
class ExcelUnavailable : public std::runtime_error {
 public:
  ExcelUnavailable() : std::runtime_error("Excel is not available.") {}
};
