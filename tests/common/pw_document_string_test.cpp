// Document strings: trimming, the refusals and their messages, the GUID form.
#include "common/pw_document_string.h"

#include <gtest/gtest.h>

namespace {

// Each case checks three things together: the result, the datasource left in parsed (filled in
// even when the GUID is refused), and the message built from both. The text is trimmed of blanks
// and tabs before it is split at the "*", so "Bridges* " counts as an empty GUID.
TEST(DocumentStringTest, ParsesOrRefusesWithTheMessage) {
  struct Case {
    const char* text;
    DocumentParse result;
    const char* datasource;
    const char* message;
  };
  const Case cases[] = {
      {"  Bridges*{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\t", DocumentParse::kOk, "Bridges", ""},
      {"Bridges*{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}", DocumentParse::kOk, "Bridges", ""},
      {" *Cannot find the workbook.", DocumentParse::kInvalidPath, "",
       "Invalid workbook path on PW server: *Cannot find the workbook.."},
      {"C:\\Books\\deck.xlsx", DocumentParse::kInvalidPath, "", "Invalid workbook path on PW server: C:\\Books\\deck.xlsx."},
      {"   ", DocumentParse::kInvalidPath, "", "Invalid workbook path on PW server: ."},
      {"Bridges* ", DocumentParse::kEmptyGuid, "Bridges", "The workbook GUID is empty."},
      // A ProgID, a bare GUID, a second "*" or a bad digit is no document's GUID.
      {"Bridges*GridoraPW.Connect", DocumentParse::kInvalidGuid, "Bridges", "Invalid workbook GUID: GridoraPW.Connect."},
      {"Bridges*0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9", DocumentParse::kInvalidGuid, "Bridges",
       "Invalid workbook GUID: 0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9."},
      {"Bridges*{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}?", DocumentParse::kInvalidGuid, "Bridges",
       "Invalid workbook GUID: {0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}?."},
      {"Bridges*{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FG}", DocumentParse::kInvalidGuid, "Bridges",
       "Invalid workbook GUID: {0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FG}."},
      {"Bridges*{0A1B2C3D+4E5F-6071-8293-A4B5C6D7E8F9}", DocumentParse::kInvalidGuid, "Bridges",
       "Invalid workbook GUID: {0A1B2C3D+4E5F-6071-8293-A4B5C6D7E8F9}."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh object for each case, so the datasource checked is only what this parse wrote.
    DocumentString parsed;
    EXPECT_EQ(ParseDocumentString(c.text, parsed), c.result);
    EXPECT_EQ(parsed.datasource, c.datasource);
    EXPECT_EQ(DocumentParseMessage(c.result, parsed), c.message);
  }
}

// Parsing accepts lower-case hex and stores a binary GUID; BracedGuidText writes it back in upper
// case, so a round trip gives the canonical form rather than the input text.
TEST(DocumentStringTest, GuidTextRoundTripsInUpperCase) {
  DocumentString parsed;
  ASSERT_EQ(ParseDocumentString("Bridges*{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}", parsed), DocumentParse::kOk);
  // The first 8 hex digits form the 32-bit field, the next two groups the 16-bit fields, and the
  // last two groups the eight bytes in text order.
  const GUID expected = {0x0A1B2C3D, 0x4E5F, 0x6071, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9}};
  EXPECT_EQ(parsed.guid, expected);
  EXPECT_EQ(MakeDocumentString(parsed.datasource, BracedGuidText(parsed.guid)),
            "Bridges*{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
}

// FailureMessageOf strips leading asterisks and trailing periods from a "*" message and keeps the
// inner periods, as in "v1.2 of deck.xlsx". A document string, text made only of marks, and empty
// text all give an empty message.
TEST(DocumentStringTest, FailureMessageDropsTheMarksAroundIt) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"*No workbook opened.", "No workbook opened"},
      {"**Cannot get the datasource name...", "Cannot get the datasource name"},
      {"*v1.2 of deck.xlsx.", "v1.2 of deck.xlsx"},
      {"Bridges*{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}", ""},
      {"*...", ""},
      {"**", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureMessageOf(c.text), c.message) << c.text;
}

}  // namespace
