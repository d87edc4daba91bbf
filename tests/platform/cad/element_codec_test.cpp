// An element's record in the design file, byte for byte: a text element whose
// every field, the 208-byte text parameter block's included, holds a value of
// its own, so a field written in the wrong order, width or byte order shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cad/design_file.h"
#include "tests/support/design_chunk.h"
#include "tests/support/golden_bytes.h"
#include "tests/support/machine_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

using gridora::testing::GoldenField;

// Little-endian throughout; doubles as IEEE 754 bit patterns.
const GoldenField kTextRecord[] = {
    {"type", "11000000"},
    {"element id", "0001000000000000"},
    {"level", "41000000"},
    {"colour", "21000000"},
    {"weight", "05000000"},
    {"style", "02000000"},
    {"graphic group", "07060000"},
    {"class", "01000000"},
    {"filled", "00"},
    {"fill colour", "30000000"},
    {"point count", "00000000"},
    {"origin x 1.5", "000000000000f83f"},
    {"origin y -2.25", "00000000000002c0"},
    {"origin z 0.125", "000000000000c03f"},
    {"rotation row 0", "000000000000f03f" "0000000000000000" "0000000000000000"},
    {"rotation row 1", "0000000000000000" "000000000000f03f" "0000000000000000"},
    {"rotation row 2", "0000000000000000" "0000000000000000" "000000000000f03f"},
    {"axes and angles", "0000000000000000" "0000000000000000" "0000000000000000" "0000000000000000"},
    {"scale", "000000000000f03f" "000000000000f03f" "000000000000f03f"},
    {"cell name", "00000000"},
    {"point cell", "00"},
    {"text Ab", "02000000" "4100" "6200"},
    {"font", "07000000"},
    {"width 2.5", "0000000000000440"},
    {"height 4", "0000000000001040"},
    {"justification", "07000000"},
    {"params font", "04030201"},
    {"params justification", "0d000000"},
    {"params style -2", "feffffff"},
    {"params view independent", "01000000"},
    {"params slant 0.5", "000000000000e03f"},
    {"params character spacing 0.25", "000000000000d03f"},
    {"params bytes 32-47: 2, -1", "0000000000000040" "000000000000f0bf"},
    {"params line spacing 7.5", "0000000000001e40"},
    {"params byte 56: 3", "0000000000000840"},
    {"params underline spacing 6", "0000000000001840"},
    {"params byte 72: 8", "0000000000002040"},
    {"params flags", "0c30"},
    {"params byte 82", "5aa5"},
    {"params extended flags", "06800100"},
    {"params bytes 88-207",
     "0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728"
     "292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f404142434445464748494a4b4c4d4e4f50"
     "5152535455565758595a5b5c5d5e5f606162636465666768696a6b6c6d6e6f707172737475767778"},
    {"linkage count", "01000000"},
    {"linkage key", "0201"},
    {"linkage text k", "01000000" "6b00"},
    {"XAttribute count", "01000000"},
    {"XAttribute handler", "015a" "0200"},
    {"XAttribute id", "03000000"},
    {"XAttribute data", "02000000" "abcd"},
    {"component count", "00000000"},
};

// Builds a text element whose fields match kTextRecord entry for entry, each with a value of its
// own; changing a value here means changing its golden bytes too.
MSElement TextWithEveryField() {
  MSElement text;
  text.type = TEXT_ELM;
  text.level = 0x41;
  text.color = 0x21;
  text.weight = 5;
  text.style = 2;
  text.graphicGroup = 0x0607;
  text.elementClass = 1;
  text.fillColor = 0x30;
  text.origin = {1.5, -2.25, 0.125};
  text.text = u"Ab";
  text.font = 7;
  text.textWidth = 2.5;
  text.textHeight = 4;
  text.justification = TXTJUST_CC;
  // The parameter block's reserved fields get values as well, so an offset error anywhere in the
  // 208 bytes shows.
  TextParamWide p;
  p.font = 0x01020304;
  p.just = TXTJUST_RC;
  p.style = -2;
  p.viewIndependent = 1;
  p.slant = 0.5;
  p.characterSpacing = 0.25;
  p.reserved32[0] = 2;
  p.reserved32[1] = -1;
  p.lineSpacing = 7.5;
  p.reserved56 = 3;
  p.underlineSpacing = 6;
  p.reserved72 = 8;
  p.flags = 0x300C;
  p.reserved82 = 0xA55A;
  p.exFlags = 0x00018006;
  // Fills reserved88 with 1, 2, 3 and so on, so a one-byte shift shows.
  for (std::size_t i = 0; i < sizeof p.reserved88; ++i) p.reserved88[i] = static_cast<std::uint8_t>(i + 1);
  text.textParams = p;
  // One linkage and one XAttribute, so their counts, keys and data are written out.
  text.stringLinkages.push_back({0x0102, u"k"});
  text.xattributes.push_back({XAttributeHandlerId(0x5A01, 2), 3, {0xAB, 0xCD}});
  return text;
}

using ElementCodecTest = gridora::testing::MachineTest;

TEST_F(ElementCodecTest, TextRecordIsWrittenFieldByFieldAndReadBack) {
  MSElement text = TextWithEveryField();
  // The only element, so its record is the last one in the model fields.
  ASSERT_NE(mdlElement_add(&text), 0u);
  const Bytes image = plat::cad::SaveDesignFileImage();
  const auto model = gridora::testing::ModelFields(image);
  ASSERT_TRUE(model.has_value());

  // The only element's tree closes the model chunk.
  const std::size_t size = gridora::testing::GoldenSize(kTextRecord);
  // GoldenSize is the total byte length of the golden fields, and the comparison starts that many
  // bytes before the end.
  ASSERT_GE(model->size(), size);
  gridora::testing::ExpectGoldenFields(*model, model->size() - size, kTextRecord);

  // Loads the image into a fresh file to check that reading restores every field.
  ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\other.dgn"), SUCCESS);
  ASSERT_EQ(plat::cad::LoadDesignFileImage(image, "C:\\Drawings\\text.dgn"), SUCCESS);
  MSElement back;
  // The element is taken from the first listed position, the only one there is.
  ASSERT_EQ(mdlElement_read(&back, nullptr, plat::cad::ElementPositions().at(0)), SUCCESS);
  EXPECT_EQ(back, text);
}

}  // namespace
