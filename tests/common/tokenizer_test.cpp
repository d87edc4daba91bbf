/*
 * Checks that CTokenizer splits text at any single byte of its delimiter set and never yields
 * empty tokens, that Next clears its output and keeps returning false after the end, that
 * Remainder reports the unread text without advancing, and that Reset keeps the earlier delimiters
 * alongside the new ones.
 */
#include "common/tokenizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> AllTokens(CTokenizer& tokenizer) {
  std::vector<std::string> tokens;
  // Seeded non-empty so the check after the loop proves the failing Next clears it, even for input
  // that has no tokens at all.
  std::string token = "stale";
  while (tokenizer.Next(token)) tokens.push_back(token);
  EXPECT_EQ(token, "");  // emptied at the end too
  return tokens;
}

TEST(Tokenizer, SkipsEmptyFields) {
  struct Case {
    std::string text, delimiters;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {";;a;b;;", ";", {"a", "b"}},
      {"a;;b", ";", {"a", "b"}},
      {"", ";", {}},
      {";;;", ";", {}},
      {"abc", "", {"abc"}},
      {"1,2 3", ", ", {"1", "2", "3"}},
      {"x\xC3\xA9y", "\xA9", {"x\xC3", "y"}},  // delimiters are single bytes
  };
  for (const auto& c : cases) {
    CTokenizer tokenizer(c.text, c.delimiters);
    EXPECT_EQ(AllTokens(tokenizer), c.tokens) << c.text;
  }
}

TEST(Tokenizer, EndStaysAtTheEnd) {
  CTokenizer tokenizer("a;", ";");
  std::string token;
  EXPECT_TRUE(tokenizer.Next(token));
  EXPECT_FALSE(tokenizer.Next(token));
  EXPECT_FALSE(tokenizer.Next(token));
  EXPECT_EQ(tokenizer.Remainder(), "");
}

TEST(Tokenizer, RemainderDoesNotMove) {
  CTokenizer tokenizer("a;;b;c", ";");
  std::string token;
  ASSERT_TRUE(tokenizer.Next(token));
  // The delimiters after the consumed token are already skipped, and asking twice returns the same
  // text.
  EXPECT_EQ(tokenizer.Remainder(), "b;c");
  EXPECT_EQ(tokenizer.Remainder(), "b;c");
  ASSERT_TRUE(tokenizer.Next(token));
  EXPECT_EQ(token, "b");
}

TEST(Tokenizer, ResetAddsDelimiters) {
  CTokenizer tokenizer("a;b", ";");
  tokenizer.Reset("x;y,z", ",");
  EXPECT_EQ(AllTokens(tokenizer), (std::vector<std::string>{"x", "y", "z"}));
}

}  // namespace
