// An element holds the fields that few elements use in a compact form; what
// goes in must come out byte for byte, through copies and duplicates, and
// element equality must still see every byte.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/cad/element_descr.h"

namespace {

bool SameBytes(const TextParamWide& a, const TextParamWide& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TextParamWide BlockWithReservedBytes() {
  TextParamWide block;
  block.font = 3;
  block.lineSpacing = 7.5;
  block.reserved56 = -0.0;  // zero by value, not by its bytes
  block.reserved82 = 0x0102;
  block.reserved88[119] = 0xFF;
  return block;
}

TEST(ElementStorageTest, TextParametersKeepEveryByteOfTheBlock) {
  struct Case {
    const char* what;
    TextParamWide block;
  };
  TextParamWide plain;
  plain.just = TXTJUST_CC;
  plain.exFlags = TEXT_EXFLAG_BOLD;
  TextParamWide negativeZero;
  negativeZero.reserved32[1] = -0.0;
  const Case cases[] = {
      {"known fields only", plain},
      {"reserved bytes", BlockWithReservedBytes()},
      {"only a reserved -0.0", negativeZero},
  };
  for (const Case& c : cases) {
    MSElement el;
    el.type = TEXT_ELM;
    el.textParams = c.block;
    EXPECT_TRUE(SameBytes(el.textParams, c.block)) << c.what;
    const MSElement copy = el;
    EXPECT_TRUE(SameBytes(copy.textParams, c.block)) << c.what;
    EXPECT_EQ(copy, el) << c.what;

    MSElementDescr* descr = nullptr;
    ASSERT_EQ(mdlElmdscr_new(&descr, nullptr, &el), SUCCESS);
    MSElementDescrPtr owned(descr);
    MSElementDescr* duplicate = nullptr;
    ASSERT_EQ(mdlElmdscr_duplicate(&duplicate, descr), SUCCESS);
    MSElementDescrPtr ownedDuplicate(duplicate);
    EXPECT_TRUE(SameBytes(duplicate->el.textParams, c.block)) << c.what;
  }
}

TEST(ElementStorageTest, EqualityAndAssignmentSeeTheReservedBytes) {
  MSElement a, b;
  a.textParams = BlockWithReservedBytes();
  b.textParams = BlockWithReservedBytes();
  EXPECT_EQ(a, b);

  TextParamWide changed = BlockWithReservedBytes();
  changed.reserved88[119] = 0xFE;
  b.textParams = changed;
  EXPECT_NE(a, b);

  // Assigning a block with no reserved bytes clears those held before.
  TextParamWide clean;
  clean.font = 3;
  clean.lineSpacing = 7.5;
  a.textParams = clean;
  EXPECT_TRUE(SameBytes(a.textParams, clean));
  MSElement fresh;
  fresh.textParams = clean;
  EXPECT_EQ(a, fresh);

  // Compared by value, as the blocks were: a reserved -0.0 equals 0.0.
  TextParamWide negativeZero = clean;
  negativeZero.reserved56 = -0.0;
  fresh.textParams = negativeZero;
  EXPECT_EQ(a, fresh);

  // A known field written by name reaches the block.
  a.textParams.underlineSpacing = 2;
  EXPECT_EQ(TextParamWide(a.textParams).underlineSpacing, 2);
  EXPECT_NE(a, fresh);
}

// Each rare field set, copied, compared and set back to its default.
TEST(ElementStorageTest, RareFieldsCopyCompareAndReturnToTheirDefault) {
  struct Case {
    const char* what;
    void (*set)(MSElement&);
    void (*reset)(MSElement&);
  };
  const Case cases[] = {
      {"cell name", [](MSElement& el) { el.cellName = u"Table"; },
       [](MSElement& el) { el.cellName = std::u16string(); }},
      {"scale", [](MSElement& el) { el.scale = DPoint3d{2, 1, 1}; },
       [](MSElement& el) { el.scale = DPoint3d{1, 1, 1}; }},
      {"string linkage", [](MSElement& el) { el.stringLinkages.push_back({7, u"key"}); },
       [](MSElement& el) { el.stringLinkages.erase(el.stringLinkages.begin()); }},
      {"XAttribute", [](MSElement& el) { el.xattributes.push_back({XAttributeHandlerId(1, 2), 3, {4}}); },
       [](MSElement& el) { el.xattributes.clear(); }},
  };
  const MSElement plain;
  EXPECT_EQ(DPoint3d(plain.scale), (DPoint3d{1, 1, 1}));
  for (const Case& c : cases) {
    MSElement el;
    c.set(el);
    EXPECT_NE(el, plain) << c.what;
    MSElement copy;
    copy = el;
    EXPECT_EQ(copy, el) << c.what;
    c.reset(copy);
    EXPECT_EQ(copy, plain) << c.what;
    EXPECT_NE(el, plain) << c.what << ": the copy's change stays in the copy";
  }
}

TEST(ElementStorageTest, ListErasesInPlaceAndKeepsOrder) {
  MSElement el;
  for (UInt16 key : {1, 2, 3}) el.stringLinkages.push_back({key, u"x"});
  StringLinkage* next = el.stringLinkages.erase(el.stringLinkages.begin() + 1);
  ASSERT_EQ(el.stringLinkages.size(), 2u);
  EXPECT_EQ(next->key, 3);
  EXPECT_EQ(el.stringLinkages[0].key, 1);
  next = el.stringLinkages.erase(el.stringLinkages.begin() + 1);
  EXPECT_EQ(next, el.stringLinkages.end());
  el.stringLinkages.erase(el.stringLinkages.begin());
  EXPECT_TRUE(el.stringLinkages.empty());
  EXPECT_EQ(el.stringLinkages.begin(), el.stringLinkages.end());
}

// A descriptor's components are such a list: most descriptors have none and
// hold no vector, and one emptied holds none again.
TEST(ElementStorageTest, ListHoldsNothingWhileEmptyAndChecksItsIndex) {
  plat::cad::RareList<int> list;
  list.reserve(0);
  EXPECT_EQ(list.data(), nullptr);
  EXPECT_THROW(list.at(0), std::out_of_range);
  list.reserve(4);
  list.push_back(1);
  list.emplace_back(2);
  EXPECT_EQ(list.at(1), 2);
  EXPECT_THROW(list.at(2), std::out_of_range);
  EXPECT_EQ(list.front(), 1);
  EXPECT_EQ(list.back(), 2);
  list.pop_back();
  EXPECT_EQ(list.back(), 1);
  list.pop_back();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.data(), nullptr);
}

}  // namespace
