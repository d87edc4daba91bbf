/*
 * Tests the level table of the active design file: creating levels, resolving names without regard
 * to case first in the model and then in its level library, copying names into fixed buffers,
 * error codes that leave outputs unchanged, walking levels with an iterator, and active parameters
 * that are saved and reopened with the file. The expected IDs 65 and 66 hold only when the model
 * has no level but the default when each test body starts.
 */
#include "platform/cad/levels.h"

#include <gtest/gtest.h>

#include "platform/cad/design_file.h"
#include "tests/support/machine_fixture.h"

namespace {

class LevelTest : public gridora::testing::MachineTest {};

// The lookup the table writer does: the model, then its library, else create.
LevelID GetOrCreate(const std::u16string& name) {
  // Starts from a sentinel so that a lookup which fails without writing is never taken for a found
  // ID; each branch returns as soon as a lookup succeeds, so a level is created only when neither
  // the model nor its library has the name.
  LevelID id = 0xDEADBEEF;
  if (mdlLevel_getIdFromName(&id, mdlModelRef_getActive(), LEVEL_NULL_ID, name.c_str()) == SUCCESS)
    return id;
  // The library may be absent, so the null check keeps the second lookup from running against no
  // model.
  DgnModelRefP library = mdlLevelLibrary_getModelRefEx(mdlModelRef_getActive());
  if (library && mdlLevel_getIdFromName(&id, library, LEVEL_NULL_ID, name.c_str()) == SUCCESS)
    return id;
  EXPECT_EQ(mdlLevel_create(&id, mdlModelRef_getActive(), name.c_str(), LEVEL_NULL_ID), SUCCESS);
  return id;
}

TEST_F(LevelTest, NamesResolveInTheModelThenTheLibrary) {
  LevelID borders = 0;
  ASSERT_EQ(mdlLevel_create(&borders, nullptr, u"Borders", LEVEL_NULL_ID), SUCCESS);
  // The first level created in the model gets ID 65; Hatch, created by GetOrCreate below, gets 66,
  // which shows that the three lookups before it created nothing.
  EXPECT_EQ(borders, 65u);
  const LevelID fromLibrary = plat::cad::AddLibraryLevel(u"Text");
  EXPECT_GE(fromLibrary, LEVEL_LIBRARY_FIRST_ID);

  EXPECT_EQ(GetOrCreate(u"default"), LEVEL_DEFAULT_LEVEL_ID);  // names ignore case
  EXPECT_EQ(GetOrCreate(u"BORDERS"), borders);
  EXPECT_EQ(GetOrCreate(u"text"), fromLibrary);
  const LevelID created = GetOrCreate(u"Hatch");
  EXPECT_EQ(created, 66u);

  MSWChar name[8];
  ASSERT_EQ(mdlLevel_getName(name, 8, nullptr, fromLibrary), SUCCESS);
  EXPECT_EQ(std::u16string(name), u"Text");
  // A buffer of four holds three characters and the terminator, so the name is cut to Bor and the
  // call still succeeds.
  ASSERT_EQ(mdlLevel_getName(name, 4, nullptr, borders), SUCCESS);
  EXPECT_EQ(std::u16string(name), u"Bor");
  EXPECT_EQ(mdlLevel_getName(name, 8, nullptr, 999), LEVEL_ERROR_NOT_FOUND);
}

TEST_F(LevelTest, LookupAndCreationErrorsLeaveTheOutputAlone) {
  LevelID id = 0xDEADBEEF;
  EXPECT_EQ(mdlLevel_getIdFromName(&id, nullptr, LEVEL_NULL_ID, u"Missing"), LEVEL_ERROR_NOT_FOUND);
  EXPECT_EQ(mdlLevel_create(&id, nullptr, u"DEFAULT", LEVEL_NULL_ID), LEVEL_ERROR_DUPLICATE_NAME);
  EXPECT_EQ(mdlLevel_create(&id, nullptr, u"", LEVEL_NULL_ID), LEVEL_ERROR_INVALID_NAME);
  EXPECT_EQ(mdlLevel_create(&id, nullptr, std::u16string(512, u'x').c_str(), LEVEL_NULL_ID),
            LEVEL_ERROR_INVALID_NAME);
  // None of the four failing calls wrote to the output.
  EXPECT_EQ(id, 0xDEADBEEF);
  // An empty library level name gives LEVEL_NULL_ID, not an error code.
  EXPECT_EQ(plat::cad::AddLibraryLevel(u""), LEVEL_NULL_ID);
}

TEST_F(LevelTest, IteratorWalksLevelsUntilMinusOne) {
  LevelID a = 0, b = 0;
  mdlLevel_create(&a, nullptr, u"A", LEVEL_NULL_ID);
  mdlLevel_create(&b, nullptr, u"B", LEVEL_NULL_ID);
  LevelIterator it = mdlLevelIterator_create(mdlModelRef_getActive());
  std::vector<LevelID> ids;
  // Levels come back with the default first, then in creation order; LEVEL_NULL_ID ends the walk.
  for (LevelID id; (id = mdlLevelIterator_getNext(it)) != LEVEL_NULL_ID;) ids.push_back(id);
  mdlLevelIterator_free(&it);
  EXPECT_EQ(it, nullptr);
  EXPECT_EQ(ids, (std::vector<LevelID>{LEVEL_DEFAULT_LEVEL_ID, a, b}));
}

TEST_F(LevelTest, ActiveParametersAndTheirLimits) {
  LevelID level = 0;
  ASSERT_EQ(mdlParams_getActive(&level, ACTIVEPARAM_LEVEL), SUCCESS);
  EXPECT_EQ(level, LEVEL_DEFAULT_LEVEL_ID);
  const LevelID unknown = 4242;
  EXPECT_EQ(mdlParams_setActive(&unknown, ACTIVEPARAM_LEVEL), ERROR);
  const UInt32 badWeight = 32, badColor = 256;
  EXPECT_EQ(mdlParams_setActive(&badWeight, ACTIVEPARAM_LINEWEIGHT), ERROR);
  EXPECT_EQ(mdlParams_setActive(&badColor, ACTIVEPARAM_COLOR), ERROR);
  const UInt32 font = 7;
  ASSERT_EQ(mdlParams_setActive(&font, ACTIVEPARAM_FONT), SUCCESS);
  UInt32 read = 0;
  ASSERT_EQ(mdlParams_getActive(&read, ACTIVEPARAM_FONT), SUCCESS);
  EXPECT_EQ(read, 7u);
  EXPECT_EQ(mdlParams_getActive(&read, 99), ERROR);

  // Levels and active parameters are part of the design file.
  LevelID created = 0;
  mdlLevel_create(&created, nullptr, u"Kept", LEVEL_NULL_ID);
  ASSERT_EQ(mdlParams_setActive(&created, ACTIVEPARAM_LEVEL), SUCCESS);
  plat::cad::AddLibraryLevel(u"Lib");
  ASSERT_EQ(plat::cad::SaveDesignFileAs("C:\\Drawings\\levels.dgn"), SUCCESS);
  // A new file is made between the save and the reopen so that the checks that follow read the
  // reopened file.
  plat::cad::NewDesignFile("C:\\Drawings\\x.dgn");
  ASSERT_EQ(plat::cad::OpenDesignFile("C:\\Drawings\\levels.dgn"), SUCCESS);
  ASSERT_EQ(mdlParams_getActive(&level, ACTIVEPARAM_LEVEL), SUCCESS);
  EXPECT_EQ(level, created);
  ASSERT_EQ(mdlParams_getActive(&read, ACTIVEPARAM_FONT), SUCCESS);
  EXPECT_EQ(read, 7u);
  LevelID id = 0;
  EXPECT_EQ(mdlLevel_getIdFromName(&id, mdlLevelLibrary_getModelRefEx(nullptr), LEVEL_NULL_ID, u"lib"),
            SUCCESS);
}

}  // namespace
